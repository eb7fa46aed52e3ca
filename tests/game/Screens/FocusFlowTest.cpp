// The game with keys and gamepad buttons alone, on the real assets: where the focus starts on each screen and
// window, the order it moves in, that it rests only on what a tap would reach, and the way from the menu
// through a chapter and its levels to the victory and the next level.

#include "tests/game/LevelPlay.h"

#include "framework/core/Localization/Localization.h"
#include "framework/core/Session.h"
#include "framework/ui/FocusNavigator.h"
#include "game/Dev/Autoplay.h"
#include "game/Model/DailyBoard.h"
#include "game/Model/GameHints.h"
#include "game/Model/PlayerOptions.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/MenuChapterSelector.h"
#include "game/Screens/OptionSwitch.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenStatistics.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowExitConfirm.h"
#include "game/Screens/WindowHint.h"
#include "game/Screens/WindowLanguages.h"
#include "game/Screens/WindowLeaveLevel.h"
#include "game/Screens/WindowRewardAndRate.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "game/Services/Ads.h"
#include "platform/Device.h"
#include "platform/Gamepads.h"
#include "platform/Input.h"
#include "platform/RenderSystem.h"
#include "platform/ui/Button.h"

#include <cstdio>

namespace LevelPlay {
namespace {

using Platform::InputAction;
using Platform::Key;
using Platform::SceneObject;
using Sources::Behaviours::ChapterLevelSelector;
using Sources::Behaviours::MenuChapterSelector;
using Sources::Dev::Autoplay;

// The walk starts at the object itself, so an object lies within itself. A null object skips the
// loop and gives false, which lets callers pass Focus().Current() unchecked: a lost focus fails
// their expectation.
bool Within(const SceneObject& ancestor, const SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

// Common ground for the focus tests. Helpers that use ASSERT_ macros return void, because a fatal
// failure returns from the function it is in; it ends the helper and not the test that called it.
class FocusFlowTest : public LevelTest {
protected:
    // Static, so that the static helpers and the captureless lambdas in the tests can reach it. It
    // dereferences the navigator unchecked, so the UI must have one by then.
    static Tarvo::UI::FocusNavigator& Focus() { return *Ui().Focus(); }

    // This member hides the Press that takes a button, which the back key tests use: inside this
    // fixture an unqualified Press means a key.
    void Press(Key key) {
        // The key is only queued here and takes effect while the frames run. Two frames do for a
        // focus move or a simple button; whatever opens or closes with a transition needs a
        // further wait by the caller.
        Platform::Input::QueueKey(key);
        harness->RunFrames(2);
    }

    // The first press shows where the focus is, as it does for a player.
    void ShowFocus() {
        // Pressed only while the focus is hidden. With the focus already shown, Down would move it
        // off the very element the caller is about to check.
        if (!Focus().IsShown()) {
            Press(Key::Down);
        }
        harness->RunFrames(1);
        ASSERT_TRUE(Focus().IsShown());
    }

    // Null has two meanings: nothing is focused, or the focused object has no component of this
    // type. A test that expects a tile therefore also fails when a button has the focus.
    template <class T> static T* Focused() {
        SceneObject* current = Focus().Current();
        return current != nullptr ? current->GetComponent<T>() : nullptr;
    }

    // Begins with the active screen and lets each displayed dialog replace it, so the last one in
    // the layer's order wins. With no dialog displayed the screen is the answer, and that may be
    // null.
    static Tarvo::UI::Implementation::ViewComponent* TopView() {
        Tarvo::UI::Implementation::ViewComponent* top = Ui().ActiveScreen();
        for (const auto& view : Ui().DialogLayer().Views()) {
            // The shading is itself a view of the dialog layer. Without this exception it could be
            // taken for the top view, and the window's own buttons would then count as outside it.
            if (view.Get() != nullptr && view->IsDisplayed() &&
                dynamic_cast<Tarvo::UI::ViewShading*>(view.Get()) == nullptr) {
                top = view.Get();
            }
        }
        return top;
    }

    // Every element the focus may rest on is shown, takes a tap, lies on the screen and belongs to the view
    // on top (or is a tile of its board); the focus is on one of them; Tab goes through all of them once, in
    // reading order (no element above the one before it), and back to the first.
    static void ExpectSoundTargets(const char* where) {
        // Adds the caller's label to every failure below, since many tests share these checks and
        // some run them more than once.
        SCOPED_TRACE(where);
        const auto& targets = Focus().Targets();
        // Fatal, because the checks further down call front() and take a remainder by the size,
        // and neither works on an empty list.
        ASSERT_FALSE(targets.empty());
        Tarvo::UI::Implementation::ViewComponent* top = TopView();
        ASSERT_NE(top, nullptr);
        const Platform::Rect screen{0, 0, static_cast<float>(Platform::RenderSystem::ScreenWidth()),
                                    static_cast<float>(Platform::RenderSystem::ScreenHeight())};
        bool focused = false;
        for (const auto& target : targets) {
            const SceneObject& object = *target.object;
            EXPECT_TRUE(object.ActiveInHierarchy()) << object.Name();
            if (const auto* button = object.GetComponent<Platform::Button>()) {
                EXPECT_TRUE(button->IsInteractable()) << object.Name();
            }
            // Tiles are let off the test for lying under the top view and are checked for their
            // state instead: one that is face up or still moving must not be offered.
            if (const auto* tile = object.GetComponent<Tile>()) {
                EXPECT_FALSE(tile->IsOpened() || tile->IsAnimated()) << "a tile that cannot be turned";
            } else {
                EXPECT_TRUE(Within(top->GetSceneObject(), &object))
                    << object.Name() << " outside the top view";
            }
            // Just the centre has to be on the screen, so an element cut off slightly by an edge
            // still passes.
            EXPECT_TRUE(screen.Contains(target.screen.Center())) << object.Name();
            focused = focused || target.object == Focus().Current();
        }
        EXPECT_TRUE(focused) << "the focus rests on one of them";
        // Next is asked from a given element and not from the current focus, so the round needs no
        // key presses. With three targets the steps expect indices 1, 2 and then 0; a single
        // target has to lead back to itself.
        SceneObject* at = targets.front().object;
        for (std::size_t i = 1; i <= targets.size(); ++i) {
            at = Focus().Next(at, InputAction::Next);
            EXPECT_EQ(at, targets[i % targets.size()].object) << "Tab " << i;
        }
        for (std::size_t i = 1; i < targets.size(); ++i) {
            const Platform::Rect& a = targets[i - 1].screen;
            const Platform::Rect& b = targets[i].screen;
            // A larger y is higher on the screen. Half the smaller height is allowed, so that
            // neighbours in a row may have uneven centres: with heights of 100 and 60 the later
            // element may sit up to 30 higher than the one before, and 31 fails.
            EXPECT_LE(b.Center().y - a.Center().y, std::min(a.height, b.height) / 2)
                << b.Center().y << " comes after " << a.Center().y;
        }
    }

    // No face-down tile lies above the first or left of it in its row.
    static void ExpectFirstOfTheBoard(const Tile& first) {
        // Positions within half a unit in y count as one row. For a first tile at (2, 3), a tile
        // at (0, 4) fails for being higher and one at (1, 3.2) for being to the left in the same
        // row, while (3, 3) passes.
        const auto q = first.GetTransform().Position();
        for (Tile* tile : Tiles()) {
            const auto p = tile->GetTransform().Position();
            EXPECT_FALSE(p.y > q.y + 0.5f || (std::abs(p.y - q.y) <= 0.5f && p.x < q.x - 0.5f))
                << "a tile above or left of the first in its row: " << p.x << "," << p.y << " before " << q.x
                << "," << q.y;
        }
    }

    // Tab until the focus is on the object; false when it never comes.
    bool TabTo(const SceneObject& object) {
        // The limit allows one press more than there are targets, enough for a full round and one
        // to spare. The count is read anew each time, as a press may change what is within reach.
        // If the focus is already there, no key is pressed.
        for (std::size_t i = 0; i <= Focus().Targets().size() && Focus().Current() != &object; ++i) {
            Press(Key::Tab);
        }
        return Focus().Current() == &object;
    }

    // The full-screen ad is up: its close is all the focus can reach, and the focus is on it.
    static void ExpectOnlyTheAdsClose() {
        const auto& targets = Focus().Targets();
        // The count is asserted before front() is used, so an empty list ends the helper here.
        ASSERT_EQ(targets.size(), 1u) << "nothing under the ad is within reach";
        EXPECT_EQ(targets.front().object->Name(), "Close");
        EXPECT_EQ(Focus().Current(), targets.front().object);
    }

    // Spends a level's steps on misses, then waits for the out-of-moves window with a video ready to watch.
    void MissUntilTheStepsWindowOffersAVideo(Sources::UI::WindowStepsAreOver*& window) {
        // The window comes back through the reference parameter. A fatal failure in here can leave
        // it null, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE before they use
        // the pointer.
        StartLevel(0, 3);
        // A miss turns two tiles at a step each, so another one is played only while two steps are
        // left: from 6 the count goes 4, 2, 0. An odd count would stop at 1.
        while (Screen()->Steps() > 1) {
            PlayMiss();
        }
        // Being found is not enough: the window may still be on its way in, so the wait goes on
        // until its transition is over.
        ASSERT_TRUE(
            harness->RunUntil([&] { return Ui().FindActive(window) && !window->IsTransition(); }, 600));
        // The watch button can be pressed only once a video is ready, which may be later than the
        // window's arrival.
        ASSERT_TRUE(harness->RunUntil([&] { return window->buttonWatch->IsInteractable(); }, 600));
    }

    void EnterChapterWithKeys() {
        ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
        ShowFocus();
        // Enter acts on whatever has the focus, so this first makes sure that it is a chapter's
        // card and not some other button of the menu.
        ASSERT_NE(Focused<MenuChapterSelector>(), nullptr);
        Press(Key::Enter);
        ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
        harness->RunFrames(5);
    }
};

// Plays with the built-in player, keys or buttons only, and notes each screen as it comes.
std::vector<std::string> PlayAndNoteScreens(TestSupport::GameHarness& harness, Autoplay::Input input,
                                            int levels) {
    Autoplay::Settings settings;
    settings.levels = levels;
    settings.input = input;
    std::vector<std::string> screens;
    bool tapped = false;
    {
        Autoplay bot(settings, nullptr);
        // The function returns a value, which rules out ASSERT_ macros here. A run that exceeds
        // the limit is recorded as a failure, and the screens noted so far still go back to the
        // caller.
        EXPECT_TRUE(harness.RunUntil(
            [&] {
                // The condition does the playing: each time RunUntil asks, the bot takes one step,
                // and the screen and the input device are looked at right after it.
                bot.Step();
                const std::string now = harness.ActiveScreen();
                // Only changes are noted. A screen that stays for hundreds of checks gives one
                // entry, while one that comes back later gives another, so a second level adds
                // ScreenGame again.
                if (screens.empty() || screens.back() != now) {
                    screens.push_back(now);
                }
                // LastDevice tells only the latest device, so it is sampled after every step and
                // the result is kept. A single look at the end would miss a tap followed by a key.
                tapped = tapped || Platform::Input::LastDevice() == Platform::InputDevice::Pointer;
                return bot.IsDone();
            },
            30000));
        EXPECT_EQ(bot.Victories(), levels);
    }
    EXPECT_FALSE(tapped) << "no pointer event was used";
    return screens;
}

} // namespace

TEST_F(FocusFlowTest, FromTheMenuThroughTheChapterToTheLevelTheVictoryAndTheNextWithKeysAlone) {
    const auto screens = PlayAndNoteScreens(*harness, Autoplay::Input::Keyboard, 2);
    // ScreenChapter stands here once: the second level is reached from the victory screen
    // directly. A detour through the chapter would add entries and fail the comparison.
    EXPECT_EQ(screens, (std::vector<std::string>{"ScreenMenu", "ScreenChapter", "ScreenGame", "ScreenVictory",
                                                 "ScreenGame", "ScreenVictory"}));
    EXPECT_EQ(Game::Chapters()[0]->Levels()[0]->Stars(), 3);
    EXPECT_EQ(Game::Chapters()[0]->Levels()[1]->Stars(), 3);
}

TEST_F(FocusFlowTest, TheSameWayWithGamepadButtonsAlone) {
    // Gamepad support has to be running before the bot sends its buttons. Everything between here
    // and Stop uses EXPECT, so a failed expectation does not skip the stop.
    ASSERT_TRUE(Platform::Gamepads::Start());
    const auto screens = PlayAndNoteScreens(*harness, Autoplay::Input::Gamepad, 2);
    EXPECT_EQ(screens, (std::vector<std::string>{"ScreenMenu", "ScreenChapter", "ScreenGame", "ScreenVictory",
                                                 "ScreenGame", "ScreenVictory"}));
    Platform::Gamepads::Stop();
}

TEST_F(FocusFlowTest, TheMenuStartsOnTheChapterToPlayAndOffersNoBlockedChapter) {
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ShowFocus();
    MenuChapterSelector* focused = Focused<MenuChapterSelector>();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetChapter(), Game::Chapters()[0].get());
    ExpectSoundTargets("menu");
    // Counting the cards keeps the loop honest: with no chapter among the targets the check for
    // blocked ones would pass without having looked at anything.
    int chapters = 0;
    for (const auto& target : Focus().Targets()) {
        if (const auto* selector = target.object->GetComponent<MenuChapterSelector>()) {
            EXPECT_FALSE(selector->IsBlocked()) << selector->ChapterName();
            ++chapters;
        }
    }
    EXPECT_EQ(chapters, 1) << "a first launch opens one chapter";
}

TEST_F(FocusFlowTest, TheChapterStartsOnTheNextLevelAndMovesThroughTheOpenOnesInOrder) {
    // Two levels with stars: levels 1 to 3 are open and the third is the next to play.
    Game::Chapters()[0]->Levels()[0]->SetStars(3);
    // The stars are set before the chapter is entered, so that the screen opens with them. Index()
    // counts from 0, which makes the third level index 2 below.
    Game::Chapters()[0]->Levels()[1]->SetStars(1);
    EnterChapterWithKeys();
    ChapterLevelSelector* focused = Focused<ChapterLevelSelector>();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetLevel()->Index(), 2);
    ExpectSoundTargets("chapter");
    std::vector<int> levels;
    for (const auto& target : Focus().Targets()) {
        if (const auto* selector = target.object->GetComponent<ChapterLevelSelector>()) {
            levels.push_back(selector->GetLevel()->Index());
        }
    }
    // The list is gathered in target order, so this comparison checks the order of the open levels
    // as well as which ones are offered.
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2})) << "the locked levels take no focus";
    Press(Key::Left);
    EXPECT_EQ(Focused<ChapterLevelSelector>()->GetLevel()->Index(), 1);
    Press(Key::Left);
    EXPECT_EQ(Focused<ChapterLevelSelector>()->GetLevel()->Index(), 0);
    // The focus began on index 2 and was moved to index 0. Starting level 0 thus shows that Enter
    // follows the focus and does not simply play the next level.
    Press(Key::Enter);
    // Screen() may be null while the chapter is still up, so it is tested first. The generous
    // limit also covers the time before play begins.
    ASSERT_TRUE(harness->RunUntil([] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
    EXPECT_EQ(Game::Data().Level, Game::Chapters()[0]->Levels()[0].get());
}

TEST_F(FocusFlowTest, TheBoardStartsOnTheFirstFaceDownTileAndATurnedTileGivesTheFocusOn) {
    StartLevel(0, 3);
    ShowFocus();
    Tile* first = Focused<Tile>();
    ASSERT_NE(first, nullptr);
    ExpectFirstOfTheBoard(*first);
    ExpectSoundTargets("level");
    // Read before the press, since turning a single tile already costs a step.
    const int steps = Screen()->Steps();
    Press(Key::Enter);
    EXPECT_TRUE(first->IsOpened());
    EXPECT_EQ(Screen()->Steps(), steps - 1);
    // The tile has to finish turning and the focus has to move on before the next look; the target
    // check rejects a tile that is still animated.
    WaitIdle();
    Tile* next = Focused<Tile>();
    ASSERT_NE(next, nullptr) << "a button took the focus from the board";
    EXPECT_NE(next, first) << "a face-up tile keeps no focus";
    ExpectSoundTargets("level with a tile face up");
}

TEST_F(FocusFlowTest, TheVictoryStartsOnTheNextLevel) {
    StartLevel(0, 0);
    while (!Closed().empty()) {
        PlayMatch();
    }
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 1200));
    // The matches are played with taps, which hide the focus, so a key has to bring it back before
    // its place is checked.
    ShowFocus();
    auto* victory = dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen());
    EXPECT_EQ(Focus().Current(), &victory->buttonNextLevel->GetSceneObject());
    ExpectSoundTargets("victory");
    EXPECT_EQ(Focus().Targets().size(), 3u) << "next, retry and back";
}

