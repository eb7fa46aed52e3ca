/*
 * Follows a showing from the request to its last event, first for full-screen units and then for
 * banners that rotate until hidden. The processor picks a loaded unit, reports "displayed",
 * watches the unit's state over the frames and turns the final state into events and, except after
 * an error, a release. Scripted units let a test set those states itself, while the recorder
 * collects what the placement reports. Networks and units are set up before the loop starts, and
 * two frames then bring the fetched flag up to date.
 */
#include "ScriptedAds.h"

#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"
#include "framework/ads/Placements/AdsInterstitialPlacement.h"
#include "framework/ads/Processors/AnchoredRepeatedDisplayProcessor.h"
#include "framework/core/Logger.h"

#include <algorithm>

using namespace AdsTesting;
using Placements::AdsAnchoredBannerPlacement;
using Placements::AdsInterstitialPlacement;
using Placements::AdsRewardedVideoPlacement;

namespace {

class DisplayProcessorTest : public AdsFixture {};

// No frame runs between Show and the check, so the failure has to be reported inside the call. The
// null request is accepted as well.
TEST_F(DisplayProcessorTest, ShowWithoutALoadedUnitFailsInTheSameFrame) {
    Register();
    auto unit = network->Add<ScriptedInterstitial>();
    AdsInterstitialPlacement placement("interstitial", 60);
    recorder.Watch(placement);
    StartLoop();
    Frames(2);
    Mediator().Show(placement, nullptr);
    EXPECT_EQ(recorder.Showing(), std::vector<std::string>{"failed:Ad units not loaded. Request show break"});
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error,
                                 "AdsMediator|interstitial|Ad units not loaded. Request show break"));
    EXPECT_EQ(unit->shows, 0);
}

// Units are tried in the order they were added; `first` is passed over because it is not loaded.
TEST_F(DisplayProcessorTest, TheFirstLoadedUnitIsShown) {
    Register();
    auto first = network->Add<ScriptedInterstitial>();
    auto second = network->Add<ScriptedInterstitial>();
    auto third = network->Add<ScriptedInterstitial>();
    second->state = AdUnitState::Loaded;
    AdsInterstitialPlacement placement("interstitial", 60);
    StartLoop();
    Frames(2);
    ASSERT_TRUE(placement.IsFetched());
    placement.Show();
    EXPECT_EQ(first->shows + third->shows, 0);
    EXPECT_EQ(second->shows, 1);
}

// One showing per case: what the unit does after Show(), and the events the placement sees.
struct ShowingCase {
    const char* name;
    bool rewarded;
    AdUnitState ending;
    // Has an effect for rewarded units alone; an interstitial has nothing to earn.
    bool earned;
    std::vector<std::string> events;
    bool released;

    // GoogleTest finds this function through the type's namespace and prints the case name in
    // place of raw bytes.
    friend void PrintTo(const ShowingCase& c, std::ostream* os) { *os << c.name; }
};

class ShowingOrderTest : public AdsFixture, public testing::WithParamInterface<ShowingCase> {};

TEST_P(ShowingOrderTest, EventsComeInOrder) {
    const ShowingCase& c = GetParam();
    Register();
    std::shared_ptr<ScriptedUnit> unit;
    // Stays null for an interstitial, so it also serves as the test for the kind of unit further
    // down.
    std::shared_ptr<ScriptedRewarded> rewardedUnit;
    if (c.rewarded) {
        rewardedUnit = network->Add<ScriptedRewarded>();
        unit = rewardedUnit;
    } else {
        unit = network->Add<ScriptedInterstitial>();
    }
    unit->state = AdUnitState::Loaded;
    // The ad service reports the opening a few frames after Show().
    unit->stateOnShow = AdUnitState::Loaded;
    std::unique_ptr<Placements::AdsPlacement> placement;
    if (c.rewarded) {
        placement = std::make_unique<AdsRewardedVideoPlacement>("rewarded");
    } else {
        placement = std::make_unique<AdsInterstitialPlacement>("interstitial", 60);
    }
    recorder.Watch(*placement);
    StartLoop();
    Frames(2);
    recorder.events.clear();
    Mediator().Show(*placement, nullptr);
    EXPECT_EQ(recorder.Showing(), std::vector<std::string>{"displayed"})
        << "displayed comes before the unit opens";
    Frames(3);
    EXPECT_EQ(recorder.Showing(), std::vector<std::string>{"displayed"}) << "waiting for the opening";
    unit->state = AdUnitState::Displayed;
    Frames(3);
    if (rewardedUnit) {
        rewardedUnit->earned = c.earned;
    }
    unit->state = c.ending;
    // Set in each case, but expected to show up just where the ending is Error.
    unit->error = "Boom";
    Frames(1);
    EXPECT_EQ(recorder.Showing(), c.events);
    EXPECT_EQ(unit->releases, c.released ? 1 : 0);
    Frames(5);
    EXPECT_EQ(recorder.Showing(), c.events) << "nothing more";
}

