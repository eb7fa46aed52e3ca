/*
 * Drives an AdMob ad network through a headless application and a simulated ads service, and
 * checks what the network asks for, when, and in which state its ad units end. In the first
 * fixture a test fills in the network's configuration, calls Start and then moves time on by whole
 * frames, so the order is configure, start, wait, check. The waits are worked out from a 2 s delay
 * between requests and a 0.5 s load. The second fixture reads the network from its JSON asset
 * instead, and covers registration, development builds and a configuration that is absent.
 */
#include "framework/admob/AdMobNetwork.h"
#include "framework/admob/AdMob.h"
#include "framework/admob/BannerUnit.h"
#include "framework/admob/InterstitialUnit.h"
#include "framework/admob/RewardedUnit.h"
#include "framework/ads/AdsMediator.h"
#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"
#include "framework/ads/Placements/AdsInterstitialPlacement.h"
#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"
#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Statics.h"
#include "platform/sdk/MobileAdsSimulator.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Tarvo;
using namespace Tarvo::AdMob;
using Ads::UnitType;
using Ads::Units::AdUnitState;
using Platform::Sdk::MobileAdsSimulator;

namespace {

class AdMobNetworkTest : public testing::Test {
public:
    // These three are public because the parameter table further down takes their addresses from
    // outside the class.
    static UnitType Banner() { return UnitType::Of<Ads::Units::IAnchoredBannerAdUnit>(); }
    static UnitType Interstitial() { return UnitType::Of<Ads::Units::IInterstitialAdUnit>(); }
    static UnitType Rewarded() { return UnitType::Of<Ads::Units::IRewardedVideoAdUnit>(); }

protected:
    static constexpr double Frame = 1.0 / 60.0;

    // The tests' waits rest on these two numbers: a request may go out 2 s after the one before,
    // and a load takes 0.5 s. Changing either means working out the Seconds calls again. The
    // settings are read first and changed in one field, so the simulator's other settings stay as
    // they were.
    AdMobNetworkTest() {
        Tarvo::Implementation::SessionProviderAsPreferences::Registration();
        network->delayBetweenRequest = 2;
        auto settings = MobileAdsSimulator::GetSettings();
        settings.loadDelay = 0.5;
        MobileAdsSimulator::Configure(settings);
    }
    static AdUnitConfig Unit(std::string name, std::string key, int floor) {
        return AdUnitConfig{std::move(name), std::move(key), floor};
    }
    // A test sets units, flags and simulator settings before it calls this, and makes its
    // placement before it too. One frame has already run when it returns, so the times in the
    // tests count from slightly later than the start.
    void Start() {
        Service<Ads::AdsMediator>::Instance().RegisterNetwork(network);
        Loop::Initialize();
        app.RunFrame(Frame);
    }
    // Adding 0.5 rounds to the nearest frame: 1.5 s gives 90 + 0.5, cut to 90 frames. Without it,
    // a product that lands just below a whole number would lose a frame.
    void Seconds(double seconds) { app.RunFrames(static_cast<int>(seconds * 60.0 + 0.5), Frame); }
    // The ad units of the requests so far, in order.
    static std::vector<std::string> RequestedKeys() {
        // A unit that is requested twice is listed twice, which is how the tests see that a unit
        // was loaded again.
        std::vector<std::string> keys;
        for (const auto& request : MobileAdsSimulator::Requests()) {
            keys.push_back(request.adUnitId);
        }
        return keys;
    }
    // Gives null when no unit of that type has the name. The tests use the result without a check,
    // so the name has to match the one in the configuration exactly.
    std::shared_ptr<AdmobUnit> UnitOf(const UnitType& type, const std::string& name) {
        for (const auto& unit : network->UnitsOf(type)) {
            if (unit->Name() == name) {
                return unit;
            }
        }
        return nullptr;
    }
    // The configuration is made on first use. A network for which nobody calls this keeps an empty
    // optional, and one test below needs just that.
    PlatformConfig& Android() { return network->android ? *network->android : network->android.emplace(); }

