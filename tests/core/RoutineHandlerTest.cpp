/*
 * Checks what a routine handler reports and when, by letting routines and event handlers write
 * words into one log and comparing the joined text. `Frames` supplies work that spreads over a
 * known number of frames, `Watch` logs the four events, and `WaitFor` is a second routine that
 * logs once its wait on the handler ends. Calling `Loop::Run` before or after `Boot` decides
 * whether handlers added afterwards still see the start.
 */
#include "CoreFixture.h"

#include "framework/core/Loop.h"
#include "framework/core/RoutineHandler.h"

using namespace Tarvo;
using Platform::Routine;

namespace CoreTests {
namespace {

class RoutineHandlerTest : public CoreFixture {
protected:
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Note("work" + std::to_string(i));
            co_await Platform::WaitForNextFrame{};
        }
    }

    void Watch(RoutineHandler& handler) {
        handler.EventStarting.Add({this, [this](RoutineHandler&) { Note("Starting"); }});
        handler.EventCompleted.Add({this, [this](RoutineHandler&) { Note("Completed"); }});
        handler.EventCancelled.Add({this, [this](RoutineHandler&) { Note("Cancelled"); }});
        // The flag is read while the event is being raised, since the handler is runnable at that
        // moment; after the run the first test finds it false again.
        handler.EventReset.Add(
            {this, [this](RoutineHandler& h) { Note(h.IsRunnable() ? "Reset(runnable)" : "Reset"); }});
    }

    // The shared pointer is taken by value, so the suspended coroutine holds its own reference to
    // the handler it waits for.
    Routine WaitFor(std::shared_ptr<RoutineHandler> handler) {
        co_await handler;
        Note("waiter resumed");
    }
};

TEST_F(RoutineHandlerTest, RunAfterTheLoopStartedRaisesStartingBeforeItReturns) {
    Boot();
    app.RunFrame(Frame);
    auto handler = Loop::Run(Frames(2));
    Watch(*handler);
    EXPECT_EQ(Joined(), "work0") << "Starting was raised before the handlers were added";
    app.RunFrames(3);
    EXPECT_EQ(Joined(), "work0 work1 Completed Reset(runnable)");
    EXPECT_FALSE(handler->IsRunnable());
    EXPECT_FALSE(handler->EventCompleted.HasHandlers()) << "clearing removes every handler";
}

TEST_F(RoutineHandlerTest, RunBeforeTheLoopStartedLetsHandlersSeeTheStart) {
    auto handler = Loop::Run(Frames(1));
    Watch(*handler);
    Boot();
    app.RunFrames(3);
    EXPECT_EQ(Joined(), "Starting work0 Completed Reset(runnable)");
}

TEST_F(RoutineHandlerTest, CancelStopsTheRoutineReportsOnceAndWakesTheWaiter) {
    Boot();
    app.RunFrame(Frame);
    auto handler = Loop::Run(Frames(10));
    Watch(*handler);
    Loop::StartRoutine(WaitFor(handler));
    app.RunFrame(Frame);
    handler->Cancel();
    // No frame has run since `Cancel`, so both reports come from inside the call, while the waiter
    // needs a later frame to resume.
    EXPECT_EQ(Joined(), "work0 work1 Cancelled Reset(runnable)");
    handler->Cancel();
    app.RunFrames(3);
    EXPECT_EQ(Joined(), "work0 work1 Cancelled Reset(runnable) waiter resumed")
        << "no further work, no second report, and the handler's own routine raises nothing later";
}

TEST_F(RoutineHandlerTest, AWaiterResumesAfterCompletionAndCancelAfterCompletionDoesNothing) {
    Boot();
    app.RunFrame(Frame);
    auto handler = Loop::Run(Frames(1));
    Watch(*handler);
    Loop::StartRoutine(WaitFor(handler));
    app.RunFrames(3);
    EXPECT_EQ(Joined(), "work0 Completed Reset(runnable) waiter resumed");
    handler->Cancel();
    EXPECT_EQ(Joined(), "work0 Completed Reset(runnable) waiter resumed");
}

} // namespace
} // namespace CoreTests