// The table fixes how an ending maps to events. A click counts as an end too and is followed by
// "closed". A rewarded unit puts "earned" or "skipped" just before "closed", so RewardedClicked
// gives displayed, clicked, skipped, closed. An error replaces "closed" and is the one ending
// without a release. A unit found Empty is treated as closed and still released. Case names become
// part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ShowingOrderTest,
    testing::Values(
        ShowingCase{"Closed", false, AdUnitState::Closed, false, {"displayed", "closed"}, true},
        ShowingCase{
            "RewardedEarned", true, AdUnitState::Closed, true, {"displayed", "earned", "closed"}, true},
        ShowingCase{
            "RewardedNotEarned", true, AdUnitState::Closed, false, {"displayed", "skipped", "closed"}, true},
        ShowingCase{"Clicked", false, AdUnitState::Clicked, false, {"displayed", "clicked", "closed"}, true},
        ShowingCase{"RewardedClicked",
                    true,
                    AdUnitState::Clicked,
                    false,
                    {"displayed", "clicked", "skipped", "closed"},
                    true},
        ShowingCase{
            "FailedWhileShowing", false, AdUnitState::Error, false, {"displayed", "failed:Boom"}, false},
        ShowingCase{"ReleasedByItsNetwork", false, AdUnitState::Empty, false, {"displayed", "closed"}, true}),
    [](const testing::TestParamInfo<ShowingCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayProcessorTest, AnUnexpectedEndStateIsWarnedAbout) {
    Register();
    auto unit = network->Add<ScriptedInterstitial>();
    unit->state = AdUnitState::Loaded;
    AdsInterstitialPlacement placement("interstitial", 60);
    StartLoop();
    Frames(2);
    placement.Show();
    unit->state = AdUnitState::Empty;
    Frames(1);
    EXPECT_TRUE(console.Contains(
        Platform::LogLevel::Warning,
        "AdsMediator|interstitial|Ad unit state not closed or clicked. Current state: Empty"));
}

// The base request type carries no anchor. The banner is then never opened: it stays Loaded, and
// the placement sees neither "displayed" nor "failed", just an error in the log.
TEST_F(DisplayProcessorTest, ABannerWithoutAnchorDataEndsWithoutEvents) {
    Register();
    auto banner = network->Add<ScriptedBanner>();
    banner->state = AdUnitState::Loaded;
    AdsAnchoredBannerPlacement placement("banner", 30);
    recorder.Watch(placement);
    StartLoop();
    Frames(2);
    Mediator().Show(placement, std::make_shared<Requests::IAdRequestData>());
    Frames(3);
    EXPECT_EQ(recorder.Showing(), std::vector<std::string>{});
    EXPECT_EQ(banner->state, AdUnitState::Loaded);
    EXPECT_TRUE(
        console.Contains(Platform::LogLevel::Error, "AdsMediator|RequestData|Anchor request data not found"));
}

// The same kind of request is made twice, and its debug line appears after SetAllowed has let all
// log types through.
TEST_F(DisplayProcessorTest, DebugLinesAreWrittenOnlyWhenAllowed) {
    Register();
    network->Add<ScriptedInterstitial>()->state = AdUnitState::Loaded;
    AdsInterstitialPlacement placement("interstitial", 60);
    StartLoop();
    Frames(2);
    placement.Show();
    EXPECT_FALSE(console.Contains("Request show placement ads"));
    Tarvo::Logger<AdsMediator>::SetAllowed(Tarvo::LogType::All);
    Frames(1);
    AdsInterstitialPlacement other("other", 0);
    Mediator().Show(other, nullptr);
    EXPECT_TRUE(console.Contains("AdsMediator|other|Request show placement ads"));
}

// ---- banner rotation
// ----------------------------------------------------------------------------------------

