// Heap allocations of advertising in a running game: the AdMob network of the shipped configuration over the
// simulated ad service, with the banner shown and rotating, and the rewarded and interstitial placements kept
// fetched by the mediator's availability loop, for a minute of game time after a warm-up.
//
//   build/release/AdsAllocations     allocations per warm minute, frames that allocated, banner rotations;
//                                    allocations of banner hide-and-show cycles, as around a level
//
// Once warm, only loads allocate: each is given a new SDK object (one that was destroyed does not load again)
// with its handler lists; the simulated service keeps each request once and the strip of each banner unit.

#include "framework/admob/AdMob.h"
#include "framework/admob/AdMobNetwork.h"
#include "framework/ads/Ads.h"
#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"
#include "framework/ads/Placements/AdsInterstitialPlacement.h"
#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"
#include "framework/core/Loop.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/PlatformTypes.h"
#include "platform/Statics.h"
#include "platform/sdk/MobileAdsSimulator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "CountingAllocator.h"

namespace {

constexpr double Frame = 1.0 / 60.0;

Platform::Options BenchOptions() {
    Platform::Options options;
    options.headless = true;
    options.dataDir = (std::filesystem::temp_directory_path() / "tarvo-ads-bench").string();
    return options;
}

// An application with the ads framework, the AdMob network on the simulated service and the game's three
// placements, the banner shown at the bottom.
struct AdsGame {
    struct Registered {
        Registered() {
            Platform::RegisterTypes();
            Tarvo::Ads::RegisterTypes();
            Tarvo::AdMob::RegisterTypes();
            Tarvo::Implementation::SessionProviderAsPreferences::Registration();
            Tarvo::AdMob::AdMobNetwork::Registration();
        }
    };

    AdsGame() {
        Tarvo::Loop::Initialize();
        banner.Show(Tarvo::Ads::AdAnchor::Bottom);
    }

    Platform::Application app{BenchOptions()};
    Registered registered; // after the application, before the placements
    Tarvo::Ads::Placements::AdsAnchoredBannerPlacement banner{"banner", 30};
    Tarvo::Ads::Placements::AdsRewardedVideoPlacement rewarded{"rewarded"};
    Tarvo::Ads::Placements::AdsInterstitialPlacement interstitial{"interstitial", 60};
};

void BM_AdsWarmMinute(benchmark::State& state) {
    Platform::Console::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        long frames = 0;
        long allocatingFrames = 0;
        long allocations = 0;
        long rotations = 0;
        {
            AdsGame game;
            auto& app = game.app;
            app.RunFrames(40 * 60, Frame); // warm: units loaded, a rotation done, the scheduler's lists grown
            state.ResumeTiming();

            const std::uint64_t requestsBefore = Platform::Sdk::MobileAdsSimulator::RequestCount();
            for (int f = 0; f < 60 * 60; ++f) {
                const long before = g_allocations.load();
                app.RunFrame(Frame);
                const long made = g_allocations.load() - before;
                allocations += made;
                allocatingFrames += made > 0 ? 1 : 0;
                ++frames;
            }
            rotations = static_cast<long>(Platform::Sdk::MobileAdsSimulator::RequestCount() - requestsBefore);

            state.PauseTiming();
            app.Shutdown();
        }
        Platform::Statics::ResetAll();
        state.counters["allocations"] = static_cast<double>(allocations);
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["ad_requests"] = static_cast<double>(rotations);
        state.counters["allocations_per_request"] =
            rotations > 0 ? static_cast<double>(allocations) / static_cast<double>(rotations) : 0.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdsWarmMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

// The banner taken off and put back (a screen that hides it, then the next that shows it), ten times after a
// warm-up cycle: each hide releases the banner up and the network loads it again while it is off.
void BM_BannerHideAndShow(benchmark::State& state) {
    Platform::Console::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        long allocations = 0;
        long cycles = 0;
        long requests = 0;
        {
            AdsGame game;
            auto& app = game.app;
            auto& banner = game.banner;
            auto cycle = [&] {
                banner.Hide();
                app.RunFrames(5 * 60, Frame);
                banner.Show(Tarvo::Ads::AdAnchor::Bottom);
                app.RunFrames(10 * 60, Frame);
            };
            app.RunFrames(10 * 60, Frame);
            cycle();
            state.ResumeTiming();

            const std::uint64_t requestsBefore = Platform::Sdk::MobileAdsSimulator::RequestCount();
            const long before = g_allocations.load();
            for (; cycles < 10; ++cycles) {
                cycle();
            }
            allocations = g_allocations.load() - before;
            requests = static_cast<long>(Platform::Sdk::MobileAdsSimulator::RequestCount() - requestsBefore);

            state.PauseTiming();
            app.Shutdown();
        }
        Platform::Statics::ResetAll();
        state.counters["allocations"] = static_cast<double>(allocations);
        state.counters["cycles"] = static_cast<double>(cycles);
        state.counters["ad_requests"] = static_cast<double>(requests);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BannerHideAndShow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