TEST_F(FocusFlowTest, TheExitWindowStartsOnStayingAndHoldsTheFocusWhileOpen) {
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ShowFocus();
    auto* menu = dynamic_cast<Sources::UI::ScreenMenu*>(Ui().ActiveScreen());
    // To the exit button with the keys, and in.
    for (int i = 0; i < 10 && Focus().Current() != &menu->buttonExit->GetSceneObject(); ++i) {
        // Ten presses at most: if Tab never reaches the button, the assertion after the loop fails
        // and the test does not hang.
        Press(Key::Tab);
    }
    ASSERT_EQ(Focus().Current(), &menu->buttonExit->GetSceneObject());
    Press(Key::Enter);
    ASSERT_TRUE(harness->WaitForView("WindowExitConfirm"));
    harness->RunFrames(2);
    Sources::UI::WindowExitConfirm* window = nullptr;
    ASSERT_TRUE(Ui().FindActive(window));
    EXPECT_EQ(Focus().Current(), &window->buttonCancel->GetSceneObject());
    ExpectSoundTargets("exit window");
    EXPECT_EQ(Focus().Targets().size(), 2u) << "the menu under the shading is out of reach";
    Press(Key::Enter);
    // OpenDialogs lists the shading along with the windows, so an empty list means that both are
    // gone.
    ASSERT_TRUE(harness->RunUntil([&] { return harness->OpenDialogs().empty(); }));
    // The focus returns to the menu only after the window has closed, and these frames give it
    // time to settle there.
    harness->RunFrames(30);
    EXPECT_FALSE(harness->App().IsQuitRequested());
    EXPECT_EQ(Focus().Current(), &menu->buttonExit->GetSceneObject()) << "back where it was";
}

