/*
 * Takes the ads mediator from start-up to the relay of placement events, with scripted networks
 * and units in place of real ones. A test registers a network, builds placements and starts the
 * loop, then sets unit states by hand and runs frames so that the mediator notices them.
 * Placements of one unit kind share a list of units, and their fetched flags follow the state of
 * those units. A showing goes through the display processor bound to the unit kind, and its events
 * reach both the placement and the mediator.
 */
#include "ScriptedAds.h"

#include "framework/ads/AdsSession.h"
#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"
#include "framework/ads/Placements/AdsInterstitialPlacement.h"
#include "framework/core/Session.h"
#include "platform/Preferences.h"

using namespace AdsTesting;
using Placements::AdsAnchoredBannerPlacement;
using Placements::AdsInterstitialPlacement;
using Placements::AdsRewardedVideoPlacement;

namespace {

class AdsMediatorTest : public AdsFixture {};

// These names appear in the mediator's log lines, which a test further down compares as text.
TEST_F(AdsMediatorTest, UnitKindsPrintTheirFullNames) {
    EXPECT_EQ(UnitType::Of<Units::IAnchoredBannerAdUnit>().FullName(),
              "Tarvo.Ads.Units.IAnchoredBannerAdUnit");
    EXPECT_EQ(UnitType::Of<Units::IInterstitialAdUnit>().FullName(), "Tarvo.Ads.Units.IInterstitialAdUnit");
    EXPECT_EQ(UnitType::Of<Units::IRewardedVideoAdUnit>().FullName(), "Tarvo.Ads.Units.IRewardedVideoAdUnit");
}

// The network finishes initialising when the test sets `initialized`, not by itself. Thirty frames
// of waiting must neither give up nor call Initialize again, hence the count of 1 at the end. One
// frame then lets the mediator see the network as ready, and the next updates the fetched flag.
TEST_F(AdsMediatorTest, StartsTheNetworksWithoutConsentAndWaitsForThem) {
    network->initializeAtOnce = false;
    Register();
    network->Add<ScriptedInterstitial>()->state = AdUnitState::Loaded;
    AdsInterstitialPlacement placement("interstitial", 60);
    StartLoop();
    EXPECT_EQ(network->initializeCalls, 1);
    EXPECT_FALSE(network->lastTrackingConsent);
    Frames(30);
    EXPECT_FALSE(Mediator().IsInitialized()) << "no time limit";
    EXPECT_FALSE(placement.IsFetched());
    network->initialized = true;
    Frames(1);
    EXPECT_TRUE(Mediator().IsInitialized());
    Frames(1);
    EXPECT_TRUE(placement.IsFetched());
    EXPECT_EQ(network->initializeCalls, 1);
}

TEST_F(AdsMediatorTest, PassesThePersistedPurchaseFlagToTheNetworks) {
    // The flag has to be stored before the loop starts, because the networks receive it when they
    // are initialised.
    Platform::Preferences::SetString("general_AdsSession", R"({"purchasedDisableUnits":true})");
    Register();
    StartLoop();
    EXPECT_TRUE(network->lastPurchasedDisableUnits);
    Tarvo::Session<AdsSession>::Get().purchasedDisableUnits = false;
    Tarvo::Session<AdsSession>::Save();
    // The whole stored text is compared, so another saved field in the session would change the
    // expected string.
    EXPECT_EQ(Platform::Preferences::GetString("general_AdsSession"), R"({"purchasedDisableUnits":false})");
}

// The unit of the late network is loaded and the one registered in time is not. Had the late unit
// slipped into the list, its size would be 2 and the placement would be fetched.
TEST_F(AdsMediatorTest, ANetworkRegisteredAfterTheStartIsIgnored) {
    Register();
    network->Add<ScriptedInterstitial>();
    AdsInterstitialPlacement placement("interstitial", 60);
    StartLoop();
    auto late = std::make_shared<ScriptedNetwork>();
    late->Add<ScriptedInterstitial>()->state = AdUnitState::Loaded;
    Mediator().RegisterNetwork(late);
    Frames(5);
    EXPECT_EQ(late->initializeCalls, 0);
    EXPECT_TRUE(Mediator().IsInitialized());
    EXPECT_EQ(Mediator().UnitsOf(placement.GetUnitType())->size(), 1u);
    EXPECT_FALSE(placement.IsFetched());
}

TEST_F(AdsMediatorTest, WithoutNetworksNothingIsEverFetched) {
    AdsInterstitialPlacement placement("interstitial", 60);
    StartLoop();
    Frames(5);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Warning, "AdsMediator|Network list is empty"));
    EXPECT_FALSE(Mediator().IsInitialized());
}

// One unit drives both placements: each change of its state reaches `a` and `b` in the same frame,
// and each of them raises its own event once.
TEST_F(AdsMediatorTest, PlacementsOfOneKindShareTheUnitsAndChangeTogether) {
    Register();
    auto unit = network->Add<ScriptedInterstitial>();
    AdsInterstitialPlacement a("a", 60);
    AdsInterstitialPlacement b("b", 60);
    Recorder ra, rb;
    ra.Watch(a);
    rb.Watch(b);
    StartLoop();
    Frames(2);
    EXPECT_FALSE(a.IsFetched());
    unit->state = AdUnitState::Loaded;
    Frames(1);
    EXPECT_TRUE(a.IsFetched());
    EXPECT_TRUE(b.IsFetched());
    unit->state = AdUnitState::Empty;
    Frames(1);
    EXPECT_FALSE(a.IsFetched());
    EXPECT_FALSE(b.IsFetched());
    EXPECT_EQ(ra.events, (std::vector<std::string>{"fetched", "nofill"}));
    EXPECT_EQ(rb.events, ra.events);
}

