// The game's interstitial rule over the real mediator and placements: how far the player has got, and how
// many levels were started since the last request.

#include "ads/ScriptedAds.h"
#include "game/Launch/GameLaunch.h"
#include "game/Model/Game.h"
#include "game/Model/Signals.h"
#include "game/Services/Ads.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace AdsTesting;
using Sources::Core::Game;
using Sources::Core::Signals;

// Puts one scripted interstitial unit behind the game's own placements. The tests drive the unit
// by setting its state and count how often it was really shown through its shows counter.
class GameInterstitialTest : public AdsFixture {
protected:
    void SetUp() override {
        GameTests::RegisterTypes();
        // As at start-up: the network is registered before the game builds its placements.
        Register();
        // The unit joins the network before GameLaunch runs and the loop starts, and the two
        // frames that follow let start-up settle before a test asks anything.
        unit = network->Add<ScriptedInterstitial>();
        Sources::Core::GameLaunch::Initialize();
        StartLoop();
        Frames(2);
    }
    // Sets the state by hand and runs one frame, so the change has been picked up before the next
    // check.
    void Load() {
        unit->state = AdUnitState::Loaded;
        Frames(1);
    }
    void CloseAd() {
        unit->state = AdUnitState::Closed;
        Frames(1);
    }
    // Sends the start signal alone, with no board set up, since the number of starts is what the
    // rule looks at.
    static void StartLevels(int count) {
        for (int i = 0; i < count; ++i) {
            Signals::Game::Start().Dispatch();
        }
    }
    static Sources::Core::InterstitialPlacement& Interstitial() { return Game::Ads().Interstitial(); }

    std::shared_ptr<ScriptedInterstitial> unit;
};

TEST_F(GameInterstitialTest, TheHolderNamesItsPlacements) {
    EXPECT_EQ(Game::Ads().Banner().Name(), "banner");
    EXPECT_EQ(Game::Ads().Rewarded().Name(), "rewarded");
    EXPECT_EQ(Interstitial().Name(), "interstitial");
}

TEST_F(GameInterstitialTest, BeforeTheSecondLevelIsWonOnlyThreeStartsOpenTheWayEvenWhenCapped) {
    Load();
    // Availability is checked before each start, so it is refused at 0, 1 and 2 starts and granted
    // after the third.
    for (int starts = 0; starts < 3; ++starts) {
        EXPECT_FALSE(Interstitial().IsAvailable()) << starts << " starts";
        StartLevels(1);
    }
    EXPECT_TRUE(Interstitial().IsReady());
    Interstitial().Show();
    EXPECT_EQ(unit->shows, 1);
    // Showing sets the count of starts back to zero, so the next interstitial needs three new
    // ones.
    EXPECT_EQ(Interstitial().GameStarted(), 0);
    CloseAd();
    Load();

    // Within the capping of the last interstitial, three more defeats make it available again.
    StartLevels(2);
    EXPECT_FALSE(Interstitial().IsAvailable());
    StartLevels(1);
    EXPECT_TRUE(Interstitial().IsAvailable());
    Interstitial().Show();
    EXPECT_EQ(unit->shows, 2);
}

TEST_F(GameInterstitialTest, AfterTheSecondLevelIsWonTheCappingDecides) {
    // One star on the second level of the first chapter marks it as won, which moves the rule from
    // counting starts to waiting out the capping time.
    Game::Chapters()[0]->Levels()[1]->SetStars(1);
    Load();
    EXPECT_TRUE(Interstitial().IsReady());
    Interstitial().Show();
    EXPECT_EQ(unit->shows, 1);
    CloseAd();
    Load();
    EXPECT_FALSE(Interstitial().IsAvailable());
    // The time adds up: still refused after 59 s, available after 60.1 s, without a single level
    // start.
    Seconds(59);
    EXPECT_FALSE(Interstitial().IsAvailable());
    Seconds(1.1);
    EXPECT_TRUE(Interstitial().IsAvailable());
}

// Nothing is loaded here, so availability speaks for the rule alone and IsFetched for the ad. Show
// displays nothing, yet it uses up the three starts.
TEST_F(GameInterstitialTest, ARequestWithNothingLoadedStillResetsTheStartedLevels) {
    StartLevels(3);
    EXPECT_TRUE(Interstitial().IsAvailable());
    EXPECT_FALSE(Interstitial().IsFetched());
    Interstitial().Show();
    EXPECT_EQ(unit->shows, 0);
    EXPECT_EQ(Interstitial().GameStarted(), 0);
    EXPECT_FALSE(Interstitial().IsAvailable());
}

} // namespace
