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
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics.jsonl"));
}

} // namespace
