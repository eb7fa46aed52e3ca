/*
 * Boots a headless application with the loop and the provider hooked in after scene load, sends
 * events by two routes and checks the lines that arrive in analytics.jsonl. Calls made straight to
 * the SDK are written in the order they are made, while events built with AnalyticsEvent::Create
 * wait for the end of the frame. The file order therefore differs from the order of the calls in
 * the test.
 */
#include "game/Services/AnalyticsSdkProvider.h"
#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "platform/sdk/Analytics.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using Sources::Core::AnalyticsSdkProvider;
using Tarvo::AnalyticsEvent;

namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(AnalyticsSdkProvider, GameEventsBecomeDesignEventsInTheDesktopFile) {
    TestSupport::TempDir dir;
    Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
    app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
    app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "AnalyticsSdkProvider.Initialize",
                       &AnalyticsSdkProvider::Initialize);
    app.Boot("Main");
    Platform::AnalyticsSdk::Initialize();

    AnalyticsEvent::Create("Launched");
    std::vector<std::string_view> withoutSdk{AnalyticsSdkProvider::NAME};
    // Excluding the provider by name keeps this event out of the file, so five calls and the
    // initialisation give four lines, not five.
    AnalyticsEvent::Create("game", "Level_1_1", "started").SendWithout(withoutSdk);
    Platform::AnalyticsSdk::NewProgressionEvent(Platform::ProgressionStatus::Start, "Level_1_1");
    AnalyticsEvent::Create("game", "Level_1_1", "moves", "out").Parameter("steps", 0);
    app.RunFrame(1.0 / 60);

    std::vector<nlohmann::json> lines = Lines(dir.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u)
        << "initialisation, progression, and the two events sent at the end of the frame";
    // The progression call was made after "Launched" was created, yet it comes first because it
    // did not wait for the frame.
    EXPECT_EQ(lines[1]["type"], "progression");
    EXPECT_EQ(lines[1]["status"], "Start");
    EXPECT_EQ(lines[2]["eventId"], "Launched");
    EXPECT_EQ(lines[2]["fields"], nlohmann::json::parse(R"({"name":"Launched"})"));
    // The id joins the four name parts with underscores; the second part, Level_1_1, is also
    // carried as the field ST2.
    EXPECT_EQ(lines[3]["eventId"], "game_Level_1_1_moves_out");
    EXPECT_EQ(lines[3]["fields"]["steps"], 0);
    EXPECT_EQ(lines[3]["fields"]["ST2"], "Level_1_1");
    EXPECT_EQ(lines[3]["mergeFields"], false);
    EXPECT_EQ(Tarvo::Service<Tarvo::Analytics>::Instance().IssuedCount(), 0);
}

} // namespace
