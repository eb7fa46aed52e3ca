// The level screen on the real assets: preview, pair timing, steps, the steps-are-over window, scoring and
// the analytics of a level.

#include "tests/game/LevelPlay.h"

#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Analytics/MockAnalytics.h"
#include "game/Model/Signals.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "platform/Device.h"
#include "platform/Statics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace LevelPlay {
namespace {

using Sources::Core::Signals;
using Sources::UI::LevelResult;
using Sources::UI::ScreenChapter;
using Sources::UI::ScreenVictory;
using Sources::UI::WindowStepsAreOver;

// Collects a copy of each LevelResult sent while the object lives. The delegates are bound to its
// address, and the destructor removes an equal one, so it must not be moved or copied. The tests
// create it before StartLevel, so that a result cannot arrive unheard.
struct ResultRecorder {
    ResultRecorder() {
        ScreenGame::EventLevelFinished().Add(
            Platform::Delegate<void(const LevelResult&)>::Bind<&ResultRecorder::OnFinished>(this));
    }
    ~ResultRecorder() {
        ScreenGame::EventLevelFinished().Remove(
            Platform::Delegate<void(const LevelResult&)>::Bind<&ResultRecorder::OnFinished>(this));
    }
    void OnFinished(const LevelResult& result) { results.push_back(result); }
    std::vector<LevelResult> results;
};

// The game's signals in the order a subscriber hears them.
struct SignalRecorder {
    // All four handlers append to the one vector, so a single comparison checks order and number
    // together: a signal raised twice leaves two entries, and one raised too early stands in the
    // wrong place.
    SignalRecorder() {
        Signals::Game::Start().AddListener(
            Tarvo::Signal<>::Handler(this, [this] { heard.push_back("Start"); }));
        Signals::Game::OutOfMoves().AddListener(
            Tarvo::Signal<>::Handler(this, [this] { heard.push_back("OutOfMoves"); }));
        Signals::Game::Victory().AddListener(
            Tarvo::Signal<>::Handler(this, [this] { heard.push_back("Victory"); }));
        Signals::Game::Lose().AddListener(
            Tarvo::Signal<>::Handler(this, [this] { heard.push_back("Lose"); }));
    }
    std::vector<std::string> heard;
};

// Looks through the dialog layer and returns the first displayed window of this type, or null, so
// it can be polled from RunUntil. The layer keeps ownership. A displayed window may still be in
// its opening transition, which is why callers that press a button also wait for IsTransition to
// end.
WindowStepsAreOver* OpenStepsWindow() {
    for (const auto& view : Ui().DialogLayer().Views()) {
        auto* window = dynamic_cast<WindowStepsAreOver*>(view.Get());
        if (window != nullptr && window->IsDisplayed()) {
            return window;
        }
    }
    return nullptr;
}

using ScreenGameTest = LevelTest;

// Level indices count from zero here, so 0 and 4 are levels 1 and 5. Two sizes are played because
// a fixed preview time could fit one of them by chance, but not both.
TEST_F(ScreenGameTest, PreviewCountsOneSecondPerPair) {
    // Level 1 has 4 tiles (2 ticks), level 5 has 12 (6 ticks).
    for (auto [level, ticks] : {std::pair{0, 2}, std::pair{4, 6}}) {
        SCOPED_TRACE(level);
        SelectLevel(0, level);
        // Ties the expected ticks to the real assets: if a level is laid out anew, the test stops
        // here and not at a puzzling frame count below.
        ASSERT_EQ(Game::Data().Level->TileCount() / 2, ticks);
        Ui().TransitionTo<ScreenGame>();
        // The count starts once the screen has finished its transition, so the time of the
        // transition is not taken for preview time.
        ASSERT_TRUE(harness->RunUntil(
            [] { return Screen() != nullptr && Screen()->IsDisplayed() && !Screen()->IsTransition(); }));
        int frames = 0;
        // The predicate is asked once a frame and does the counting itself. With 2 ticks about 2.5
        // * 60 = 150 frames are expected, with 6 ticks 6.5 * 60 = 390, give or take 3.
        ASSERT_TRUE(harness->RunUntil(
            [&] {
                ++frames;
                return Screen()->IsPlaying();
            },
            3600));
        // 0.25 s, one second per tick, 0.25 s: frames of 1/60 s.
        EXPECT_NEAR(frames, (ticks + 0.5) * 60, 3);
        // Taps must be let through as soon as play begins, so this is checked before WaitIdle; the
        // faces are checked after it, when no tile is still turning.
        EXPECT_TRUE(Tile::IsInteractable());
        WaitIdle();
        for (Tile* tile : Tiles()) {
            EXPECT_FALSE(tile->IsOpened());
        }
        Ui().TransitionTo<ScreenChapter>();
        ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    }
}

TEST_F(ScreenGameTest, ATapCostsAStepAndAThirdTileResolvesThePendingPairAtOnce) {
    StartLevel(0, 3);
    const int steps = Game::Data().Level->StepsCount();

    // A pending miss turns down the moment a third tile is tapped.
    PlayMiss();
    // The pause must still be running here. If the miss had already been turned down, the third
    // tap would resolve nothing and the checks below would prove nothing.
    ASSERT_GT(Screen()->Delay(), 0);
    EXPECT_EQ(Screen()->Steps(), steps - 2);
    // The two tiles are remembered before the third tap, because afterwards they can no longer be
    // told from the rest by IsOpened.
    std::vector<Tile*> faceUp;
    for (Tile* tile : Tiles()) {
        if (tile->IsOpened()) {
            faceUp.push_back(tile);
        }
    }
    ASSERT_EQ(faceUp.size(), 2u);
    // Closed groups the face-down tiles by picture, so the first tile of the first group will do
    // as the third one. Its partner may be among the two face-up tiles.
    auto closed = Closed();
    Tile* third = closed.begin()->second[0];
    Tap(*third);
    EXPECT_EQ(Screen()->Steps(), steps - 3);
    EXPECT_FALSE(faceUp[0]->IsOpened());
    EXPECT_FALSE(faceUp[1]->IsOpened());
    // Its partner makes a pending match; the next tap collects it at once, without the pause.
    Tile* partner = nullptr;
    // All tiles are searched, not just the closed ones, and the tile itself is skipped because it
    // has the same picture.
    for (Tile* tile : Tiles()) {
        if (tile != third && tile->Image() == third->Image()) {
            partner = tile;
        }
    }
    ASSERT_NE(partner, nullptr);
    // The partner may be one of the miss, still turning down.
    WaitIdle();
    Tap(*partner);
    WaitIdle();
    // A positive delay with nothing collected shows that the match is complete but still held.
    // Only then does the jump from 0 to 2 after the next tap show that the tap collected it.
    ASSERT_GT(Screen()->Delay(), 0);
    EXPECT_EQ(Screen()->TileCollected(), 0);
    Tap(*Closed().begin()->second[0]);
    EXPECT_EQ(Screen()->TileCollected(), 2);
}

TEST_F(ScreenGameTest, TheLastPairResolvesWithoutThePause) {
    StartLevel(0, 0);
    PlayMatch();
    // The first pair has to leave the board before the rest is read. Of the 4 tiles one pair then
    // remains, which Closed gives as a single group of two.
    harness->RunUntil([] { return Screen()->Delay() <= 0; });
    auto closed = Closed();
    ASSERT_EQ(closed.size(), 1u);
    Tile* a = closed.begin()->second[0];
    Tile* b = closed.begin()->second[1];
    Tap(*a);
    Tap(*b);
    // The flip takes 0.4 s; the pair is collected as it ends, not 0.7 s later.
    int frames = 0;
    // Counts frames from the second tap. A flip of 0.4 s is 24 frames, and the limit of 26 leaves
    // two to spare; with the pause of 0.7 s added it would be about 66.
    ASSERT_TRUE(harness->RunUntil(
        [&] {
            ++frames;
            return Screen()->TileCollected() == 4;
        },
        120));
    EXPECT_LE(frames, 26);
}

TEST_F(ScreenGameTest, TheWindowOpensOnlyOnceTheLastPairHasFinishedAndWatchingGivesFourSteps) {
    StartLevel(0, 0);
    const int steps = Game::Data().Level->StepsCount();
    // A miss costs two steps, so the loops of misses reach exactly zero only from an even number.
    // With 8 steps, for example, three misses would leave the two steps played by hand below.
    ASSERT_EQ(steps % 2, 0);
    for (int i = 0; i < steps / 2 - 1; ++i) {
        PlayMiss();
    }
    // The last two steps: the window waits for this miss to turn down.
    auto closed = Closed();
    // Tapped directly instead of through PlayMiss, so that the steps and the input lock can be
    // checked right after the second tap. Tiles from two different groups have different pictures.
    Tap(*closed.begin()->second[0]);
    Tap(*std::next(closed.begin())->second[0]);
    EXPECT_EQ(Screen()->Steps(), 0);
    EXPECT_FALSE(Tile::IsInteractable());
    bool openedEarly = false;
    ASSERT_TRUE(harness->RunUntil(
        [&] {
            // Looks at both conditions in the same frame, since the overlap could last for a
            // single frame. The flag keeps the finding until the wait is over.
            if (OpenStepsWindow() != nullptr && Screen()->Animated() != 0) {
                openedEarly = true;
            }
            return OpenStepsWindow() != nullptr && !OpenStepsWindow()->IsTransition();
        },
        600));
    EXPECT_FALSE(openedEarly);
    WindowStepsAreOver* window = OpenStepsWindow();
    ASSERT_EQ(window->labelMoves->GetText(), "x4");

    // The button can be pressed once a video is ready. The icons must have changed over by then:
    // the loading one hidden, the ready one shown.
    ASSERT_TRUE(harness->RunUntil([&] { return window->buttonWatch->IsInteractable(); }, 600));
    EXPECT_FALSE(window->loadIcon->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(window->readyIcon->ActiveSelf());
    Press(*window->buttonWatch);
    ASSERT_TRUE(
        harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }, 300));
    // The video is closed only after the reward time has run out, so this is the case of a viewer
    // who watched to the end.
    ASSERT_TRUE(
        harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::RewardTimeRemaining() <= 0; }, 600));
    Platform::Sdk::MobileAdsSimulator::CloseFullScreen();
    // Waits for both conditions, because the window's disappearance alone does not show that the
    // tiles take taps again. The count was 0, so the four granted steps are the whole of it.
    ASSERT_TRUE(
        harness->RunUntil([] { return OpenStepsWindow() == nullptr && Tile::IsInteractable(); }, 600));
    EXPECT_EQ(Screen()->Steps(), 4);
    EXPECT_TRUE(Screen()->IsPlaying());
}