class BannerTest : public AdsFixture {
protected:
    // Both banners are loaded before the loop starts, and the events of that phase are cleared, so
    // a test begins with a fetched placement and an empty record.
    void SetUpBanners(float updateFrequency) {
        Register();
        first = network->Add<ScriptedBanner>();
        second = network->Add<ScriptedBanner>();
        first->state = AdUnitState::Loaded;
        second->state = AdUnitState::Loaded;
        placement = std::make_unique<AdsAnchoredBannerPlacement>("banner", updateFrequency);
        recorder.Watch(*placement);
        StartLoop();
        Frames(2);
        recorder.events.clear();
    }
    // The network loads a released banner again.
    void Reload() {
        // Touches Empty units alone, so a banner on screen or in an error state keeps its state.
        for (auto& unit : {first, second}) {
            if (unit->state == AdUnitState::Empty) {
                unit->state = AdUnitState::Loaded;
            }
        }
    }
    // Counts frames until the unit is hidden once more and rounds to the nearest second: a hide in
    // frame 1801 is 30.02 s and gives 30, so a frame or two of lag does not matter. Earlier hides
    // are left out by comparing with the count at the start. After 7200 frames, or 120 s, it gives
    // up with -1.
    int SecondsUntilHidden(const std::shared_ptr<ScriptedBanner>& unit) {
        int hides = unit->hides;
        for (int frame = 1; frame <= 120 * 60; ++frame) {
            Frames(1);
            if (unit->hides != hides) {
                return static_cast<int>(frame / 60.0 + 0.5);
            }
        }
        return -1;
    }

    std::shared_ptr<ScriptedBanner> first;
    std::shared_ptr<ScriptedBanner> second;
    std::unique_ptr<AdsAnchoredBannerPlacement> placement;
};

// The frequency of 10 s is below the minimum, so 30 s applies; a value above it, such as 45 in the
// next test, is used as it is.
TEST_F(BannerTest, ABannerStaysUpAtLeastThirtySeconds) {
    SetUpBanners(10);
    placement->Show(AdAnchor::Bottom);
    EXPECT_EQ(first->state, AdUnitState::Displayed);
    EXPECT_EQ(first->anchor, AdAnchor::Bottom);
    EXPECT_EQ(SecondsUntilHidden(first), 30);
}

TEST_F(BannerTest, ALongerUpdateFrequencyKeepsItLonger) {
    SetUpBanners(45);
    placement->Show(AdAnchor::Top);
    EXPECT_EQ(SecondsUntilHidden(first), 45);
}

// After 30 s `first` is hidden, and one frame later it has been released and `second` is up.
// Reload makes `first` available again, so the next change goes back to it and its shows reach 2.
TEST_F(BannerTest, BannersRotate) {
    SetUpBanners(30);
    placement->Show(AdAnchor::Bottom);
    EXPECT_EQ(SecondsUntilHidden(first), 30);
    Frames(1);
    EXPECT_EQ(recorder.Showing(), (std::vector<std::string>{"displayed", "closed", "displayed"}));
    EXPECT_EQ(first->releases, 1);
    EXPECT_EQ(second->state, AdUnitState::Displayed);
    Reload();
    EXPECT_EQ(SecondsUntilHidden(second), 30);
    Frames(1);
    EXPECT_EQ(first->state, AdUnitState::Displayed);
    EXPECT_EQ(first->shows, 2);
    EXPECT_EQ(second->shows, 1);
}

// The close of an old showing may come after the next showing has set up its banner, depending on the order
// in which routines resume; it must leave the new banner in place.
class ProbeProcessor : public Processors::AnchoredRepeatedDisplayProcessor {
public:
    using AnchoredRepeatedDisplayProcessor::DoCloseAd;
    using AnchoredRepeatedDisplayProcessor::SetupUnit;
};

// Plays the awkward order by hand: both banners are set up before the first is closed. DoCloseAd
// may clear the current unit just when it is the one being closed, so closing `first` leaves
// `second` current and closing `second` leaves none.
TEST_F(BannerTest, TheCloseOfAnOldShowingLeavesTheNewBanner) {
    SetUpBanners(30);
    auto processor = std::make_shared<ProbeProcessor>();
    auto request = std::make_shared<Requests::AdBannerRequestData>(AdAnchor::Bottom, 30.0f);
    ASSERT_TRUE(processor->SetupUnit(first, request));
    ASSERT_TRUE(processor->SetupUnit(second, request));
    processor->DoCloseAd(first, *placement);
    // The cast turns the scripted banner into the interface pointer the processor returns, so that
    // both sides of the comparison have the same type.
    EXPECT_EQ(processor->CurrentUnit().get(), static_cast<Units::IAnchoredBannerAdUnit*>(second.get()));
    processor->DoCloseAd(second, *placement);
    EXPECT_EQ(processor->CurrentUnit(), nullptr);
}

