/*
 * Checks when coroutines started on a component are resumed, by running frames by hand and
 * comparing what was logged with the frame it happened in. StartRoutine runs a body as far as its
 * first real wait; RunFrames then moves the frame count on and resumes whatever is due. The
 * fixture holds the application, one host component and the log that many of the routines write
 * to. Nesting, custom waits, stopping, exceptions and an inactive host are covered too.
 */
#include "platform/Routine.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

class Host : public Component {};

class RoutineTest : public testing::Test {
protected:
    static constexpr double Frame = 0.1;

    RoutineTest() { host = SceneObject::Create("host")->AddComponent<Host>(); }

    // Each entry: what happened, at which frame.
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    // Declared before app, so it is destroyed after it and outlives whatever the application still
    // holds.
    std::vector<std::string> log;
    Application app;
    Host* host = nullptr;
};

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    // A coroutine lambda keeps its captures in the closure, not in the coroutine's frame. The
    // closure therefore has a name and lives while the frames run; called as a temporary, it would
    // leave the resumed routine with a dangling capture.
    auto routine = [this]() -> Routine {
        Note("first");
        co_await WaitForNextFrame{};
        Note("next");
        co_await nullptr;
        Note("again");
        co_await WaitForEndOfFrame{};
        Note("end");
        co_await WaitForEndOfFrame{};
        Note("end2");
    };
    bool lateUpdateSeen = false;
    // Three entries are first, next and again: drawing in frame 2 has to find exactly these,
    // before "end" is added in that same frame.
    app.Stage(FrameStage::Render).Add({this, [&] { lateUpdateSeen = lateUpdateSeen || log.size() == 3; }});
    host->StartRoutine(routine());
    EXPECT_EQ(log, std::vector<std::string>{"first@0"}) << "the first step runs at once";
    app.RunFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0", "next@1", "again@2", "end@2", "end2@3"}));
    EXPECT_TRUE(lateUpdateSeen) << "the end of the frame comes after drawing";
}

TEST_F(RoutineTest, ScaledSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    auto scaled = [this]() -> Routine {
        co_await WaitForSeconds{0.3};
        Note("scaled");
    };
    auto real = [this]() -> Routine {
        co_await WaitForSecondsRealtime{0.3};
        Note("real");
    };
    // At scale 0 scaled time stands still, so five frames of 0.1 s finish only the real wait, at
    // frame 3.
    Time::SetTimeScale(0);
    Routine scaledRoutine = host->StartRoutine(scaled());
    host->StartRoutine(real());
    app.RunFrames(5, Frame);
    EXPECT_EQ(log, std::vector<std::string>{"real@3"});
    EXPECT_TRUE(scaledRoutine.IsRunning());
    Time::SetTimeScale(2);
    // Frames 6 and 7 add 0.2 s each: 0.2 falls short of the 0.3 asked for, 0.4 passes it.
    app.RunFrames(2, Frame);
    EXPECT_EQ(log, (std::vector<std::string>{"real@3", "scaled@7"})) << "0.2 s of scaled time per frame";
}

// The coroutine keeps log as a reference, so the caller's vector has to outlive the routine.
Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await WaitForNextFrame{};
    co_await WaitForNextFrame{};
    log.push_back("inner end");
}

TEST_F(RoutineTest, ANestedRoutineStartsAtOnceAndResumesItsWaiterWhenItEnds) {
    std::vector<std::string> steps;
    // Held outside the lambda, so the nested routine can still be asked for its state after its
    // parent is stopped.
    Routine inner;
    auto outer = [&]() -> Routine {
        steps.push_back("outer start");
        inner = Inner(steps);
        co_await inner;
        steps.push_back("outer resumed@" + std::to_string(Time::FrameCount()));
    };
    Routine outerRoutine = host->StartRoutine(outer());
    EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start"}));
    // The inner routine's two waits end in frame 2, and the outer one resumes in that same frame,
    // not one later.
    app.RunFrames(3);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer resumed@2"}));

    // A nested routine is stopped with its parent.
    steps.clear();
    outerRoutine = host->StartRoutine(outer());
    host->StopRoutine(outerRoutine);
    EXPECT_TRUE(inner.IsDone());
    app.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start"}));
}