    // The order of the members matters: the application is built from the folder's path, so the
    // folder comes first, and as members go in reverse order it also outlives the application.
    TestSupport::TempDir dir;
    TestSupport::ConsoleCapture console;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    std::shared_ptr<AdMobNetwork> network = std::make_shared<AdMobNetwork>();
};

// Two floors are enough to tell the two rules apart: 10 goes first, as the highest, and 5 has to
// wait for the delay.
TEST_F(AdMobNetworkTest, TheLoaderStartsWithTheHighestFloorAndThenGoesUpFromTheLowest) {
    Android().bannerUnits = {Unit("Low", "key-5", 5), Unit("High", "key-10", 10)};
    Start();
    app.RunFrames(2, Frame);
    ASSERT_TRUE(network->IsInitialized());
    EXPECT_TRUE(network->IsValid());
    EXPECT_EQ(RequestedKeys(), std::vector<std::string>{"key-10"}) << "the highest floor loads at once";
    Seconds(1.5);
    EXPECT_EQ(RequestedKeys(), std::vector<std::string>{"key-10"}) << "the first pass gives no load";
    EXPECT_EQ(UnitOf(Banner(), "High")->Attempt(), -1) << "loaded";
    // Together with the frames before, this makes 153 frames or 2.55 s. That is past the 2 s
    // delay, so the lower unit's request is out.
    Seconds(1);
    EXPECT_EQ(RequestedKeys(), (std::vector<std::string>{"key-10", "key-5"})) << "second pass, 2 s later";
    EXPECT_EQ(UnitOf(Banner(), "Low")->Attempt(), 1);
    Seconds(1);
    EXPECT_EQ(UnitOf(Banner(), "Low")->State(), AdUnitState::Loaded);
    EXPECT_EQ(UnitOf(Banner(), "Low")->Info()->Floor(), 5);
}

// The order c, a, b shows how a pass counts. It goes up from the lowest floor, meets a as loaded
// and then b as empty, and so requests b although c is loaded further up. With a and b loaded, the
// pass reaches its target before it comes to c.
TEST_F(AdMobNetworkTest, TheLoaderStopsAtTheTargetOfLoadedUnits) {
    Android().interstitialUnits = {Unit("A", "a", 1), Unit("B", "b", 2), Unit("C", "c", 3)};
    Start();
    Seconds(12);
    ASSERT_EQ(RequestedKeys(), (std::vector<std::string>{"c", "a", "b"}));
    // A showing ends and releases the highest unit; the two loaded ones come first in the pass.
    UnitOf(Interstitial(), "C")->Release();
    // Ten seconds hold five request delays, ample time for C to be requested if the loader
    // refilled whatever is empty. It stays empty because A and B already meet the target.
    Seconds(10);
    EXPECT_EQ(RequestedKeys().size(), 3u);
    EXPECT_EQ(UnitOf(Interstitial(), "C")->State(), AdUnitState::Empty);
    // A is the first unit in the pass, so its gap is seen before the target is reached and it is
    // requested a second time.
    UnitOf(Interstitial(), "A")->Release();
    Seconds(4.5);
    EXPECT_EQ(RequestedKeys(), (std::vector<std::string>{"c", "a", "b", "a"}))
        << "a released loaded unit is eligible again";
}

TEST_F(AdMobNetworkTest, EveryRequestIsNonPersonalisedAndCarriesTheFamilyFlagAndKeywords) {
    network->isDesignedForFamilies = true;
    network->keywords = {"puzzle", "memory"};
    Android().bannerUnits = {Unit("Banner", "b", 0)};
    Android().rewardedUnits = {Unit("Rewarded", "r", 0)};
    Start();
    Seconds(6);
    // Stops the test if too few requests were made, since the loop below would pass without
    // checking anything on an empty list.
    ASSERT_GE(MobileAdsSimulator::Requests().size(), 2u);
    for (const auto& request : MobileAdsSimulator::Requests()) {
        ASSERT_NE(request.Extra("npa"), nullptr);
        EXPECT_EQ(*request.Extra("npa"), "1");
        ASSERT_NE(request.Extra("is_designed_for_families"), nullptr);
        EXPECT_EQ(*request.Extra("is_designed_for_families"), "true");
        EXPECT_EQ(request.keywords, (std::vector<std::string>{"puzzle", "memory"}));
    }
    // The flag is read when a request is built, so a change after the start takes effect at once.
    // Switched off, the extra is left out altogether and not sent as "false", while npa stays.
    network->isDesignedForFamilies = false;
    EXPECT_EQ(network->GetRequest().GetExtra("is_designed_for_families"), std::nullopt);
    EXPECT_EQ(network->GetRequest().GetExtra("npa"), "1");
}

TEST_F(AdMobNetworkTest, TestModeUsesTheFourSampleUnits) {
    network->testMode = true;
    Android().bannerUnits = {Unit("Mine", "mine", 0)};
    Start();
    app.RunFrames(2, Frame);
    // Name and key are joined because the two test banners share one key, and their names alone
    // tell them apart.
    auto names = [&](const UnitType& type) {
        std::vector<std::string> out;
        for (const auto& unit : network->UnitsOf(type)) {
            out.push_back(unit->Name() + "=" + unit->Key());
        }
        return out;
    };
    EXPECT_EQ(names(Banner()),
              (std::vector<std::string>{"Test Banner 1=ca-app-pub-3940256099942544/6300978111",
                                        "Test Banner 2=ca-app-pub-3940256099942544/6300978111"}));
    EXPECT_EQ(names(Interstitial()),
              std::vector<std::string>{"Test Interstitial=ca-app-pub-3940256099942544/1033173712"});
    EXPECT_EQ(names(Rewarded()),
              std::vector<std::string>{"Test Rewarded=ca-app-pub-3940256099942544/5224354917"});
    for (const auto& key : RequestedKeys()) {
        EXPECT_NE(key, "mine");
    }
}

TEST_F(AdMobNetworkTest, UnnamedUnitsAreLoggedUnderTheirClassName) {
    // The checks below read the network's own log lines, so its logger has to let all types
    // through.
    Logger<AdMobNetwork>::SetAllowed(LogType::All);
    Android().bannerUnits = {Unit("", "b", 0)};
    Android().rewardedUnits = {Unit("Named", "r", 0)};
    Start();
    // One second is less than the 2 s delay, yet both the banner and the rewarded unit are loading
    // by then: the two kinds do not wait for each other.
    Seconds(1);
    EXPECT_TRUE(console.Contains("AdMobNetwork|BannerUnit is loading"));
    EXPECT_TRUE(console.Contains("AdMobNetwork|BannerUnit is loaded"));
    EXPECT_TRUE(console.Contains("AdMobNetwork|Named is loading"));
    EXPECT_EQ(Android().bannerUnits[0].name, "BannerUnit") << "the configuration itself is named";
}

// The rating is set in the network's own enum and comes out in the service's enum, so this guards
// the mapping between them as well as the passing on of both tags.
TEST_F(AdMobNetworkTest, TheRequestConfigurationCarriesTheTagsAndRating) {
    network->contentRating = AdMobNetwork::ContentFiltering::PG;
    network->tagForChildDirectedTreatment = Platform::Sdk::TagForChildDirectedTreatment::True;
    network->tagForUnderAgeOfConsent = Platform::Sdk::TagForUnderAgeOfConsent::Unspecified;
    Android().bannerUnits = {Unit("Banner", "b", 0)};
    Start();
    app.RunFrames(2, Frame);
    auto configuration = Platform::Sdk::MobileAds::GetRequestConfiguration();
    ASSERT_TRUE(configuration.has_value());
    EXPECT_EQ(configuration->maxAdContentRating, Platform::Sdk::MaxAdContentRating::PG);
    EXPECT_EQ(configuration->tagForChildDirectedTreatment, Platform::Sdk::TagForChildDirectedTreatment::True);
    EXPECT_EQ(configuration->tagForUnderAgeOfConsent, Platform::Sdk::TagForUnderAgeOfConsent::Unspecified);
}

// Two networks fail here for different reasons: one has a rating outside its enum, the other has
// no Android configuration. Both messages must appear, so neither failure may hide the other, and
// with no network started the mediator does not count as initialized.
TEST_F(AdMobNetworkTest, ABadRatingOrNoAndroidConfigurationKeepsTheNetworkFromStarting) {
    network->contentRating = static_cast<AdMobNetwork::ContentFiltering>(9);
    Android().bannerUnits = {Unit("Banner", "b", 0)};
    auto empty = std::make_shared<AdMobNetwork>();
    Service<Ads::AdsMediator>::Instance().RegisterNetwork(empty);
    Start();
    app.RunFrames(5, Frame);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_FALSE(empty->IsInitialized());
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Exception, "contentRating 9 is not a content rating"));
    EXPECT_TRUE(
        console.Contains(Platform::LogLevel::Error, "AdMobNetwork|AdMobConfig has no Android configuration"));
    EXPECT_FALSE(Service<Ads::AdsMediator>::Instance().IsInitialized());
}

