// The back key's way on every screen and window, as a phone's back button is pressed: the menu asks before
// the game quits, the chapter screen goes back to the menu, a level asks before the attempt is lost, the
// victory screen and the statistics go back a screen, windows close or decline (the languages, the hint, the
// out-of-moves offer, a chapter opened), a full-screen ad closes and nothing else sees the press (the video
// and the ad between levels), and the turn-your-device message lets no press through.

#include "tests/game/LevelPlay.h"

#include "framework/core/Localization/Localization.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowHint.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "game/Services/Ads.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace LevelPlay {
namespace {

using Sources::UI::WindowStepsAreOver;

class BackKeyFlow : public LevelTest {
protected:
    using Finished = Platform::Delegate<void(const Sources::UI::LevelResult&)>;
    BackKeyFlow() { ScreenGame::EventLevelFinished().Add(Finished::Bind<&BackKeyFlow::OnFinished>(this)); }
    ~BackKeyFlow() override {
        ScreenGame::EventLevelFinished().Remove(Finished::Bind<&BackKeyFlow::OnFinished>(this));
    }
    void OnFinished(const Sources::UI::LevelResult& result) {
        finished.push_back(result.victory ? "victory" : "defeat");
    }

    // One press of the back key, and the frames until what it opened or closed has settled.
    void Back() {
        Platform::Input::QueueKey(Platform::Key::Escape);
        harness->RunFrames(2);
        ASSERT_TRUE(harness->RunUntil([&] { return Settled(); }, 120));
    }

    // No view shows or hides, the shading under the windows included.
    [[nodiscard]] bool Settled() const {
        auto moving = [](const Tarvo::UI::Implementation::ViewComponent* view) {
            return view != nullptr && view->IsDisplayed() && view->IsTransition();
        };
        for (const auto& view : Ui().DialogLayer().Views()) {
            if (moving(view.Get())) {
                return false;
            }
        }
        Platform::SceneObject* shading = harness->Find("ViewShading");
        return !moving(Ui().ActiveScreen()) &&
               !(shading != nullptr &&
                 moving(shading->GetComponent<Tarvo::UI::Implementation::ViewComponent>()));
    }

    // The open windows, without the shading under them.
    [[nodiscard]] std::vector<std::string> Dialogs() const {
        std::vector<std::string> dialogs = harness->OpenDialogs();
        std::erase(dialogs, "ViewShading");
        return dialogs;
    }
    [[nodiscard]] static std::vector<std::string> None() { return {}; }
    [[nodiscard]] static std::vector<std::string> Only(std::string name) { return {std::move(name)}; }

    // How the levels played here ended.
    std::vector<std::string> finished;

    // The first level, chosen as a player does: the chapter's card, then the level's.
    void PlayLevelFromTheChapterScreen() {
        ASSERT_TRUE(harness->Click("ScreenMenu", "Chapters/Chapter_Animals"));
        ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
        Sources::Behaviours::ChapterLevelSelector* first = nullptr;
        ASSERT_TRUE(harness->RunUntil([&] {
            std::vector<Sources::Behaviours::ChapterLevelSelector*> shown;
            harness->FindInView("ScreenChapter", "Levels")->GetComponentsInChildren(shown, false);
            for (auto* selector : shown) {
                first = selector->GetLevel()->Index() == 0 ? selector : first;
            }
            return first != nullptr;
        }));
        ASSERT_TRUE(harness->Click(first->GetSceneObject()));
        ASSERT_TRUE(harness->RunUntil([] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
        WaitIdle();
    }
};

TEST_F(BackKeyFlow, FromTheMenuToALevelAndBack) {
    // Menu: the exit confirmation, and back to the game from it.
    Back();
    EXPECT_EQ(Dialogs(), Only("WindowExitConfirm"));
    Back();
    EXPECT_EQ(Dialogs(), None());
    EXPECT_FALSE(harness->App().IsQuitRequested());
    EXPECT_EQ(harness->ActiveScreen(), "ScreenMenu");

    // An open settings panel closes first.
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    ASSERT_TRUE(harness->Click("ScreenMenu", "Settings"));
    harness->RunFrames(2);
    Platform::SceneObject* panel = harness->FindInView("ScreenMenu", "SettingsPanel");
    ASSERT_TRUE(panel != nullptr && panel->ActiveSelf());
    Back();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Dialogs(), None());

    // Chapter: back to the menu.
    ASSERT_TRUE(harness->Click("ScreenMenu", "Chapters/Chapter_Animals"));
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    Back();
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));

