/*
 * Runs the ads mediator on a headless development build where a scripted network is registered but
 * the mock network is switched on, and drives the mock through its on-screen canvas. A test shows
 * a placement, presses a canvas button or clicks the screen, then runs frames and reads the
 * recorded events, the placement's state or rendered pixels. The network and the switch must be
 * set before the loop starts, because the mediator picks its networks at start-up. The last test
 * repeats that start-up without the development option and expects the scripted network instead.
 */
#include "ScriptedAds.h"

#include "framework/ads/Ads.h"
#include "framework/ads/Networks/MockAdsNetwork.h"
#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"
#include "framework/ads/Placements/AdsInterstitialPlacement.h"
#include "platform/PlatformTypes.h"
#include "platform/SceneObject.h"
#include "platform/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <SDL.h>

using namespace AdsTesting;
using Networks::MockBehaviour::MockCanvas;
using Placements::AdsAnchoredBannerPlacement;
using Placements::AdsInterstitialPlacement;
using Placements::AdsRewardedVideoPlacement;

namespace {

Platform::Options DevelopmentOptions(const std::filesystem::path& dir) {
    Platform::Options options = TestSupport::HeadlessOptions(dir);
    options.development = true;
    return options;
}

class MockAdsNetworkTest : public testing::Test {
protected:
    // The members, placements included, already exist when this body runs. The three frames after
    // Loop::Initialize let the mediator start and the mock load, so each test begins with fetched
    // placements.
    MockAdsNetworkTest() {
        Tarvo::Implementation::SessionProviderAsPreferences::Registration();
        Platform::RegisterTypes();
        Tarvo::Ads::RegisterTypes();
        Mediator().RegisterNetwork(configured);
        Mediator().SetUseMockInDebugBuild(true);
        recorder.Watch(rewarded);
        Tarvo::Loop::Initialize();
        app.RunFrames(3, 1.0 / 60);
    }
    AdsMediator& Mediator() { return Tarvo::Service<AdsMediator>::Instance(); }
    // Looks the canvas up by name at each call instead of keeping a pointer. It needs the start-up
    // frames of the constructor to have run.
    MockCanvas& Canvas() {
        auto* canvas = Platform::SceneManager::PersistentScene().FindInDescendants("MockAdsNetworkCanvas");
        EXPECT_NE(canvas, nullptr);
        return *canvas->GetComponent<MockCanvas>();
    }
    static bool Shown(const Platform::Ref<Platform::Button>& button) {
        return button->GetSceneObject().ActiveInHierarchy();
    }

