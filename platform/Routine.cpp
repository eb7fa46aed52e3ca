/*
 * Each coroutine frame is paired with a RoutineState, which the handles and the scheduler's list
 * hold and into which the routine's current wait is written. Starting a routine runs its first
 * step at once; later steps come from UpdatePass for frame, time and custom waits, from
 * EndOfFramePass for end-of-frame waits, and from Finish for a routine that awaited another.
 * Finishing or stopping only clears the scheduled flag, so list positions hold during a pass, and
 * Compact drops the dead entries. Frames come from per-size free lists that all schedulers share
 * without locking.
 */
#include "platform/Routine.h"

#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/Time.h"
#include "platform/internal/Scheduler.h"

#include <algorithm>
#include <cassert>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace Platform {

namespace {
Scheduler* g_current = nullptr;
// Time waits compare accumulated frame times; allow for their rounding.
constexpr double TimeTolerance = 1e-6;
} // namespace

namespace Detail {

namespace {
// Blocks are rounded up to size classes of 64 bytes; larger ones than the last class use the heap.
constexpr std::size_t ClassBytes = 64;
constexpr std::size_t ClassCount = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* heads[ClassCount] = {};
    // Blocks of each size ever taken from the heap; they live as long as the process.
    int made[ClassCount] = {};
};

// Trivially destructible, so frames released while the process exits still find it.
FreeLists& Lists() {
    static FreeLists lists;
    return lists;
}

// Rounds up: 1 to 64 bytes give class 1, 65 give class 2, and 200 give (200 + 63) / 64 = 4, a
// block of 256 bytes. Classes 1 to 63 are recycled, so 4032 bytes is the largest size kept on a
// list.
std::size_t ClassOf(std::size_t size) {
    return (size + ClassBytes - 1) / ClassBytes;
}
} // namespace

void* RecycledAllocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == 0 || sizeClass >= ClassCount) {
        return ::operator new(size);
    }
    FreeBlock*& head = Lists().heads[sizeClass];
    if (head == nullptr) {
        ++Lists().made[sizeClass];
        return ::operator new(sizeClass* ClassBytes);
    }
    FreeBlock* block = head;
    ASAN_UNPOISON_MEMORY_REGION(block, sizeClass * ClassBytes);
    head = block->next;
    return block;
}

// `size` must fall in the class the block was allocated with, as the block doesn't record it; a
// wrong one would put it on another class's list.
void RecycledFree(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == 0 || sizeClass >= ClassCount) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    FreeBlock*& head = Lists().heads[sizeClass];
    free->next = head;
    head = free;
    // A routine frame used after its release is still caught by the address sanitizer.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock),
                              sizeClass * ClassBytes - sizeof(FreeBlock));
}

// `made` counts blocks in use as well as free ones, so a repeated call adds nothing. With
// `largest` 200 and `count` 8, classes 1 to 4 are each filled up to 8 blocks.
void ReserveRecycled(std::size_t largest, int count) {
    const std::size_t classes = std::min(ClassOf(largest), ClassCount - 1);
    for (std::size_t sizeClass = 1; sizeClass <= classes; ++sizeClass) {
        while (Lists().made[sizeClass] < count) {
            ++Lists().made[sizeClass];
            RecycledFree(::operator new(sizeClass* ClassBytes), sizeClass * ClassBytes);
        }
    }
}

} // namespace Detail

// The state owns the coroutine frame, while the promise inside the frame keeps only a plain
// pointer back; a shared pointer there would be a cycle and neither would be released.
Routine Routine::promise_type::get_return_object() {
    auto state =
        std::allocate_shared<Detail::RoutineState>(Detail::RecyclingAllocator<Detail::RoutineState>{});
    state->handle = Handle::from_promise(*this);
    this->state = state.get();
    return Routine(std::move(state));
}

// Kept for Finish to report. The coroutine then goes to its final suspend point, so Resume sees it
// as done.
void Routine::promise_type::unhandled_exception() noexcept {
    state->exception = std::current_exception();
}

bool Routine::IsStarted() const noexcept {
    return _state && _state->started;
}
bool Routine::IsRunning() const noexcept {
    return _state && _state->started && !_state->finished && !_state->stopped;
}
bool Routine::IsDone() const noexcept {
    return _state && (_state->finished || _state->stopped);
}

