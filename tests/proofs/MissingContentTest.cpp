// Without the game's configuration the game cannot start: the process says in one line what is missing and
// where it looked, and ends with status 1, without an abort and without touching the player's saved progress.
#include "proofs/GameProcess.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace Proofs;
using namespace std::chrono_literals;

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MissingContent, WithoutTheGameConfigurationTheRunEndsWithOneLineAndStatusOne) {
    struct Case {
        const char* name;
        const char* gameConfig; // the file's text, or none
        const char* line;       // the line that says why, DIR standing for the assets folder
    };
    const Case cases[] = {
        {"an empty assets folder", nullptr,
         "Cannot start: the game configuration 'GameConfig' is missing (there is no GameConfig.json in DIR)"},
        {"a configuration cut off", R"({"type": "GameConfig", "fields": {)",
         "Cannot start: the game configuration 'GameConfig' in DIR cannot be read (see the error above)"},
        {"another asset's type", R"({"type": "ReviewConfig", "fields": {}})",
         "Cannot start: the game configuration 'GameConfig' in DIR cannot be read (see the error above)"},
    };
    // The player's progress, which a run that cannot start must leave as it is.
    const std::string preferences =
        R"({"general_GameSession": "{\"chapters\":[{\"levels\":[{\"stars\":3,\"attempts\":2}]}]}"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const auto assets = dir.Path() / "assets";
        const auto data = dir.Path() / "data";
        std::filesystem::create_directories(assets);
        std::filesystem::create_directories(data);
        if (c.gameConfig != nullptr) {
            std::ofstream(assets / "GameConfig.json") << c.gameConfig;
        }
        std::ofstream(data / "preferences.json") << preferences;

        GameProcess game(data, {"--headless", "--frames", "60", "--assets", assets.string()});
        ASSERT_TRUE(game.Started());
        const int status = game.Finish(60s);
        const std::string errors = game.Errors();
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << errors;
        EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
        std::string line = c.line;
        line.replace(line.find("DIR"), 3, assets.string());
        EXPECT_NE(errors.find(line + "\n"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("terminate"), std::string::npos) << errors;
        EXPECT_FALSE(HasSanitizerReport(errors)) << errors;
        EXPECT_EQ(ReadFile(data / "preferences.json"), preferences) << "the saved progress is untouched";
    }
}

} // namespace
