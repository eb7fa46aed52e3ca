// The victory screen's ways on (next level, retry, exit, the menu after a chapter's last level) and the
// interstitial on the way, on the real assets.

#include "tests/game/LevelPlay.h"

#include "framework/core/Localization/Localization.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/TextCurve.h"
#include "game/Services/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace LevelPlay {
namespace {

using Sources::UI::ScreenVictory;

Platform::Ref<Platform::Button> Next(ScreenVictory& v) {
    return v.buttonNextLevel;
}
Platform::Ref<Platform::Button> Retry(ScreenVictory& v) {
    return v.buttonRetry;
}
Platform::Ref<Platform::Button> Exit(ScreenVictory& v) {
    return v.buttonExit;
}

class ScreenVictoryTest : public LevelTest {
protected:
    static ScreenVictory* Victory() { return dynamic_cast<ScreenVictory*>(Ui().ActiveScreen()); }

    // Plays the level without a miss and waits for the victory screen.
    void WinLevel(int chapter, int level) {
        StartLevel(chapter, level);
        const int tiles = Game::Data().Level->TileCount();
        for (int i = 0; i < tiles / 2; ++i) {
            PlayMatch();
        }
        ASSERT_TRUE(harness->WaitForView("ScreenVictory", 1200));
    }
};

TEST_F(ScreenVictoryTest, TheTitleOnTheRibbonArches) {
    using Platform::SystemLanguage;
    for (SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Ukrainian}) {
        SCOPED_TRACE(static_cast<int>(language));
        Game::Localization().Set(language);
        SelectLevel(0, 0);
        Ui().TransitionTo<ScreenVictory>();
        ASSERT_TRUE(harness->WaitForView("ScreenVictory"));
        harness->RunFrames(2);
        Platform::SceneObject* title = Victory()->ribbon->GetSceneObject().Find("Title");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->GetComponent<Tarvo::TextExt::TextCurve>(), nullptr);
        auto* text = title->GetComponent<Platform::Text>();
        const Platform::TextInfo& info = text->GetTextInfo();
        // The bottom middle of each visible character, left to right.
        std::vector<float> heights;
        for (int i = 0; i < info.characterCount; ++i) {
            const Platform::TextCharacterInfo& c = info.characterInfo[static_cast<std::size_t>(i)];
            if (c.isVisible) {
                const auto& v = info.meshInfo[c.materialReferenceIndex].vertices;
                heights.push_back((v[c.vertexIndex].y + v[c.vertexIndex + 3].y) / 2);
            }
        }
        ASSERT_GE(heights.size(), 4u);
        const float middle = heights[heights.size() / 2];
        EXPECT_GT(middle, heights.front() + 4) << "the middle rides higher than the ends";
        EXPECT_GT(middle, heights.back() + 4);
        Ui().TransitionTo<Sources::UI::ScreenMenu>();
        ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    }
}

TEST_F(ScreenVictoryTest, NextRetryAndTheChapterEnd) {
    struct Case {
        int level;
        Platform::Ref<Platform::Button> (*button)(ScreenVictory&);
        const char* screen;
        int levelAfter; // index of Game::Data().Level afterwards
    };
    const int last = static_cast<int>(Game::Chapters()[0]->Levels().size()) - 1;
    for (const Case& c : {Case{0, Next, "ScreenGame", 1}, Case{0, Retry, "ScreenGame", 0},
                          Case{last, Next, "ScreenMenu", last}, Case{0, Exit, "ScreenChapter", 0}}) {
        SCOPED_TRACE(std::string(c.screen) + " after level " + std::to_string(c.level));
        // The victory screen as the level screen leaves it.
        SelectLevel(0, c.level);
        Game::Data().Level->SetStars(3);
        Ui().TransitionTo<ScreenVictory>();
        ASSERT_TRUE(harness->WaitForView("ScreenVictory"));
        Press(*c.button(*Victory()));
        // The next level is chosen before the level screen opens.
        harness->RunFrames(2);
        EXPECT_EQ(Game::Data().Level->Index(), c.levelAfter);
        ASSERT_TRUE(harness->WaitForView(c.screen, 900));
        if (std::string(c.screen) == "ScreenGame") {
            ASSERT_TRUE(harness->RunUntil([] { return Screen()->IsPlaying(); }, 3600));
            Ui().TransitionTo<Sources::UI::ScreenMenu>();
            ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
        }
    }
}