TEST_F(FocusFlowTest, TheStepsWindowStartsOnWatchingWhenAVideoIsReadyAndOnDecliningWhenNone) {
    Sources::UI::WindowStepsAreOver* window = nullptr;
    // The helper's own assertions end only the helper. This wrapper ends the test as well, before
    // the window pointer is used.
    ASSERT_NO_FATAL_FAILURE(MissUntilTheStepsWindowOffersAVideo(window));
    // The misses were tapped: a key shows the focus again, now in the window.
    ShowFocus();
    EXPECT_EQ(Focus().Current(), &window->buttonWatch->GetSceneObject());
    ExpectSoundTargets("steps window");

    // No video: the watch button takes no focus, which goes to declining and comes back with a video.
    window->buttonWatch->SetInteractable(false);
    // The button is switched by hand, with no ad involved. One frame is all the navigator gets to
    // notice the change and choose again, without a key press.
    harness->RunFrames(1);
    EXPECT_EQ(Focus().Current(), &window->buttonCancel->GetSceneObject());
    ExpectSoundTargets("steps window without a video");
    window->buttonWatch->SetInteractable(true);
    harness->RunFrames(1);
    EXPECT_EQ(Focus().Current(), &window->buttonWatch->GetSceneObject());
}

TEST_F(FocusFlowTest, TheSettingsPanelTakesTheFocusWhenOpenedWithAKeyAndItsOptionsWorkWithKeys) {
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ShowFocus();
    auto* menu = dynamic_cast<Sources::UI::ScreenMenu*>(Ui().ActiveScreen());
    for (int i = 0; i < 12 && Focus().Current() != &menu->buttonSettings->GetSceneObject(); ++i) {
        Press(Key::Tab);
    }
    ASSERT_EQ(Focus().Current(), &menu->buttonSettings->GetSceneObject());
    Press(Key::Enter);
    ASSERT_TRUE(menu->panelSettings->ActiveSelf());
    // A null focus fails here too, as Within gives false for it.
    EXPECT_TRUE(Within(*menu->panelSettings, Focus().Current())) << "the focus went into the panel";
    ExpectSoundTargets("menu with its settings");
    // A tap beside the open panel only closes it; the back key does that for keys, and the focus stays in the
    // panel and on the settings button that closes it too.
    for (const auto& target : Focus().Targets()) {
        EXPECT_TRUE(Within(*menu->panelSettings, target.object) ||
                    target.object == &menu->buttonSettings->GetSceneObject())
            << target.object->Name() << " outside the open panel";
    }
    // The options' switches, one under the other: the arrows go down them.
    auto switchOf = [](Sources::Behaviours::PlayerOption option) -> SceneObject* {
        // Only the current targets are searched, so a switch that exists but cannot be reached
        // comes back as null and fails the assertions below.
        for (const auto& target : Focus().Targets()) {
            if (auto* found = target.object->GetComponent<Sources::Behaviours::OptionSwitch>();
                found != nullptr && found->option == option) {
                return target.object;
            }
        }
        return nullptr;
    };
    SceneObject* wrongPair = switchOf(Sources::Behaviours::PlayerOption::WrongPairTime);
    SceneObject* reduced = switchOf(Sources::Behaviours::PlayerOption::ReducedMotion);
    ASSERT_NE(wrongPair, nullptr);
    ASSERT_NE(reduced, nullptr);
    // Asks where Down would lead from the first switch without pressing anything. The focus itself
    // is brought to the second one with Tab afterwards.
    EXPECT_EQ(Focus().Next(wrongPair, InputAction::Down), reduced);
    for (int i = 0; i < 12 && Focus().Current() != reduced; ++i) {
        Press(Key::Tab);
    }
    ASSERT_EQ(Focus().Current(), reduced);
    // Space works the switch, where the other steps use Enter. The expectation counts on the
    // option being off at this point.
    Press(Key::Space);
    EXPECT_TRUE(Sources::Core::Options::ReducedMotion());
    // The back key closes the panel first.
    Press(Key::Escape);
    harness->RunFrames(2);
    EXPECT_FALSE(menu->panelSettings->ActiveSelf());
    EXPECT_TRUE(harness->OpenDialogs().empty());
}

