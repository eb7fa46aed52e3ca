/*
 * Drives a headless application frame by frame and checks how simulated ads answer loads, shows,
 * taps and closes. A test adds handlers to an ad object, calls it and then runs frames, because ad
 * events arrive in a later frame. The handlers append strings to a shared list, so one comparison
 * covers both order and count. MobileAdsSimulator works from the other side of the ad objects: it
 * sets fill and delay, plays the user and exposes the recorded requests. The second half samples
 * rendered frames and sends clicks through EventSystem, so it covers the drawing as well as the
 * events.
 */
#include "platform/sdk/MobileAdsSimulator.h"

#include "platform/Application.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;
using namespace Platform::Sdk;

namespace {

// Members are built from top to bottom, so their order matters. `dir` comes first because
// MakeOptions reads its path while `app` is being initialised, and `console` comes before `app` so
// that it exists when the application starts. Ads declared in a test body are destroyed before
// these members.
class SimulatorTest : public testing::Test {
protected:
    Options MakeOptions() {
        Options options = TestSupport::HeadlessOptions(dir.Path());
        // Half a second is 30 frames at 60 per second: 25 frames fall short of the load and 40
        // frames (0.67 s) are past it.
        options.extra["ads-delay"] = "0.5";
        return options;
    }
    TestSupport::TempDir dir;
    TestSupport::ConsoleCapture console;
    Application app{MakeOptions()};
    std::vector<std::string> events;
};

TEST_F(SimulatorTest, LoadCompletesAfterTheDelayAndRecordsTheRequest) {
    InterstitialAd ad("unit-1");
    ad.OnAdLoaded.Add([this] { events.push_back("loaded"); });
    ad.LoadAd(AdRequest::Builder().AddExtra("npa", "1").AddKeyword("puzzle").Build());
    app.RunFrames(25); // 0.42 s
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad.IsLoaded());
    app.RunFrames(10);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad.IsLoaded());
    const auto requests = MobileAdsSimulator::Requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.format, "interstitial");
    EXPECT_EQ(request.adUnitId, "unit-1");
    ASSERT_NE(request.Extra("npa"), nullptr);
    EXPECT_EQ(*request.Extra("npa"), "1");
    EXPECT_EQ(request.keywords, std::vector<std::string>{"puzzle"});
}

// The empty id is reported as invalid even though the fill rate is 0, so the id is judged ahead of
// the fill.
TEST_F(SimulatorTest, NoFillAndAnEmptyUnitIdReportTheirErrors) {
    // Configure takes a whole settings object. Changing a copy of the current one keeps the 0.5 s
    // delay that came from the options.
    MobileAdsSimulator::Settings settings = MobileAdsSimulator::GetSettings();
    settings.fillRate = 0;
    MobileAdsSimulator::Configure(settings);
    RewardedAd noFill("unit-2");
    BannerView invalid("", AdSize::FullWidth, AdPosition::Bottom);
    noFill.OnAdFailedToLoad.Add([this](const AdError& e) { events.push_back("rewarded:" + e.GetMessage()); });
    invalid.OnAdFailedToLoad.Add([this](const AdError& e) { events.push_back("banner:" + e.GetMessage()); });
    noFill.LoadAd(AdRequest());
    invalid.LoadAd(AdRequest());
    app.RunFrames(40);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded:No fill.", "banner:Invalid ad unit id."}));
    EXPECT_FALSE(noFill.IsLoaded());
}

// The reward comes once the 5 s countdown is over, for which 360 frames (6 s) are enough. The end
// of the countdown leaves the ad on screen, so closing is a separate step with its own event.
TEST_F(SimulatorTest, RewardedVideoGrantsItsRewardWhenTheCountdownRunsOut) {
    RewardedAd ad("unit-3");
    ad.OnAdOpening.Add([this] { events.push_back("opening"); });
    ad.OnUserEarnedReward.Add([this](const Reward& r) { events.push_back("earned:" + r.type); });
    ad.OnAdClosed.Add([this] { events.push_back("closed"); });
    ad.LoadAd(AdRequest());
    app.RunFrames(40);
    ad.Show();
    EXPECT_TRUE(events.empty()) << "events arrive in a later frame";
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    EXPECT_TRUE(MobileAdsSimulator::IsFullScreenShowing());
    EXPECT_GT(MobileAdsSimulator::RewardTimeRemaining(), 4.5);
    app.RunFrames(6 * 60);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "earned:reward"}));
    EXPECT_TRUE(MobileAdsSimulator::IsFullScreenShowing()) << "the user still has to close it";
    EXPECT_TRUE(MobileAdsSimulator::CloseFullScreen());
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "earned:reward", "closed"}));
    EXPECT_FALSE(MobileAdsSimulator::IsFullScreenShowing());
}

