// Heap allocations of the audio players in a warm game: 25 sounds a second are started and run to their end
// (some with a fade, some with a delay, each with a completion callback) for a minute of game time on the
// headless clock. Once the pool and the routine memory are warm, none of this should allocate.
//
//   build/release/AudioAllocations            allocations per warm minute, sounds started and completed

#include "framework/core/GameAudio.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Application.h"
#include "platform/AudioClip.h"
#include "platform/Console.h"
#include "platform/Statics.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "CountingAllocator.h"

namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr int SoundsPerSecond = 25;

long g_completed = 0;
void OnCompleted() {
    ++g_completed;
}

// Runs `seconds` of game time, starting sounds at the given rate; returns how many were started.
long Play(Platform::Application& app, const std::shared_ptr<Platform::AudioClip>& clip, double seconds) {
    auto& audio = Tarvo::Service<Tarvo::GameAudio>::Instance();
    const long frames = static_cast<long>(seconds / Frame);
    long started = 0;
    double due = 0;
    for (long f = 0; f < frames; ++f) {
        due += SoundsPerSecond * Frame;
        while (due >= 1) {
            due -= 1;
            auto& instance = audio.Play(clip).SetVolume(0.7f).SetChannel(Tarvo::AudioChannel::Sound);
            if (started % 5 == 0) {
                instance.SetFade(0.1f);
            } else if (started % 5 == 1) {
                instance.SetDelay(0.05f);
            }
            instance.EventCompleted(Platform::Delegate<void()>::Bind<&OnCompleted>());
            ++started;
        }
        app.RunFrame(Frame);
    }
    return started;
}

void BM_AudioWarmMinute(benchmark::State& state) {
    Platform::Console::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        Platform::Options options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() / "tarvo-audio-bench").string();
        Platform::Application app(options);
        Tarvo::Implementation::SessionProviderAsPreferences::Registration();
        Tarvo::Loop::Initialize();
        Tarvo::GameAudio::Initialize();
        auto clip =
            Platform::AudioClip::Load(std::filesystem::path(TARVO_SOURCE_ASSETS) / "Sounds" / "swap.ogg");
        app.RunFrames(2, Frame);
        Play(app, clip, 10); // warm: the pool, the scheduler's lists and the routine memory
        g_completed = 0;
        state.ResumeTiming();

        const long before = g_allocations.load();
        const long started = Play(app, clip, 60);
        const long allocations = g_allocations.load() - before;

        state.PauseTiming();
        state.counters["allocations"] = static_cast<double>(allocations);
        state.counters["started"] = static_cast<double>(started);
        state.counters["completed"] = static_cast<double>(g_completed);
        state.counters["players"] =
            static_cast<double>(Tarvo::Service<Tarvo::GameAudio>::Instance().InstanceCount());
        app.Shutdown();
        Platform::Statics::ResetAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AudioWarmMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
