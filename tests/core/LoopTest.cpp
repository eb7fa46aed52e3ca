/*
 * Drives the loop host frame by frame and compares what it does with a log of short words.
 * Handlers and routines add words through Note and Joined returns them as one string, so an
 * expected string fixes both the events and their order. Routines requested before Boot wait for
 * the host's first frame, later ones run at once. Pause, focus and quit notices are reduced to one
 * Suspend and one Resume per stay in the background. One test runs a window with a second thread,
 * which must be joined before its result is read.
 */
#include "CoreFixture.h"

#include "framework/core/Loop.h"
#include "platform/Driver.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace Tarvo;
using Platform::Routine;

namespace CoreTests {
namespace {

// Adds to the core fixture a routine that leaves traces and a set of handlers for the life events.
// Both write to the same log, so their order can be compared.
class LoopTest : public CoreFixture {
protected:
    // The tag is taken by value because the coroutine outlives the call and needs its own copy
    // after the wait. Calling this runs nothing yet: step1 is noted when the loop starts the
    // routine, step2 one frame later.
    Routine Tagged(std::string tag) {
        Note(tag + ".step1");
        co_await Platform::WaitForNextFrame{};
        Note(tag + ".step2");
    }

    // Every loop event written to the log, with the pause and quit state its handlers see.
    void WatchLifeEvents() {
        // Read at the moment a handler runs, not when it is added. "[--]" in a Suspend entry shows
        // that Suspend is raised before the pause state is set; "[PQ]" in a Quit entry shows both
        // states set by then.
        auto state = [] {
            return std::string("[") + (Loop::IsPaused() ? "P" : "-") + (Loop::IsQuitting() ? "Q" : "-") + "]";
        };
        Loop::EventSuspend().Add({this, [this, state] { Note("Suspend" + state()); }});
        Loop::EventResume().Add({this, [this] { Note("Resume"); }});
        Loop::EventPause().Add({this, [this](bool pause) { Note(pause ? "Pause(1)" : "Pause(0)"); }});
        Loop::EventFocus().Add({this, [this](bool focus) { Note(focus ? "Focus(1)" : "Focus(0)"); }});
        Loop::EventQuit().Add({this, [this, state] { Note("Quit" + state()); }});
    }
};

TEST_F(LoopTest, RoutinesRequestedBeforeTheHostStartAtItsFirstFrameInOrderBeforeEventStart) {
    Loop::EventStart().Add({this, [this] { Note("EventStart"); }});
    Routine stopped = Tagged("stopped");
    Routine twice = Tagged("twice");
    Loop::StartRoutine(Tagged("a"));
    Loop::StartRoutine(twice);
    Loop::StartRoutine(stopped);
    // Requested twice and stopped once below, which leaves one run. The single request of stopped
    // is cancelled altogether, so a, twice and b remain, in the order of their requests.
    Loop::StartRoutine(twice);
    Loop::StartRoutine(Tagged("b"));
    Loop::StopRoutine(stopped);
    Loop::StopRoutine(twice);
    EXPECT_FALSE(Loop::IsStarted());

    Boot();
    EXPECT_TRUE(Loop::IsStarted()) << "started from Initialize on";
    EXPECT_TRUE(log.empty()) << "nothing runs before the host's first frame";
    // The first frame starts the waiting routines before it raises EventStart. Each runs up to its
    // co_await, so the step2 entries need the second frame.
    app.RunFrame(Frame);
    EXPECT_EQ(Joined(), "a.step1 twice.step1 b.step1 EventStart");
    app.RunFrame(Frame);
    EXPECT_EQ(Joined(), "a.step1 twice.step1 b.step1 EventStart a.step2 twice.step2 b.step2");
    EXPECT_FALSE(stopped.IsStarted());
}

TEST_F(LoopTest, ARoutineRequestedAfterInitializeStartsAtOnce) {
    Boot();
    // With the host initialized, StartRoutine itself runs the body up to the first co_await; step1
    // is in the log before a frame has passed.
    Loop::StartRoutine(Tagged("now"));
    EXPECT_EQ(Joined(), "now.step1");
    Routine stopped = Tagged("stop");
    Loop::StartRoutine(stopped);
    // The stop comes after step1 and before the next frame, so the routine is dropped at its wait
    // and its step2 is missing below.
    Loop::StopRoutine(stopped);
    app.RunFrames(2);
    EXPECT_EQ(Joined(), "now.step1 stop.step1 now.step2");
}

TEST_F(LoopTest, FrameEventsComeInFrameOrderAndEndFrameFromTheHostsFirstFrame) {
    Boot();
    Loop::EventStart().Add({this, [this] { Note("Start"); }});
    Loop::EventFixedStep().Add({this, [this] { Note("Fixed"); }});
    Loop::EventUpdate().Add({this, [this] { Note("Update"); }});
    Loop::EventAfterUpdate().Add({this, [this] { Note("After"); }});
    Loop::EventEndFrame().Add({this, [this] { Note("End"); }});
    app.RunFrame(0.045); // two fixed steps
    EXPECT_EQ(Joined(), "Start Fixed Fixed Update After End");
    log.clear();
    // This shorter frame brings no fixed step, and Start is not raised a second time. The
    // per-frame events come regardless.
    app.RunFrame(0.01); // none
    EXPECT_EQ(Joined(), "Update After End");
}

TEST_F(LoopTest, TheHostSurvivesSceneChanges) {
    Boot();
    int updates = 0;
    Loop::EventUpdate().Add({this, [&updates] { ++updates; }});
    app.RunFrame(Frame);
    // The load falls between two counted frames, so a total of 2 means the host kept raising
    // Update afterwards. It is found in the persistent scene, not in the one that was loaded.
    Platform::SceneManager::LoadScene("Other");
    app.RunFrame(Frame);
    EXPECT_EQ(updates, 2);
    EXPECT_NE(Platform::SceneManager::PersistentScene().FindInDescendants("[Loop]"), nullptr);
}

// One row of the life table: the notices to send and the log they must give. A "|" closes each
// step, so the expected text also fixes which notice caused which event.
struct LifeCase {
    const char* name;
    std::vector<std::string> steps; // pause, unpause, blur, focus, quit
    const char* expected;
};

class LoopLifeTable : public LoopTest, public testing::WithParamInterface<LifeCase> {};

// Whichever of pause and blur comes first raises Suspend, and whichever of unpause and focus comes
// first raises Resume. For blur then pause, the blur logs "Focus(0) Suspend[--]" and the pause
// adds just "Pause(1)". Quitting raises Suspend first unless the loop is already suspended.
TEST_P(LoopLifeTable, OneSuspendPerTripToTheBackground) {
    Boot();
    app.RunFrame(Frame);
    WatchLifeEvents();
    for (const auto& step : GetParam().steps) {
        if (step == "pause" || step == "unpause") {
            app.NotifyPause(step == "pause");
        } else if (step == "blur" || step == "focus") {
            app.NotifyFocus(step == "focus");
        } else if (step == "quit") {
            app.Shutdown();
        }
        log.push_back("|");
    }
    EXPECT_EQ(Joined(), GetParam().expected);
}

// The order inside a step differs by notice: Suspend and Resume come before the Pause event but
// after the Focus event. An unpause or focus without an earlier suspend passes its own event on
// and raises no Resume.
INSTANTIATE_TEST_SUITE_P(
    Table, LoopLifeTable,
    testing::Values(LifeCase{"PauseThenBlur", {"pause", "blur"}, "Suspend[--] Pause(1) | Focus(0) |"},
                    LifeCase{"BlurThenPause", {"blur", "pause"}, "Focus(0) Suspend[--] | Pause(1) |"},
                    LifeCase{"UnpauseFirstResumes",
                             {"pause", "blur", "unpause", "focus"},
                             "Suspend[--] Pause(1) | Focus(0) | Resume Pause(0) | Focus(1) |"},
                    LifeCase{"FocusFirstResumes",
                             {"blur", "pause", "focus", "unpause"},
                             "Focus(0) Suspend[--] | Pause(1) | Focus(1) Resume | Pause(0) |"},
                    LifeCase{"UnpauseWhileRunning", {"unpause"}, "Pause(0) |"},
                    LifeCase{"FocusWhileRunning", {"focus"}, "Focus(1) |"},
                    LifeCase{"QuitWhileRunning", {"quit"}, "Suspend[--] Quit[PQ] |"},
                    LifeCase{"QuitWhilePaused", {"pause", "quit"}, "Suspend[--] Pause(1) | Quit[PQ] |"},
                    LifeCase{"QuitWhileUnfocused", {"blur", "quit"}, "Focus(0) Suspend[--] | Quit[PQ] |"}),
    [](const testing::TestParamInfo<LifeCase>& info) { return std::string(info.param.name); });

TEST_F(LoopTest, EndOfFrameStopsAfterQuitting) {
    Boot();
    int ends = 0;
    Loop::EventEndFrame().Add({this, [&ends] { ++ends; }});
    app.RunFrames(3);
    EXPECT_EQ(ends, 3);
    app.Shutdown();
    // Frames can still be run after the shutdown, but they no longer raise EndFrame, so the count
    // stays at 3.
    app.RunFrames(2);
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(Loop::IsQuitting());
}

TEST_F(LoopTest, AFailingHandlerEndsTheRaiseAndGoesToThePlatform) {
    Boot();
    app.RunFrame(Frame);
    TestSupport::ConsoleCapture console;
    Loop::EventUpdate().Add({this, [] { throw std::runtime_error("broken handler"); }});
    bool later = false;
    Loop::EventUpdate().Add({&later, [&later] { later = true; }});
    // The exception does not leave RunFrame. It ends this raise and is written to the console at
    // the Exception level.
    app.RunFrame(Frame);
    EXPECT_FALSE(later) << "handlers after the failing one are not called in that raise";
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Exception, "broken handler"));
}

