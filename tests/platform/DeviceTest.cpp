/*
 * Checks the static Device calls: screen, orientation and safe area, resizes, language, clock,
 * data folder, quit and the opening of addresses. Apart from the resize arithmetic, which depends
 * on its arguments alone, the tests build an Application from headless options, often with a
 * command line parsed on top, and read the outcome back through Device. Handlers, the fixed clock
 * and the address opener are set once that Application exists.
 */
#include "platform/Device.h"
#include "platform/Driver.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Starts from the headless options, so the arguments change just what they name. The program name
// goes in front because args[0] is not an option. A parse error fails the test but still returns
// the options.
Options Parsed(std::vector<const char*> args, const std::filesystem::path& dataDir) {
    Options options = TestSupport::HeadlessOptions(dataDir);
    args.insert(args.begin(), "tarvo-memory");
    CommandLine commandLine;
    EXPECT_EQ(commandLine.Parse(static_cast<int>(args.size()), args.data(), options), "");
    return options;
}

} // namespace

TEST(Device, ScreenAndSafeAreaFollowTheOptions) {
    TestSupport::TempDir dir;
    {
        // Lives in its own block so that it is gone before the next Application is built; both are
        // reached through the same static Device calls.
        Application app(TestSupport::HeadlessOptions(dir.Path()));
        EXPECT_EQ(Device::Orientation(), Device::ScreenWidth() >= Device::ScreenHeight()
                                             ? ScreenOrientation::LandscapeLeft
                                             : ScreenOrientation::Portrait);
        EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, static_cast<float>(Device::ScreenWidth()),
                                            static_cast<float>(Device::ScreenHeight())}))
            << "the whole screen unless told otherwise";
        EXPECT_FALSE(Device::IsDevelopmentBuild());
    }
    Application app(Parsed({"--screen", "1080x2340", "--safe-area", "0,90,1080,2160", "--dev"}, dir.Path()));
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 2340);
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::Portrait);
    // The y of a safe area counts from the bottom: 90 pixels are left free below and 2340 - 90 -
    // 2160 = 90 above.
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 90, 1080, 2160}));
    EXPECT_TRUE(Device::IsDevelopmentBuild());
}

TEST(Device, AScreenChangeIsRaisedOnceAndOnlyWhenTheShapeDiffers) {
    TestSupport::TempDir dir;
    Application app(Parsed({"--screen", "2340x1080"}, dir.Path()));
    int raised = 0;
    Device::EventScreenChanged().Add(Event<>::Handler(&raised, [&raised] { ++raised; }));
    // Equal to the size and safe area the application started with, so no event is due.
    Device::SetScreen(2340, 1080, {0, 0, 2340, 1080});
    EXPECT_EQ(raised, 0) << "the same shape";
    Device::SetScreen(1080, 2340, {0, 90, 1080, 2160});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 90, 1080, 2160}));
    // A width of 0 is ignored as a whole: no event is raised and the previous 1080x2340 stays in
    // force.
    Device::SetScreen(0, 2340, {0, 0, 0, 2340});
    EXPECT_EQ(raised, 1) << "an empty screen is no screen";
    EXPECT_EQ(Device::ScreenWidth(), 1080);
}

// A notch of 130 px on the left and a gesture bar of 60 px at the bottom of a landscape phone.
struct ResizeCase {
    // Also becomes the test's name once everything but letters and digits is stripped, so it must
    // stay unique among the cases after that.
    const char* what;
    int width, height;
    Rect safeArea;
    int newWidth, newHeight;
    Rect expected;
};

class DeviceResize : public testing::TestWithParam<ResizeCase> {};

// What is kept is the distance from each edge, not the rectangle. Widening 2340 to 2520 keeps 130
// on the left and 60 at the bottom, so the width becomes 2520 - 130 = 2390.
TEST_P(DeviceResize, TheSafeAreaKeepsItsInsetsAndTurnsWithTheDevice) {
    const ResizeCase& c = GetParam();
    EXPECT_EQ(Device::SafeAreaAfterResize(c.width, c.height, c.safeArea, c.newWidth, c.newHeight),
              c.expected);
}