    // Level: asks; the game waits meanwhile; playing on keeps the attempt.
    PlayLevelFromTheChapterScreen();
    PlayMiss();
    const int steps = Screen()->Steps();
    Back();
    ASSERT_TRUE(harness->WaitForView("WindowLeaveLevel"));
    EXPECT_EQ(Platform::Time::TimeScale(), 0.0f);
    Back();
    EXPECT_EQ(Dialogs(), None());
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
    EXPECT_EQ(harness->ActiveScreen(), "ScreenGame");
    EXPECT_EQ(Screen()->Steps(), steps);
    PlayMatch();
    EXPECT_EQ(Screen()->Steps(), steps - 2) << "the level goes on";

    // Leaving loses the attempt without a defeat.
    Back();
    ASSERT_TRUE(harness->WaitForView("WindowLeaveLevel"));
    ASSERT_TRUE(harness->Click("WindowLeaveLevel", "Panel/Leave"));
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(finished.empty()) << "an abandoned level reports nothing";
    EXPECT_EQ(Game::Chapters()[0]->Levels()[0]->Stars(), 0);
}

TEST_F(BackKeyFlow, InALevelThePanelClosesFirstAndAWonLevelLeadsBackToTheChapter) {
    StartLevel(0, 0);
    ASSERT_TRUE(harness->Click("ScreenGame", "ButtonSettings"));
    harness->RunFrames(2);
    ASSERT_TRUE(Screen()->settingsPanel->ActiveSelf());
    Back();
    EXPECT_FALSE(Screen()->settingsPanel->ActiveSelf());
    EXPECT_EQ(Dialogs(), None());

    for (int i = 0; i < Game::Data().Level->TileCount() / 2; ++i) {
        PlayMatch();
    }
    // The victory's own animation runs on: a press meanwhile asks nothing.
    Back();
    EXPECT_EQ(Dialogs(), None());
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 900));
    Back();
    EXPECT_TRUE(harness->WaitForView("ScreenChapter"));
}

TEST_F(BackKeyFlow, TheAdClosesAloneThenTheStepsWindowDeclines) {
    Platform::Sdk::MobileAdsSimulator::Settings ads = Platform::Sdk::MobileAdsSimulator::GetSettings();
    ads.rewardSeconds = 30;
    Platform::Sdk::MobileAdsSimulator::Configure(ads);
    StartLevel(0, 0);
    for (int i = 0; i < Game::Data().Level->StepsCount() / 2; ++i) {
        PlayMiss();
    }
    ASSERT_TRUE(harness->WaitForView("WindowStepsAreOver"));
    WindowStepsAreOver* window = nullptr;
    for (const auto& view : Ui().DialogLayer().Views()) {
        if (auto* steps = dynamic_cast<WindowStepsAreOver*>(view.Get())) {
            window = steps;
        }
    }
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(harness->RunUntil([&] { return window->buttonWatch->IsInteractable(); }, 600));
    Press(*window->buttonWatch);
    ASSERT_TRUE(
        harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }, 300));

    // The press closes the video before its end: no reward, and the window under it stays.
    Back();
    EXPECT_FALSE(Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing());
    EXPECT_EQ(Dialogs(), Only("WindowStepsAreOver"));
    EXPECT_EQ(Screen()->Steps(), 0);

    Back();
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    EXPECT_EQ(finished, std::vector<std::string>{"defeat"});
}

TEST_F(BackKeyFlow, TheStatisticsGoBackAndTheLanguagesAndTheHintClose) {
    // The statistics: back to the menu.
    ASSERT_TRUE(harness->Click("ScreenMenu", "Statistics"));
    ASSERT_TRUE(harness->WaitForView("ScreenStatistics"));
    Back();
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    EXPECT_EQ(Dialogs(), None());

    // The language list closes and leaves the language as it was.
    const auto language = Game::Localization().Translation();
    ASSERT_TRUE(harness->Click("ScreenMenu", "Settings"));
    harness->RunFrames(2);
    ASSERT_TRUE(harness->Click("ScreenMenu", "SettingsPanel/Language"));
    ASSERT_TRUE(harness->WaitForView("WindowLanguages"));
    Back();
    EXPECT_EQ(Dialogs(), None());
    EXPECT_EQ(harness->ActiveScreen(), "ScreenMenu");
    EXPECT_EQ(Game::Localization().Translation(), language);

    // The hint closes; the level goes on, not asking to be left.
    StartLevel(0, 0);
    (void)Ui().Create<Sources::UI::WindowHint>().Open();
    ASSERT_TRUE(harness->WaitForView("WindowHint"));
    Back();
    EXPECT_EQ(Dialogs(), None());
    EXPECT_EQ(harness->ActiveScreen(), "ScreenGame");
    EXPECT_TRUE(Screen()->IsPlaying());
}