TEST_F(ScreenGameTest, CancellingTheWindowLosesTheLevel) {
    ResultRecorder recorder;
    StartLevel(0, 0);
    const int steps = Game::Data().Level->StepsCount();
    for (int i = 0; i < steps / 2; ++i) {
        PlayMiss();
    }
    ASSERT_TRUE(
        harness->RunUntil([] { return OpenStepsWindow() != nullptr && !OpenStepsWindow()->IsTransition(); }));
    Press(*OpenStepsWindow()->buttonCancel);
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    // One more second on the chapter screen, so that a second result or a late change of screen
    // would show up in the checks that follow.
    harness->RunFrames(60);
    EXPECT_EQ(harness->ActiveScreen(), "ScreenChapter");
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_FALSE(recorder.results[0].victory);
    EXPECT_EQ(Game::Chapters()[0]->Levels()[0]->Stars(), 0);
    EXPECT_TRUE(harness->Console().Contains("GameComplete. Lose:True"));
    EXPECT_EQ(AnalyticsLines("\"Fail\"").size(), 1u);
    // The steps ran out once and no video was watched, so the moves_out event is expected once and
    // moves_earned not at all.
    EXPECT_EQ(AnalyticsLines("game_Level_1_1_moves_out").size(), 1u);
    EXPECT_EQ(AnalyticsLines("game_Level_1_1_moves_earned").size(), 0u);
}