// Turning upright moves the left inset of 130 to the top and the bottom inset of 60 to the left,
// giving {60, 0, 1080 - 60, 2340 - 130}. In the 200x100 window the insets would take most of the
// space, so each is capped at half its side: 130 becomes 100 and 60 becomes 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceResize,
    testing::Values(
        ResizeCase{"wider window", 2340, 1080, {130, 60, 2210, 1020}, 2520, 1080, {130, 60, 2390, 1020}},
        ResizeCase{"turned upright: the notch goes to the top",
                   2340,
                   1080,
                   {130, 60, 2210, 1020},
                   1080,
                   2340,
                   {60, 0, 1020, 2210}},
        ResizeCase{"turned back", 1080, 2340, {60, 0, 1020, 2210}, 2340, 1080, {130, 60, 2210, 1020}},
        ResizeCase{"full screen stays full", 2048, 1536, {0, 0, 2048, 1536}, 1536, 2048, {0, 0, 1536, 2048}},
        ResizeCase{
            "a tiny window keeps a screen", 2340, 1080, {130, 60, 2210, 1020}, 200, 100, {100, 50, 100, 50}}),
    [](const testing::TestParamInfo<ResizeCase>& info) {
        std::string name = info.param.what;
        // GoogleTest does not allow spaces or punctuation in parameterized test names. The cast is
        // needed because isalnum is undefined for negative char values.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST(Device, ResizeAtChangesTheScreenBeforeItsFrame) {
    TestSupport::TempDir dir;
    // Entries are FRAME:WxH and frames count from 1, so the second frame is already 1080x2340 and
    // the fourth 2048x1536.
    Application app(Parsed({"--screen", "2340x1080", "--safe-area", "130,0,2210,1080", "--frames", "4",
                            "--resize-at", "2:1080x2340,4:2048x1536"},
                           dir.Path()));
    std::vector<std::string> seen;
    // Records the size once per frame at the platform events stage, which shows that a resize is
    // in place by then.
    app.Stage(FrameStage::PlatformEvents).Add(Event<>::Handler(&seen, [&seen] {
        seen.push_back(std::to_string(Device::ScreenWidth()) + "x" + std::to_string(Device::ScreenHeight()));
    }));
    EXPECT_EQ(RunHeadless(app), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"2340x1080", "1080x2340", "1080x2340", "2048x1536"}));
    // The left inset of 130 went to the top in portrait and returned with the second turn: 2048 -
    // 130 = 1918.
    EXPECT_EQ(Device::SafeArea(), (Rect{130, 0, 1918, 1536})) << "the notch back on the left";

    Options options = TestSupport::HeadlessOptions(dir.Path());
    CommandLine commandLine;
    // In turn: a frame before the first, one frame named twice, a missing height, no pair at all,
    // and a trailing comma.
    for (const char* bad : {"0:800x480", "5:800x480,5:480x800", "3:800", "x", "3:800x480,"}) {
        const char* args[] = {"tarvo-memory", "--resize-at", bad};
        EXPECT_NE(commandLine.Parse(3, args, options), "") << bad;
    }
}

TEST(Device, IdentityLanguageClockAndQuit) {
    TestSupport::TempDir dir;
    Application app(Parsed({"--language", "German"}, dir.Path()));
    EXPECT_EQ(Device::PackageIdentifier(), "com.tarvo.memory");
    EXPECT_EQ(Device::Language(), SystemLanguage::German);

    const auto fixed = Device::Clock::from_time_t(1767225600); // 2026-01-01 00:00 UTC
    Device::SetClock([fixed] { return fixed; });
    EXPECT_EQ(Device::Now(), fixed);
    // An empty function brings the real clock back, which must read later than the fixed time.
    Device::SetClock({});
    EXPECT_GT(Device::Now(), fixed);

    EXPECT_EQ(Device::DataFolder(), dir.Path());
    EXPECT_FALSE(app.IsQuitRequested());
    // Quitting raises a request on the application; it does not end the process here.
    Device::Quit();
    EXPECT_TRUE(app.IsQuitRequested());
}

TEST(Device, DataFolderIsCreatedWhenMissing) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path() / "new" / "folder"));
    EXPECT_EQ(Device::DataFolder(), dir.Path() / "new" / "folder");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "new" / "folder"));
}

TEST(Device, OnlyWebAndStoreAddressesAreOpened) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    TestSupport::ConsoleCapture console;
    std::vector<std::string> opened;
    // Stands in for the system's opener and records what reaches it, so the refused addresses can
    // be shown never to get that far.
    Device::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* url : {"https://example.org/privacy", "market://details?id=com.tarvo.memory",
                            "mailto:support@example.org"}) {
        EXPECT_TRUE(Device::OpenUrl(url)) << url;
    }
    // Refused for an unlisted scheme, for looking like a command-line option, for a space, for a
    // missing host, for a line break, or for being empty.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b", "https://",
                            "https://x\n--y", ""}) {
        console.Clear();
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
        // The log shows the address with its control characters escaped.
        EXPECT_TRUE(console.Contains(LogLevel::Error, "Cannot open the address '" + EscapeForLog(url) + "'"))
            << url;
    }
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/privacy", "market://details?id=com.tarvo.memory",
                                        "mailto:support@example.org"}));

    // Without an opener a headless run logs a web address and still reports success, while a store
    // address is refused.
    Device::SetUrlOpener({});
    console.Clear();
    EXPECT_TRUE(Device::OpenUrl("https://example.org/"));
    EXPECT_TRUE(console.Contains(LogLevel::Log, "Opening https://example.org/ (headless run: not opened)"));
    // A store address needs the store app, which this device does not have.
    EXPECT_FALSE(Device::CanOpenUrl("market://details?id=com.tarvo.memory"));
    EXPECT_TRUE(Device::CanOpenUrl("https://example.org/"));
    EXPECT_FALSE(Device::CanOpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(Device::OpenUrl("market://details?id=com.tarvo.memory"));
    EXPECT_TRUE(console.Contains(LogLevel::Error,
                                 "Cannot open the address 'market://details?id=com.tarvo.memory': "
                                 "there is no store app on this device"));
}