// A coroutine may be destroyed only while suspended; Resume holds a reference during each step so
// that this can't run in the middle of one.
Detail::RoutineState::~RoutineState() {
    if (handle) {
        handle.destroy();
    }
}

bool Routine::promise_type::Awaiter::await_ready() {
    switch (kind) {
    case Detail::WaitKind::Child: {
        if (child == nullptr || child->finished || child->stopped) {
            return true;
        }
        if (!child->started) {
            // The flag makes StopState end this child together with its awaiter; a child started
            // on its own keeps running. StartState runs the child's first step, and a child that
            // ends there lets the awaiter go on without suspending.
            child->startedAsNested = true;
            Scheduler::Current().StartState(child, self->owner);
        }
        return child->finished || child->stopped;
    }
    case Detail::WaitKind::Custom:
        return custom == nullptr || !custom->KeepWaiting();
    default:
        return false;
    }
}

bool Routine::promise_type::Awaiter::await_suspend(Handle) {
    auto& s = *self;
    s.wait = kind;
    // UpdatePass skips a routine until the frame count exceeds this, so even a wait of zero
    // seconds lasts until the next frame.
    s.waitFrame = Time::FrameCount();
    switch (kind) {
    case Detail::WaitKind::EndOfFrame:
        // Awaited during the end-of-frame pass of frame 10, the wait gets 11, so the running pass
        // can't resume the routine a second time; awaited earlier in frame 10 it keeps 10 and ends
        // in that frame's pass.
        if (Scheduler::Current()._inEndOfFrame) {
            s.waitFrame += 1;
        }
        break;
    case Detail::WaitKind::Seconds:
        s.waitUntil = Time::ScaledTime() + seconds;
        break;
    case Detail::WaitKind::RealSeconds:
        s.waitUntil = Time::RealtimeSinceStartup() + seconds;
        break;
    case Detail::WaitKind::Child:
        s.child = child;
        s.child->waiters.push_back(s.shared_from_this());
        break;
    case Detail::WaitKind::Custom:
        s.custom = custom;
        s.customHold = std::move(hold);
        break;
    case Detail::WaitKind::None:
    case Detail::WaitKind::NextFrame:
        break;
    }
    return true;
}

Scheduler::Scheduler() {
    _routines.reserve(256);
    g_current = this;
}

Scheduler::~Scheduler() {
    Clear();
    if (g_current == this) {
        g_current = nullptr;
    }
}

Scheduler& Scheduler::Current() {
    assert(g_current != nullptr && "routines need a running application");
    return *g_current;
}

Routine Scheduler::Start(Routine routine, Component* owner) {
    if (routine._state) {
        StartState(routine._state, owner);
    }
    return routine;
}

void Scheduler::StartState(const std::shared_ptr<Detail::RoutineState>& state, Component* owner) {
    if (state->started) {
        return;
    }
    state->started = true;
    state->owner = owner;
    if (owner != nullptr) {
        state->ownerLife = static_cast<const Object*>(owner)->Life();
    }
    state->scheduled = true;
    ++_running;
    _routines.push_back(state);
    Resume(state);
}

void Scheduler::Resume(const std::shared_ptr<Detail::RoutineState>& state) {
    // The argument may refer to an element of `_routines`, which moves when the step starts
    // another routine and the list grows; this copy stays valid and keeps the frame alive.
    std::shared_ptr<Detail::RoutineState> keep = state;
    if (!keep->scheduled || keep->executing) {
        return;
    }
    keep->executing = true;
    keep->wait = Detail::WaitKind::None;
    keep->child.reset();
    keep->custom = nullptr;
    keep->customHold.reset();
    keep->handle.resume();
    keep->executing = false;
    if (keep->handle.done()) {
        Finish(keep);
    }
}

