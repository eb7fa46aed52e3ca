// Shows that the framework's per-frame paths allocate nothing once warm: raising a loop event, dispatching a
// signal, and resuming a routine that waits a frame (with the frame loop's host running). Global operator
// new and delete are replaced in this program to count every heap allocation.
//
//     build/bench/CoreAllocations [iterations]

#include "framework/core/Loop.h"
#include "framework/core/Pool.h"
#include "framework/core/Signal.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/Routine.h"
#include "platform/Statics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "CountingAllocator.h"
#include "LoopApp.h"
#include "Measure.h"

namespace {

using Bench::Figure;
using Bench::Measure;

// Measures loop events, signals, pools and routines one after another in a single booted
// application, then turns the results into a table and an exit code. Each section sets up its
// handlers, pool or routines first and only then hands Measure a small lambda, so the setup stays
// out of the figure. The application lives in an inner block where all the measuring happens, and
// the statics are reset once it is gone. The figures are declared outside that block, so they are
// still there to print.
struct Listener {
    int calls = 0;
    void OnUpdate() { ++calls; }
    void OnSignal(int value) { calls += value; }
};

class RoutineOwner : public Platform::Component {};

// A minimal entity for the pool of shared pointers: it stores the id and owner given through the
// setters, and Reset is empty because there is no other state to clear between uses.
class PooledEvent final : public Tarvo::Implementation::IPoolEntity {
public:
    int Id() const override { return _id; }
    void SetId(int id) override { _id = id; }
    Tarvo::Implementation::IPoolContainer* Owner() const override { return _owner; }
    void SetOwner(Tarvo::Implementation::IPoolContainer* owner) override { _owner = owner; }
    void Reset() override {}

private:
    int _id = 0;
    Tarvo::Implementation::IPoolContainer* _owner = nullptr;
};

// Never finishes: it waits first and counts afterwards, so starting it adds nothing and each later
// resume adds one. Only the counter's address is kept, so the caller's variable must outlive the
// routine.
Platform::Routine EveryFrame(long* resumes) {
    for (;;) {
        co_await Platform::WaitForNextFrame{};
        ++*resumes;
    }
}

} // namespace

int main(int argc, char** argv) {
    // atol turns text that is not a number into 0.
    const long iterations = argc > 1 ? std::atol(argv[1]) : 100000;
    Platform::Console::SetEcho(false);
    std::vector<Figure> figures;
    {
        Platform::Application app(Bench::HeadlessOptions());
        Bench::BootWithLoop(app);

        Listener listener;
        Tarvo::Loop::EventUpdate().Add(Platform::Delegate<void()>::Bind<&Listener::OnUpdate>(&listener));
        // A lambda paired with the listener's address, so both ways of building a handler are
        // raised by one event.
        Tarvo::Loop::EventUpdate().Add({&listener, [&listener] { ++listener.calls; }});
        figures.push_back(Measure("Loop.EventUpdate raise (3 handlers)", iterations,
                                  [] { Tarvo::Loop::EventUpdate().Raise(); }));

        Tarvo::Signal<int> signal;
        signal.AddListener(Tarvo::Signal<int>::Handler::Bind<&Listener::OnSignal>(&listener));
        // Subtracts what the two bound listeners add: Dispatch(1) changes calls by 1 - 1 + 1 = 1.
        signal.AddListener({&listener, [&listener](int value) { listener.calls -= value; }});
        signal.AddListener(Tarvo::Signal<int>::Handler::Bind<&Listener::OnSignal>(&listener));
        figures.push_back(
            Measure("Signal<int> dispatch (3 listeners)", iterations, [&signal] { signal.Dispatch(1); }));

        Tarvo::Signal<int> nested;
        // Dispatches the same signal from inside its own handler. Dispatch(3) runs it with 3, 2, 1
        // and 0, four calls in all, and 0 ends the recursion.
        nested.AddListener({&nested, [&nested](int depth) {
                                if (depth > 0) {
                                    nested.Dispatch(depth - 1);
                                }
                            }});
        figures.push_back(
            Measure("Signal<int> nested dispatch (depth 3)", iterations, [&nested] { nested.Dispatch(3); }));

        auto events = Tarvo::Pool<std::shared_ptr<PooledEvent>>::Build();
        events->Initialize(25);
        figures.push_back(Measure("Pool<shared_ptr> pull + push", iterations, [&events] {
            auto event = events->Pull();
            events->Push(*event);
        }));

        auto objects = Tarvo::Pool<Platform::SceneObject*>::Build(
            [] { return Platform::SceneObject::Create("pooled"); }, {});
        objects->Initialize(28);
        figures.push_back(Measure("Pool<SceneObject*> pull + show + push", iterations, [&objects] {
            Platform::SceneObject* object = objects->Pull();
            object->SetActive(true);
            objects->PushInstance(object);
        }));

        auto* owner = Platform::SceneObject::Create("owner")->AddComponent<RoutineOwner>();
        long resumes = 0;
        for (int i = 0; i < 10; ++i) {
            owner->StartRoutine(EveryFrame(&resumes));
        }
        Tarvo::Loop::StartRoutine(EveryFrame(&resumes));
        // Ten routines on the component and one on the loop make 11 resumes a frame, so 100000
        // iterations become 10000 frames and 110000 resumes.
        const long frames = iterations / 10;
        figures.push_back(Measure("frame: loop events + 11 routines waiting a frame", frames,
                                  [&app] { app.RunFrame(1.0 / 60.0); }));
        // A count of zero allocations would prove nothing if the routines had stood still. Only
        // the lower bound is checked, so extra resumes are accepted.
        if (resumes < frames * 11) {
            std::fprintf(stderr, "routines did not run every frame (%ld resumes)\n", resumes);
            return 1;
        }
    }
    Platform::Statics::ResetAll();

    std::printf("command: %s %ld\n", argv[0], iterations);
    std::printf("%-52s %12s %12s %10s\n", "operation (warm)", "operations", "allocations", "ns/op");
    bool clean = true;
    for (const auto& f : figures) {
        std::printf("%-52s %12ld %12zu %10.1f\n", f.what, f.operations, f.allocations, f.nanoseconds);
        // A single figure with an allocation makes this false for good, and the exit status 1.
        clean = clean && f.allocations == 0;
    }
    std::printf("%s\n", clean ? "no allocation once warm" : "ALLOCATIONS FOUND");
    return clean ? 0 : 1;
}
