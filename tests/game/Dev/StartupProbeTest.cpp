// The start-up probe: the kernel's start time read from a stat line, the frame it reports in the harness,
// and --quit-at-menu on the executable, headless and in a window.

#include "game/Dev/StartupProbe.h"

#include "framework/core/Loop.h"
#include "platform/Time.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace {

using Sources::Dev::StartupProbe;

// Checks the start-up probe at three depths: its stat-line parser alone, its routine inside the
// test harness, and the built executable run through a shell. The last two read back the line the
// probe wrote and match it against a pattern, then compare the reported frame or times with what
// the run allows. The tests share no state; those that start the game each give it a temporary
// directory of its own.
TEST(StartupProbeTest, ReadsTheStartTimeAfterTheCommandName) {
    // The state letter and eighteen numbers fill places 3 to 21 after the process id and the name,
    // so the value a case appends lands in place 22, where a Linux stat line keeps the start time.
    const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 ";
    struct Case {
        std::string line;
        std::optional<unsigned long long> ticks;
    };
    for (const Case& c : {
             Case{"4242 (tarvo-memory)" + tail + "987654 20000 300", 987654ULL},
             // A command name may hold spaces and parentheses of its own.
             Case{"4242 (a) b (c d)" + tail + "31 20000 300", 31ULL},
             Case{"4242 (tarvo-memory)" + tail, std::nullopt},
             Case{"4242 (tarvo-memory)" + tail + "-5 1", std::nullopt},
             Case{"4242 (tarvo-memory)" + tail + "12x 1", std::nullopt},
             Case{"4242 tarvo-memory S 1 2 3", std::nullopt},
             Case{"", std::nullopt},
         }) {
        // Counting must begin after the last closing parenthesis: from the first one in "(a) b (c
        // d)" the same place would hold 16 instead of 31. A missing, signed or partly numeric
        // value gives no result rather than a wrong number.
        EXPECT_EQ(StartupProbe::StartTicks(c.line), c.ticks) << c.line;
    }
}

TEST(StartupProbeTest, ReportsTheFirstFrameOfTheInteractiveMenuAndQuits) {
    TestSupport::TempDir dir;
    TestSupport::GameHarness harness(dir.Path());
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    Tarvo::Loop::StartRoutine(StartupProbe::Run(output));

    bool menuSeenBeforeQuit = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            // The quit request is tested before the menu, so the flag is set only when an earlier
            // check found the menu displayed while the probe had not yet asked to quit.
            if (harness.App().IsQuitRequested()) {
                return true;
            }
            menuSeenBeforeQuit = menuSeenBeforeQuit || harness.IsDisplayed("ScreenMenu");
            return false;
        },
        900));
    // Read before any further frame runs, since it must equal the number the probe printed.
    const long frame = Platform::Time::FrameCount();
    EXPECT_FALSE(menuSeenBeforeQuit) << "the menu was open to clicks a frame before the probe saw it";
    EXPECT_TRUE(harness.IsDisplayed("ScreenMenu"));

    const std::string text = TestSupport::ReadFromStart(output);
    std::fclose(output);
    std::smatch match;
    // The pattern has to cover the whole text, so a second line or a missing line end fails too.
    ASSERT_TRUE(std::regex_match(text, match,
                                 std::regex(R"(menu interactive at frame (\d+), \d+ ms after process start, )"
                                            R"(\d+\.\d ms after main\n)")))
        << text;
    EXPECT_EQ(std::stol(match[1]), frame);
    EXPECT_GT(frame, 1);
}

TEST(StartupProbeTest, TheOptionPrintsOneLineAndEndsTheRun) {
    const std::filesystem::path binary = std::filesystem::path(TARVO_BINARY_DIR) / "tarvo-memory";
    ASSERT_TRUE(std::filesystem::exists(binary)) << "build the tarvo-memory executable first: " << binary;
    struct Case {
        std::string environment;
        std::string mode;
        std::string renderer;
    };
    // A window on SDL's dummy video driver draws with its software renderer.
    for (const Case& c : {Case{"", "--headless", ""},
                          Case{"SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ", "", ", renderer software"}}) {
        SCOPED_TRACE(c.environment + c.mode);
        TestSupport::TempDir dir;
        // The frame limit only keeps a probe that never fires from hanging the test.
        const std::string command = c.environment + "'" + binary.string() + "' " + c.mode +
                                    " --quit-at-menu --frames 20000 --data-dir '" + dir.Path().string() +
                                    "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 512> buffer{};
        // A line longer than the buffer arrives in pieces, which the appending joins again.
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
            output += buffer.data();
        }
        // Closing the pipe waits for the process and yields a wait status; its exit code means
        // something only after a normal exit, hence the check before it is read.
        const int status = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);

        std::vector<std::string> probeLines;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("menu interactive", 0) == 0) {
                probeLines.push_back(line);
            }
        }
        ASSERT_EQ(probeLines.size(), 1u) << output;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(
            probeLines[0], match,
            std::regex(
                R"(menu interactive at frame (\d+), (\d+) ms after process start, (\d+\.\d) ms after main)"
                R"((.*))")))
            << probeLines[0];
        // The last group takes whatever follows "after main": nothing in the headless run, the
        // renderer's name in the windowed one.
        EXPECT_EQ(match[4].str(), c.renderer);
        const long frame = std::stol(match[1]);
        EXPECT_GT(frame, 1);
        EXPECT_LT(frame, 20000) << "the run went to its frame limit";
        // The process started before main; the kernel's figure is in 10 ms ticks: allow one tick and
        // rounding.
        const double sinceStart = std::stod(match[2]);
        const double sinceMain = std::stod(match[3]);
        // With 50.4 ms since main, a kernel figure of 40 ms passes (the limit is 39.4) and 39 ms
        // fails.
        EXPECT_GE(sinceStart, sinceMain - 11) << output;
        EXPECT_LT(sinceStart - sinceMain, 60000) << output;
    }
}

} // namespace