TEST_F(AdMobNetworkTest, AFailedLoadPausesThenTheUnitIsDisposedOfAndLoadedAgain) {
    network->pauseAfterFailedRequest = 10;
    Android().interstitialUnits = {Unit("Only", "only", 0)};
    // A fill rate of 0 makes the load fail with "No fill." It has to be set before Start, as the
    // first request goes out right after it.
    auto settings = MobileAdsSimulator::GetSettings();
    settings.fillRate = 0;
    MobileAdsSimulator::Configure(settings);
    Start();
    Seconds(1);
    // The same unit object is kept for the whole test. What changes on the second load is the
    // service's object inside it, which is why the unit can go from Error to Loaded.
    auto unit = UnitOf(Interstitial(), "Only");
    EXPECT_EQ(unit->State(), AdUnitState::Error);
    EXPECT_EQ(unit->Error(), "No fill.");
    // PauseDelay belongs to the class and not to one network, and the network's own setting must
    // have reached it.
    EXPECT_EQ(AdMobNetwork::PauseDelay, 10);
    // About 9 s have passed and the load failed after roughly 0.5 s, so the 10 s pause still runs.
    // The ordinary 2 s delay alone would have let more requests out by now.
    Seconds(8);
    EXPECT_EQ(RequestedKeys().size(), 1u) << "paused";
    EXPECT_EQ(unit->State(), AdUnitState::Error);
    // The fill rate is restored while the pause still runs, so that the request after it succeeds.
    // The wait then reaches about 15 s, well past the end of the pause at about 10.5 s.
    settings.fillRate = 1;
    MobileAdsSimulator::Configure(settings);
    Seconds(6);
    EXPECT_EQ(RequestedKeys().size(), 2u) << "loaded again after the pause";
    EXPECT_EQ(unit->State(), AdUnitState::Loaded);
    EXPECT_EQ(MobileAdsSimulator::LiveAdCount(), 1u) << "the failed SDK object was disposed of";
}

