// The player's own screens on the real assets: the options in the settings panel, the statistics screen
// after won and lost levels, and the daily board from the menu to its end.

#include "tests/game/LevelPlay.h"

#include "framework/core/Localization/Localization.h"
#include "framework/core/Localization/LocalizerText.h"
#include "framework/core/Localization/LocalizerTextWithPfix.h"
#include "game/Model/ChapterHelpers.h"
#include "game/Model/DailyBoard.h"
#include "game/Model/PlayerOptions.h"
#include "game/Model/PlayerStatistics.h"
#include "game/Screens/OptionSwitch.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenStatistics.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace LevelPlay {
namespace {

using Sources::Core::CalendarDate;
using Sources::Core::Daily;
using Sources::Core::Options;
using Sources::Core::PairTime;
using Sources::Core::Statistics;
using Sources::UI::ScreenMenu;
using Sources::UI::ScreenStatistics;

// An unset label yields a text that matches no expected value, so the test fails with a readable
// message instead of dereferencing null.
std::string Text(const Platform::Ref<Platform::Text>& label) {
    return label.Get() != nullptr ? label->GetText() : "<none>";
}

class PlayerScreensTest : public LevelTest {
protected:
    // EXPECT is used because ASSERT cannot return from a function with a result. The cast relies
    // on the menu being the active screen once the wait has succeeded.
    ScreenMenu& Menu() {
        EXPECT_TRUE(harness->WaitForView("ScreenMenu", 1200));
        return *dynamic_cast<ScreenMenu*>(Ui().ActiveScreen());
    }

    // Wins the selected level, or loses it by declining more steps.
    void Finish(bool win) {
        // A failed ASSERT in here leaves this helper only; the test that called it carries on.
        if (win) {
            while (!Closed().empty()) {
                PlayMatch();
            }
            ASSERT_TRUE(harness->WaitForView("ScreenVictory", 1200));
            return;
        }
        // The screen is fetched anew on each pass, as it may have gone after a miss. Wrong pairs
        // use up the steps until at most one is left, and the window offering more is awaited
        // next.
        while (Screen() != nullptr && Screen()->Steps() > 1) {
            PlayMiss();
        }
        Sources::UI::WindowStepsAreOver* window = nullptr;
        // FindActive fills in the pointer. Waiting for the transition to end ensures the button is
        // pressed on a window that has fully arrived.
        ASSERT_TRUE(
            harness->RunUntil([&] { return Ui().FindActive(window) && !window->IsTransition(); }, 600));
        Press(*window->buttonCancel);
        // The loss is complete once the game screen has gone, so a following level starts from a
        // settled state.
        ASSERT_TRUE(harness->RunUntil([] { return Screen() == nullptr; }, 600));
    }

    void PlayLevel(int chapter, int level, bool win) {
        StartLevel(chapter, level);
        Finish(win);
    }
};

} // namespace

TEST(StatisticsDuration, MinutesAndSecondsWithHoursOnceThereAreAny) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Fractions are cut off, not rounded: 41.9 gives 0:41. 3723 is 3600 + 2 * 60 + 3, and the
    // minutes get two digits once there are hours. Negative and NaN durations show as zero.
    for (const Case& c : {Case{0, "0:00"}, Case{41.9, "0:41"}, Case{725, "12:05"}, Case{3723, "1:02:03"},
                          Case{-5, "0:00"}, Case{std::nan(""), "0:00"}}) {
        EXPECT_EQ(ScreenStatistics::Duration(c.seconds), c.shown) << c.seconds;
    }
}

TEST_F(PlayerScreensTest, TheOptionSwitchesChangeTheOptionsAtOnceAndShowTheirValue) {
    ScreenMenu& menu = Menu();
    menu.SwitchSettingsPanel();
    harness->RunFrames(2);
    // The label is looked up on each call, so the text read is the current one, and a wrong path
    // gives a readable mismatch.
    auto value = [&](const char* row) {
        Platform::SceneObject* object =
            menu.panelSettings->Find(std::string("Options/") + row + "/Switch/Value");
        return object != nullptr ? object->GetComponent<Platform::Text>()->GetText() : "<none>";
    };
    EXPECT_EQ(value("WrongPair"), "Normal");
    EXPECT_EQ(value("ReducedMotion"), "Off");
    // Starting from Normal, three clicks go once round and end at Normal again, the value stored
    // as 1 below.
    const std::vector<std::pair<PairTime, const char*>> cycle{
        {PairTime::Long, "Long"}, {PairTime::Short, "Short"}, {PairTime::Normal, "Normal"}};
    for (const auto& [time, shown] : cycle) {
        ASSERT_TRUE(harness->Click("ScreenMenu", "SettingsPanel/Options/WrongPair/Switch"));
        EXPECT_EQ(Options::WrongPairTime(), time);
        EXPECT_EQ(value("WrongPair"), shown);
    }
    for (const char* row : {"ReducedMotion", "HighContrast"}) {
        ASSERT_TRUE(harness->Click("ScreenMenu", std::string("SettingsPanel/Options/") + row + "/Switch"));
        EXPECT_EQ(value(row), "On") << row;
    }
    EXPECT_TRUE(Options::ReducedMotion());
    EXPECT_TRUE(Options::HighContrast());
    EXPECT_TRUE(menu.panelSettings->ActiveSelf()) << "choosing keeps the panel open";
    std::optional<std::string> stored = harness->StoredPreference("general_PlayerOptions");
    ASSERT_TRUE(stored);
    // The whole string is compared, so the names, the order and the numbering of the stored fields
    // are all fixed by this check.
    EXPECT_EQ(*stored, R"({"wrongPairTime":1,"reducedMotion":true,"highContrast":true})");

    // The values follow the language, and a change made elsewhere.
    Options::SetHighContrast(false);
    // No switch is clicked here: the label of the open panel must follow the option itself.
    EXPECT_EQ(value("HighContrast"), "Off");
    Game::Localization().Set(Platform::SystemLanguage::German);
    EXPECT_EQ(value("ReducedMotion"), "An");
}

