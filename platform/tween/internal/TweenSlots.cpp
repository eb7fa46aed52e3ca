/*
 * Owns the pool of slots and the life cycle of each: Allocate takes a free slot or adds one,
 * MarkDead invalidates its handles at once, and ReleaseDead later clears it and returns it to the
 * free list. The delay matters because a callback stored in a slot may be running when its tween
 * is killed. Allocate also hooks the engine into the current application, and the hook's guard
 * ends the remaining tweens when that application's handler is destroyed.
 */
#include "platform/tween/internal/TweenSlots.h"

#include "platform/Application.h"
#include "platform/Statics.h"

#include <algorithm>

namespace Platform::TweenDetail {

namespace {

ProcessWide<State>& Slots() {
    static ProcessWide<State> state;
    return state;
}

// Lives in the handler that the engine adds to the application's AfterUpdate stage; when that application
// goes away, so does the handler, and the tweens made for it end without callbacks.
struct HookGuard {
    std::weak_ptr<State> state;
    explicit HookGuard(std::weak_ptr<State> s) : state(std::move(s)) {}
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;
    ~HookGuard() {
        if (auto s = state.lock()) {
            // Lets the next Allocate hook the engine into a new application.
            s->hooked = false;
            for (auto& slot : s->slots) {
                if (slot->state == SlotState::Root || slot->state == SlotState::Nested) {
                    slot->state = SlotState::Dead;
                    ++slot->generation;
                    s->dead.push_back(static_cast<std::uint32_t>(&slot - s->slots.data()));
                }
            }
            s->active.clear();
            // Inside an engine call the outermost Depth does the release instead.
            if (s->depth == 0) {
                ReleaseDead(*s);
            }
        }
    }
};

void EnsureHooked(State& s) {
    if (s.hooked || !Application::Exists()) {
        return;
    }
    s.hooked = true;
    auto guard = std::make_shared<HookGuard>(Slots().Watch());
    // The handler's copy of guard ties the HookGuard's life to the handler; without the capture it
    // would be destroyed on return from here.
    Application::Current().Stage(FrameStage::AfterUpdate).Add([guard] {
        if (auto state = guard->state.lock()) {
            TweenEngine::Update();
        }
    });
}

// The generation is kept, since resetting it would make old handles match the slot's next tween.
// The ease is kept too, as Allocate sets it.
void ResetSlot(Slot& slot) {
    slot.state = SlotState::Free;
    slot.kind = Kind::Value;
    slot.loopType = LoopType::Restart;
    slot.rotateMode = RotateMode::Fast;
    slot.pathType = PathType::CubicBezier;
    slot.started = slot.finished = slot.paused = slot.unscaled = slot.relative = slot.busy = false;
    slot.hasTarget = false;
    slot.loops = 1;
    slot.completedLoops = 0;
    slot.delay = slot.duration = 0;
    slot.position = 0;
    slot.identity = nullptr;
    slot.target = slot.targetOwner = nullptr;
    slot.targetLife.reset();
    slot.startValue = slot.endValue = Vector4(0);
    slot.power = slot.elasticity = 0;
    slot.count = slot.pointCount = 0;
    slot.getter.Reset();
    slot.setter.Reset();
    slot.onStart.Reset();
    slot.onUpdate.Reset();
    slot.onComplete.Reset();
    slot.children.clear();
    slot.sequenceEnd = 0;
    slot.lastInsert = 0;
    slot.parent = 0;
}

} // namespace

State::State() {
    slots.reserve(256);
    freeList.reserve(256);
    active.reserve(256);
    dead.reserve(256);
}

State& Engine() {
    return Slots().Get();
}

State* Existing() noexcept {
    return Slots().Find();
}

Slot* Find(TweenId id) noexcept {
    State* state = Existing();
    // Generation 0 means no tween; slots start at 1.
    if (state == nullptr || id.generation == 0 || id.index >= state->slots.size()) {
        return nullptr;
    }
    Slot* slot = state->slots[id.index].get();
    if (slot->generation != id.generation ||
        (slot->state != SlotState::Root && slot->state != SlotState::Nested)) {
        return nullptr;
    }
    return slot;
}

Slot* FindRoot(TweenId id) {
    Slot* slot = Find(id);
    return slot != nullptr && slot->state == SlotState::Root ? slot : nullptr;
}

TweenId Allocate(Kind kind, float duration) {
    State& s = Engine();
    EnsureHooked(s);
    std::uint32_t index;
    if (!s.freeList.empty()) {
        index = s.freeList.back();
        s.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        // Slots are held by pointer so that references to them survive the vector's growth when a
        // callback makes a tween.
        s.slots.push_back(std::make_unique<Slot>());
    }
    Slot& slot = *s.slots[index];
    slot.state = SlotState::Root;
    slot.kind = kind;
    // Sequences and callbacks stay linear, so a sequence's time reaches its steps undistorted by
    // the default ease.
    slot.ease = kind == Kind::Sequence || kind == Kind::Callback ? Ease::Linear : s.defaultEase;
    slot.duration = std::max(0.0f, duration);
    s.active.push_back(index);
    return {index, slot.generation};
}

void ReleaseDead(State& s) {
    // Releasing destroys callbacks, whose captures may start or kill tweens; take the list first.
    while (!s.dead.empty()) {
        std::uint32_t index = s.dead.back();
        s.dead.pop_back();
        Slot& slot = *s.slots[index];
        if (slot.state != SlotState::Dead) {
            continue;
        }
        // The slot joins the free list only after its callbacks are destroyed, so a tween started
        // by a capture's destructor cannot be given this half-cleared slot.
        ResetSlot(slot);
        s.freeList.push_back(index);
    }
    // Also drops roots that have become nested, since their sequence plays them now.
    std::erase_if(s.active, [&](std::uint32_t i) { return s.slots[i]->state != SlotState::Root; });
}

void MarkDead(State& s, std::uint32_t index) {
    Slot& slot = *s.slots[index];
    // Makes repeated calls harmless: a slot enters the dead list once per tween.
    if (slot.state != SlotState::Root && slot.state != SlotState::Nested) {
        return;
    }
    slot.state = SlotState::Dead;
    ++slot.generation;
    // When the counter wraps it skips 0, which Find rejects.
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    s.dead.push_back(index);
    // Steps die with their sequence, through inner sequences as well.
    for (const Child& child : slot.children) {
        MarkDead(s, child.index);
    }
}

} // namespace Platform::TweenDetail