TEST_F(AdMobNetworkTest, ABannerClickPausesEveryBanner) {
    Logger<AdMobNetwork>::SetAllowed(LogType::All);
    Android().bannerUnits = {Unit("One", "one", 1), Unit("Two", "two", 2), Unit("Three", "three", 3)};
    // All three banners have to be loaded before the click, so that the checks after it can show
    // that the pause empties the ones that are not on screen too.
    network->targetBannerLoaded = 3;
    Ads::Placements::AdsAnchoredBannerPlacement placement("banner", 30);
    std::vector<std::string> events;
    placement.EventClicked.Add(
        Ads::AdsInfoEventHandler(&events, [&](Ads::Placements::AdsPlacement&, const Ads::AdInfoPtr&) {
            events.push_back("clicked");
        }));
    Start();
    Seconds(9);
    ASSERT_EQ(RequestedKeys().size(), 3u);
    placement.Show(Ads::AdAnchor::Bottom);
    ASSERT_EQ(MobileAdsSimulator::VisibleBannerCount(), 1u);
    const std::string shown = MobileAdsSimulator::VisibleBannerAdUnitId(0);
    ASSERT_TRUE(MobileAdsSimulator::TapBanner(0));
    app.RunFrames(2, Frame);
    EXPECT_EQ(events, std::vector<std::string>{"clicked"});
    EXPECT_TRUE(console.Contains("AdMobNetwork|All banners paused after click on 30 sec"));
    // Not just the tapped banner but the whole list must be empty, and no view may be left alive
    // in the service.
    for (const auto& unit : network->UnitsOf(Banner())) {
        EXPECT_EQ(unit->State(), AdUnitState::Empty) << unit->Name();
    }
    EXPECT_EQ(MobileAdsSimulator::LiveAdCount(), 0u) << "every banner view disposed of";
    // The click was two frames ago, so this ends just after 28 s, inside the 30 s pause. The next
    // 6 s lead past its end, and requests start again.
    Seconds(28);
    EXPECT_EQ(RequestedKeys().size(), 3u) << "no banner loads during the pause";
    Seconds(6);
    EXPECT_GT(RequestedKeys().size(), 3u);
    // Show is not called a second time: the placement brings a banner back by itself once one is
    // loaded.
    Seconds(10);
    EXPECT_EQ(MobileAdsSimulator::VisibleBannerCount(), 1u) << "the banner process goes on";
}