// Closing after 60 frames, 1 s into the 5 s countdown, has to cancel the reward for good. The 600
// frames that follow are 10 s, long enough for a countdown left running to finish and add
// "earned".
TEST_F(SimulatorTest, RewardedVideoClosedEarlyGrantsNothing) {
    RewardedAd ad("unit-3");
    ad.OnUserEarnedReward.Add([this](const Reward&) { events.push_back("earned"); });
    ad.OnAdClosed.Add([this] { events.push_back("closed"); });
    ad.LoadAd(AdRequest());
    app.RunFrames(40);
    ad.Show();
    app.RunFrames(60);
    MobileAdsSimulator::CloseFullScreen();
    app.RunFrames(10 * 60);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// Two refusals, each reported to the ad that was asked: `first` before it is loaded, then `second`
// while `first` holds the screen. The early refusal does not spoil `first`, which loads and shows
// afterwards.
TEST_F(SimulatorTest, ShowingFailsWhenNotLoadedOrWhileAnotherAdIsUp) {
    InterstitialAd first("a");
    InterstitialAd second("b");
    first.OnAdFailedToShow.Add([this](const AdError& e) { events.push_back("first:" + e.GetMessage()); });
    second.OnAdFailedToShow.Add([this](const AdError& e) { events.push_back("second:" + e.GetMessage()); });
    first.Show();
    app.RunFrame(1.0 / 60);
    first.LoadAd(AdRequest());
    second.LoadAd(AdRequest());
    app.RunFrames(40);
    first.Show();
    second.Show();
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"first:The ad is not ready to be shown.",
                                                "second:Another full-screen ad is already showing."}));
    EXPECT_EQ(MobileAdsSimulator::FullScreenAdUnitId(), "a");
}

// Loading and visibility are separate: a banner hidden while its load is pending still loads, and
// a later Show needs no new request. Show and Destroy change the visible count at once, whereas
// the opening event of a tap needs a frame.
TEST_F(SimulatorTest, BannersShowAtTheirEdgeAndReportTaps) {
    BannerView banner("banner-1", AdSize::FullWidth, AdPosition::Bottom);
    banner.OnAdOpening.Add([this] { events.push_back("opening"); });
    banner.LoadAd(AdRequest());
    banner.Hide();
    app.RunFrames(40);
    EXPECT_EQ(MobileAdsSimulator::VisibleBannerCount(), 0u) << "loaded while hidden";
    banner.Show();
    EXPECT_EQ(MobileAdsSimulator::VisibleBannerCount(), 1u);
    EXPECT_TRUE(MobileAdsSimulator::TapBanner(0));
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    banner.Destroy();
    EXPECT_EQ(MobileAdsSimulator::VisibleBannerCount(), 0u);
    EXPECT_FALSE(MobileAdsSimulator::TapBanner(0));
}

// The ad goes away with its load result undelivered: 30 frames come to the 0.5 s delay but not
// beyond it. The next 30 would deliver the result if the simulator still kept it.
TEST_F(SimulatorTest, CallbacksOfADestroyedAdAreDropped) {
    auto ad = std::make_unique<InterstitialAd>("unit");
    ad->OnAdLoaded.Add([this] { events.push_back("loaded"); });
    ad->LoadAd(AdRequest());
    app.RunFrames(30);
    ad.reset();
    app.RunFrames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(MobileAdsSimulator::LiveAdCount(), 0u);
}