// How a level is played to its end, what a subscriber to the game's signals hears meanwhile, and how many
// progression events with status Fail the analytics SDK receives.
struct LevelEnding {
    // Becomes the last part of the test's name through the generator in INSTANTIATE_TEST_SUITE_P,
    // so it must be unique among the cases and use letters, digits or underscores only.
    const char* name;
    enum class Play { AllPairs, Cancel, WatchThenCancel } play;
    std::vector<std::string> heard;
    std::size_t failed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LevelEnding. Without it a failing case would be printed as raw bytes.
void PrintTo(const LevelEnding& ending, std::ostream* os) {
    *os << ending.name;
}

class GameSignalsTest : public LevelTest, public ::testing::WithParamInterface<LevelEnding> {
protected:
    // Waits for the steps-are-over window, then watches the rewarded video to its end or cancels.
    void AnswerStepsWindow(bool watch) {
        // ASSERT macros return from the function they stand in without a value, so helpers that
        // use them have to be void.
        ASSERT_TRUE(harness->RunUntil(
            [] { return OpenStepsWindow() != nullptr && !OpenStepsWindow()->IsTransition(); }, 600));
        WindowStepsAreOver* window = OpenStepsWindow();
        if (!watch) {
            Press(*window->buttonCancel);
            return;
        }
        ASSERT_TRUE(harness->RunUntil([&] { return window->buttonWatch->IsInteractable(); }, 600));
        Press(*window->buttonWatch);
        ASSERT_TRUE(
            harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }, 300));
        ASSERT_TRUE(harness->RunUntil(
            [] { return Platform::Sdk::MobileAdsSimulator::RewardTimeRemaining() <= 0; }, 600));
        Platform::Sdk::MobileAdsSimulator::CloseFullScreen();
        // Until the shading has faded out and lets taps through again.
        ASSERT_TRUE(harness->RunUntil(
            [] {
                return OpenStepsWindow() == nullptr && Tile::IsInteractable() &&
                       (Ui().Shading() == nullptr || !Ui().Shading()->IsDisplayed());
            },
            600));
    }

    void PlayToTheEnd(LevelEnding::Play play) {
        const int steps = Game::Data().Level->StepsCount();
        switch (play) {
        case LevelEnding::Play::AllPairs:
            for (int i = 0; i < Game::Data().Level->TileCount() / 2; ++i) {
                PlayMatch();
            }
            break;
        case LevelEnding::Play::Cancel:
            Miss(steps / 2);
            AnswerStepsWindow(false);
            break;
        case LevelEnding::Play::WatchThenCancel:
            Miss(steps / 2);
            AnswerStepsWindow(true);
            // The video gave four steps, and two misses cost 2 * 2 = 4. The count is at zero again
            // and the window opens a second time.
            Miss(2);
            AnswerStepsWindow(false);
            break;
        }
    }
};