TEST_F(FocusFlowTest, TheStatisticsStartOnTheNextChapterAndTurnItsPagesWithKeys) {
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ShowFocus();
    // Goes to the screen directly, past the menu's button. The focus was made visible on the menu
    // and stays so through the change of screen, so no further key is needed before the check.
    auto& screen = Ui().TransitionTo<Sources::UI::ScreenStatistics>();
    ASSERT_TRUE(harness->WaitForView("ScreenStatistics"));
    harness->RunFrames(2);
    EXPECT_EQ(Focus().Current(), &screen.buttonNextChapter->GetSceneObject());
    ExpectSoundTargets("statistics");
    Press(Key::Enter);
    // ShownChapter counts from 0: Enter on the next button turns page 0 to page 1, and Enter on
    // the previous button turns it back.
    EXPECT_EQ(screen.ShownChapter(), 1);
    Press(Key::Left);
    EXPECT_EQ(Focus().Current(), &screen.buttonPreviousChapter->GetSceneObject());
    Press(Key::Enter);
    EXPECT_EQ(screen.ShownChapter(), 0);
    // Back on the first page the focus must still rest on something that takes a press, whatever
    // has become of the previous button there.
    ExpectSoundTargets("statistics on the first page");
}

TEST_F(FocusFlowTest, TheLeaveWindowStartsOnPlayingOnAndTheBoardHasTheFocusAgainAfterIt) {
    StartLevel(0, 3);
    ShowFocus();
    // Moves off the tile the board starts on. Otherwise a focus that merely started over on the
    // board would look the same as one that came back to where it was.
    Press(Key::Right);
    SceneObject* tile = Focus().Current();
    ASSERT_NE(tile, nullptr);
    Press(Key::Escape);
    Sources::UI::WindowLeaveLevel* window = nullptr;
    ASSERT_TRUE(harness->RunUntil([&] { return Ui().FindActive(window) && !window->IsTransition(); }, 600));
    harness->RunFrames(1);
    EXPECT_EQ(Focus().Current(), &window->buttonStay->GetSceneObject());
    ExpectSoundTargets("leave window");
    EXPECT_EQ(Focus().Targets().size(), 2u) << "the board under the shading is out of reach";
    Press(Key::Enter);
    ASSERT_TRUE(harness->RunUntil([&] { return harness->OpenDialogs().empty(); }, 600));
    harness->RunFrames(30);
    // Compares the object itself, so the same tile must have lived on while the window was open.
    EXPECT_EQ(Focus().Current(), tile) << "back on the tile it was on";
    EXPECT_NE(Screen(), nullptr) << "still in the level";
}