TEST_F(ScreenVictoryTest, TheStarsShownAreTheLevelsBest) {
    SelectLevel(0, 2);
    Game::Data().Level->SetStars(2);
    Ui().TransitionTo<ScreenVictory>();
    ASSERT_TRUE(harness->WaitForView("ScreenVictory"));
    harness->RunFrames(90);
    auto* victory = dynamic_cast<ScreenVictory*>(Ui().ActiveScreen());
    EXPECT_FLOAT_EQ(victory->starImages[0]->Alpha(), 1);
    EXPECT_FLOAT_EQ(victory->starImages[1]->Alpha(), 1);
    EXPECT_FLOAT_EQ(victory->starImages[2]->Alpha(), 0);
    // The rays turn while the screen is shown.
    const float angle = victory->shine->localEulerAngles.z;
    harness->RunFrames(60);
    EXPECT_NE(victory->shine->localEulerAngles.z, angle);
}

TEST_F(ScreenVictoryTest, TheThirdStartedLevelBringsAnInterstitialOnExit) {
    using Platform::Sdk::MobileAdsSimulator;
    // Two levels abandoned, the third won: more than two starts since the last request.
    for (int i = 0; i < 2; ++i) {
        StartLevel(0, 0);
        Press(*Screen()->buttonExit);
        ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    }
    EXPECT_FALSE(Game::Ads().Interstitial().IsAvailable());
    WinLevel(0, 0);
    ASSERT_TRUE(harness->RunUntil([] { return Game::Ads().Interstitial().IsReady(); }, 600));
    Press(*Victory()->buttonExit);
    ASSERT_TRUE(harness->RunUntil([] { return MobileAdsSimulator::IsFullScreenShowing(); }, 120));
    MobileAdsSimulator::CloseFullScreen();
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    // The request reset the count: the next exit brings none (level 2 of chapter 1 has no stars, so the
    // time rule does not apply).
    EXPECT_FALSE(Game::Ads().Interstitial().IsAvailable());
}

} // namespace
} // namespace LevelPlay

namespace LevelPlay {
namespace {

TEST_F(ScreenVictoryTest, ARetriedLevelStartsOnlyOnceTheAdBetweenLevelsHasClosed) {
    using Platform::Sdk::MobileAdsSimulator;
    // The second level won: the ad between levels is due.
    WinLevel(0, 1);
    ASSERT_TRUE(harness->RunUntil([] { return Game::Ads().Interstitial().IsReady(); }, 600));
    Press(*Victory()->buttonRetry);
    ASSERT_TRUE(harness->RunUntil([] { return MobileAdsSimulator::IsFullScreenShowing(); }, 120));
    harness->RunFrames(120);
    EXPECT_EQ(harness->ActiveScreen(), "ScreenVictory") << "no board is dealt under the ad";
    MobileAdsSimulator::CloseFullScreen();
    ASSERT_TRUE(harness->WaitForView("ScreenGame"));
    EXPECT_FALSE(Screen()->IsPlaying()) << "the preview is still to be seen";
    EXPECT_TRUE(harness->RunUntil([] { return Screen()->IsPlaying(); }, 3600));
}

TEST_F(ScreenVictoryTest, TheVictorySaysWhichLevelWasWonAndWithHowManyMoves) {
    // Level 2 played with one miss: two taps more than its tiles.
    StartLevel(0, 1);
    const int tiles = Game::Data().Level->TileCount();
    const int steps = Game::Data().Level->StepsCount();
    PlayMiss();
    for (int i = 0; i < tiles / 2; ++i) {
        PlayMatch();
    }
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 1200));
    EXPECT_EQ(Victory()->levelLabel->GetText(), "Level 2");
    EXPECT_EQ(Victory()->movesLabel->GetText(),
              std::to_string(tiles + 2) + " of " + std::to_string(steps) + " moves used");
}

} // namespace
} // namespace LevelPlay
