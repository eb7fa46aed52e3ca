// Tween throughput and the no-allocation rule: 100 objects that keep starting sequences (delay, scale, a
// joined float tween, an interval, a callback, a punch), jumps, Bezier flights and endless rotations,
// frame after frame. Once the pool is warm neither the frames nor the new tweens touch the heap.
//
//   build/bench/Tweens                 (allocation check, then the timings)

#include "platform/tween/Tweens.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/tween/TransformTweens.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "CountingAllocator.h"

namespace {

using namespace Platform;

constexpr int Objects = 100;
constexpr double Frame = 1.0 / 60;

// The game's kinds of tween, restarted whenever an object's previous set has finished.
class Scene {
public:
    Scene() {
        // Twelve slots per object, 1200 in all, leave room for the eight steps of a sequence and
        // the sequence itself.
        TweenEngine::Reserve(Objects * 12);
        for (int i = 0; i < Objects; ++i) {
            _objects.push_back(&SceneObject::Create("o")->GetTransform());
        }
        // Sized once here, because Start hands the tweens the address of an element and a later
        // resize could move it.
        _alpha.resize(Objects);
        _busy.resize(Objects, false);
        // This rotation never completes and sets no busy flag, so it runs beside object 0's
        // sequences without holding up their restart.
        DoLocalRotate(*_objects[0], Vector3(0, 0, -360), 2.0f, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
    }

    void Frame() {
        // An object whose sequence completes during RunFrame gets its next one at the following
        // call, before that frame is run.
        for (int i = 0; i < Objects; ++i) {
            if (!_busy[i]) {
                Start(i);
            }
        }
        // The qualifier reaches the constant; plain Frame would name this method.
        _app.RunFrame(::Frame);
    }

    [[nodiscard]] long Callbacks() const noexcept { return _callbacks; }

private:
    void Start(int i) {
        _busy[i] = true;
        Transform& t = *_objects[i];
        t.SetLocalScale(Vector3(0));
        // Object 37 goes to (7, 3). The jump below takes this position as its target while the
        // sequence is being built, so the reset has to come first.
        t.SetLocalPosition(Vector3(static_cast<float>(i % 10), static_cast<float>(i / 10), 0));
        float* alpha = &_alpha[i];
        *alpha = 0;
        // Not counting the delay, the object grows until 0.25 s, shrinks until 0.35 and rests
        // until 0.40, when the callback fires; punch and jump then end at 0.55. The delay adds 0
        // to 0.06 s: 0.02 for object 37.
        Sequence s = Tweens::NewSequence();
        s.SetDelay(0.01f * static_cast<float>(i % 7))
            .Append(DoScale(t, Vector3(1.1f, 1.1f, 0), 0.25f))
            .Join(Tweens::To([alpha] { return *alpha; }, [alpha](float a) { *alpha = a; }, 1.0f, 0.25f))
            .Append(DoScale(t, Vector3(1, 1, 0), 0.1f))
            .AppendInterval(0.05f)
            .AppendCallback([this] { ++_callbacks; })
            .Append(DoPunchScale(t, Vector3(0.45f, 0.45f, 0), 0.15f, 1, 1))
            .Join(DoLocalJump(t, t.LocalPosition(), 0.75f, 1, 0.15f));
        const std::array<Vector3, 3> path{Vector3(4, 2, 0), Vector3(0, 1.7f, 0), Vector3(4, -1.7f, 0)};
        // Insert puts the flight at 0.2 to 0.5 s, across the appended steps. Completion clears the
        // flag that keeps Frame from starting this object again.
        s.Insert(0.2f, DoPath(t, path, 0.3f)).OnComplete([this, i] { _busy[i] = false; });
    }

    Application _app;
    std::vector<Transform*> _objects;
    std::vector<float> _alpha;
    std::vector<bool> _busy;
    long _callbacks = 0;
};

// Runs the scene warm, then counts allocations over many more frames.
int CheckNoAllocations() {
    // Taken before the scene exists, so the warm-up figure includes building it.
    const long start = g_allocations.load();
    Scene scene;
    // 300 frames are 5 s, about eight rounds of a sequence that lasts at most 0.61 s.
    for (int i = 0; i < 300; ++i) {
        scene.Frame();
    }
    const long warmUp = g_allocations.load() - start;
    const int slots = TweenEngine::SlotCount();
    const long before = g_allocations.load();
    const long callbacksBefore = scene.Callbacks();
    constexpr int Frames = 3000;
    for (int i = 0; i < Frames; ++i) {
        scene.Frame();
    }
    // Read before printf, which may allocate on its own.
    const long allocations = g_allocations.load() - before;
    const long sequences = scene.Callbacks() - callbacksBefore;
    std::printf("tweens: %d frames, %ld sequences of 8 tweens started and finished, %d pooled slots "
                "(after warm-up: %d), %ld heap allocations (warm-up: %ld)\n",
                Frames, sequences, TweenEngine::SlotCount(), slots, allocations, warmUp);
    // A pool that grew fails the check too, even if no allocation was counted.
    return allocations == 0 && TweenEngine::SlotCount() == slots ? 0 : 1;
}

void BM_TweenFrame(benchmark::State& state) {
    Scene scene;
    // Warming up outside the timed loop keeps start-up cost out of the result.
    for (int i = 0; i < 300; ++i) {
        scene.Frame();
    }
    for (auto _ : state) {
        scene.Frame();
    }
    state.counters["active"] = TweenEngine::ActiveCount();
    // kIsRate divides the iterations by the elapsed time, which gives frames per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TweenFrame);

} // namespace

int main(int argc, char** argv) {
    // A failed check does not stop the timings; it is reported through the exit code.
    int result = CheckNoAllocations();
    if (result != 0) {
        std::printf("FAIL: a warm tween frame allocated\n");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return result;
}