TEST_F(PlayerScreensTest, TheStatisticsScreenShowsARunOfWonAndLostLevels) {
    // Won, won, lost, won: the loss ends a streak of two and the last win starts a new one, so the
    // longest streak (2) and the current one (1) differ and cannot be mistaken for each other. The
    // lost level is the fourth of the chapter, played before the third.
    PlayLevel(0, 0, true);
    PlayLevel(0, 1, true);
    PlayLevel(0, 3, false);
    PlayLevel(0, 2, true);
    const Sources::Core::PlayerStatistics& statistics = Statistics::Record();
    EXPECT_EQ(statistics.gamesPlayed, 4);
    EXPECT_EQ(statistics.gamesWon, 3);
    EXPECT_EQ(statistics.gamesLost, 1);
    EXPECT_EQ(statistics.currentStreak, 1);
    EXPECT_EQ(statistics.longestStreak, 2);
    EXPECT_GT(statistics.secondsPlayed, 0);

    auto& screen = Ui().TransitionTo<ScreenStatistics>();
    ASSERT_TRUE(harness->WaitForView("ScreenStatistics"));
    EXPECT_EQ(Text(screen.playedLabel), "4");
    EXPECT_EQ(Text(screen.wonLabel), "3");
    EXPECT_EQ(Text(screen.lostLabel), "1");
    // The screen shows the longest streak; the current one would read 1.
    EXPECT_EQ(Text(screen.streakLabel), "2");
    EXPECT_EQ(Text(screen.timeLabel), ScreenStatistics::Duration(statistics.secondsPlayed));
    const int stars = Sources::ChapterHelpers::CalculateTotalStars(Game::Chapters());
    // rfind from position 0 tests for a prefix: the earned stars are checked, the total after the
    // slash is not.
    EXPECT_EQ(Text(screen.starsLabel).rfind(std::to_string(stars) + " / ", 0), 0u) << Text(screen.starsLabel);

    // Chapter 1's page: the levels won show their best, the lost and unplayed ones none.
    ASSERT_EQ(screen.ShownChapter(), 0);
    ASSERT_GE(screen.rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& row = *screen.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(Text(row.number), std::to_string(i + 1));
        const auto* best = Statistics::Find(
            statistics, Game::Chapters()[0]->Levels()[static_cast<std::size_t>(i)]->ToString());
        // Index 3 is the level that was lost. A loss leaves no best result, so the row shows a
        // dash as if it had not been played.
        if (i == 3) {
            EXPECT_EQ(best, nullptr);
            EXPECT_EQ(Text(row.moves), "\u2013");
            continue;
        }
        ASSERT_NE(best, nullptr) << i;
        EXPECT_EQ(Text(row.moves), std::to_string(best->bestSteps));
        EXPECT_EQ(Text(row.time), ScreenStatistics::Duration(best->bestSeconds));
        // Only the first star is certain, since the number earned depends on how the level was
        // played.
        EXPECT_TRUE(row.stars[0]->ActiveSelf());
    }
    EXPECT_FALSE(screen.buttonPreviousChapter->GetSceneObject().ActiveSelf()) << "no page before the first";

    // Pages turn over the chapters with levels; the back key goes to the menu.
    Press(*screen.buttonNextChapter);
    harness->RunFrames(2);
    EXPECT_EQ(screen.ShownChapter(), 1);
    EXPECT_EQ(screen.chapterName->key, Game::Chapters()[1]->Config().name);
    // Nothing was played in the second chapter, so a number here would be left over from the page
    // before.
    EXPECT_EQ(Text(screen.rows[0]->moves), "\u2013");
    Platform::Input::QueueKey(Platform::Key::Escape);
    EXPECT_TRUE(harness->WaitForView("ScreenMenu"));
}