TEST_F(FocusFlowTest, TheNewChapterWindowStartsOnClosingIt) {
    for (const auto& level : Game::Chapters()[0]->Levels()) {
        level->SetStars(3);
    }
    Ui().TransitionTo<Sources::UI::ScreenChapter>();
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    // The way leads through the chapter screen so that the menu is entered anew with every level
    // of the first chapter done; it is then that the window appears.
    Ui().TransitionTo<Sources::UI::ScreenMenu>();
    ASSERT_TRUE(harness->WaitForView("WindowRewardAndRate"));
    harness->RunFrames(2);
    ShowFocus();
    Sources::UI::WindowRewardAndRate* window = nullptr;
    ASSERT_TRUE(Ui().FindActive(window));
    EXPECT_EQ(Focus().Current(), &window->buttonClose->GetSceneObject());
    ExpectSoundTargets("new chapter window");
    Press(Key::Enter);
    EXPECT_TRUE(harness->RunUntil([&] { return harness->OpenDialogs().empty(); }, 600));
}

TEST_F(FocusFlowTest, TheDailyBoardIsReachedPlayedAndLeftWithKeys) {
    // A fixed clock makes the day's board and the streak independent of when the test is run.
    Platform::Device::SetClock(
        [] { return std::chrono::system_clock::time_point{std::chrono::seconds{1798194600}}; });
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ShowFocus();
    auto* menu = dynamic_cast<Sources::UI::ScreenMenu*>(Ui().ActiveScreen());
    ASSERT_TRUE(TabTo(menu->buttonDaily->GetSceneObject()));
    Press(Key::Enter);
    ASSERT_TRUE(harness->RunUntil([] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
    WaitIdle();
    ASSERT_TRUE(Game::Data().Level->IsExtra());
    // The focus was shown on the menu and no tap has come since, so it should be on the board
    // without another key.
    harness->RunFrames(2);
    Tile* first = Focused<Tile>();
    ASSERT_NE(first, nullptr) << "the board starts on a tile";
    ExpectFirstOfTheBoard(*first);
    ExpectSoundTargets("daily board");

    // The matches are tapped, which spares the test from steering the focus over the whole board;
    // the keys are tried on the way in and on the way out.
    while (!Closed().empty()) {
        PlayMatch();
    }
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 1200));
    harness->RunFrames(2);
    // The last match was tapped: a key shows the focus again, on going on.
    ShowFocus();
    auto* victory = dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen());
    EXPECT_EQ(Focus().Current(), &victory->buttonNextLevel->GetSceneObject());
    ExpectSoundTargets("daily victory");
    Press(Key::Enter);
    ASSERT_TRUE(harness->RunUntil(
        [] {
            // An ad may or may not come between the victory and the menu, so the wait ends with
            // either one. If it is the ad, Enter closes it, as the focus is on its close button.
            return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing() ||
                   Ui().IsActive<Sources::UI::ScreenMenu>();
        },
        600));
    if (Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing()) {
        Press(Key::Enter);
    }
    EXPECT_TRUE(harness->WaitForView("ScreenMenu"));
    EXPECT_EQ(Sources::Core::Daily::Record().streak, 1);
}