TEST_P(GameSignalsTest, ASubscriberHearsEachSignalOnceAndTheLevelIsReportedOnce) {
    const LevelEnding& ending = GetParam();
    ResultRecorder results;
    SignalRecorder signals;
    StartLevel(0, 0);
    PlayToTheEnd(ending.play);
    // Ends as soon as the whole expected sequence and one result are there. If they don't come
    // within 900 frames, the signals heard so far are printed with the failure.
    ASSERT_TRUE(
        harness->RunUntil([&] { return results.results.size() == 1 && signals.heard == ending.heard; }, 900))
        << ::testing::PrintToString(signals.heard);
    // The wait above stops at the first moment all is right, so two more seconds are run to catch
    // a signal or result that comes twice.
    harness->RunFrames(120);
    EXPECT_EQ(signals.heard, ending.heard) << "each signal once";
    EXPECT_EQ(results.results.size(), 1u);
    EXPECT_EQ(AnalyticsLines("\"Fail\"").size(), ending.failed);
    EXPECT_EQ(harness->Console().Count("GameComplete. Lose:"), 1u);
}

// In the third case the steps run out twice, so OutOfMoves is expected twice, but the level is
// lost once and sends one Fail. A won level sends none.
INSTANTIATE_TEST_SUITE_P(
    Endings, GameSignalsTest,
    ::testing::Values(LevelEnding{"AllPairsFound", LevelEnding::Play::AllPairs, {"Start", "Victory"}, 0},
                      LevelEnding{
                          "WindowCancelled", LevelEnding::Play::Cancel, {"Start", "OutOfMoves", "Lose"}, 1},
                      LevelEnding{"WatchedThenCancelled",
                                  LevelEnding::Play::WatchThenCancel,
                                  {"Start", "OutOfMoves", "OutOfMoves", "Lose"},
                                  1}),
    [](const ::testing::TestParamInfo<LevelEnding>& info) { return std::string(info.param.name); });