// Destroy ends an ad for good but leaves the C++ object and its events in place, so LoadAd can
// still be called on it. That call has to log an error, make no request and raise no event.
TEST_F(SimulatorTest, ADestroyedAdObjectRefusesToLoadAgain) {
    BannerView banner("banner", AdSize::FullWidth, AdPosition::Bottom);
    InterstitialAd interstitial("interstitial");
    RewardedAd rewarded("rewarded");
    // Gives ads of different types one shape. The functions refer to the ads and `loaded` points
    // into them, so the ads must outlive the table.
    struct Case {
        const char* format;
        std::function<void()> load;
        std::function<void()> destroy;
        Event<>* loaded;
    };
    const Case cases[] = {
        {"banner view", [&] { banner.LoadAd(AdRequest()); }, [&] { banner.Destroy(); }, &banner.OnAdLoaded},
        {"interstitial ad", [&] { interstitial.LoadAd(AdRequest()); }, [&] { interstitial.Destroy(); },
         &interstitial.OnAdLoaded},
        {"rewarded ad", [&] { rewarded.LoadAd(AdRequest()); }, [&] { rewarded.Destroy(); },
         &rewarded.OnAdLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        events.clear();
        c.loaded->Add([this] { events.push_back("loaded"); });
        c.load();
        app.RunFrames(40);
        c.destroy();
        const std::size_t requests = MobileAdsSimulator::Requests().size();
        c.load();
        EXPECT_TRUE(console.Contains(LogLevel::Error, std::string("a destroyed ") + c.format +
                                                          " cannot load again; make a new one"));
        app.RunFrames(40);
        EXPECT_EQ(MobileAdsSimulator::Requests().size(), requests) << "no request is made";
        EXPECT_EQ(events, std::vector<std::string>{"loaded"}) << "only the first load reports";
    }
}

// Both banners have the same unit id, so the id alone cannot tell whose tap it is. No frame runs
// between the tap and Destroy, which leaves the tap undelivered when `second` takes over the unit.
// Delivery by id would wrongly raise "second opening".
TEST_F(SimulatorTest, TheTapOfADestroyedBannerMissesTheNewBannerOfItsUnit) {
    auto first = std::make_unique<BannerView>("unit", AdSize::FullWidth, AdPosition::Top);
    first->OnAdOpening.Add([this] { events.push_back("first opening"); });
    first->LoadAd(AdRequest());
    app.RunFrames(40);
    ASSERT_TRUE(MobileAdsSimulator::TapBanner(0));
    first->Destroy(); // the tap is on its way to the old ad
    BannerView second("unit", AdSize::FullWidth, AdPosition::Top);
    second.OnAdOpening.Add([this] { events.push_back("second opening"); });
    second.LoadAd(AdRequest());
    app.RunFrames(40);
    EXPECT_TRUE(events.empty()) << "the old ad's tap is dropped";
    ASSERT_EQ(MobileAdsSimulator::VisibleBannerCount(), 1u);
    EXPECT_TRUE(MobileAdsSimulator::TapBanner(0));
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(events, std::vector<std::string>{"second opening"});
}

// The history is limited while the count is not. Keywords number the loads from 0, so with 44
// loads too many, 0 to 43 drop out and "44" is the oldest left. No frame runs, so LoadAd itself
// must record the request.
TEST_F(SimulatorTest, ALongSessionKeepsOnlyTheLatestRequests) {
    InterstitialAd ad("unit");
    const std::size_t loads = MobileAdsSimulator::MaxRecordedRequests + 44;
    for (std::size_t i = 0; i < loads; ++i) {
        ad.LoadAd(AdRequest::Builder().AddKeyword(std::to_string(i)).Build());
    }
    EXPECT_EQ(MobileAdsSimulator::RequestCount(), loads);
    const auto requests = MobileAdsSimulator::Requests();
    ASSERT_EQ(requests.size(), MobileAdsSimulator::MaxRecordedRequests);
    EXPECT_EQ(requests.front().keywords, std::vector<std::string>{"44"}) << "the oldest kept comes first";
    EXPECT_EQ(requests.back().keywords, std::vector<std::string>{std::to_string(loads - 1)});
}

TEST_F(SimulatorTest, CallsPostedFromAnotherThreadRunOnTheMainThreadInTheFrame) {
    bool initialized = false;
    MobileAds::Initialize([&](const InitializationStatus&) { initialized = true; });
    std::thread::id ranOn;
    std::thread worker([&] { MobileAds::PostToMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining makes sure the call is queued before the frame runs, and leaves no second thread
    // that could touch `ranOn` during the check.
    worker.join();
    EXPECT_FALSE(initialized);
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(MobileAdsSimulator::IsInitialized());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The values must be in the options before the Application is built, so the test makes its own
// instead of using the fixture. 1.5 is a number but out of range, "soon" is not a number; both
// settings stay at 1.
TEST(SimulatorOptions, BadOptionValuesAreReportedAndIgnored) {
    TestSupport::TempDir dir;
    TestSupport::ConsoleCapture console;
    Options options = TestSupport::HeadlessOptions(dir.Path());
    options.extra["ads-fill"] = "1.5";
    options.extra["ads-delay"] = "soon";
    Application app(options);
    EXPECT_EQ(MobileAdsSimulator::GetSettings().fillRate, 1.0);
    EXPECT_EQ(MobileAdsSimulator::GetSettings().loadDelay, 1.0);
    EXPECT_TRUE(
        console.Contains(LogLevel::Error, "--ads-fill: '1.5' is not a number from 0 to 1; keeping 1"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "--ads-delay: 'soon' is not a number"));
}

TEST(SimulatorOptions, CommandLineDefinesTheOptions) {
    CommandLine commandLine;
    MobileAds::DefineOptions(commandLine);
    Options options;
    const char* argv[] = {"app", "--ads-fill", "0.25", "--ads-delay=3"};
    EXPECT_EQ(commandLine.Parse(4, argv, options), "");
    EXPECT_EQ(options.Get("ads-fill"), "0.25");
    EXPECT_EQ(options.Get("ads-delay"), "3");
}

} // namespace

// ---- what the simulated service draws
// ------------------------------------------------------------------------

#include "platform/PlatformTypes.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

#include <SDL.h>

#include <array>
#include <filesystem>

namespace {

class SimulatorScreenTest : public testing::Test {
protected:
    // `app` is already built when this body runs, so Configure acts on the running simulator. The
    // delay of 0.1 s is 6 frames, which the 10 frames the tests wait exceed.
    SimulatorScreenTest() {
        Platform::RegisterTypes();
        auto settings = MobileAdsSimulator::GetSettings();
        settings.loadDelay = 0.1;
        MobileAdsSimulator::Configure(settings);
        std::filesystem::create_directories(Folder());
    }
    static std::filesystem::path Folder() { return std::filesystem::path(TARVO_BINARY_DIR) / "screenshots"; }
    static SceneObject* Find(std::string_view name) {
        return SceneManager::PersistentScene().FindInDescendants(name);
    }
    // Expects 4 bytes per pixel and returns the first three. Rows are `pitch` bytes apart, which
    // can be more than 4 times the width: pixel (10, 5) starts at byte 5 * pitch + 40. The point
    // must lie inside the surface.
    static std::array<int, 3> Pixel(SDL_Surface* s, int x, int y) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Loads the full-screen ad and shows it; `picture` is the frame it covers, written to the file too.
    template <typename Ad> void ShowCovering(Ad& ad, const char* file, SurfacePtr& picture) {
        // The fatal check below needs a void function, hence the picture comes back through a
        // parameter. It ends just this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop too.
        ad.LoadAd(AdRequest());
        app.RunFrames(10);
        ad.Show();
        app.RunFrames(1);
        picture = Screenshot::Render();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(Screenshot::Capture(Folder() / file));
        EXPECT_EQ(Pixel(picture.get(), 10, picture->h / 2), FullScreenColour);
    }
    static constexpr std::array<int, 3> StripColour{0xf2, 0xd1, 0x6b};
    static constexpr std::array<int, 3> FullScreenColour{0x14, 0x20, 0x2e};

    TestSupport::TempDir dir;
    TestSupport::ConsoleCapture console;
    Application app{TestSupport::HeadlessOptions(dir.Path())};
    std::vector<std::string> events;
};

// Picture rows count from the top, so h - 5 is near the bottom edge. With a height of 1080, a
// strip of 9% takes about 97 rows, which puts row h - 120 just above it.
TEST_F(SimulatorScreenTest, ABannerIsAStripAtItsEdge) {
    BannerView banner("tarvo-memory/banner-high", AdSize::FullWidth, AdPosition::Bottom);
    banner.OnAdOpening.Add([this] { events.push_back("opening"); });
    banner.LoadAd(AdRequest());
    app.RunFrames(10);
    auto bottom = Screenshot::Render();
    ASSERT_TRUE(bottom);
    EXPECT_TRUE(Screenshot::Capture(Folder() / "simulated-banner.png"));
    EXPECT_EQ(Pixel(bottom.get(), 10, bottom->h - 5), StripColour);
    EXPECT_NE(Pixel(bottom.get(), 10, 5), StripColour);
    EXPECT_NE(Pixel(bottom.get(), 10, bottom->h - 120), StripColour) << "about 9% of the screen high";

    // No load follows, so the banner already on screen has to move within one frame.
    banner.SetPosition(AdPosition::Top);
    app.RunFrames(1);
    auto top = Screenshot::Render();
    EXPECT_EQ(Pixel(top.get(), 10, 5), StripColour);
    EXPECT_NE(Pixel(top.get(), 10, top->h - 5), StripColour);

    // A tap on the strip, routed like the player's (screen origin at the bottom left).
    EventSystem::Click({100, 1080 - 20});
    app.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    banner.Hide();
    app.RunFrames(1);
    EXPECT_NE(Pixel(Screenshot::Render().get(), 10, 5), StripColour);
}

// Two banners of one unit change places between frames: `first` is destroyed and `second`, loaded
// while hidden, is shown before the next frame. The unit drawn is the same as before, yet the tap
// must reach the live banner.
TEST_F(SimulatorScreenTest, TheStripOfABannerGoneServesTheNextBannerOfItsUnit) {
    BannerView first("tarvo-memory/banner-high", AdSize::FullWidth, AdPosition::Bottom);
    BannerView second("tarvo-memory/banner-high", AdSize::FullWidth, AdPosition::Bottom);
    first.OnAdOpening.Add([this] { events.push_back("first"); });
    second.OnAdOpening.Add([this] { events.push_back("second"); });
    first.LoadAd(AdRequest());
    second.LoadAd(AdRequest());
    second.Hide();
    app.RunFrames(10);
    first.Destroy();
    second.Show();
    app.RunFrames(1);
    auto picture = Screenshot::Render();
    ASSERT_TRUE(picture);
    EXPECT_EQ(Pixel(picture.get(), 10, picture->h - 5), StripColour);
    EventSystem::Click({100, 20}); // screen origin at the bottom left
    app.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"second"}) << "the tap reaches the banner now shown";
}

// Click points count from the bottom left. (100, 540) is on the body of the ad, which ignores it;
// (2190, 994) is 86 below the top of a 1080 high screen, on the Close button, and has to follow
// that button if the layout changes.
TEST_F(SimulatorScreenTest, AnInterstitialCoversTheScreenUntilClosed) {
    InterstitialAd ad("tarvo-memory/interstitial");
    ad.OnAdClosed.Add([this] { events.push_back("closed"); });
    SurfacePtr picture;
    ASSERT_NO_FATAL_FAILURE(ShowCovering(ad, "simulated-interstitial.png", picture));
    ASSERT_NE(Find("Close"), nullptr);
    EXPECT_EQ(Find("Detail")->GetComponent<Text>()->GetText(),
              "Interstitial  \u00b7  tarvo-memory/interstitial");
    EventSystem::Click({100, 540});
    app.RunFrames(1);
    EXPECT_TRUE(events.empty()) << "the ad itself does nothing";
    EventSystem::Click({2190, 994});
    app.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_NE(Pixel(Screenshot::Render().get(), 10, picture->h / 2), FullScreenColour);
}

// Of the 5 s countdown, 120 frames use up 2 s and leave 3. Another 240 make 6 s in all, past the
// end, so the label announces the grant. It can still be found then, as the ad stays up until
// closed.
TEST_F(SimulatorScreenTest, ARewardedVideoCountsDown) {
    RewardedAd ad("tarvo-memory/rewarded");
    SurfacePtr picture;
    ASSERT_NO_FATAL_FAILURE(ShowCovering(ad, "simulated-rewarded.png", picture));
    EXPECT_EQ(Find("Countdown")->GetComponent<Text>()->GetText(), "Reward in 5 s");
    app.RunFrames(2 * 60);
    EXPECT_EQ(Find("Countdown")->GetComponent<Text>()->GetText(), "Reward in 3 s");
    app.RunFrames(4 * 60);
    EXPECT_EQ(Find("Countdown")->GetComponent<Text>()->GetText(), "Reward granted");
}

} // namespace