    // Declaration order matters: the options of app are built from dir.Path(), so dir has to be
    // constructed first and is destroyed after app.
    TestSupport::TempDir dir;
    TestSupport::ConsoleCapture console;
    Platform::Application app{DevelopmentOptions(dir.Path())};
    std::shared_ptr<ScriptedNetwork> configured = std::make_shared<ScriptedNetwork>();
    AdsRewardedVideoPlacement rewarded{"rewarded"};
    // The second argument is in seconds: the interval after a close for the interstitial, the
    // rotation time for the banner.
    AdsInterstitialPlacement interstitial{"interstitial", 60};
    AdsAnchoredBannerPlacement banner{"banner", 30};
    Recorder recorder;
};

// The scripted network has no units and was not initialized, so the fetched placements can only be
// served by the mock.
TEST_F(MockAdsNetworkTest, ReplacesTheConfiguredNetworksInADevelopmentBuild) {
    EXPECT_EQ(configured->initializeCalls, 0);
    EXPECT_TRUE(Mediator().IsInitialized());
    EXPECT_TRUE(rewarded.IsFetched());
    EXPECT_TRUE(interstitial.IsFetched());
    EXPECT_TRUE(banner.IsFetched());
    EXPECT_FALSE(Shown(Canvas().buttonFullscreen));
    EXPECT_FALSE(Shown(Canvas().buttonAnchored));
}

TEST_F(MockAdsNetworkTest, RewardedButtonsGiveEarnedSkippedAndFailed) {
    struct Case {
        // A pointer to member names the button without needing a canvas, so the table can be built
        // before the canvas is looked up.
        Platform::Ref<Platform::Button> MockCanvas::*button;
        std::vector<std::string> events;
    };
    // A failed ad ends with its failure and no "closed". Pressing the ad itself counts as a click
    // and then closes without the reward, hence "clicked", "skipped", "closed".
    const Case cases[] = {
        {&MockCanvas::buttonSuccess, {"displayed", "earned", "closed"}},
        {&MockCanvas::buttonCanceled, {"displayed", "skipped", "closed"}},
        {&MockCanvas::buttonFailed, {"displayed", "failed:Send failed"}},
        {&MockCanvas::buttonFullscreen, {"displayed", "clicked", "skipped", "closed"}},
    };
    for (const auto& c : cases) {
        // 90 frames are 1.5 s, which leaves half a second beyond the reload.
        app.RunFrames(90, 1.0 / 60); // the unit reloads a second after its release
        ASSERT_TRUE(rewarded.IsFetched());
        recorder.events.clear();
        rewarded.Show();
        EXPECT_TRUE(Shown(Canvas().buttonFullscreen));
        EXPECT_TRUE(Shown(Canvas().buttonCanceled));
        (Canvas().*c.button)->Press();
        // The canvas hides during the press itself, whereas the events are compared only after two
        // more frames.
        EXPECT_FALSE(Shown(Canvas().buttonFullscreen));
        app.RunFrames(2, 1.0 / 60);
        EXPECT_EQ(recorder.Showing(), c.events);
    }
}

TEST_F(MockAdsNetworkTest, TheInterstitialHasNoCancelButton) {
    interstitial.Show();
    EXPECT_TRUE(Shown(Canvas().buttonFullscreen));
    EXPECT_FALSE(Shown(Canvas().buttonCanceled));
    // For an interstitial the success button simply closes the ad, and that close starts the 60 s
    // interval checked below.
    Canvas().buttonSuccess->Press();
    app.RunFrames(2, 1.0 / 60);
    EXPECT_FALSE(interstitial.IsAvailable()) << "closed: the capping interval began";
}

TEST_F(MockAdsNetworkTest, TheBannerLabelCountsTheBannersShown) {
    banner.Show(AdAnchor::Top);
    EXPECT_TRUE(Shown(Canvas().buttonAnchored));
    EXPECT_EQ(Canvas().anchoredBannerLabel->GetText(), "0");
    // A y of 1 for both anchor and pivot pins the top side of the banner to the top edge of the
    // screen.
    EXPECT_EQ(Canvas().anchoredRect->AnchorMin().y, 1.0f);
    EXPECT_EQ(Canvas().anchoredRect->Pivot().y, 1.0f);
    // 1980 frames are 33 s, enough to pass the 30 s rotation once but not twice. The label starts
    // at "0", so "1" means the second banner.
    app.RunFrames(33 * 60, 1.0 / 60);
    EXPECT_EQ(Canvas().anchoredBannerLabel->GetText(), "1") << "rotated after 30 s";
    // A tap on the banner at the top edge, routed like the player's.
    Platform::EventSystem::Click({100, 1080 - 20});
    // The click hides the banner within the same call. Its y of 1060 is counted from the bottom,
    // unlike the picture rows in the screenshot test.
    EXPECT_FALSE(Shown(Canvas().buttonAnchored));
    app.RunFrames(150, 1.0 / 60);
    // 150 frames are only 2.5 s, far short of another rotation, so the third banner follows from
    // the tap.
    EXPECT_EQ(Canvas().anchoredBannerLabel->GetText(), "2");
}

TEST_F(MockAdsNetworkTest, ScreenshotsOfTheMockBannerAndFullScreenAd) {
    const auto folder = std::filesystem::path(TARVO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    // Rows are stepped by pitch, the row length in bytes, which can exceed width times 4. The
    // first three bytes of a four-byte pixel are compared as red, green and blue.
    auto pixel = [](SDL_Surface* s, int x, int y) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    banner.Show(AdAnchor::Bottom);
    app.RunFrames(1, 1.0 / 60);
    auto bannerPicture = Platform::Screenshot::Render();
    ASSERT_TRUE(bannerPicture);
    EXPECT_TRUE(Platform::Screenshot::Capture(folder / "mock-banner.png"));
    // The strip along the bottom edge (rows run top down), nothing above it.
    EXPECT_EQ(pixel(bannerPicture.get(), bannerPicture->w / 4, bannerPicture->h - 20),
              (std::array<int, 3>{0x2e, 0x86, 0xde}));
    // Without this check a banner that filled the whole screen would pass too.
    EXPECT_NE(pixel(bannerPicture.get(), bannerPicture->w / 4, bannerPicture->h / 2),
              (std::array<int, 3>{0x2e, 0x86, 0xde}));

    rewarded.Show();
    app.RunFrames(1, 1.0 / 60);
    auto fullPicture = Platform::Screenshot::Render();
    ASSERT_TRUE(fullPicture);
    EXPECT_TRUE(Platform::Screenshot::Capture(folder / "mock-rewarded.png"));
    auto middle = pixel(fullPicture.get(), 20, fullPicture->h / 2);
    EXPECT_LT(middle[0], 0x40) << "the dark full-screen ad covers the screen";
    // The success button (green) left of the middle, the cancel button (grey) right of it.
    auto success = pixel(fullPicture.get(), fullPicture->w / 2 - 560 - 210, fullPicture->h * 7 / 10);
    // The sample lies 770 pixels left of the centre: on a 1920 by 1080 picture that is x 190, y
    // 756. The cancel sample mirrors it at x 1730.
    EXPECT_EQ(success, (std::array<int, 3>{0x27, 0xae, 0x60}));
    auto cancel = pixel(fullPicture.get(), fullPicture->w / 2 + 560 + 210, fullPicture->h * 7 / 10);
    EXPECT_EQ(cancel, (std::array<int, 3>{0x7f, 0x8c, 0x8d}));
}

// Stands outside the fixture because the fixture turns the development option on. The switch is
// set just the same, yet the registered network is initialized once.
TEST(MockAdsNetworkRelease, OutsideADevelopmentBuildTheSwitchIsIgnored) {
    TestSupport::TempDir dir;
    Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
    Tarvo::Implementation::SessionProviderAsPreferences::Registration();
    auto configured = std::make_shared<ScriptedNetwork>();
    auto& mediator = Tarvo::Service<AdsMediator>::Instance();
    mediator.RegisterNetwork(configured);
    mediator.SetUseMockInDebugBuild(true);
    Tarvo::Loop::Initialize();
    app.RunFrames(3, 1.0 / 60);
    EXPECT_EQ(configured->initializeCalls, 1);
}

} // namespace
