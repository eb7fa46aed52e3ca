#pragma once
// Engine internal: the routine scheduler and the state behind each Routine handle. Only the engine includes
// this; components start and stop routines through Component.

#include "platform/Object.h"
#include "platform/Routine.h"

#include <exception>
#include <memory>
#include <vector>

namespace Platform {

class Component;

namespace Detail {

template <class T> struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U> RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RecycledAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RecycledFree(p, n * sizeof(T)); }
    template <class U> bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<const LifeToken> ownerLife;
    bool started = false;
    bool finished = false;
    bool stopped = false;
    bool executing = false;
    bool scheduled = false;
    bool startedAsNested = false;

    WaitKind wait = WaitKind::None;
    long waitFrame = 0;
    double waitUntil = 0;
    CustomWait* custom = nullptr;
    std::shared_ptr<CustomWait> customHold;
    std::shared_ptr<RoutineState> child;
    std::vector<std::shared_ptr<RoutineState>, RecyclingAllocator<std::shared_ptr<RoutineState>>> waiters;
    std::exception_ptr exception;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();
};

} // namespace Detail

// The engine's routine scheduler; one per application.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    Routine Start(Routine routine, Component* owner);
    void StartState(const std::shared_ptr<Detail::RoutineState>& state, Component* owner);
    void Stop(const Routine& routine);
    void StopAll(const Component* owner);
    [[nodiscard]] std::size_t RunningCount() const noexcept;

    // Resumes what waits for the next frame, for time or on a wait object.
    void UpdatePass();
    // Resumes what waits for the end of the frame.
    void EndOfFramePass();
    void Compact();
    void Clear();

    // The phase of the frame, which decides when an end-of-frame wait made now is resumed.
    void SetInEndOfFrame(bool inEndOfFrame) noexcept { _inEndOfFrame = inEndOfFrame; }

    [[nodiscard]] static Scheduler& Current();

private:
    friend struct Routine::promise_type::Awaiter;
    friend class Routine;
    void Resume(const std::shared_ptr<Detail::RoutineState>& state);
    void Finish(const std::shared_ptr<Detail::RoutineState>& state);
    void StopState(Detail::RoutineState& state);

    std::vector<std::shared_ptr<Detail::RoutineState>> _routines;
    std::size_t _running = 0;
    bool _inEndOfFrame = false;
};

} // namespace Platform