TEST_F(ScreenGameTest, TheLastPairWithTheLastStepIsAVictory) {
    ResultRecorder recorder;
    StartLevel(0, 0);
    const int steps = Game::Data().Level->StepsCount();
    const int tiles = Game::Data().Level->TileCount();
    // Misses use up the steps that the pairs don't need. With 8 steps and 4 tiles, 4 / 2 = 2
    // misses cost 4 steps and the two matches the other 4, so the last match falls on the last
    // step.
    for (int i = 0; i < (steps - tiles) / 2; ++i) {
        PlayMiss();
    }
    for (int i = 0; i < tiles / 2; ++i) {
        PlayMatch();
    }
    // No steps are left, which would otherwise open the steps-are-over window. Finding the last
    // pair must come first: the victory screen appears and no dialog is open.
    EXPECT_EQ(Screen()->Steps(), 0);
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 900));
    EXPECT_TRUE(harness->OpenDialogs().empty());
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_TRUE(recorder.results[0].victory);
    // Equal to the number of tiles because no step was left over. Together with the perfect game
    // below, which scores the full step count, this fits tiles plus unused steps.
    EXPECT_EQ(recorder.results[0].score, tiles);
    EXPECT_TRUE(harness->Console().Contains("GameComplete. Lose:False"));
}

TEST_F(ScreenGameTest, AWinWithFewPointsEarnsOneStarAndNeverLowersTheBest) {
    ResultRecorder recorder;
    // The first level whose pairs alone score less than 0.4 of its steps.
    const auto& levels = Game::Chapters()[0]->Levels();
    // The same as tiles / steps < 0.4, but in whole numbers and so without rounding. For 12 tiles
    // and 32 steps, 60 < 64 holds and the fraction is 0.375.
    auto found = std::find_if(levels.begin(), levels.end(),
                              [](const auto& l) { return 5 * l->TileCount() < 2 * l->StepsCount(); });
    ASSERT_NE(found, levels.end());
    Sources::Level& level = **found;
    // The best result is set before the level is played, so that the poorer win has something it
    // could wrongly overwrite.
    level.SetStars(3);
    StartLevel(0, level.Index());
    const int steps = level.StepsCount();
    const int tiles = level.TileCount();
    // Every step but the pairs' own wasted: score = tiles, fraction = tiles / steps.
    for (int i = 0; i < (steps - tiles) / 2; ++i) {
        PlayMiss();
    }
    for (int i = 0; i < tiles / 2; ++i) {
        PlayMatch();
    }
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 900));
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_LT(static_cast<float>(recorder.results[0].score) / static_cast<float>(steps), 0.4f);
    // The result carries the stars of this play, while the level keeps its best. The two are
    // checked apart because they must differ here.
    EXPECT_EQ(recorder.results[0].stars, 1);
    EXPECT_EQ(level.Stars(), 3);
    // The victory screen shows the best result.
    auto* victory = dynamic_cast<ScreenVictory*>(Ui().ActiveScreen());
    // Gives the stars 1.5 seconds to appear before their alpha is compared with 1.
    harness->RunFrames(90);
    for (auto& star : victory->starImages) {
        EXPECT_FLOAT_EQ(star->Alpha(), 1);
    }
}

