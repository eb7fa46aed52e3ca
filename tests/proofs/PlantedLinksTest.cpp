// Links planted in the data folder, where the game's own files go: the game never writes through one, it
// says so, and the file the link points to stays as it was. The game runs as its own process, headless,
// for a short while (its quit saves once).
#include "proofs/GameProcess.h"
#include "proofs/ProofRun.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>

using namespace Proofs;
using namespace std::chrono_literals;

TEST(PlantedLinks, TheGameNeverWritesThroughALinkAndReportsOneWhereItsFilesGo) {
    struct Case {
        std::string name;    // planted in the data folder
        bool link;           // a link to the victim, or a stale regular file holding the victim's text
        std::string message; // on standard error, after the folder; empty: none
    };
    const std::string victimText = R"({"application_localization_language": "German"})";
    const std::vector<Case> cases = {
        {"preferences.json.tmp", true, ""},
        {"preferences.json.tmp", false, ""},
        {"preferences.json", true,
         "/preferences.json' is unusable (it is a symbolic link to 'VICTIM', which is not followed); moved "
         "it "
         "to '"},
        {"analytics.jsonl", true,
         "/analytics.jsonl is a symbolic link to 'VICTIM', which is not written to; the events of this run "
         "are "
         "not kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.link ? " as a link" : " as a stale file"));
        TestSupport::TempDir dir;
        const auto data = dir.Path() / "data";
        const auto victim = dir.Path() / "victim.json";
        std::filesystem::create_directories(data);
        std::ofstream(victim) << victimText;
        if (c.link) {
            std::filesystem::create_symlink(victim, data / c.name);
        } else {
            std::ofstream(data / c.name) << victimText;
        }

        GameProcess game(data, {"--headless", "--frames", "60"});
        ASSERT_TRUE(game.Started());
        const int status = game.Finish(60s);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                                   << game.Errors();
        EXPECT_EQ(ReadBytes(victim), victimText) << "the file behind the link is untouched";
        EXPECT_FALSE(std::filesystem::is_symlink(data / "preferences.json"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(data / "preferences.json.tmp")));
        EXPECT_FALSE(StoredRecord(data, "general_GameSession").empty())
            << "the game saved in a file of its own";
        if (c.message.empty()) {
            EXPECT_EQ(game.Errors(), "");
        } else {
            std::string message = c.message;
            message.replace(message.find("VICTIM"), 6, victim.string());
            EXPECT_NE(game.Errors().find(data.string() + message), std::string::npos) << game.Errors();
        }
        EXPECT_FALSE(HasSanitizerReport(game.Errors())) << game.Errors();
    }
}
