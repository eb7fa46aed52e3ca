/*
 * Drives the desktop analytics SDK directly, without the game's event classes, and reads back its
 * file of one JSON object per line. The SDK has to be initialised after the application exists,
 * and the initialisation is itself the first line of the file. The other tests cover calls made
 * too early and a file that cannot be opened, where the console lines are the evidence.
 */
#include "platform/Application.h"
#include "platform/sdk/Analytics.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// A missing or unopenable file gives an empty list, so callers check the size before they index
// into it.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line)); // throws on a malformed line
    }
    return lines;
}

TEST(DesktopAnalyticsSdk, WritesOneJsonLinePerEventInTheDataFolder) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    AnalyticsSdk::Initialize();
    // One field for each kind of value: text, 32-bit and 64-bit integers, a fraction and a flag.
    // The score, 2^40 = 1099511627776, would be lost if it were cut to 32 bits, and the last text
    // holds quotes and a newline that must be escaped, or the event would spread over two lines of
    // the file.
    std::vector<AnalyticsField> fields{{"name", std::string("out")},
                                       {"ST1", std::string("game")},
                                       {"steps", std::int32_t{4}},
                                       {"score", std::int64_t{1} << 40},
                                       {"ratio", 0.5},
                                       {"won", true},
                                       {"quote", std::string("say \"hi\"\nbye")}};
    AnalyticsSdk::NewDesignEvent("game_Level_1_2_moves_out", fields);
    AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Complete, "Level_1_2");

    std::vector<nlohmann::json> lines = ReadLines(dir.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "initialize");
    const nlohmann::json& design = lines[1];
    EXPECT_EQ(design["type"], "design");
    EXPECT_EQ(design["eventId"], "game_Level_1_2_moves_out");
    EXPECT_EQ(design["mergeFields"], false);
    EXPECT_EQ(design["fields"]["steps"], 4);
    EXPECT_EQ(design["fields"]["score"], std::int64_t{1} << 40);
    EXPECT_EQ(design["fields"]["ratio"], 0.5);
    EXPECT_EQ(design["fields"]["won"], true);
    EXPECT_EQ(design["fields"]["quote"], "say \"hi\"\nbye");
    EXPECT_EQ(lines[2]["type"], "progression");
    EXPECT_EQ(lines[2]["status"], "Complete");
    EXPECT_EQ(lines[2]["progression01"], "Level_1_2");
    for (const auto& line : lines) {
        std::string time = line["time"];
        // The length fixes the format: 10 characters of date, the T, 12 of time with milliseconds
        // and the Z make 24.
        EXPECT_EQ(time.size(), 24u) << time; // 2026-01-02T03:04:05.678Z
        EXPECT_EQ(time.back(), 'Z');
    }
}

TEST(DesktopAnalyticsSdk, EventsBeforeInitializationAreDroppedWithAWarning) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    TestSupport::ConsoleCapture console;
    AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, "Level_1_1");
    EXPECT_TRUE(console.Contains(LogLevel::Warning, "Analytics SDK is not initialized"));
    // The early event must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics.jsonl"));
}

TEST(DesktopAnalyticsSdk, AFileThatCannotBeWrittenIsReportedOnceWithTheReasonUntilItCanBeAgain) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    TestSupport::ConsoleCapture console;
    const std::filesystem::path file = dir.Path() / "analytics.jsonl";
    // The whole message is matched, with the system's own reason in brackets, which is what
    // opening a directory for writing gives.
    const std::string failure = "Analytics SDK: cannot open " + file.string() +
                                " for writing (Is a directory); the events are not kept until it can be "
                                "written again";
    // Something in the way of the file, as a full disk or a read-only folder would be for every event.
    std::filesystem::create_directory(file);
    // The initialisation writes a line too, so with the loop there are four failures in a row
    // behind the single report.
    AnalyticsSdk::Initialize();
    for (int i = 0; i < 3; ++i) {
        AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, "Level_1_1");
    }
    EXPECT_EQ(console.Count(failure), 1u) << "one line for the failures in a row";

    std::filesystem::remove(file);
    AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Complete, "Level_1_1");
    // One line means that the events which failed earlier are lost and not written later.
    ASSERT_EQ(ReadLines(file).size(), 1u) << "the events are written again once they can be";
    // A second obstacle after a successful write shows that success re-arms the report.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, "Level_1_2");
    EXPECT_EQ(console.Count(failure), 2u) << "a new failure after a line got through is reported again";
    // The two failure reports are the whole console output, so the recovery in between adds no
    // line.
    EXPECT_EQ(console.Lines().size(), 2u);
}

} // namespace
