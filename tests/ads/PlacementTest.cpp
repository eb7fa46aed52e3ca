/*
 * Checks when the rewarded and interstitial placements raise events, run callbacks and refuse to
 * show, using ad units whose state the test writes by hand. A test changes the unit, runs frames
 * so that the change is noticed, and then compares the recorded words or counters. Both fixtures
 * register the network and add the unit before they build the placement, and start the loop last.
 */
#include "ScriptedAds.h"

#include "framework/ads/Placements/AdsInterstitialPlacement.h"

#include "framework/core/Exceptions.h"

using namespace AdsTesting;
using Placements::AdsInterstitialPlacement;
using Placements::AdsRewardedVideoPlacement;

namespace {

class RewardedPlacementTest : public AdsFixture {
protected:
    // The unit is already loaded when the loop starts, so the placement is fetched after these
    // frames. Clearing the recorder then drops the start-up events.
    void SetUp() override {
        Register();
        unit = network->Add<ScriptedRewarded>();
        unit->state = AdUnitState::Loaded;
        placement = std::make_unique<AdsRewardedVideoPlacement>("rewarded");
        recorder.Watch(*placement);
        StartLoop();
        Frames(2);
        recorder.events.clear();
    }
    // The callbacks write into the same list as the events, so one comparison also proves their
    // relative order. Words with parentheses come from callbacks, those without from events.
    void ShowAndRecord() {
        placement->Show([this] { recorder.events.push_back("earned()"); },
                        [this] { recorder.events.push_back("skipped()"); });
    }

    std::shared_ptr<ScriptedRewarded> unit;
    std::unique_ptr<AdsRewardedVideoPlacement> placement;
};

TEST_F(RewardedPlacementTest, EarnedRunsBeforeClosed) {
    ShowAndRecord();
    // Must come after the show, because ScriptedRewarded::Show resets the flag.
    unit->earned = true;
    unit->state = AdUnitState::Closed;
    Frames(1);
    EXPECT_EQ(recorder.Showing(), (std::vector<std::string>{"displayed", "earned", "earned()", "closed"}));
    // Loading again and running three more frames would expose a callback or close that fires
    // twice.
    unit->state = AdUnitState::Loaded;
    Frames(3);
    EXPECT_EQ(recorder.Showing().size(), 4u) << "once per request";
}

TEST_F(RewardedPlacementTest, ClosedEarlyRunsSkipped) {
    ShowAndRecord();
    // The earned flag is still false here, which is what turns this close into a skip.
    unit->state = AdUnitState::Closed;
    Frames(2);
    EXPECT_EQ(recorder.Showing(), (std::vector<std::string>{"displayed", "skipped", "skipped()", "closed"}));
}

TEST_F(RewardedPlacementTest, AFailureRunsSkippedOnceForTheLatestRequest) {
    ShowAndRecord();
    unit->state = AdUnitState::Error;
    // State and text are both set before the next frame, so the failure is reported with its text.
    unit->error = "Send failed";
    Frames(1);
    unit->state = AdUnitState::Loaded;
    Frames(1);
    std::vector<std::string> second;
    placement->Show([&] { second.push_back("earned()"); }, [&] { second.push_back("skipped()"); });
    // No frame runs between the two calls. The later pair of callbacks replaces the earlier one,
    // so only skipped2() is run, and once.
    placement->Show([&] { second.push_back("earned2()"); }, [&] { second.push_back("skipped2()"); });
    // Nothing is loaded for the second request: it fails at once.
    unit->state = AdUnitState::Error;
    Frames(3);
    EXPECT_EQ(recorder.Showing()[0], "displayed");
    EXPECT_EQ(recorder.Showing()[1], "failed:Send failed");
    EXPECT_EQ(recorder.Showing()[2], "skipped()");
    EXPECT_EQ(second, std::vector<std::string>{"skipped2()"});
}

TEST_F(RewardedPlacementTest, ShowWhenNothingIsLoadedThrowsAndKeepsTheCallbacks) {
    unit->state = AdUnitState::Empty;
    Frames(1);
    ASSERT_FALSE(placement->IsFetched());
    int skipped = 0;
    // Written as try and catch instead of EXPECT_THROW so that the message can be compared as
    // well.
    try {
        placement->Show(nullptr, [&] { ++skipped; });
        FAIL() << "no exception";
    } catch (const Tarvo::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Ad units not loaded");
    }
    unit->state = AdUnitState::Loaded;
    Frames(1);
    placement->Show();
    // This close without a reward would run a skipped callback if one were still pending, so a
    // count of 0 shows it was dropped.
    unit->state = AdUnitState::Closed;
    Frames(1);
    EXPECT_EQ(skipped, 0) << "the parameterless Show replaced the pending callbacks";
}

// Counts the availability questions and passes them on to the real placement. The counter is
// mutable because IsAvailable is const.
class GuardedInterstitial : public AdsInterstitialPlacement {
public:
    using AdsInterstitialPlacement::AdsInterstitialPlacement;
    mutable int availabilityChecks = 0;
    bool IsAvailable() const override {
        ++availabilityChecks;
        return AdsInterstitialPlacement::IsAvailable();
    }
};

class InterstitialPlacementTest : public AdsFixture {
protected:
    // The unit is left empty, unlike in the rewarded fixture, so a test calls Load() when it needs
    // an ad.
    void SetUp() override {
        Register();
        unit = network->Add<ScriptedInterstitial>();
        placement = std::make_unique<GuardedInterstitial>("interstitial", 60.0f);
        recorder.Watch(*placement);
        StartLoop();
        Frames(2);
    }
    void Load() {
        unit->state = AdUnitState::Loaded;
        Frames(1);
    }
    // Returns the message of an InvalidOperationError. Exceptions of other types pass through and
    // fail the test.
    static std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Tarvo::InvalidOperationError& e) {
            return e.what();
        }
        return "";
    }

    std::shared_ptr<ScriptedInterstitial> unit;
    std::unique_ptr<GuardedInterstitial> placement;
};