// Every rotation releases the banner that was up and loads it again on the view it keeps: the events, the
// requests and what is on screen go on as with a new view each time.
TEST_F(AdMobNetworkTest, BannersRotateAndEachReleasedBannerIsLoadedAgain) {
    Android().bannerUnits = {Unit("Low", "key-low", 0), Unit("High", "key-high", 10)};
    Ads::Placements::AdsAnchoredBannerPlacement placement("banner", 30);
    std::vector<std::string> events;
    placement.EventDisplayed.Add(
        Ads::AdsInfoEventHandler(&events, [&](Ads::Placements::AdsPlacement&, const Ads::AdInfoPtr& info) {
            // The cast is to a reference, so an info of another type throws and fails the test
            // instead of giving a wrong name.
            events.push_back("displayed:" + dynamic_cast<const AdMobUnitInfo&>(*info).Name());
        }));
    placement.EventClosed.Add(
        Ads::AdsEventHandler(&events, [&](Ads::Placements::AdsPlacement&) { events.push_back("closed"); }));
    Start();
    Seconds(5);
    ASSERT_EQ(RequestedKeys().size(), 2u);
    placement.Show(Ads::AdAnchor::Bottom);
    Seconds(15); // between rotations
    std::vector<std::string> shown;
    // The samples fall 15, 45, 75 and 105 s after Show, midway between the changes at 30, 60, 90
    // and 120 s. The loop ends at 135 s, after the fourth change, so there are five "displayed"
    // events but four entries in the list.
    for (int rotation = 0; rotation < 4; ++rotation) {
        ASSERT_EQ(MobileAdsSimulator::VisibleBannerCount(), 1u) << rotation;
        shown.push_back(MobileAdsSimulator::VisibleBannerAdUnitId(0));
        EXPECT_EQ(MobileAdsSimulator::LiveAdCount(), 2u) << "one live ad per banner unit";
        Seconds(30);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"key-low", "key-high", "key-low", "key-high"}));
    EXPECT_EQ(events, (std::vector<std::string>{"displayed:Low", "closed", "displayed:High", "closed",
                                                "displayed:Low", "closed", "displayed:High", "closed",
                                                "displayed:Low"}));
    // The first two requests are the initial loads. The four after them follow the changes: each
    // names the banner that has just left the screen, Low first because it was shown first.
    EXPECT_EQ(RequestedKeys(),
              (std::vector<std::string>{"key-high", "key-low", "key-low", "key-high", "key-low", "key-high"}))
        << "each released banner is loaded again";
    for (const auto& unit : network->UnitsOf(Banner())) {
        EXPECT_NE(unit->State(), AdUnitState::Error) << unit->Name();
    }
}

// The service's identifier of the unit's current SDK object, 0 when it has none.
template <class TUnit> std::uint64_t SdkObjectOf(AdmobUnit& unit) {
    // The unit must be of the class given as the template argument: a cast to a reference throws
    // on a mismatch.
    auto* instance = dynamic_cast<TUnit&>(unit).Instance();
    return instance != nullptr ? instance->Id() : 0;
}

// One row of the parameter table, holding what differs between the three kinds of unit. The
// members are plain function pointers, so the lambdas in the table must not capture. The name
// becomes part of the test's name and has to be unique, with letters, digits and underscores.
struct UnitKind {
    const char* name;
    void (*configure)(PlatformConfig& android);
    UnitType (*type)();
    std::uint64_t (*sdkObject)(AdmobUnit& unit);
};

