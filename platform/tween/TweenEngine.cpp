/*
 * Builds tweens in pooled slots, strings them into sequences, changes their settings, and ends or
 * counts them; PlayFrame does the advancing. Callers hold a TweenId that is looked up again on
 * use, so an id whose tween is gone leads to an early return or a neutral answer. The Create
 * functions, except CreateSequence, start from CreateValue and then refine the slot. Sequence
 * building goes through AddChild, which turns a root tween into a nested step. Operations by
 * target or identity walk the shared active list and act on root slots alone.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/tween/internal/TweenPlayback.h"
#include "platform/tween/internal/TweenSlots.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

using namespace TweenDetail;

namespace {

// A dead id is an ordinary end of life and gives null in silence; a wrong kind or a sequence that
// has started is misuse and is logged under the caller's operation name.
Slot* FindEditableSequence(TweenId id, const char* operation) {
    Slot* slot = Find(id);
    if (slot == nullptr) {
        return nullptr;
    }
    if (slot->kind != Kind::Sequence) {
        Console::Error(std::string("Tween: ") + operation + " needs a sequence");
        return nullptr;
    }
    if (slot->started) {
        Console::Error(std::string("Tween: ") + operation + " on a sequence that has already started");
        return nullptr;
    }
    return slot;
}

// Nests a root tween in a sequence. A refusal comes before any change, so a root child stays one
// and plays by itself. Say the sequence ends at 0.5: appending a child with delay 0.2, duration
// 0.3 and 2 loops starts it at 0.5 and moves the end to 0.5 + 0.2 + 0.6 = 1.3. Joining a 1 second
// child without delay then starts it at 0.5 too and moves the end to 1.5.
void AddChild(TweenId sequenceId, double start, TweenId childId, const char* operation) {
    Slot* sequence = FindEditableSequence(sequenceId, operation);
    Slot* child = Find(childId);
    if (sequence == nullptr || child == nullptr) {
        return;
    }
    if (child == sequence || child->state != SlotState::Root || child->started || child->loops < 0) {
        Console::Error(std::string("Tween: ") + operation +
                       " takes a tween that is not playing yet, not nested and not endless");
        return;
    }
    State& s = *Existing();
    child->state = SlotState::Nested;
    child->parent = sequenceId.index;
    start = std::max(0.0, start);
    // Children stay sorted by start time, and upper_bound puts a new step after those with the
    // same start, so steps that start together keep the order in which they were added.
    auto at = std::upper_bound(sequence->children.begin(), sequence->children.end(), start,
                               [](double t, const Child& c) { return t < c.start; });
    sequence->children.insert(at, Child{start, childId.index});
    // Callbacks leave lastInsert alone, so a Join after a callback still lands beside the last
    // tween.
    if (child->kind != Kind::Callback) {
        sequence->lastInsert = start;
    }
    double childEnd = start + child->delay + static_cast<double>(child->duration) * child->loops;
    sequence->sequenceEnd = std::max(sequence->sequenceEnd, childEnd);
    sequence->duration = static_cast<float>(sequence->sequenceEnd);
    // Lookups by target or identity walk the active list, so from here on the child is no longer
    // found by its own target.
    std::erase(s.active, childId.index);
}

double LastStart(const Slot& sequence) {
    return sequence.lastInsert;
}

// The slot of a value tween just made, turned into a tween of that kind.
Slot& OfKind(TweenId id, Kind kind) {
    // The id must come straight from a creation, as the result of Find is not tested. The
    // reference survives growth of the pool because each slot is its own heap object.
    Slot& slot = *Find(id);
    slot.kind = kind;
    return slot;
}

// A callback step is a tween of zero duration whose work sits in onComplete. It takes no time but
// can extend the sequence: inserted at 5 into one that ends at 2, it moves the end to 5.
TweenId NewCallback(TweenCallback callback) {
    TweenId id = Allocate(Kind::Callback, 0);
    Find(id)->onComplete = std::move(callback);
    return id;
}

} // namespace

TweenId TweenEngine::CreateValue(TweenGetter getter, TweenSetter setter, const Vector4& end, float duration) {
    TweenId id = Allocate(Kind::Value, duration);
    Slot& slot = *Find(id);
    slot.getter = std::move(getter);
    slot.setter = std::move(setter);
    slot.endValue = end;
    return id;
}

TweenId TweenEngine::CreateRotation(TweenGetter getter, TweenSetter setter, const Vector3& end,
                                    RotateMode mode, float duration) {
    const TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(end, 0), duration);
    Slot& slot = OfKind(id, Kind::Rotation);
    slot.rotateMode = mode;
    return id;
}

TweenId TweenEngine::CreatePunch(TweenGetter getter, TweenSetter setter, const Vector3& punch, float duration,
                                 int vibrato, float elasticity) {
    // For a punch, endValue holds the swing's offset and not a value to arrive at.
    const TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(punch, 0), duration);
    Slot& slot = OfKind(id, Kind::Punch);
    slot.count = std::max(1, vibrato);
    slot.elasticity = elasticity;
    return id;
}

TweenId TweenEngine::CreateJump(TweenGetter getter, TweenSetter setter, const Vector3& end, float power,
                                int jumps, float duration) {
    const TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(end, 0), duration);
    Slot& slot = OfKind(id, Kind::Jump);
    slot.power = power;
    slot.count = std::max(1, jumps);
    return id;
}

TweenId TweenEngine::CreatePath(TweenGetter getter, TweenSetter setter, std::span<const Vector3> waypoints,
                                PathType type, float duration) {
    const TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(0), duration);
    Slot& slot = OfKind(id, Kind::Path);
    slot.pathType = type;
    std::size_t count = waypoints.size();
    // Seven waypoints make two whole segments, so six are kept and the seventh is dropped.
    if (type == PathType::CubicBezier && count % 3 != 0) {
        Console::Error(
            "Tween: a cubic Bezier path needs three waypoints per segment (end, control, control)");
        count -= count % 3;
    }
    // The limit is itself a multiple of three, so a Bezier path cut here still has whole segments.
    const std::size_t limit = MaxPathWaypoints;
    if (count > limit) {
        Console::Error("Tween: a path takes at most " + std::to_string(MaxPathSegments) +
                       " Bezier segments or " + std::to_string(MaxPathWaypoints) + " waypoints");
        count = limit;
    }
    std::copy_n(waypoints.begin(), count, slot.points.begin());
    slot.pointCount = static_cast<int>(count);
    if (count > 0) {
        // A Bezier segment lists its end point first, so six waypoints end at points[3], while a
        // linear path of six ends at points[5]. An empty path keeps the zero end value.
        Vector3 last = type == PathType::CubicBezier ? slot.points[count - 3] : slot.points[count - 1];
        slot.endValue = Vector4(last, 0);
    }
    return id;
}

TweenId TweenEngine::CreateSequence() {
    return Allocate(Kind::Sequence, 0);
}

void TweenEngine::Append(TweenId sequence, TweenId child) {
    if (Slot* seq = Find(sequence)) {
        AddChild(sequence, seq->sequenceEnd, child, "Append");
    }
}

void TweenEngine::Join(TweenId sequence, TweenId child) {
    if (Slot* seq = Find(sequence)) {
        AddChild(sequence, LastStart(*seq), child, "Join");
    }
}

void TweenEngine::Insert(TweenId sequence, float time, TweenId child) {
    AddChild(sequence, time, child, "Insert");
}

// lastInsert stays as it is, so a later Join still starts with the last tween, while an Append
// starts after the gap. A negative interval counts as 0.
void TweenEngine::AppendInterval(TweenId sequence, float interval) {
    if (Slot* seq = FindEditableSequence(sequence, "AppendInterval")) {
        seq->sequenceEnd += std::max(0.0f, interval);
        seq->duration = static_cast<float>(seq->sequenceEnd);
    }
}

// All starts move by the same amount, so the children stay sorted. lastInsert has to move along
// for a later Join to meet its step: with steps at 0 and 0.5, an interval of 0.2 gives 0.2 and
// 0.7, and Join then uses 0.7.
void TweenEngine::PrependInterval(TweenId sequence, float interval) {
    if (Slot* seq = FindEditableSequence(sequence, "PrependInterval")) {
        double shift = std::max(0.0f, interval);
        for (Child& child : seq->children) {
            child.start += shift;
        }
        seq->sequenceEnd += shift;
        seq->lastInsert += shift;
        seq->duration = static_cast<float>(seq->sequenceEnd);
    }
}

// The sequence is checked before the callback's tween is made; otherwise a refused callback would
// remain as a root tween and fire on its own.
void TweenEngine::AppendCallback(TweenId sequence, TweenCallback callback) {
    if (Slot* seq = FindEditableSequence(sequence, "AppendCallback")) {
        double at = seq->sequenceEnd;
        AddChild(sequence, at, NewCallback(std::move(callback)), "AppendCallback");
    }
}

void TweenEngine::JoinCallback(TweenId sequence, TweenCallback callback) {
    if (Slot* seq = FindEditableSequence(sequence, "JoinCallback")) {
        double at = LastStart(*seq);
        AddChild(sequence, at, NewCallback(std::move(callback)), "JoinCallback");
    }
}

void TweenEngine::InsertCallback(TweenId sequence, float time, TweenCallback callback) {
    if (FindEditableSequence(sequence, "InsertCallback") != nullptr) {
        AddChild(sequence, time, NewCallback(std::move(callback)), "InsertCallback");
    }
}

void TweenEngine::SetEase(TweenId id, Ease ease) {
    if (Slot* slot = Find(id)) {
        slot->ease = ease;
    }
}

// The stored count is either -1 or at least 1: -5 becomes -1 and 0 becomes 1. Endless loops are
// refused on nested tweens for the same reason AddChild refuses endless children: the sequence
// needs a finite end.
void TweenEngine::SetLoops(TweenId id, int loops, LoopType type) {
    Slot* slot = Find(id);
    if (slot == nullptr) {
        return;
    }
    if (slot->state == SlotState::Nested && loops < 0) {
        Console::Error("Tween: a tween inside a sequence cannot loop without end");
        return;
    }
    slot->loops = loops < 0 ? -1 : std::max(1, loops);
    slot->loopType = type;
}

// Ignored after the start, because Elapsed subtracts the delay from the position and a late change
// would make the played time jump.
void TweenEngine::SetDelay(TweenId id, float delay) {
    if (Slot* slot = Find(id); slot != nullptr && !slot->started) {
        slot->delay = std::max(0.0f, delay);
    }
}

void TweenEngine::SetUnscaled(TweenId id, bool unscaled) {
    if (Slot* slot = Find(id)) {
        slot->unscaled = unscaled;
    }
}

void TweenEngine::SetId(TweenId id, const void* identity) {
    if (Slot* slot = Find(id)) {
        slot->identity = identity;
    }
}

void TweenEngine::SetTarget(TweenId id, const Object* target) {
    Slot* slot = Find(id);
    if (slot == nullptr) {
        return;
    }
    slot->target = target;
    slot->hasTarget = target != nullptr;
    slot->targetLife = target != nullptr ? target->Life() : nullptr;
    slot->targetOwner = nullptr;
    // For a component the scene object is stored as well, so KillByTarget finds the tween by
    // either one. A null target casts to null and leaves no owner.
    if (auto* component = dynamic_cast<const Component*>(target)) {
        slot->targetOwner = &component->GetSceneObject();
    }
}

void TweenEngine::SetRelative(TweenId id, bool relative) {
    if (Slot* slot = Find(id); slot != nullptr && !slot->started) {
        slot->relative = relative;
    }
}

void TweenEngine::SetCallback(TweenId id, Callback which, TweenCallback callback) {
    Slot* slot = Find(id);
    if (slot == nullptr) {
        return;
    }
    if (slot->busy) {
        // Replacing a callback while it may be running would destroy it under its own feet.
        Console::Warning("Tween: a callback cannot be replaced while its tween is updating");
        return;
    }
    switch (which) {
    case Callback::Start:
        slot->onStart = std::move(callback);
        break;
    case Callback::Update:
        slot->onUpdate = std::move(callback);
        break;
    case Callback::Complete:
        slot->onComplete = std::move(callback);
        break;
    }
}

void TweenEngine::Kill(TweenId id, bool complete) {
    Slot* slot = FindRoot(id);
    if (slot == nullptr) {
        return;
    }
    KillIndex(*Existing(), id.index, complete);
}

void TweenEngine::SetPaused(TweenId id, bool paused) {
    if (Slot* slot = FindRoot(id)) {
        slot->paused = paused;
    }
}

bool TweenEngine::IsActive(TweenId id) noexcept {
    return Find(id) != nullptr;
}

// A nested step follows its parent's pause flag and counts as playing only between its own start
// and finish. A root tween still waiting for its delay counts as playing.
bool TweenEngine::IsPlaying(TweenId id) noexcept {
    Slot* slot = Find(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->state == SlotState::Nested) {
        Slot* parent = Existing()->slots[slot->parent].get();
        return !parent->paused && slot->started && !slot->finished;
    }
    return !slot->paused;
}

bool TweenEngine::IsNested(TweenId id) noexcept {
    Slot* slot = Find(id);
    return slot != nullptr && slot->state == SlotState::Nested;
}

float TweenEngine::Duration(TweenId id, bool includeLoops) noexcept {
    Slot* slot = Find(id);
    if (slot == nullptr) {
        return 0;
    }
    if (!includeLoops) {
        return slot->duration;
    }
    return slot->loops < 0 ? std::numeric_limits<float>::infinity() : slot->duration * slot->loops;
}

float TweenEngine::Elapsed(TweenId id) noexcept {
    Slot* slot = Find(id);
    return slot == nullptr ? 0.0f : static_cast<float>(std::max(0.0, slot->position - slot->delay));
}

const void* TweenEngine::Identity(TweenId id) noexcept {
    Slot* slot = Find(id);
    return slot == nullptr ? nullptr : slot->identity;
}

namespace {
template <class Match> int KillMatching(bool complete, Match&& match) {
    if (Existing() == nullptr) {
        return 0;
    }
    State& s = *Existing();
    Depth depth(s);
    int killed = 0;
    const std::size_t count = s.active.size();
    // Ending a tween can change the active list, so the loop goes by index. Entries added past the
    // first count are left alone, and the second bound covers a list that has become shorter.
    for (std::size_t i = 0; i < count && i < s.active.size(); ++i) {
        std::uint32_t index = s.active[i];
        Slot& slot = *s.slots[index];
        if (slot.state != SlotState::Root || !match(slot)) {
            continue;
        }
        ++killed;
        KillIndex(s, index, complete);
    }
    return killed;
}

// The null test matters because targetOwner is null for a target that is not a component, and a
// null argument would match it. The pointers are compared and not followed.
bool TargetMatches(const Slot& slot, const Object* target) noexcept {
    return target != nullptr && slot.hasTarget && (slot.target == target || slot.targetOwner == target);
}
} // namespace

int TweenEngine::KillByTarget(const Object* target, bool complete) {
    return KillMatching(complete, [target](const Slot& slot) { return TargetMatches(slot, target); });
}

// A null identity matches nothing, so tweens that carry no identity are not swept up.
int TweenEngine::KillById(const void* identity, bool complete) {
    return KillMatching(
        complete, [identity](const Slot& slot) { return identity != nullptr && slot.identity == identity; });
}

int TweenEngine::KillAll(bool complete) {
    return KillMatching(complete, [](const Slot&) { return true; });
}

int TweenEngine::CountByTarget(const Object* target) noexcept {
    if (Existing() == nullptr) {
        return 0;
    }
    State& s = *Existing();
    return static_cast<int>(std::count_if(s.active.begin(), s.active.end(), [&](std::uint32_t i) {
        const Slot& slot = *s.slots[i];
        return slot.state == SlotState::Root && TargetMatches(slot, target);
    }));
}

int TweenEngine::CountById(const void* identity) noexcept {
    if (Existing() == nullptr || identity == nullptr) {
        return 0;
    }
    State& s = *Existing();
    return static_cast<int>(std::count_if(s.active.begin(), s.active.end(), [&](std::uint32_t i) {
        const Slot& slot = *s.slots[i];
        return slot.state == SlotState::Root && slot.identity == identity;
    }));
}

// Goes by slot state alone: a paused root tween counts, and a sequence counts once without its
// steps.
int TweenEngine::ActiveCount() noexcept {
    if (Existing() == nullptr) {
        return 0;
    }
    State& s = *Existing();
    return static_cast<int>(std::count_if(s.active.begin(), s.active.end(), [&](std::uint32_t i) {
        return s.slots[i]->state == SlotState::Root;
    }));
}

int TweenEngine::SlotCount() noexcept {
    return Existing() != nullptr ? static_cast<int>(Existing()->slots.size()) : 0;
}

// Only grows the pool. New indexes go in at the front of the free list, so reserving 3 slots in an
// empty pool leaves it as 2, 1, 0.
void TweenEngine::Reserve(int slots) {
    State& s = Engine();
    auto wanted = static_cast<std::size_t>(std::max(0, slots));
    s.slots.reserve(wanted);
    s.freeList.reserve(wanted);
    s.active.reserve(wanted);
    s.dead.reserve(wanted);
    while (s.slots.size() < wanted) {
        s.freeList.insert(s.freeList.begin(), static_cast<std::uint32_t>(s.slots.size()));
        s.slots.push_back(std::make_unique<Slot>());
    }
    // Any slot may later serve as a sequence, so each gets room for 16 steps up front.
    for (auto& slot : s.slots) {
        slot->children.reserve(16);
    }
}

// Answers without creating the engine's state, whereas SetDefaultEase needs that state to store
// its value.
Ease TweenEngine::DefaultEase() noexcept {
    return Existing() != nullptr ? Existing()->defaultEase : Ease::OutQuad;
}

void TweenEngine::SetDefaultEase(Ease ease) noexcept {
    Engine().defaultEase = ease;
}

void TweenEngine::Update() {
    PlayFrame();
}

} // namespace Platform
