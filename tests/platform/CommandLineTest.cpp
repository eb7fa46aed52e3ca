// The engine's command-line options: values that are no numbers of their kind, and screens beyond what
// the renderers draw, are refused with the option's name.
#include "platform/Options.h"
#include "platform/Screenshot.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

std::string Parse(std::vector<const char*> args, Options& options) {
    args.insert(args.begin(), "tarvo-memory");
    CommandLine commandLine;
    return commandLine.Parse(static_cast<int>(args.size()), args.data(), options);
}

} // namespace

TEST(CommandLineTest, NonFiniteNumbersAndScreensBeyondTheLimitAreRefused) {
    struct Case {
        std::vector<const char*> args;
        std::string error; // empty: accepted
    };
    const std::string screen = " for --screen (expected WxH, each side 1 to 16384 pixels)";
    const Case cases[] = {
        {{"--frame-time", "0.02"}, ""},
        {{"--frame-time", "nan"}, "bad value 'nan' for --frame-time (expected SECONDS)"},
        {{"--frame-time", "inf"}, "bad value 'inf' for --frame-time (expected SECONDS)"},
        {{"--frame-time=-infinity"}, "bad value '-infinity' for --frame-time (expected SECONDS)"},
        {{"--frame-time", "0"}, "bad value '0' for --frame-time (expected SECONDS)"},
        {{"--frame-time", "1e999"}, "bad value '1e999' for --frame-time (expected SECONDS)"},
        {{"--safe-area", "0,90,1080,2160"}, ""},
        {{"--safe-area", "0,90,nan,2160"}, "bad value '0,90,nan,2160' for --safe-area (expected x,y,w,h)"},
        {{"--safe-area", "inf,0,10,10"}, "bad value 'inf,0,10,10' for --safe-area (expected x,y,w,h)"},
        {{"--screen", "16384x16384"}, ""},
        {{"--screen", "16385x1080"}, "bad value '16385x1080'" + screen},
        {{"--screen", "60000x60000"}, "bad value '60000x60000'" + screen},
        {{"--screen", "0x1080"}, "bad value '0x1080'" + screen},
        {{"--frames", "0"}, ""},
        {{"--frames", "-1"}, "bad value '-1' for --frames (expected N)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Options options;
        EXPECT_EQ(Parse(c.args, options), c.error);
    }
    const std::string help = CommandLine().Help("tarvo-memory");
    EXPECT_NE(help.find("end after N frames (0, the default: run until the game quits)"), std::string::npos)
        << help;
}

// A screen that came some other way than the command line (a test, a tool) is refused when a picture of
// it is asked for, instead of overflowing the software blitter.
TEST(CommandLineTest, AScreenshotOfAScreenBeyondTheLimitIsRefusedClearly) {
    TestSupport::TempDir dir;
    Options options = TestSupport::HeadlessOptions(dir.Path());
    options.screenWidth = 40000;
    options.screenHeight = 30000;
    Application app(options);
    TestSupport::ConsoleCapture console;
    EXPECT_EQ(Screenshot::Render(), nullptr);
    EXPECT_TRUE(console.Contains(LogLevel::Error,
                                 "Cannot draw a screenshot of 40000x30000 pixels: each side must "
                                 "be 1 to 16384 pixels"));
    EXPECT_FALSE(Screenshot::Capture(dir.Path() / "huge.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "huge.png"));
}
