// A stored text reaches the log of a real run (the game says that the stored language is unknown): it
// arrives as part of one line, with its line breaks and escape sequences escaped.
#include "proofs/GameProcess.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace Proofs;
using namespace std::chrono_literals;

TEST(LogLines, AStoredTextCannotForgeALineOrReachTheTerminalRaw) {
    TestSupport::TempDir dir;
    const auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "preferences.json")
        << R"({"application_localization_language": "Kl\u001b[2J\ningon\nLauncher|forged"})";
    GameProcess game(data, {"--headless", "--frames", "30"});
    ASSERT_TRUE(game.Started());
    const int status = game.Finish(60s);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << game.Errors();

    const std::string log = game.Output() + game.Errors();
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << "no escape character reaches the terminal";
    EXPECT_NE(log.find("Language Kl\\x1b[2J\\ningon\\nLauncher|forged not found"), std::string::npos) << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.starts_with("ingon") || line.starts_with("Launcher|forged")) << line;
    }
}