// The click comes after 1 s, long before the 30 s are over, and cuts the showing short. The
// replacement gets a full 30 s of its own, not the rest of the old period.
TEST_F(BannerTest, AClickedBannerIsReplacedAtOnce) {
    SetUpBanners(30);
    placement->Show(AdAnchor::Bottom);
    Frames(60);
    first->state = AdUnitState::Clicked;
    Frames(2);
    EXPECT_EQ(recorder.Showing(), (std::vector<std::string>{"displayed", "clicked", "closed", "displayed"}));
    EXPECT_EQ(second->state, AdUnitState::Displayed);
    EXPECT_EQ(SecondsUntilHidden(second), 30);
}

// Hide works in steps: the unit is closed within the call, "closed" follows a frame later, and the
// repeating process has ended after two more. Reload then makes any released banner available, so
// the 120 s without a new showing are due to the stopped process and not to a shortage of banners.
TEST_F(BannerTest, HideTakesTheBannerOffAndStopsTheProcess) {
    SetUpBanners(30);
    Tarvo::Logger<AdsMediator>::SetAllowed(Tarvo::LogType::All);
    placement->Show(AdAnchor::Bottom);
    Frames(60);
    placement->Hide();
    EXPECT_EQ(first->state, AdUnitState::Closed) << "hidden at once";
    EXPECT_EQ(recorder.Showing(), std::vector<std::string>{"displayed"});
    Frames(1);
    EXPECT_EQ(recorder.Showing(), (std::vector<std::string>{"displayed", "closed"}));
    Frames(2);
    EXPECT_TRUE(console.Contains("AdsMediator|banner|Stop repeating process"));
    Reload();
    Frames(120 * 60);
    EXPECT_EQ(first->shows + second->shows, 1) << "no banner after Hide";
}

// The fetched flag still says yes although no unit is loaded, so the process keeps asking in vain.
// Without a limit of one request per frame it could loop without ever yielding. The flag turns
// false within the three frames, which stops the requests until a unit is loaded again.
TEST_F(BannerTest, AtMostOneShowRequestPerFrameWhileTheFetchedFlagIsStale) {
    SetUpBanners(30);
    ASSERT_TRUE(placement->IsFetched());
    // The network releases every banner (as after a click) before the tracker's next check.
    first->state = AdUnitState::Empty;
    second->state = AdUnitState::Empty;
    placement->Show(AdAnchor::Bottom);
    EXPECT_EQ(recorder.Showing(), std::vector<std::string>{"failed:Ad units not loaded. Request show break"});
    Frames(3);
    EXPECT_LE(recorder.Showing().size(), 2u) << "one request per frame at most, until the flag is refreshed";
    EXPECT_FALSE(placement->IsFetched());
    first->state = AdUnitState::Loaded;
    Frames(2);
    EXPECT_EQ(first->state, AdUnitState::Displayed) << "the process goes on once a banner is loaded";
}

TEST_F(BannerTest, ABannerThatFailsOnScreenIsNotHiddenLater) {
    SetUpBanners(30);
    placement->Show(AdAnchor::Bottom);
    Frames(10);
    first->state = AdUnitState::Error;
    first->error = "gone";
    Frames(2);
    auto events = recorder.Showing();
    // The failure of the old banner and the showing of the new one may be reported in either
    // order, so the events are sorted before the comparison.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "displayed", "failed:gone"}));
    EXPECT_EQ(first->state, AdUnitState::Error) << "left to its network";
    EXPECT_EQ(first->hides, 0);
    EXPECT_EQ(second->state, AdUnitState::Displayed);
}

// A second Show does not replace the first process. Each process shows a banner within its own
// call, so both units are used before any frame has run.
TEST_F(BannerTest, ShowingTwiceStartsTwoProcesses) {
    SetUpBanners(30);
    Tarvo::Logger<AdsMediator>::SetAllowed(Tarvo::LogType::All);
    placement->Show(AdAnchor::Bottom);
    placement->Show(AdAnchor::Bottom);
    EXPECT_EQ(console.Count("AdsMediator|banner|Start repeating process"), 2u);
    EXPECT_EQ(first->shows + second->shows, 2);
}

} // namespace