// GoogleTest finds this through the type's namespace, so it must stay beside UnitKind. Without it
// a failure would print the struct's raw bytes.
void PrintTo(const UnitKind& kind, std::ostream* os) {
    *os << kind.name;
}

// The fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class UnitReloadTest : public AdMobNetworkTest, public testing::WithParamInterface<UnitKind> {};

TEST_P(UnitReloadTest, AUnitLoadsANewSdkObjectAfterEachRelease) {
    GetParam().configure(Android());
    Start();
    Seconds(1);
    std::shared_ptr<AdmobUnit> unit = UnitOf(GetParam().type(), "Unit");
    ASSERT_EQ(unit->State(), AdUnitState::Loaded);
    // The identifier is kept rather than a pointer, because the object goes away on release and a
    // new one could get the same address.
    std::uint64_t previous = GetParam().sdkObject(*unit);
    ASSERT_NE(previous, 0u);
    // The second round shows that a unit which has been loaded again can itself be released and
    // loaded again.
    for (int release = 1; release <= 2; ++release) {
        SCOPED_TRACE(release);
        unit->Release();
        EXPECT_EQ(GetParam().sdkObject(*unit), 0u) << "a released unit lets go of its SDK object";
        // Long enough for the worst case: up to 2 s until the next request and 0.5 s for the load.
        Seconds(3);
        EXPECT_EQ(unit->State(), AdUnitState::Loaded);
        EXPECT_GT(GetParam().sdkObject(*unit), previous) << "a new SDK object, not the one released";
        previous = GetParam().sdkObject(*unit);
    }
    EXPECT_FALSE(console.Contains("cannot load again"));
    EXPECT_EQ(MobileAdsSimulator::LiveAdCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnitReloadTest,
    testing::Values(UnitKind{"Banner",
                             [](PlatformConfig& a) {
                                 // The name "Unit" is what the test looks up. Each row fills a
                                 // single list, so the count of live ads at the end concerns this
                                 // one unit.
                                 a.bannerUnits = {AdUnitConfig{"Unit", "key", 0}};
                             },
                             &AdMobNetworkTest::Banner, &SdkObjectOf<BannerUnit>},
                    UnitKind{"Interstitial",
                             [](PlatformConfig& a) {
                                 a.interstitialUnits = {AdUnitConfig{"Unit", "key", 0}};
                             },
                             &AdMobNetworkTest::Interstitial, &SdkObjectOf<InterstitialUnit>},
                    UnitKind{"Rewarded",
                             [](PlatformConfig& a) {
                                 a.rewardedUnits = {AdUnitConfig{"Unit", "key", 0}};
                             },
                             &AdMobNetworkTest::Rewarded, &SdkObjectOf<RewardedUnit>}),
    [](const testing::TestParamInfo<UnitKind>& info) { return std::string(info.param.name); });

TEST_F(AdMobNetworkTest, RewardedVideoOverTheSimulatedService) {
    Android().rewardedUnits = {Unit("Video", "video", 0)};
    Ads::Placements::AdsRewardedVideoPlacement placement("rewarded");
    std::vector<std::string> events;
    placement.EventDisplayed.Add(
        Ads::AdsInfoEventHandler(&events, [&](Ads::Placements::AdsPlacement&, const Ads::AdInfoPtr&) {
            events.push_back("displayed");
        }));
    placement.EventClosed.Add(
        Ads::AdsEventHandler(&events, [&](Ads::Placements::AdsPlacement&) { events.push_back("closed"); }));
    Start();
    Seconds(1);
    ASSERT_TRUE(placement.IsFetched());
    placement.Show([&] { events.push_back("earned"); }, [&] { events.push_back("skipped"); });
    auto unit = std::dynamic_pointer_cast<RewardedUnit>(UnitOf(Rewarded(), "Video"));
    EXPECT_EQ(unit->State(), AdUnitState::Loaded) << "until the service reports the opening";
    // The service reports the opening in the next frame, and the unit changes state on that report
    // and not on the call to Show.
    app.RunFrame(Frame);
    EXPECT_EQ(unit->State(), AdUnitState::Displayed);
    // Six seconds of watching are enough to earn the reward; the second showing below is closed
    // after one second, which is not.
    Seconds(6);
    EXPECT_TRUE(unit->IsEarned());
    MobileAdsSimulator::CloseFullScreen();
    app.RunFrames(2, Frame);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "earned", "closed"}));
    ASSERT_NE(unit->Reward(), nullptr);
    EXPECT_EQ(unit->Reward()->Type(), "reward");
    EXPECT_EQ(unit->Reward()->Reward(), 1.0);

    // A second showing, closed early, skips although the unit earned before.
    Seconds(4);
    ASSERT_TRUE(placement.IsFetched());
    // Cleared so that the last check sees the second showing alone. It must report "skipped" and
    // still end with "closed".
    events.clear();
    placement.Show([&] { events.push_back("earned"); }, [&] { events.push_back("skipped"); });
    Seconds(1);
    MobileAdsSimulator::CloseFullScreen();
    app.RunFrames(2, Frame);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "skipped", "closed"}));
}

