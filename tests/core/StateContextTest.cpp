/*
 * Checks the order in which a state context stops, starts and updates its states, and that
 * per-frame calls end with the state or the context that caused them. The states write to the
 * fixture's log through a global pointer, and the context's events can be noted in the same log,
 * so one joined string shows how the two interleave. Frames are run by the fixture's application,
 * which each test boots before it creates a context.
 */
#include "CoreFixture.h"

#include "framework/core/Exceptions.h"
#include "framework/core/GameState.h"
#include "framework/core/IGameStateStart.h"
#include "framework/core/IGameStateStop.h"
#include "framework/core/IGameStateUpdate.h"
#include "framework/core/StateContext.h"

using namespace Tarvo;

namespace CoreTests {
namespace {

// States are created by the context from their type alone, so they cannot be handed a log. The
// fixture sets this pointer for the length of one test.
std::vector<std::string>* g_log = nullptr;

class MenuState final : public GameState, public IGameStateStart, public IGameStateStop {
public:
    void OnStart() override { g_log->push_back("Menu.Start"); }
    void OnStop() override { g_log->push_back("Menu.Stop"); }
};

class PlayState final : public GameState,
                        public IGameStateStart,
                        public IGameStateStop,
                        public IGameStateUpdate {
public:
    void OnStart() override { g_log->push_back("Play.Start"); }
    void OnStop() override { g_log->push_back("Play.Stop"); }
    void OnUpdate() override { g_log->push_back("Play.Update"); }
};

// Has neither start nor stop, so it shows that the update interface alone is enough to receive
// frames.
class TickState final : public GameState, public IGameStateUpdate {
public:
    void OnUpdate() override { g_log->push_back("Tick"); }
};

class StateContextTest : public CoreFixture {
protected:
    StateContextTest() { g_log = &log; }
    ~StateContextTest() override { g_log = nullptr; }

    // The handlers capture the fixture, so a watched context must not outlive it.
    void Watch(StateContext& context) {
        context.EventStateStarted.Add(
            {this, [this](IGameState& s) { Note("Started:" + Platform::SimpleTypeName(typeid(s))); }});
        context.EventStateStopped.Add(
            {this, [this](IGameState& s) { Note("Stopped:" + Platform::SimpleTypeName(typeid(s))); }});
    }
};

TEST_F(StateContextTest, TransitionsStopTheOldStateAndStartTheNewOneInOrder) {
    Boot();
    StateContext context;
    Watch(context);
    EXPECT_FALSE(context.IsCurrent<MenuState>());
    EXPECT_EQ(context.CurrentState(), nullptr);

    context.TransitionTo<MenuState>();
    EXPECT_EQ(Joined(), "Menu.Start Started:MenuState") << "the first transition has no stop steps";
    EXPECT_TRUE(context.IsCurrent<MenuState>());
    EXPECT_TRUE(context.IsCurrent<GameState>()) << "a base type counts";
    EXPECT_EQ(context.CurrentState()->Context(), &context);
    log.clear();

    // Passing an instance instead of a type lets the test enter the very same object again later.
    auto play = std::make_shared<PlayState>();
    context.TransitionTo(play);
    EXPECT_EQ(Joined(), "Menu.Stop Stopped:MenuState Play.Start Started:PlayState");
    log.clear();
    app.RunFrames(2);
    EXPECT_EQ(Joined(), "Play.Update Play.Update");
    log.clear();

    // The same state again: stopped and started again, and its per-frame call stays registered once.
    context.TransitionTo(play);
    EXPECT_EQ(Joined(), "Play.Stop Stopped:PlayState Play.Start Started:PlayState");
    log.clear();
    // One frame must give one update; a second registration left by the re-entry would show up as
    // two.
    app.RunFrame(Frame);
    EXPECT_EQ(Joined(), "Play.Update");
}

TEST_F(StateContextTest, AnUpdateOnlyStateGetsFramesUntilTheNextTransitionAndNothingElse) {
    Boot();
    StateContext context;
    context.TransitionTo<TickState>();
    app.RunFrames(3);
    EXPECT_EQ(Joined(), "Tick Tick Tick");
    context.TransitionTo<MenuState>();
    // Drops the ticks and the start entry of MenuState, so any later entry would have to come from
    // a frame call that was not removed.
    log.clear();
    app.RunFrames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(StateContextTest, ANullStateFailsBeforeAnyStep) {
    Boot();
    StateContext context;
    context.TransitionTo<MenuState>();
    log.clear();
    try {
        context.TransitionTo(nullptr);
        // Reached only if nothing was thrown. The catch is written out so that the message can be
        // checked as well as the type.
        FAIL() << "no failure";
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "State cannot be null");
    }
    // The null check has to come before the old state is stopped, or "Menu.Stop" would stand here
    // and the context would be left with a stopped state.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(context.IsCurrent<MenuState>());
}

TEST_F(StateContextTest, EnterAndExitLinesOnlyInDevelopmentBuilds) {
    Boot();
    for (bool development : {false, true}) {
        // Changed after boot, so the setting must not be fixed at boot time.
        app.MutableOptions().development = development;
        TestSupport::ConsoleCapture console;
        StateContext context;
        context.TransitionTo<MenuState>();
        context.TransitionTo<TickState>();
        EXPECT_EQ(console.Contains("State MenuState OnEnter"), development);
        EXPECT_EQ(console.Contains("State MenuState OnExit"), development);
        EXPECT_FALSE(console.Contains("TickState")) << "a state without start or stop writes nothing";
    }
}

TEST_F(StateContextTest, AContextThatGoesAwayTakesItsStatesFrameCallWithIt) {
    Boot();
    {
        // The inner scope destroys the context while TickState is still current, with no
        // transition to end its frame call.
        StateContext context;
        context.TransitionTo<TickState>();
        app.RunFrame(Frame);
    }
    app.RunFrames(2);
    // One tick from the frame inside the scope; a surviving registration would add two more.
    EXPECT_EQ(Joined(), "Tick");
}

} // namespace
} // namespace CoreTests