TEST_F(ScreenGameTest, APerfectGameEarnsThreeStarsAndReportsTheLevelOnce) {
    // Added before StartLevel so that this provider is there for the level's first event too.
    Tarvo::Service<Tarvo::Analytics>::Instance().Add(std::make_shared<Tarvo::MockAnalytics>());
    ResultRecorder recorder;
    StartLevel(0, 0);
    const int tiles = Game::Data().Level->TileCount();
    for (int i = 0; i < tiles / 2; ++i) {
        PlayMatch();
    }
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 900));
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].stars, 3);
    EXPECT_EQ(recorder.results[0].score, Game::Data().Level->StepsCount());
    EXPECT_EQ(Game::Chapters()[0]->Levels()[0]->Stars(), 3);
    // The level events reach the other providers, never the SDK, which has its progression events.
    EXPECT_TRUE(harness->Console().Contains("Event: game_Level_1_1_started"));
    EXPECT_TRUE(harness->Console().Contains("Event: game_Level_1_1_victory"));
    EXPECT_EQ(AnalyticsLines("game_Level_1_1_started").size(), 0u);
    // Matches the two fields as one piece of text, so the check depends on their order in the line
    // as well as on their values.
    EXPECT_EQ(AnalyticsLines("\"status\":\"Start\",\"progression01\":\"Level_1_1\"").size(), 1u);
    EXPECT_EQ(AnalyticsLines("\"status\":\"Complete\",\"progression01\":\"Level_1_1\"").size(), 1u);
    EXPECT_EQ(AnalyticsLines("\"Fail\"").size(), 0u);
    // Stored at the next suspend, in the record's format.
    auto stored = harness->StoredPreference("general_GameSession");
    ASSERT_TRUE(stored.has_value());
    // The text searched for ends after the first level's record, so what is stored for later
    // levels and chapters doesn't matter.
    EXPECT_NE(stored->find("{\"chapters\":[{\"levels\":[{\"stars\":3,\"attempts\":0}"), std::string::npos);
}

TEST_F(ScreenGameTest, AnAbandonedLevelReportsItsStartOnly) {
    ResultRecorder recorder;
    StartLevel(0, 0);
    PlayMatch();
    Press(*Screen()->buttonExit);
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    harness->RunFrames(120);
    EXPECT_TRUE(recorder.results.empty());
    // One progression line in total, and one with Start: together they rule out a Complete or Fail
    // for a level that was left.
    EXPECT_EQ(AnalyticsLines("\"progression\"").size(), 1u);
    EXPECT_EQ(AnalyticsLines("\"Start\"").size(), 1u);
    EXPECT_FALSE(harness->Console().Contains("GameComplete."));
}

} // namespace
} // namespace LevelPlay