TEST_F(FocusFlowTest, ARewardedVideoTakesTheFocusOnItsCloseAndTheBoardHasItAfterwards) {
    Sources::UI::WindowStepsAreOver* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(MissUntilTheStepsWindowOffersAVideo(window));
    ShowFocus();
    ASSERT_EQ(Focus().Current(), &window->buttonWatch->GetSceneObject());
    const int steps = Screen()->Steps();
    // Used twice, for a video closed early and for one watched long enough. It presses Enter, so
    // the focus has to be on the watch button when it is called.
    auto openVideo = [&] {
        Press(Key::Enter);
        ASSERT_TRUE(
            harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }, 600));
        harness->RunFrames(1);
        ExpectOnlyTheAdsClose();
    };
    // Closed before its reward, the video leaves the window open with the focus where it was.
    Platform::Sdk::MobileAdsSimulator::Settings ads = Platform::Sdk::MobileAdsSimulator::GetSettings();
    // Thirty seconds are far more than the few frames before the close, so the reward cannot have
    // been earned by then. The setting has to be in place before the video opens.
    ads.rewardSeconds = 30;
    Platform::Sdk::MobileAdsSimulator::Configure(ads);
    openVideo();
    Press(Key::Enter);
    ASSERT_FALSE(Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing());
    // After a video has been shown the button may have to wait for the next one, and the focus can
    // rest on it only when it takes a press again.
    ASSERT_TRUE(harness->RunUntil([&] { return window->buttonWatch->IsInteractable(); }, 600));
    harness->RunFrames(1);
    EXPECT_EQ(Focus().Current(), &window->buttonWatch->GetSceneObject());
    ExpectSoundTargets("steps window after a skipped video");

    // Now the reward comes almost at once. The test still waits for the remaining time to reach
    // zero, because closing any earlier would be a skipped video again.
    ads.rewardSeconds = 0.05;
    Platform::Sdk::MobileAdsSimulator::Configure(ads);
    openVideo();
    // Once the reward is earned, closing the video gives the steps and the focus goes back to the board.
    ASSERT_TRUE(
        harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::RewardTimeRemaining() <= 0; }, 600));
    harness->RunFrames(2);
    Press(Key::Enter);
    EXPECT_FALSE(Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing());
    ASSERT_TRUE(harness->RunUntil([&] { return harness->OpenDialogs().empty(); }, 600));
    harness->RunFrames(30);
    // The count taken before the first video still serves here, as the skipped one gave nothing;
    // the increase comes from the second.
    EXPECT_GT(Screen()->Steps(), steps);
    EXPECT_NE(Focused<Tile>(), nullptr) << "the focus is on the board again";
    ExpectSoundTargets("level after the video");
}