class CountdownWait final : public CustomWait {
public:
    explicit CountdownWait(int asks) : remaining(asks) {}
    // Made with 3 it answers true, true, false, so the third ask ends the wait.
    bool KeepWaiting() override {
        ++asked;
        return --remaining > 0;
    }
    int remaining;
    int asked = 0;
};

TEST_F(RoutineTest, ACustomWaitIsAskedAtTheAwaitAndThenOncePerFrame) {
    auto wait = std::make_shared<CountdownWait>(3);
    auto routine = [&]() -> Routine {
        co_await wait;
        Note("done");
    };
    host->StartRoutine(routine());
    EXPECT_EQ(wait->asked, 1);
    app.RunFrames(5);
    // One ask came at the await and one in each of frames 1 and 2; the three frames after that add
    // none.
    EXPECT_EQ(wait->asked, 3);
    EXPECT_EQ(log, std::vector<std::string>{"done@2"});

    CountdownWait ready(1);
    auto immediate = [&]() -> Routine {
        co_await ready;
        Note("immediate");
    };
    host->StartRoutine(immediate());
    EXPECT_EQ(log.back(), "immediate@5") << "a wait that is already over does not suspend";
}

TEST_F(RoutineTest, StoppingByIdentityAndStartingTwice) {
    int steps = 0;
    auto counting = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await WaitForNextFrame{};
        }
    };
    Routine routine = counting();
    // A copy is another handle to the same coroutine, so starting or stopping through either acts
    // on one run.
    Routine copy = routine;
    EXPECT_TRUE(copy == routine);
    host->StartRoutine(routine);
    host->StartRoutine(copy);
    EXPECT_EQ(steps, 1) << "a routine that already runs is not started again";
    app.RunFrames(2);
    // One step at the start and one in each of the two frames; a second run would have counted
    // more.
    EXPECT_EQ(steps, 3);
    host->StopRoutine(copy);
    EXPECT_TRUE(routine.IsDone());
    app.RunFrames(2);
    EXPECT_EQ(steps, 3);

    auto other = SceneObject::Create("other")->AddComponent<Host>();
    Routine foreign = counting();
    other->StartRoutine(foreign);
    host->StopRoutine(foreign);
    EXPECT_TRUE(foreign.IsRunning()) << "a component stops only its own routines";
}

TEST_F(RoutineTest, AFailingRoutineIsReportedAndTheFrameGoesOn) {
    TestSupport::ConsoleCapture console;
    auto failing = [&]() -> Routine {
        co_await WaitForNextFrame{};
        throw std::runtime_error("routine broke");
    };
    int updates = 0;
    auto counting = [&]() -> Routine {
        for (;;) {
            co_await WaitForNextFrame{};
            ++updates;
        }
    };
    Routine broken = host->StartRoutine(failing());
    host->StartRoutine(counting());
    // The throw comes in frame 1, yet the other routine counts both frames: the exception ends its
    // own routine and does not leave RunFrames.
    app.RunFrames(2);
    EXPECT_TRUE(broken.IsDone());
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(console.Contains(LogLevel::Exception, "routine broke"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    TestSupport::ConsoleCapture console;
    host->GetSceneObject().SetActive(false);
    int steps = 0;
    auto routine = [&]() -> Routine {
        ++steps;
        co_return;
    };
    // Calling the lambda creates the routine without running its body, which is why a refused
    // start leaves steps at 0.
    Routine r = host->StartRoutine(routine());
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(r.IsStarted());
    EXPECT_TRUE(console.Contains(LogLevel::Error, "inactive"));
}

} // namespace