TEST_F(InterstitialPlacementTest, ReadinessAsksAvailabilityOnlyWhenFetched) {
    EXPECT_TRUE(placement->IsAvailable()) << "a new placement is available at once";
    // The check above has already counted one call, so the counter restarts before IsReady is
    // measured.
    placement->availabilityChecks = 0;
    EXPECT_FALSE(placement->IsReady());
    EXPECT_EQ(placement->availabilityChecks, 0);
    EXPECT_EQ(ErrorOf([&] { placement->Show([] {}); }), "Ad units not loaded");
    Load();
    EXPECT_TRUE(placement->IsReady());
}

TEST_F(InterstitialPlacementTest, CappingRunsFromTheEndOfAClose) {
    Load();
    int completed = 0;
    placement->Show([&] { ++completed; });
    Seconds(20);
    EXPECT_TRUE(placement->IsAvailable()) << "the interval starts when the ad closes";
    unit->state = AdUnitState::Closed;
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(placement->IsAvailable());
    Load();
    // The overload with a callback throws while capped and does not run it: completed is still 1
    // at the end.
    EXPECT_EQ(ErrorOf([&] { placement->Show([&] { ++completed; }); }), "Ad units not available");
    placement->Show();
    EXPECT_EQ(unit->shows, 1) << "the parameterless Show does nothing while capped";
    // With the frame spent in Load() this is about 59.02 s after the close, just inside the 60 s
    // interval. The next 66 frames bring it to about 60.12 s.
    Seconds(59);
    EXPECT_FALSE(placement->IsAvailable());
    Seconds(1.1);
    EXPECT_TRUE(placement->IsAvailable());
    EXPECT_EQ(completed, 1);
}

TEST_F(InterstitialPlacementTest, AFailureCompletesButStartsNoInterval) {
    Load();
    int completed = 0;
    placement->Show([&] { ++completed; });
    unit->state = AdUnitState::Error;
    unit->error = "no";
    // The second frame would reveal a completion that runs twice. The interval needs a close, so
    // the placement stays available after a failure.
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(placement->IsAvailable());
    EXPECT_EQ(recorder.Showing(), (std::vector<std::string>{"displayed", "failed:no"}));
}

} // namespace