TEST_F(AdMobNetworkTest, AnInterstitialThatCannotShowFailsItsPlacement) {
    // Two units are needed: while one is on screen, the other is still loaded, so the second Show
    // has an ad to try and fails in the service rather than for want of one.
    Android().interstitialUnits = {Unit("First", "first", 0), Unit("Second", "second", 1)};
    Ads::Placements::AdsInterstitialPlacement placement("interstitial", 0);
    std::vector<std::string> failures;
    placement.EventFailed.Add(Ads::AdsErrorEventHandler(
        &failures, [&](Ads::Placements::AdsPlacement&, const std::string& e) { failures.push_back(e); }));
    Start();
    Seconds(5);
    ASSERT_TRUE(placement.IsFetched());
    placement.Show();
    app.RunFrame(Frame);
    ASSERT_TRUE(MobileAdsSimulator::IsFullScreenShowing());
    // A second interstitial cannot open over the first.
    placement.Show();
    app.RunFrames(2, Frame);
    EXPECT_EQ(failures, std::vector<std::string>{"Another full-screen ad is already showing."});
}

} // namespace

namespace {

// Each test here builds its own Application, because the options differ from case to case. The
// types are registered beforehand, so that the asset's "type" entry can be turned into an object.
class RegistrationTest : public testing::Test {
protected:
    RegistrationTest() { Tarvo::AdMob::RegisterTypes(); }
    TestSupport::TempDir dir;
    TestSupport::ConsoleCapture console;
};

TEST_F(RegistrationTest, OnlyAMissingAndroidConfigurationKeepsTheNetworkFromStarting) {
    struct Case {
        const char* name;
        const char* android; // the member's text, or nothing
        bool initialized;
    };
    // What counts is whether the "android" member is there, not what it holds: with "{}" or three
    // empty lists the network starts without a unit to load.
    const Case cases[] = {
        {"absent", nullptr, false},
        {"three empty lists", R"({"interstitialUnits": [], "bannerUnits": [], "rewardedUnits": []})", true},
        {"no lists", "{}", true},
        {"one banner", R"({"bannerUnits": [{"name": "B", "unitKey": "b", "priceFloor": 0}]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir assets;
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the application looks for it. For "no lists" the text ends in
        // "autoRegister": true, "android": {}}}, where the last two braces close the fields and
        // the object.
        std::ofstream(assets.Path() / "AdMobConfig.json")
            << R"({"type": "AdMobNetwork", "fields": {"autoRegister": true)"
            << (c.android != nullptr ? std::string(R"(, "android": )") + c.android : std::string()) << "}}";
        Platform::Options options = TestSupport::HeadlessOptions(dir.Path());
        options.assetsDir = assets.Path().string();
        Platform::Application app(options);
        // The console is shared by the cases. Without this, the error of the "absent" case would
        // still be found in the later ones, which expect none.
        console.Clear();
        Tarvo::Implementation::SessionProviderAsPreferences::Registration();
        AdMobNetwork::Registration();
        // The later checks of IsInitialized need the very object that Registration registered, and
        // loading the same asset name again is how the test gets hold of it.
        auto network = Platform::Assets::Load<AdMobNetwork>("AdMobConfig");
        ASSERT_NE(network, nullptr);
        EXPECT_EQ(network->android.has_value(), c.android != nullptr);
        Loop::Initialize();
        app.RunFrames(5);
        EXPECT_EQ(network->IsInitialized(), c.initialized);
        EXPECT_EQ(Service<Ads::AdsMediator>::Instance().IsInitialized(), c.initialized);
        EXPECT_EQ(console.Contains(Platform::LogLevel::Error, "AdMobNetwork|AdMobConfig has no Android"),
                  !c.initialized);
        // Services and loaded assets outlive the application, so they are reset for the next case
        // to start with no network. The types are registered anew after the reset, in the order
        // the fixture's constructor began with.
        app.Shutdown();
        Platform::Statics::ResetAll();
        Tarvo::AdMob::RegisterTypes();
    }
}

TEST_F(RegistrationTest, ADevelopmentBuildLoadsTheSampleUnitsOfTheTestMode) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "--dev" : "release");
        Platform::Options options = TestSupport::HeadlessOptions(dir.Path());
        options.development = development;
        Platform::Application app(options);
        Tarvo::Implementation::SessionProviderAsPreferences::Registration();
        AdMobNetwork::Registration();
        Loop::Initialize();
        app.RunFrames(60);
        std::vector<std::string> keys;
        for (const auto& request : MobileAdsSimulator::Requests()) {
            keys.push_back(request.adUnitId);
        }
        // Without a request the loop below would check nothing.
        ASSERT_FALSE(keys.empty());
        for (const std::string& key : keys) {
            // Searching backwards from position 0 can match at the start only, so this asks
            // whether the key begins with the prefix. Comparing with the flag checks both builds:
            // the sample prefix is required in one and ruled out in the other.
            EXPECT_EQ(key.rfind("ca-app-pub-3940256099942544/", 0) == 0, development) << key;
        }
        EXPECT_FALSE(Platform::Assets::Load<AdMobNetwork>("AdMobConfig")->testMode)
            << "the configuration itself is left as authored";
        app.Shutdown();
        Platform::Statics::ResetAll();
        Tarvo::AdMob::RegisterTypes();
    }
}