TEST_F(PlayerScreensTest, TheDailyBoardIsPlayedFromTheMenuAndChangesNoProgress) {
    // A fixed day, and the deal the board of that day must show.
    Platform::Device::SetClock(
        [] { return std::chrono::system_clock::time_point{std::chrono::seconds{1798194600}}; });
    const CalendarDate today = CalendarDate::Today();
    Sources::Level* daily = Daily::LevelFor(today);
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(daily->IsExtra());
    // A copy, so the comparison further down does not depend on the level keeping its deal
    // unchanged during play.
    const std::vector<int> deal(daily->Deal().begin(), daily->Deal().end());

    // Progress is noted before the daily board is played and compared chapter by chapter after the
    // win.
    std::vector<int> starsBefore;
    std::vector<std::vector<int>> impressionsBefore;
    for (const auto& chapter : Game::Chapters()) {
        starsBefore.push_back(chapter->TotalStars());
        impressionsBefore.push_back(chapter->Session().tileImpressions);
    }

    ScreenMenu& menu = Menu();
    // With no daily board won yet, the menu invites to a first one and has no best result to show.
    EXPECT_EQ(menu.dailyStreak->key, "daily new");
    EXPECT_FALSE(menu.dailyBest->GetSceneObject().ActiveSelf());
    Press(*menu.buttonDaily);
    ASSERT_TRUE(harness->RunUntil([] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
    EXPECT_EQ(Game::Data().Level, daily);
    EXPECT_EQ(Text(Screen()->levelLabel), "Daily board")
        << "not the number of the level whose layout it takes";
    auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), deal.size());
    // The board is the deal of the day, position by position.
    const auto& positions = daily->Preset()->Positions();
    // The order of the tiles is not relied on: each is matched to its position by exact
    // coordinates, and that index leads into the deal. A tile at positions[3] must show the image
    // Tiles[deal[3]].
    for (Tile* tile : tiles) {
        const Platform::Vector3 at = tile->GetTransform().LocalPosition();
        std::size_t index = 0;
        while (index < positions.size() && (positions[index].x != at.x || positions[index].y != at.y)) {
            ++index;
        }
        // A tile that matches no position leaves the index at the end of the list, which this
        // catches before the deal is read with it.
        ASSERT_LT(index, deal.size());
        EXPECT_EQ(tile->Image(), (*Game::Data().Tiles)[deal[index]]) << "position " << index;
    }

    WaitIdle();
    Finish(true);
    auto* victory = dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen());
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(Text(victory->levelLabel), "Daily board");
    for (std::size_t c = 0; c < Game::Chapters().size(); ++c) {
        EXPECT_EQ(Game::Chapters()[c]->TotalStars(), starsBefore[c]) << "the daily board earns no stars";
        EXPECT_EQ(Game::Chapters()[c]->Session().tileImpressions, impressionsBefore[c]);
    }
    // The win counts in the general totals, but no entry is added to the per-level bests.
    EXPECT_EQ(Statistics::Record().gamesWon, 1);
    EXPECT_TRUE(Statistics::Record().levels.empty()) << "its best is kept in its own record";
    EXPECT_EQ(Daily::Record().lastDay, today.ToString());
    EXPECT_EQ(Daily::Record().streak, 1);
    EXPECT_TRUE(Daily::HasBest(Daily::Record(), today));

    // Onward from its victory goes to the menu, which shows the streak and the day's best.
    Press(*victory->buttonNextLevel);
    (void)harness->RunUntil(
        [] {
            return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing() || Ui().IsActive<ScreenMenu>();
        },
        600);
    Platform::Sdk::MobileAdsSimulator::CloseFullScreen();
    ScreenMenu& back = Menu();
    EXPECT_EQ(back.dailyStreak->key, "daily streak");
    EXPECT_EQ(back.dailyStreak->postfix, ": 1");
    EXPECT_TRUE(back.dailyBest->GetSceneObject().ActiveSelf());
    std::optional<std::string> stored = harness->StoredPreference("general_DailySession");
    ASSERT_TRUE(stored);
    // Only the day is looked for, so the other fields of the stored record may change freely.
    EXPECT_NE(stored->find("\"lastDay\":\"2026-12-25\""), std::string::npos) << *stored;

    // The same board again the same day, and a lost one goes back to the menu too.
    EXPECT_EQ(Daily::LevelFor(today), daily);
    Press(*back.buttonDaily);
    ASSERT_TRUE(harness->RunUntil([] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
    Finish(false);
    EXPECT_TRUE(harness->WaitForView("ScreenMenu"));
    // One day counts once: playing again does not raise the streak, and losing the replay does not
    // reset it.
    EXPECT_EQ(Daily::Record().streak, 1);
    EXPECT_EQ(Statistics::Record().gamesLost, 1);
}

} // namespace LevelPlay