TEST_F(FocusFlowTest, AnInterstitialTakesTheFocusOnItsCloseAndTheNextScreenHasItAfterwards) {
    // With the second level won the interstitial is shown on leaving a victory.
    Game::Chapters()[0]->Levels()[1]->SetStars(1);
    StartLevel(0, 0);
    while (!Closed().empty()) {
        PlayMatch();
    }
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 1200));
    // An ad that is not ready could not be shown on leaving, so the exit button is pressed only
    // after this wait.
    ASSERT_TRUE(harness->RunUntil([] { return Game::Ads().Interstitial().IsReady(); }, 600));
    ShowFocus();
    auto* victory = dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen());
    ASSERT_TRUE(TabTo(victory->buttonExit->GetSceneObject()));
    Press(Key::Enter);
    ASSERT_TRUE(
        harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }, 600));
    harness->RunFrames(1);
    ExpectOnlyTheAdsClose();
    // The arrows and Tab stay on it.
    Press(Key::Left);
    Press(Key::Tab);
    // With a single target every move has to end where it began, so the same check is made again
    // after the two keys.
    ExpectOnlyTheAdsClose();
    Press(Key::Enter);
    EXPECT_FALSE(Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing());
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    harness->RunFrames(5);
    EXPECT_NE(Focused<ChapterLevelSelector>(), nullptr);
    ExpectSoundTargets("chapter after the ad");
}

