#include "platform/Device.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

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
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 90, 1080, 2160}));
    EXPECT_TRUE(Device::IsDevelopmentBuild());
}

TEST(Device, IdentityLanguageClockAndQuit) {
    TestSupport::TempDir dir;
    Application app(Parsed({"--language", "German"}, dir.Path()));
    EXPECT_EQ(Device::PackageIdentifier(), "com.tarvo.memory");
    EXPECT_EQ(Device::Language(), SystemLanguage::German);

    const auto fixed = Device::Clock::from_time_t(1767225600); // 2026-01-01 00:00 UTC
    Device::SetClock([fixed] { return fixed; });
    EXPECT_EQ(Device::Now(), fixed);
    Device::SetClock({});
    EXPECT_GT(Device::Now(), fixed);

    EXPECT_EQ(Device::DataFolder(), dir.Path());
    EXPECT_FALSE(app.IsQuitRequested());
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
    Device::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* url : {"https://example.org/privacy", "market://details?id=com.tarvo.memory",
                            "mailto:support@example.org"}) {
        EXPECT_TRUE(Device::OpenUrl(url)) << url;
    }
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b", "https://",
                            "https://x\n--y", ""}) {
        console.Clear();
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
        EXPECT_TRUE(console.Contains(LogLevel::Error, "Cannot open the address '" + std::string(url) + "'"))
            << url;
    }
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/privacy", "market://details?id=com.tarvo.memory",
                                        "mailto:support@example.org"}));

    Device::SetUrlOpener({});
    console.Clear();
    EXPECT_TRUE(Device::OpenUrl("https://example.org/"));
    EXPECT_TRUE(console.Contains(LogLevel::Log, "Opening https://example.org/ (headless run: not opened)"));
}