namespace LevelPlay {
namespace {

// Where the tile's corners are on the screen, in pixels.
Platform::Rect ScreenBounds(Tile& tile) {
    // The horizontal scale serves for both directions, which holds for a square tile that is
    // scaled evenly. At a scale of 0.5 each side lies a quarter of Tile::Size from the centre.
    const float half = Tile::Size / 2 * tile.GetTransform().LossyScale().x;
    const Platform::Vector3 centre = tile.GetTransform().Position();
    const Platform::Vector2 low =
        Sources::UI::UiPoint::WorldToScreen(centre - Platform::Vector3(half, half, 0));
    const Platform::Vector2 high =
        Sources::UI::UiPoint::WorldToScreen(centre + Platform::Vector3(half, half, 0));
    return Platform::Rect::MinMax(low.x, low.y, high.x, high.y);
}

TEST_F(ScreenGameTest, ATurnedOrResizedScreenRefitsTheBoardAndTheLevelGoesOn) {
    StartLevel(0, 3);
    PlayMatch();
    PlayMiss();
    // Keyed by the tile's address and holding the picture's address, so the comparison after a
    // resize fails if tiles were created anew, even with the same look.
    std::map<Tile*, std::pair<const Platform::Sprite*, bool>> before;
    for (Tile* tile : Tiles()) {
        before[tile] = {tile->Image().get(), tile->IsOpened()};
    }
    const int steps = Screen()->Steps();
    for (auto [width, height] : {std::pair{2048, 1536}, std::pair{1080, 2340}, std::pair{800, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Platform::Device::Resize(width, height);
        harness->RunFrames(2);
        std::map<Tile*, std::pair<const Platform::Sprite*, bool>> after;
        // Starts inside out, so the first tile's bounds replace it completely and later ones can
        // only widen it.
        Platform::Rect board = Platform::Rect::MinMax(1e9f, 1e9f, -1e9f, -1e9f);
        for (Tile* tile : Tiles()) {
            after[tile] = {tile->Image().get(), tile->IsOpened()};
            const Platform::Rect r = ScreenBounds(*tile);
            board =
                Platform::Rect::MinMax(std::min(board.x, r.x), std::min(board.y, r.y),
                                       std::max(board.XMax(), r.XMax()), std::max(board.YMax(), r.YMax()));
        }
        EXPECT_EQ(after, before) << "the same tiles with the same pictures, face up or down as they were";
        EXPECT_EQ(Screen()->Steps(), steps);
        // Inside the screen, below the top bar (10 % of it) and above the banner (12 %).
        EXPECT_GE(board.x, 0.0f);
        EXPECT_LE(board.XMax(), static_cast<float>(width));
        // Screen y grows upwards, so the banner bounds the low side and the bar the high side. The
        // limits allow 0.1 % of the height for rounding: at 480 pixels 57.12 instead of 57.6, and
        // 432.48 instead of 432.
        EXPECT_GE(board.y, 0.119f * static_cast<float>(height));
        EXPECT_LE(board.YMax(), 0.901f * static_cast<float>(height));
    }
    PlayMatch();
    EXPECT_EQ(Screen()->Steps(), steps - 2) << "taps land on the tiles where they are now";
}

TEST_F(ScreenGameTest, StarsAreOnDiskOnceTheWindowLosesFocus) {
    StartLevel(0, 0);
    const int tiles = Game::Data().Level->TileCount();
    for (int i = 0; i < tiles / 2; ++i) {
        PlayMatch();
    }
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 900));
    harness->App().NotifyFocus(false);
    harness->RunFrames(2);
    bool found = false;
    // Searches the whole directory, so the test does not depend on the name of the storage file.
    // The analytics log is passed over because it is not where progress is kept.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        if (!entry.is_regular_file() || entry.path().filename() == "analytics.jsonl") {
            continue;
        }
        std::ifstream file(entry.path());
        // The stream buffer iterators read the file unchanged, white space included. The extra
        // parentheses around the first argument keep the line from being parsed as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Accepts the record as plain JSON and also with escaped quotes, as it looks when it is
        // stored as a string inside other JSON.
        found = found || text.find("\\\"stars\\\":3") != std::string::npos ||
                text.find("\"stars\":3") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace LevelPlay

namespace LevelPlay {
namespace {

TEST_F(ScreenGameTest, FromItsFirstShownFrameALevelShowsItsOwnNumberAndSteps) {
    // A level played a little and left; the next one opened: no frame shows what the last one left.
    StartLevel(0, 0);
    // Spends two steps, so a label left over from this level would differ from its starting text
    // too.
    PlayMiss();
    Ui().TransitionTo<Sources::UI::ScreenChapter>();
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    SelectLevel(0, 2);
    const std::string steps = std::to_string(Game::Data().Level->StepsCount());
    Ui().TransitionTo<ScreenGame>();
    int shown = 0;
    ASSERT_TRUE(harness->RunUntil(
        [&] {
            ScreenGame* level = Screen();
            // Frames count from the moment the screen is active in the scene, its transition and
            // preview included, since an old label would be seen there first.
            if (level == nullptr || !level->GetSceneObject().ActiveInHierarchy()) {
                return false;
            }
            ++shown;
            // EXPECT and not ASSERT, because this lambda returns bool and ASSERT needs a void
            // function. The frame number tells when a wrong label was seen.
            EXPECT_EQ(level->stepsLabel->GetText(), steps) << "frame " << shown;
            EXPECT_EQ(level->levelLabel->GetText(), "Level 3") << "frame " << shown;
            return level->IsPlaying();
        },
        3600));
    // Guards against an empty check: the labels must have been compared on more than one frame.
    EXPECT_GT(shown, 1);
}

TEST_F(ScreenGameTest, TheLevelShowsItsNumberAndAWrongPairShakesBeforeItTurnsBack) {
    StartLevel(0, 3);
    EXPECT_EQ(Screen()->levelLabel->GetText(), "Level 4");
    auto closed = Closed();
    Tile* first = closed.begin()->second[0];
    Tile* second = std::next(closed.begin())->second[0];
    const float x = first->GetTransform().LocalPosition().x;
    Tap(*first);
    Tap(*second);
    float furthest = 0;
    ASSERT_TRUE(harness->RunUntil(
        [&] {
            // Keeps the largest sideways distance seen until the tile turns back. Frames may fall
            // beside the peak of the shake, so a third of ShakeDistance is enough below.
            furthest = std::max(furthest, std::abs(first->GetTransform().LocalPosition().x - x));
            return !first->IsOpened();
        },
        120));
    EXPECT_GT(furthest, Tile::ShakeDistance / 3) << "the wrong pair shook";
    WaitIdle();
    EXPECT_FLOAT_EQ(first->GetTransform().LocalPosition().x, x) << "and came back to its place";
}

TEST(ScreenGameHint, TheFirstLevelSaysOnceThatEveryTapCostsAStepAndWaitsMeanwhile) {
    TestSupport::TempDir dir;
    TestSupport::GameHarness::Settings settings;
    settings.configure = [](Platform::Options& options) { options.extra["ads-delay"] = "0"; };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // A new start of the game: nothing of the last run but what it saved.
        Platform::Statics::ResetAll();
        // Both runs use the same directory, so the second finds what the first saved. The harness
        // is local to the loop body and is gone before the next run resets the statics.
        TestSupport::GameHarness game(dir.Path(), settings);
        ASSERT_TRUE(game.WaitForView("ScreenMenu", 1200));
        Sources::Chapter& chapter = *Game::Chapters().at(0);
        Game::Data().Chapter = &chapter;
        Game::Data().Tiles = chapter.LoadTiles();
        Game::Data().Level = chapter.Levels().at(0).get();
        Ui().TransitionTo<ScreenGame>();
        // Either view will do, because in the first run the hint may already be in front when the
        // wait begins.
        ASSERT_TRUE(game.WaitForView("ScreenGame") || game.WaitForView("WindowHint"));
        if (run == 1) {
            EXPECT_TRUE(game.RunUntil(
                [] { return dynamic_cast<ScreenGame*>(Ui().ActiveScreen())->IsPlaying(); }, 600))
                << "said once only";
            EXPECT_TRUE(game.OpenDialogs().empty());
            break;
        }
        ASSERT_TRUE(game.WaitForView("WindowHint"));
        // 300 frames are five seconds, while this level's preview takes about 2.5. If the hint did
        // not hold it back, the level would be in play by now.
        game.RunFrames(300);
        EXPECT_FALSE(dynamic_cast<ScreenGame*>(Ui().ActiveScreen())->IsPlaying()) << "the preview waits";
        ASSERT_TRUE(game.Click("WindowHint", "Panel/Close"));
        EXPECT_TRUE(
            game.RunUntil([] { return dynamic_cast<ScreenGame*>(Ui().ActiveScreen())->IsPlaying(); }, 600));
        // Saved as progress is: at the next suspend.
        EXPECT_NE(game.StoredPreference("general_GameHints").value_or("").find("\"tapsCostSteps\":true"),
                  std::string::npos);
    }
}

} // namespace
} // namespace LevelPlay