// The values come from the asset itself, so a change to its test mode, rating or number of banners
// has to be made here too. No frame is run: registration alone is checked.
TEST_F(RegistrationTest, TheShippedConfigurationRegistersItself) {
    Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
    AdMobNetwork::Registration();
    EXPECT_EQ(Service<Ads::AdsMediator>::Instance().NetworkCount(), 1u);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Log, "AdMobNetwork|Registered"));
    auto config = Platform::Assets::Load<AdMobNetwork>("AdMobConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->testMode);
    EXPECT_EQ(config->contentRating, AdMobNetwork::ContentFiltering::G);
    ASSERT_TRUE(config->android.has_value());
    EXPECT_EQ(config->android->bannerUnits.size(), 2u);
}

TEST_F(RegistrationTest, ARegistrationSwitchedOffOrAMissingAssetRegistersNothing) {
    for (const char* content : {R"({"type": "AdMobNetwork", "fields": {"autoRegister": false}})", ""}) {
        TestSupport::TempDir assets;
        // The empty text means that no file is written, which makes the case of the asset that
        // cannot be loaded.
        if (*content != '\0') {
            std::ofstream(assets.Path() / "AdMobConfig.json") << content;
        }
        Platform::Options options = TestSupport::HeadlessOptions(dir.Path());
        options.assetsDir = assets.Path().string();
        Platform::Application app(options);
        AdMobNetwork::Registration();
        EXPECT_EQ(Service<Ads::AdsMediator>::Instance().NetworkCount(), 0u);
        EXPECT_FALSE(console.Contains("AdMobNetwork|Registered"));
        // Both cases ask for the same asset name in different folders, so the first result must be
        // dropped. No network was registered, so a full reset is not needed.
        Platform::Assets::ClearCache();
    }
    // The console is not cleared between the cases, so the error from the one without a file can
    // still be read after the loop.
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error, "AdMobNetwork|AdMobConfig could not be loaded"));
}

} // namespace