TEST_F(LoopTest, AHandlerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
    Boot();
    app.RunFrame(Frame);
    int added = 0;
    Platform::Delegate<void()> late(this, [&added] { ++added; });
    // Keeps the handler from adding late again in the second raise. The first raise leaves added
    // at 0 although late joined the event while it ran; the second brings it to 1.
    bool once = false;
    Loop::EventUpdate().Add({&once, [&] {
                                 if (!once) {
                                     once = true;
                                     Loop::EventUpdate().Add(late);
                                 }
                             }});
    app.RunFrame(Frame);
    EXPECT_EQ(added, 0);
    app.RunFrame(Frame);
    EXPECT_EQ(added, 1);
}

// In a window on SDL's dummy video driver: the window is hidden after frame 5 and shown again from another
// thread 0.6 s later, as a desktop or a phone would send it back.
TEST_F(LoopTest, AHiddenWindowDrawsNothingAndItsClockFollowsThePauseRules) {
    using WallClock = std::chrono::steady_clock;
    constexpr auto Hidden = std::chrono::milliseconds(600);
    // A real window is needed here, since the hide and show notices come through SDL's window
    // events.
    app.MutableOptions().headless = false;
    app.MutableOptions().frames = 60; // a limit in case the window never comes back
    Boot();
    // Inside this test Frame names this record and hides the frame length of the same name used by
    // the other tests. It keeps the frame number, the three clock readings and the wall time of
    // drawing.
    struct Frame {
        long number;
        double scaled, unscaled, real;
        WallClock::time_point drawn;
    };
    std::vector<Frame> frames;
    // Recording at the Render stage gives one entry per drawn frame, so a stretch without drawing
    // leaves no entry at all.
    app.Stage(Platform::FrameStage::Render).Add({this, [&frames] {
                                                     frames.push_back({Platform::Time::FrameCount(),
                                                                       Platform::Time::ScaledTime(),
                                                                       Platform::Time::UnscaledTime(),
                                                                       Platform::Time::RealtimeSinceStartup(),
                                                                       WallClock::now()});
                                                 }});
    // Written by the other thread and read by the test after the join, which is what makes the
    // plain variable enough.
    WallClock::time_point shown{};
    std::thread showAgain;
    Loop::EventUpdate().Add({this, [&] {
                                 if (Platform::Time::FrameCount() == 5) {
                                     SDL_HideWindow(Platform::Window::Handle());
                                     // The window's id is fetched here, on the loop's thread. The
                                     // new thread does not touch the window; it sleeps, notes the
                                     // time and pushes an event, which SDL allows from other
                                     // threads.
                                     showAgain =
                                         std::thread([&, id = SDL_GetWindowID(Platform::Window::Handle())] {
                                             std::this_thread::sleep_for(Hidden);
                                             // Taken before the event is pushed, so a frame drawn
                                             // in answer to the event cannot be earlier than this
                                             // time.
                                             shown = WallClock::now();
                                             SDL_Event event{};
                                             event.type = SDL_WINDOWEVENT;
                                             event.window.windowID = id;
                                             event.window.event = SDL_WINDOWEVENT_SHOWN;
                                             SDL_PushEvent(&event);
                                         });
                                 } else if (Platform::Time::FrameCount() == 10) {
                                     app.RequestQuit();
                                 }
                             }});
    WatchLifeEvents();
    // Added after WatchLifeEvents, so the frame number follows the Suspend entry it belongs to.
    Loop::EventSuspend().Add(
        {&frames, [this] { Note("(frame " + std::to_string(Platform::Time::FrameCount()) + ")"); }});

    // EXPECT rather than ASSERT, because an early return would destroy a thread that is still
    // joinable and end the process.
    EXPECT_EQ(Platform::RunWindow(app, "hidden"), 0);
    showAgain.join();

    ASSERT_EQ(frames.size(), 10u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].number, static_cast<long>(i) + 1);
    }
    // Index 5 is frame 6, the first one after the window was hidden in frame 5.
    EXPECT_GE(frames[5].drawn, shown) << "no frame is drawn while the window is hidden";
    EXPECT_EQ(Joined(), "Suspend[--] (frame 5) Pause(1) Resume Pause(0) Suspend[--] (frame 10) Quit[PQ]")
        << "one suspend when hidden and one resume when shown, between frames 5 and 6; then the quit";
    // The game's clock goes on by at most the frame-time cap; real time by the whole stretch.
    const float cap = app.GetClock().maximumDeltaTime;
    // Although at least 0.6 s passed, both game clocks move by exactly the cap from frame 5 to
    // frame 6. They agree because the time scale is left alone.
    EXPECT_FLOAT_EQ(static_cast<float>(frames[5].unscaled - frames[4].unscaled), cap);
    EXPECT_FLOAT_EQ(static_cast<float>(frames[5].scaled - frames[4].scaled), cap);
    EXPECT_GE(frames[5].real - frames[4].real, std::chrono::duration<double>(Hidden).count());
    // Frame 7 follows at a normal distance: the time lost while hidden is not made up for in later
    // frames.
    EXPECT_LT(frames[6].real - frames[5].real, cap) << "frames go on as before";
}

} // namespace
} // namespace CoreTests