TEST_F(BackKeyFlow, TheTurnMessageHoldsTheGameAndLetsNoPressThrough) {
    SelectLevel(0, 3);
    Ui().TransitionTo<ScreenGame>();
    ASSERT_TRUE(harness->WaitForView("ScreenGame"));
    harness->RunFrames(70);
    ASSERT_FALSE(Screen()->IsPlaying()) << "still in the preview";
    const float countdown = Screen()->timerSlider->Value();

    Platform::Device::Resize(1080, 2340);
    harness->RunFrames(2);
    ASSERT_NE(harness->Find("TurnDeviceMessage/Message"), nullptr);
    EXPECT_TRUE(harness->Find("TurnDeviceMessage/Message")->ActiveInHierarchy());
    Back();
    harness->RunFrames(600);
    EXPECT_EQ(Dialogs(), None());
    EXPECT_FALSE(Screen()->IsPlaying());
    EXPECT_EQ(Screen()->timerSlider->Value(), countdown) << "the countdown waits";

    Platform::Device::Resize(2340, 1080);
    harness->RunFrames(2);
    EXPECT_FALSE(harness->Find("TurnDeviceMessage/Message")->ActiveInHierarchy());
    EXPECT_TRUE(harness->RunUntil([] { return Screen()->IsPlaying(); }, 600)) << "and goes on";
}

} // namespace
} // namespace LevelPlay

namespace LevelPlay {
namespace {

TEST(BackKeyFlowWindows, TheChapterOpenedWindowCloses) {
    // The first chapter complete (more levels than it has: the surplus is dropped), the second not yet
    // presented.
    std::string levels;
    for (int i = 0; i < 60; ++i) {
        levels += (i > 0 ? "," : "") + std::string("{\"stars\":3,\"attempts\":1}");
    }
    TestSupport::TempDir dir;
    TestSupport::GameHarness::Settings settings;
    settings.preferences = {{"general_GameSession", "{\"chapters\":[{\"levels\":[" + levels + "]}]}"}};
    TestSupport::GameHarness game(dir.Path(), settings);
    ASSERT_TRUE(game.WaitForView("WindowRewardAndRate", 1200));
    Platform::Input::QueueKey(Platform::Key::Escape);
    EXPECT_TRUE(game.WaitForView("ScreenMenu")) << "the menu, with no window over it";
}

TEST(BackKeyFlowWindows, TheAdBetweenLevelsClosesAndTheNextLevelStarts) {
    // The second level won: the ad between levels may show.
    TestSupport::TempDir dir;
    TestSupport::GameHarness::Settings settings;
    settings.configure = [](Platform::Options& options) { options.extra["ads-delay"] = "0"; };
    settings.preferences = {
        {"general_GameSession",
         "{\"chapters\":[{\"levels\":[{\"stars\":3},{\"stars\":2}],\"isPresented\":true}]}"},
        {"general_GameHints", "{\"tapsCostSteps\":true}"}};
    TestSupport::GameHarness game(dir.Path(), settings);
    ASSERT_TRUE(game.WaitForView("ScreenMenu", 1200));
    Sources::Chapter& chapter = *Game::Chapters().at(0);
    Game::Data().Chapter = &chapter;
    Game::Data().Tiles = chapter.LoadTiles();
    Game::Data().Level = chapter.Levels().at(1).get();
    Ui().TransitionTo<Sources::UI::ScreenVictory>();
    ASSERT_TRUE(game.WaitForView("ScreenVictory"));
    auto& interstitial = Game::Ads().Interstitial();
    ASSERT_TRUE(game.RunUntil([&] { return interstitial.IsReady(); }, 600));
    auto* victory = dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen());
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return victory->buttonNextLevel->IsInteractable(); }, 600));
    victory->buttonNextLevel->Press();
    ASSERT_TRUE(game.RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }, 300));

    Platform::Input::QueueKey(Platform::Key::Escape);
    ASSERT_TRUE(game.RunUntil([] { return !Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }, 10));
    // The press closes the ad and does nothing else: the victory goes on to the next level, not back.
    EXPECT_TRUE(game.WaitForView("ScreenGame"));
    EXPECT_EQ(Game::Data().Level, chapter.Levels().at(2).get());
}

} // namespace
} // namespace LevelPlay
