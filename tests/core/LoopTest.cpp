#include "CoreFixture.h"

#include "framework/core/Loop.h"
#include "platform/Scene.h"
#include "platform/Time.h"

#include <functional>

using namespace Tarvo;
using Platform::Routine;

namespace CoreTests {
namespace {

class LoopTest : public CoreFixture {
protected:
    Routine Tagged(std::string tag) {
        Note(tag + ".step1");
        co_await Platform::WaitForNextFrame{};
        Note(tag + ".step2");
    }

    // Every loop event written to the log, with the pause and quit state its handlers see.
    void WatchLifeEvents() {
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
    Loop::StartRoutine(twice);
    Loop::StartRoutine(Tagged("b"));
    Loop::StopRoutine(stopped);
    Loop::StopRoutine(twice);
    EXPECT_FALSE(Loop::IsStarted());

    Boot();
    EXPECT_TRUE(Loop::IsStarted()) << "started from Initialize on";
    EXPECT_TRUE(log.empty()) << "nothing runs before the host's first frame";
    app.RunFrame(Frame);
    EXPECT_EQ(Joined(), "a.step1 twice.step1 b.step1 EventStart");
    app.RunFrame(Frame);
    EXPECT_EQ(Joined(), "a.step1 twice.step1 b.step1 EventStart a.step2 twice.step2 b.step2");
    EXPECT_FALSE(stopped.IsStarted());
}

TEST_F(LoopTest, ARoutineRequestedAfterInitializeStartsAtOnce) {
    Boot();
    Loop::StartRoutine(Tagged("now"));
    EXPECT_EQ(Joined(), "now.step1");
    Routine stopped = Tagged("stop");
    Loop::StartRoutine(stopped);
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
    app.RunFrame(0.01); // none
    EXPECT_EQ(Joined(), "Update After End");
}

TEST_F(LoopTest, TheHostSurvivesSceneChanges) {
    Boot();
    int updates = 0;
    Loop::EventUpdate().Add({this, [&updates] { ++updates; }});
    app.RunFrame(Frame);
    Platform::SceneManager::LoadScene("Other");
    app.RunFrame(Frame);
    EXPECT_EQ(updates, 2);
    EXPECT_NE(Platform::SceneManager::PersistentScene().FindInDescendants("[Loop]"), nullptr);
}

struct LifeCase {
    const char* name;
    std::vector<std::string> steps; // pause, unpause, blur, focus, quit
    const char* expected;
};

class LoopLifeTable : public LoopTest, public testing::WithParamInterface<LifeCase> {};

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
    app.RunFrame(Frame);
    EXPECT_FALSE(later) << "handlers after the failing one are not called in that raise";
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Exception, "broken handler"));
}

TEST_F(LoopTest, AHandlerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
    Boot();
    app.RunFrame(Frame);
    int added = 0;
    Platform::Delegate<void()> late(this, [&added] { ++added; });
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

} // namespace
} // namespace CoreTests
