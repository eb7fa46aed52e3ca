#pragma once
// Routines: resumable procedures on C++20 coroutines, run by the engine's scheduler on behalf of a component.
//
//     Routine Blink(Ref<SceneObject> target) {
//         for (int i = 0; i < 3; ++i) {
//             target->SetActive(false);
//             co_await WaitForSeconds{0.5};
//             target->SetActive(true);
//             co_await WaitForNextFrame{};
//         }
//     }
//     component.StartRoutine(Blink(object));
//
// Calling a routine function only creates the routine; starting it runs its first step at once. A Routine
// value is a copyable handle with identity: starting, queueing and stopping all refer to the same routine.

#include "platform/Coroutine.h"
#include "platform/Object.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Platform {

class Component;

// A wait with a keep-waiting test, asked when it is awaited and then once per frame.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    [[nodiscard]] virtual bool KeepWaiting() = 0;
};

struct WaitForNextFrame {};
// Resumes after the frame has been drawn.
struct WaitForEndOfFrame {};
// Seconds of scaled (game) time.
struct WaitForSeconds {
    double seconds;
};
// Seconds of real time, independent of the time scale.
struct WaitForSecondsRealtime {
    double seconds;
};

class WaitUntil final : public CustomWait {
public:
    explicit WaitUntil(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool KeepWaiting() override { return !_predicate(); }

private:
    std::function<bool()> _predicate;
};

class WaitWhile final : public CustomWait {
public:
    explicit WaitWhile(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool KeepWaiting() override { return _predicate(); }

private:
    std::function<bool()> _predicate;
};

namespace Detail {
struct RoutineState;

// What a suspended routine waits for: one kind per wait that a routine can await.
enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Child, Custom };

// Routine frames and their bookkeeping are made and dropped all the time (a sound, a fade, a wait): their
// memory goes back to per-size free lists instead of the heap, so a warm game starts routines without
// allocating. Main thread only, like the routines.
void* RecycledAllocate(std::size_t size);
void RecycledFree(void* block, std::size_t size) noexcept;
// Puts blocks on the free lists ahead of need, until `count` of every size up to `largest` bytes exist. The
// lists otherwise grow only when more routines of one size are alive at once than ever before, which can
// first happen in the middle of play (a music fade meeting a level's own routines).
void ReserveRecycled(std::size_t largest, int count);
} // namespace Detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;

    [[nodiscard]] bool IsValid() const noexcept { return _state != nullptr; }
    [[nodiscard]] bool IsStarted() const noexcept;
    // Started and neither finished nor stopped.
    [[nodiscard]] bool IsRunning() const noexcept;
    // Finished by itself, failed or stopped.
    [[nodiscard]] bool IsDone() const noexcept;
    explicit operator bool() const noexcept { return IsValid(); }
    bool operator==(const Routine& other) const noexcept { return _state == other._state; }

    [[nodiscard]] Detail::RoutineState* State() const noexcept { return _state.get(); }

    struct promise_type {
        Detail::RoutineState* state = nullptr;

        static void* operator new(std::size_t size) { return Detail::RecycledAllocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            Detail::RecycledFree(frame, size);
        }

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        struct Awaiter {
            Detail::RoutineState* self;
            Detail::WaitKind kind;
            double seconds = 0;
            std::shared_ptr<Detail::RoutineState> child{};
            CustomWait* custom = nullptr;
            std::shared_ptr<CustomWait> hold{};

            bool await_ready();
            bool await_suspend(Handle handle);
            void await_resume() const noexcept {}
        };

        Awaiter await_transform(WaitForNextFrame) { return {state, Detail::WaitKind::NextFrame}; }
        // Waits may also be awaited by reference (a wait kept for a routine's whole life).
        Awaiter await_transform(std::nullptr_t) { return {state, Detail::WaitKind::NextFrame}; }
        Awaiter await_transform(WaitForEndOfFrame) { return {state, Detail::WaitKind::EndOfFrame}; }
        Awaiter await_transform(WaitForSeconds w) { return {state, Detail::WaitKind::Seconds, w.seconds}; }
        Awaiter await_transform(WaitForSecondsRealtime w) {
            return {state, Detail::WaitKind::RealSeconds, w.seconds};
        }
        // A nested routine: started at once if it has not started; resumes this one when it ends.
        Awaiter await_transform(const Routine& child) {
            return {state, Detail::WaitKind::Child, 0, child._state};
        }
        Awaiter await_transform(CustomWait& wait) { return {state, Detail::WaitKind::Custom, 0, {}, &wait}; }
        template <class W, class = std::enable_if_t<std::is_base_of_v<CustomWait, W>>>
        Awaiter await_transform(std::shared_ptr<W> wait) {
            CustomWait* raw = wait.get();
            return {state, Detail::WaitKind::Custom, 0, {}, raw, std::move(wait)};
        }
    };

private:
    friend class Scheduler;
    explicit Routine(std::shared_ptr<Detail::RoutineState> state) : _state(std::move(state)) {}
    std::shared_ptr<Detail::RoutineState> _state;
};

} // namespace Platform