TEST_F(FocusFlowTest, TheLanguagesWindowStartsOnTheLanguageInUseAndChoosesAnotherWithKeys) {
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ShowFocus();
    auto* menu = dynamic_cast<Sources::UI::ScreenMenu*>(Ui().ActiveScreen());
    ASSERT_TRUE(TabTo(menu->buttonSettings->GetSceneObject()));
    Press(Key::Enter);
    harness->RunFrames(2);
    ASSERT_TRUE(TabTo(menu->buttonLanguage->GetSceneObject()));
    Press(Key::Enter);
    Sources::UI::WindowLanguages* window = nullptr;
    ASSERT_TRUE(harness->RunUntil([&] { return Ui().FindActive(window) && !window->IsTransition(); }, 600));
    harness->RunFrames(2);
    auto& localization = Game::Localization();
    const auto before = localization.Translation();
    ASSERT_EQ(Focus().Current(), window->FirstFocus()) << "on the language in use";
    // Two null pointers would satisfy the comparison above, so the focus is checked for being
    // there at all.
    ASSERT_NE(Focus().Current(), nullptr);
    ExpectSoundTargets("languages window");
    // With five languages, say, six targets are expected: the five choices and the close button.
    EXPECT_EQ(Focus().Targets().size(), window->Choices().size() + 1) << "every language and closing";
    // Onward to the next language in reading order, and chosen.
    Press(Key::Tab);
    SceneObject* chosen = Focus().Current();
    // Needs a language that follows the one in use in reading order. Were the current one the
    // last, Tab would land on closing, and Enter would then change nothing.
    ASSERT_NE(chosen, &window->buttonClose->GetSceneObject());
    Press(Key::Enter);
    ASSERT_TRUE(harness->RunUntil([&] { return harness->OpenDialogs().empty(); }, 600));
    EXPECT_NE(localization.Translation(), before);
    harness->RunFrames(30);
    // Any place in the menu will do here, since the check is only that the focus has left the
    // closed window.
    EXPECT_TRUE(Within(menu->GetSceneObject(), Focus().Current())) << "the menu has the focus again";
}

TEST_F(FocusFlowTest, TheHintBeforeTheFirstLevelStartsOnItsButtonAndTheBoardFollows) {
    // With the flag cleared the level opens the hint window before play begins.
    Tarvo::Session<Sources::Core::GameHints>::Get().tapsCostSteps = false;
    // A player of keys: the focus is shown all the way, on the level screen before its board is dealt too.
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ShowFocus();
    SelectLevel(0, 0);
    // The level is opened without waiting for play, because the hint comes first and play begins
    // only after it is closed.
    Ui().TransitionTo<ScreenGame>();
    Sources::UI::WindowHint* window = nullptr;
    ASSERT_TRUE(harness->RunUntil([&] { return Ui().FindActive(window) && !window->IsTransition(); }, 3600));
    harness->RunFrames(2);
    // Checked directly and not through ShowFocus, which would press a key and so cover up a focus
    // lost on the way from the menu.
    ASSERT_TRUE(Focus().IsShown());
    EXPECT_EQ(Focus().Current(), &window->buttonClose->GetSceneObject());
    ExpectSoundTargets("hint window");
    EXPECT_EQ(Focus().Targets().size(), 1u) << "the board waits under it";
    Press(Key::Enter);
    // Closing the hint does not start play at once, so the test waits for it, and then for the
    // board to come to rest, before it looks for the first tile.
    ASSERT_TRUE(harness->RunUntil([] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
    WaitIdle();
    harness->RunFrames(2);
    Tile* first = Focused<Tile>();
    ASSERT_NE(first, nullptr) << "the board takes the focus";
    ExpectFirstOfTheBoard(*first);
    ExpectSoundTargets("first level after the hint");
}

} // namespace LevelPlay