void Scheduler::Finish(const std::shared_ptr<Detail::RoutineState>& state) {
    if (state->finished) {
        return;
    }
    state->finished = true;
    if (state->scheduled) {
        state->scheduled = false;
        --_running;
    }
    if (state->exception) {
        auto exception = std::exchange(state->exception, nullptr);
        Console::Exception(exception);
    }
    // Waiters go on inside this call, in the order they began to wait, and after a failure too.
    // The test passes over those stopped in the meantime.
    auto waiters = std::move(state->waiters);
    state->waiters.clear();
    for (auto& waiter : waiters) {
        if (waiter->scheduled && waiter->wait == Detail::WaitKind::Child && waiter->child == state) {
            Resume(waiter);
        }
    }
}

void Scheduler::Stop(const Routine& routine) {
    if (auto* state = routine.State()) {
        StopState(*state);
    }
}

void Scheduler::StopState(Detail::RoutineState& state) {
    if (!state.started || state.finished || state.stopped) {
        return;
    }
    // The coroutine frame isn't destroyed here: it lasts until the last reference goes, so a
    // routine can stop itself and run on to its next wait.
    state.stopped = true;
    if (state.scheduled) {
        state.scheduled = false;
        --_running;
    }
    // A nested routine is part of the routine that awaits it.
    if (state.child && state.child->startedAsNested) {
        // This routine is already unscheduled, so the child's own waiter loop passes over it.
        auto child = state.child;
        StopState(*child);
    }
    // Whoever waits on a stopped routine goes on at the next frame rather than inside this call.
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    for (auto& waiter : waiters) {
        if (waiter->scheduled && waiter->wait == Detail::WaitKind::Child) {
            waiter->wait = Detail::WaitKind::NextFrame;
            waiter->waitFrame = Time::FrameCount();
            waiter->child.reset();
        }
    }
}

void Scheduler::StopAll(const Component* owner) {
    if (_running == 0) {
        return;
    }
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        auto& state = *_routines[i];
        if (state.scheduled && state.owner == owner) {
            StopState(state);
        }
    }
}

std::size_t Scheduler::RunningCount() const noexcept {
    return _running;
}

void Scheduler::UpdatePass() {
    const long frame = Time::FrameCount();
    // Routines started during the pass are appended past `count`; they have already run their
    // first step and wait for a later pass.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& state = _routines[i];
        if (!state->scheduled || state->executing || frame <= state->waitFrame) {
            continue;
        }
        if (state->ownerLife && !state->ownerLife->alive) {
            StopState(*state);
            continue;
        }
        bool ready = false;
        switch (state->wait) {
        case Detail::WaitKind::NextFrame:
            ready = true;
            break;
        case Detail::WaitKind::Seconds:
            // A wait until 0.5 ends at 0.4999995, as the tolerance lifts that to 0.5000005.
            ready = Time::ScaledTime() + TimeTolerance >= state->waitUntil;
            break;
        case Detail::WaitKind::RealSeconds:
            ready = Time::RealtimeSinceStartup() + TimeTolerance >= state->waitUntil;
            break;
        case Detail::WaitKind::Custom:
            ready = state->custom == nullptr || !state->custom->KeepWaiting();
            break;
        default:
            break;
        }
        if (ready) {
            Resume(_routines[i]);
        }
    }
}

void Scheduler::EndOfFramePass() {
    const long frame = Time::FrameCount();
    const std::size_t count = _routines.size();
    _inEndOfFrame = true;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& state = _routines[i];
        if (state->scheduled && !state->executing && state->wait == Detail::WaitKind::EndOfFrame &&
            state->waitFrame <= frame) {
            Resume(_routines[i]);
        }
    }
    _inEndOfFrame = false;
}

// Must run outside the two passes, whose index and fixed count rely on the list not shrinking.
// Releasing an entry destroys its coroutine unless a handle or another state still holds it.
void Scheduler::Compact() {
    std::erase_if(_routines, [](const std::shared_ptr<Detail::RoutineState>& s) { return !s->scheduled; });
}

void Scheduler::Clear() {
    // Break the links between waiting routines before the frames go.
    auto routines = std::move(_routines);
    _routines.clear();
    // The local list keeps the listed states alive until all are unscheduled and unlinked, so
    // destructors run by the final clear find none of them that Resume would run.
    for (auto& state : routines) {
        state->scheduled = false;
        state->stopped = true;
        state->waiters.clear();
        state->child.reset();
    }
    _running = 0;
    routines.clear();
}

} // namespace Platform
