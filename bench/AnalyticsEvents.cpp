// Shows that analytics events are recycled: once the pool has grown to the events alive in one frame,
// creating, filling and sending an event allocates nothing, explicitly or through the end-of-frame flush; and
// that the desktop SDK writes its JSON lines without allocating.
// Global operator new is replaced in this program to count every heap allocation.
//
//     build/bench/AnalyticsEvents [iterations]

#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/sdk/Analytics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string_view>
#include <vector>

#include "CountingAllocator.h"
#include "LoopApp.h"
#include "Measure.h"

namespace {

using Bench::Figure;
using Bench::Measure;

// A provider that only counts what reaches it, so that the figures are the event path's own.
class Counter final : public Tarvo::IAnalytic {
public:
    explicit Counter(std::string_view name) : _name(name) {}
    std::string_view Name() const override { return _name; }
    void LogEvent(Tarvo::AnalyticsEvent& e) override { values += e.EventData().size(); }
    std::size_t values = 0;

private:
    std::string_view _name;
};

} // namespace

int main(int argc, char** argv) {
    const long iterations = argc > 1 ? std::atol(argv[1]) : 100000;
    Platform::Console::SetEcho(false);
    std::vector<Figure> figures;
    figures.reserve(6);
    {
        Platform::Application app(Bench::HeadlessOptions());
        Bench::BootWithLoop(app);
        auto& analytics = Tarvo::Service<Tarvo::Analytics>::Instance();
        auto sdk = std::make_shared<Counter>("AnalyticsSdk");
        auto other = std::make_shared<Counter>("Other");
        analytics.Add(sdk);
        analytics.Add(other);
        const std::string_view withoutSdk[] = {"AnalyticsSdk"};

        figures.push_back(Measure("Create(game, Level_1_12, started) + SendWithout", iterations, [&] {
            Tarvo::AnalyticsEvent::Create("game", "Level_1_12", "started").SendWithout(withoutSdk);
        }));
        figures.push_back(Measure("Create(4 subtypes) + 3 parameters + Send", iterations, [] {
            Tarvo::AnalyticsEvent::Create("game", "Level_1_12", "moves", "out")
                .Parameter("steps", 0)
                .Parameter("score", std::int64_t{1200})
                .Parameter("ratio", 0.5)
                .Send();
        }));
        figures.push_back(Measure("frame with 3 events left to the end-of-frame flush", iterations / 10, [&] {
            Tarvo::AnalyticsEvent::Create("Launched");
            Tarvo::AnalyticsEvent::Create("game", "Level_1_1", "moves", "out");
            Tarvo::AnalyticsEvent::Create("game", "Level_1_1", "moves", "earned").Parameter("steps", 4);
            app.RunFrame(1.0 / 60.0);
        }));
        std::printf("events delivered: %zu values; pool slots: %d\n", sdk->values + other->values,
                    analytics.IssuedCount() + analytics.PooledCount());
    }
    {
        // The desktop SDK's lines, written to a file in a folder of their own.
        const auto folder = std::filesystem::temp_directory_path() / "tarvo-analytics-bench";
        std::filesystem::remove_all(folder);
        Platform::DesktopAnalyticsSdk sdk(folder);
        sdk.Initialize();
        const std::vector<Platform::AnalyticsField> fields{{"name", std::string("out")},
                                                           {"ST1", std::string("game")},
                                                           {"steps", std::int32_t{4}},
                                                           {"ratio", 0.5}};
        figures.push_back(Measure("desktop SDK: progression event written to its file", iterations / 10, [&] {
            sdk.ProgressionEvent(Platform::ProgressionStatus::Start, "Level_1_12");
        }));
        figures.push_back(Measure("desktop SDK: design event with 4 fields written", iterations / 10,
                                  [&] { sdk.DesignEvent("game_Level_1_12_moves_out", fields, false); }));
        std::filesystem::remove_all(folder);
    }
    std::printf("%-55s %12s %14s %10s\n", "operation", "operations", "allocations", "ns/op");
    for (const Figure& f : figures) {
        std::printf("%-55s %12ld %14zu %10.1f\n", f.what, f.operations, f.allocations, f.nanoseconds);
    }
    return 0;
}