// No rewarded placement exists during initialisation, so the list for that kind is first asked for
// by `first`. `second` must get the same list object without the units being added again, which
// would make 4 of them.
TEST_F(AdsMediatorTest, APlacementBuiltAfterInitializationGetsItsUnitsAtOnce) {
    Register();
    network->Add<ScriptedRewarded>()->state = AdUnitState::Loaded;
    network->Add<ScriptedRewarded>();
    AdsInterstitialPlacement interstitial("interstitial", 60);
    StartLoop();
    Frames(2);
    ASSERT_TRUE(Mediator().IsInitialized());
    AdsRewardedVideoPlacement first("first");
    auto units = Mediator().UnitsOf(first.GetUnitType());
    EXPECT_EQ(units->size(), 2u);
    AdsRewardedVideoPlacement second("second");
    EXPECT_EQ(Mediator().UnitsOf(second.GetUnitType()), units) << "the same list object";
    EXPECT_EQ(units->size(), 2u) << "filled once";
    Frames(1);
    EXPECT_TRUE(first.IsFetched());
    EXPECT_TRUE(second.IsFetched());
}

TEST_F(AdsMediatorTest, RelaysEveryPlacementEventAndTheRewardedOnesOnlyForRewarded) {
    Register();
    auto rewardedUnit = network->Add<ScriptedRewarded>();
    rewardedUnit->state = AdUnitState::Loaded;
    auto interstitialUnit = network->Add<ScriptedInterstitial>();
    interstitialUnit->state = AdUnitState::Loaded;
    AdsRewardedVideoPlacement rewarded("rewarded");
    AdsInterstitialPlacement interstitial("interstitial", 0);
    std::vector<std::string> relayed;
    // `what` is captured by value, because the parameter is gone by the time the event fires.
    // `relayed` is captured by reference and outlives the calls.
    auto note = [&](const char* what) {
        return AdsEventHandler(&relayed, [&relayed, what](Placements::AdsPlacement& p) {
            relayed.push_back(p.Name() + ":" + what);
        });
    };
    Mediator().EventFetched.Add(note("fetched"));
    Mediator().EventClosed.Add(note("closed"));
    Mediator().EventSkipped.Add(note("skipped"));
    Mediator().EventEarned.Add(
        AdsRewardInfoEventHandler(&relayed, [&](Placements::AdsPlacement& p, const RewardAdInfoPtr&) {
            relayed.push_back(p.Name() + ":earned");
        }));
    Mediator().EventDisplayed.Add(
        AdsInfoEventHandler(&relayed, [&](Placements::AdsPlacement& p, const AdInfoPtr&) {
            relayed.push_back(p.Name() + ":displayed");
        }));
    StartLoop();
    Frames(2);
    rewarded.Show();
    // Set before the state changes, so the next frame finds the ad closed and the reward already
    // earned.
    rewardedUnit->earned = true;
    rewardedUnit->state = AdUnitState::Closed;
    Frames(1);
    interstitial.Show();
    interstitialUnit->state = AdUnitState::Closed;
    Frames(1);
    EXPECT_EQ(relayed, (std::vector<std::string>{"rewarded:fetched", "interstitial:fetched",
                                                 "rewarded:displayed", "rewarded:earned", "rewarded:closed",
                                                 "interstitial:displayed", "interstitial:closed"}));
}

// Two ways to lack a processor: a null binding for the interstitial kind, and for banners a plain
// DisplayProcessor, which does not support Hide. They are bound after start-up to replace the
// processors in use until then. Each call logs its own error, and the interstitial raises no
// showing event, not even a failure.
TEST_F(AdsMediatorTest, ShowAndHideWithoutASuitableProcessorOnlyLog) {
    Register();
    network->Add<ScriptedInterstitial>()->state = AdUnitState::Loaded;
    network->Add<ScriptedBanner>()->state = AdUnitState::Loaded;
    AdsInterstitialPlacement interstitial("interstitial", 0);
    AdsAnchoredBannerPlacement banner("banner", 30);
    recorder.Watch(interstitial);
    StartLoop();
    Frames(2);
    Mediator().BindDisplayProcessor<Units::IInterstitialAdUnit>(nullptr);
    Mediator().BindDisplayProcessor<Units::IAnchoredBannerAdUnit>(
        std::make_shared<Processors::DisplayProcessor>());
    interstitial.Show();
    banner.Hide();
    EXPECT_TRUE(console.Contains(
        Platform::LogLevel::Error,
        "AdsMediator|interstitial|Display processor for Tarvo.Ads.Units.IInterstitialAdUnit not found"));
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error,
                                 "AdsMediator|banner|Display processor for "
                                 "Tarvo.Ads.Units.IAnchoredBannerAdUnit not support Hide method"));
    EXPECT_EQ(recorder.Showing(), std::vector<std::string>{});
}

// An invalid network does not hold up initialisation. Its loaded unit is left out, and the
// placement's list exists but is empty.
TEST_F(AdsMediatorTest, AnInvalidNetworkGivesNoUnits) {
    network->valid = false;
    Register();
    network->Add<ScriptedInterstitial>()->state = AdUnitState::Loaded;
    AdsInterstitialPlacement placement("interstitial", 60);
    StartLoop();
    Frames(3);
    EXPECT_TRUE(Mediator().IsInitialized());
    EXPECT_TRUE(Mediator().UnitsOf(placement.GetUnitType())->empty());
}

} // namespace
