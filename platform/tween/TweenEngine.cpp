#include "platform/tween/TweenEngine.h"

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Statics.h"
#include "platform/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace Platform {

namespace {

// Float time steps do not add up exactly (fifty steps of 0.02f fall short of 1 s); a tween within this much
// of its end has reached it.
constexpr double Epsilon = 1e-5;

enum class Kind : std::uint8_t { Value, Rotation, Punch, Jump, Path, Callback, Sequence };
enum class SlotState : std::uint8_t { Free, Root, Nested, Dead };

struct Child {
    double start;
    std::uint32_t index;
};

struct Slot {
    std::uint32_t generation = 1;
    SlotState state = SlotState::Free;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    PathType pathType = PathType::CubicBezier;
    bool started = false;
    bool finished = false;
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    bool busy = false;
    bool hasTarget = false;
    int loops = 1;
    int completedLoops = 0;
    float delay = 0;
    float duration = 0;
    double position = 0;

    const void* identity = nullptr;
    const Object* target = nullptr;
    const Object* targetOwner = nullptr;
    std::shared_ptr<const LifeToken> targetLife;

    Vector4 startValue{0};
    Vector4 endValue{0};
    float power = 0;
    int count = 0;
    float elasticity = 0;
    std::array<Vector3, TweenEngine::MaxPathWaypoints> points{};
    std::array<float, TweenEngine::MaxPathWaypoints + 1> lengths{};
    int pointCount = 0;

    TweenGetter getter;
    TweenSetter setter;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    std::vector<Child> children;
    double sequenceEnd = 0;
    double lastInsert = 0; // start of the tween added last, where Join puts the next one
    std::uint32_t parent = 0;
};

struct HookGuard;

struct State {
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<std::uint32_t> freeList;
    std::vector<std::uint32_t> active;
    std::vector<std::uint32_t> dead;
    int depth = 0;
    bool hooked = false;
    Ease defaultEase = Ease::OutQuad;
};

std::shared_ptr<State>& StatePtr() {
    static std::shared_ptr<State> s;
    return s;
}

State& S() {
    auto& s = StatePtr();
    if (!s) {
        s = std::make_shared<State>();
        s->slots.reserve(256);
        s->freeList.reserve(256);
        s->active.reserve(256);
        s->dead.reserve(256);
        Statics::OnReset([] { StatePtr().reset(); });
    }
    return *s;
}

void ReleaseDead(State& s);

// Lives in the handler that the engine adds to the application's AfterUpdate stage; when that application
// goes away, so does the handler, and the tweens made for it end without callbacks.
struct HookGuard {
    std::weak_ptr<State> state;
    explicit HookGuard(std::weak_ptr<State> s) : state(std::move(s)) {}
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;
    ~HookGuard() {
        if (auto s = state.lock()) {
            s->hooked = false;
            for (auto& slot : s->slots) {
                if (slot->state == SlotState::Root || slot->state == SlotState::Nested) {
                    slot->state = SlotState::Dead;
                    ++slot->generation;
                    s->dead.push_back(static_cast<std::uint32_t>(&slot - s->slots.data()));
                }
            }
            s->active.clear();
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
    auto guard = std::make_shared<HookGuard>(StatePtr());
    Application::Current().Stage(FrameStage::AfterUpdate).Add([guard] {
        if (auto state = guard->state.lock()) {
            TweenEngine::Update();
        }
    });
}

Slot* Find(TweenId id) noexcept {
    auto& ptr = StatePtr();
    if (!ptr || id.generation == 0 || id.index >= ptr->slots.size()) {
        return nullptr;
    }
    Slot* slot = ptr->slots[id.index].get();
    if (slot->generation != id.generation ||
        (slot->state != SlotState::Root && slot->state != SlotState::Nested)) {
        return nullptr;
    }
    return slot;
}

TweenId Allocate(Kind kind, float duration) {
    State& s = S();
    EnsureHooked(s);
    std::uint32_t index;
    if (!s.freeList.empty()) {
        index = s.freeList.back();
        s.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        s.slots.push_back(std::make_unique<Slot>());
    }
    Slot& slot = *s.slots[index];
    slot.state = SlotState::Root;
    slot.kind = kind;
    slot.ease = kind == Kind::Sequence || kind == Kind::Callback ? Ease::Linear : s.defaultEase;
    slot.duration = std::max(0.0f, duration);
    s.active.push_back(index);
    return {index, slot.generation};
}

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

void ReleaseDead(State& s) {
    // Releasing destroys callbacks, whose captures may start or kill tweens; take the list first.
    while (!s.dead.empty()) {
        std::uint32_t index = s.dead.back();
        s.dead.pop_back();
        Slot& slot = *s.slots[index];
        if (slot.state != SlotState::Dead) {
            continue;
        }
        ResetSlot(slot);
        s.freeList.push_back(index);
    }
    std::erase_if(s.active, [&](std::uint32_t i) { return s.slots[i]->state != SlotState::Root; });
}

// Ends the tween (and the steps of a sequence) at once: its handles read inactive from here on; the slot
// goes back to the pool when no callback is running.
void MarkDead(State& s, std::uint32_t index) {
    Slot& slot = *s.slots[index];
    if (slot.state != SlotState::Root && slot.state != SlotState::Nested) {
        return;
    }
    slot.state = SlotState::Dead;
    ++slot.generation;
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    s.dead.push_back(index);
    for (const Child& child : slot.children) {
        MarkDead(s, child.index);
    }
}

struct Depth {
    State& s;
    explicit Depth(State& state) : s(state) { ++s.depth; }
    ~Depth() {
        if (--s.depth == 0) {
            ReleaseDead(s);
        }
    }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
};

bool TargetGone(const Slot& slot) noexcept {
    return slot.hasTarget && !(slot.targetLife && slot.targetLife->alive);
}

float WrapAngle(float degrees) noexcept {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) {
        d -= 360;
    } else if (d < -180) {
        d += 360;
    }
    return d;
}

Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) noexcept {
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Start of segment i of a path and its other points.
struct Segment {
    Vector3 from, c1, c2, to;
};
Segment PathSegment(const Slot& slot, int i) noexcept {
    Vector3 from = i == 0 ? Vector3(slot.startValue) : Vector3{};
    if (slot.pathType == PathType::CubicBezier) {
        if (i > 0) {
            from = slot.points[(i - 1) * 3];
        }
        return {from, slot.points[i * 3 + 1], slot.points[i * 3 + 2], slot.points[i * 3]};
    }
    if (i > 0) {
        from = slot.points[i - 1];
    }
    return {from, from, slot.points[i], slot.points[i]};
}
int PathSegmentCount(const Slot& slot) noexcept {
    return slot.pathType == PathType::CubicBezier ? slot.pointCount / 3 : slot.pointCount;
}

void MeasurePath(Slot& slot) {
    int segments = PathSegmentCount(slot);
    slot.lengths[0] = 0;
    for (int i = 0; i < segments; ++i) {
        Segment seg = PathSegment(slot, i);
        float length = 0;
        Vector3 previous = seg.from;
        constexpr int Steps = 16;
        for (int k = 1; k <= Steps; ++k) {
            Vector3 p = slot.pathType == PathType::CubicBezier
                            ? Bezier(seg.from, seg.c1, seg.c2, seg.to, static_cast<float>(k) / Steps)
                            : seg.from + (seg.to - seg.from) * (static_cast<float>(k) / Steps);
            length += glm::length(p - previous);
            previous = p;
        }
        slot.lengths[i + 1] = slot.lengths[i] + length;
    }
}

// Point of a path at progress e (0..1), the segments shared out by their lengths.
Vector3 PathPoint(const Slot& slot, float e) noexcept {
    int segments = PathSegmentCount(slot);
    if (segments == 0) {
        return Vector3(slot.startValue);
    }
    if (e >= 1) {
        return PathSegment(slot, segments - 1).to;
    }
    if (e <= 0) {
        return Vector3(slot.startValue);
    }
    float total = slot.lengths[segments];
    int i = 0;
    float local = e;
    if (total > 0) {
        float distance = e * total;
        while (i < segments - 1 && distance > slot.lengths[i + 1]) {
            ++i;
        }
        float length = slot.lengths[i + 1] - slot.lengths[i];
        local = length > 0 ? (distance - slot.lengths[i]) / length : 1.0f;
    } else {
        i = std::min(segments - 1, static_cast<int>(e * segments));
        local = e * segments - i;
    }
    Segment seg = PathSegment(slot, i);
    if (slot.pathType == PathType::CubicBezier) {
        return Bezier(seg.from, seg.c1, seg.c2, seg.to, local);
    }
    return seg.from + (seg.to - seg.from) * local;
}

// The punch offset at progress e: a wave of `vibrato` swings whose backward swings are scaled by elasticity,
// at full size up to the first peak and fading to nothing at the end, so the value ends where it started.
float PunchWave(float e, int vibrato, float elasticity) noexcept {
    if (e <= 0 || e >= 1) {
        return 0;
    }
    int v = std::max(1, vibrato);
    float wave = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(v) * e);
    if (wave < 0) {
        wave *= std::clamp(elasticity, 0.0f, 1.0f);
    }
    float firstPeak = 0.25f / static_cast<float>(v);
    float decay = e <= firstPeak ? 1.0f : (1 - e) / (1 - firstPeak);
    return wave * decay;
}

void Capture(Slot& slot) {
    switch (slot.kind) {
    case Kind::Value:
        slot.startValue = slot.getter();
        if (slot.relative) {
            slot.endValue += slot.startValue;
        }
        break;
    case Kind::Rotation: {
        slot.startValue = slot.getter();
        for (int axis = 0; axis < 3; ++axis) {
            if (slot.relative) {
                slot.endValue[axis] += slot.startValue[axis];
            } else if (slot.rotateMode == RotateMode::Fast) {
                slot.endValue[axis] =
                    slot.startValue[axis] + WrapAngle(slot.endValue[axis] - slot.startValue[axis]);
            }
        }
        break;
    }
    case Kind::Punch:
        slot.startValue = slot.getter();
        break;
    case Kind::Jump:
        slot.startValue = slot.getter();
        if (slot.relative) {
            slot.endValue += slot.startValue;
        }
        break;
    case Kind::Path:
        slot.startValue = slot.getter();
        MeasurePath(slot);
        break;
    case Kind::Callback:
    case Kind::Sequence:
        break;
    }
}

State& St() {
    return *StatePtr();
}

void RaiseCallback(const TweenCallback& callback) {
    if (callback) {
        callback();
    }
}

bool Advance(State& s, Slot& slot, double to);

void PlaySequence(State& s, Slot& sequence, double time) {
    const std::uint32_t generation = sequence.generation;
    for (std::size_t i = 0; i < sequence.children.size(); ++i) {
        const Child child = sequence.children[i];
        if (child.start > time + Epsilon) {
            break;
        }
        Slot& step = *s.slots[child.index];
        if (step.finished || step.state != SlotState::Nested) {
            continue;
        }
        if (TargetGone(step)) {
            step.finished = true;
            continue;
        }
        if (Advance(s, step, std::max(0.0, time - child.start))) {
            RaiseCallback(step.onComplete);
        }
        if (sequence.generation != generation) {
            return; // killed by one of its own callbacks
        }
    }
}

// Puts a sequence's steps back to their start for its next loop, the later steps first so that the
// earliest start value of a property wins.
void Rewind(State& s, Slot& sequence) {
    for (auto it = sequence.children.rbegin(); it != sequence.children.rend(); ++it) {
        Slot& step = *s.slots[it->index];
        if (step.state != SlotState::Nested) {
            continue;
        }
        if (step.kind == Kind::Sequence) {
            Rewind(s, step);
        } else if (step.started && step.setter && !TargetGone(step)) {
            switch (step.kind) {
            case Kind::Value:
            case Kind::Rotation:
            case Kind::Punch:
            case Kind::Jump:
            case Kind::Path:
                step.setter(step.startValue);
                break;
            default:
                break;
            }
        }
        step.finished = false;
        step.completedLoops = 0;
        step.position = 0;
    }
}

void Apply(State& s, Slot& slot, float t, int loop) {
    float u = t;
    if (slot.loopType == LoopType::Yoyo && slot.kind != Kind::Sequence && (loop % 2) == 1) {
        u = 1 - t;
    }
    float e = EaseValue(slot.ease, u);
    switch (slot.kind) {
    case Kind::Value:
    case Kind::Rotation:
        slot.setter(slot.startValue + (slot.endValue - slot.startValue) * e);
        break;
    case Kind::Punch:
        slot.setter(slot.startValue + slot.endValue * PunchWave(e, slot.count, slot.elasticity));
        break;
    case Kind::Jump: {
        Vector4 v = slot.startValue + (slot.endValue - slot.startValue) * e;
        if (e > 0 && e < 1) {
            float phase = e * static_cast<float>(std::max(1, slot.count));
            float u2 = phase - std::floor(phase);
            v.y += slot.power * 4 * u2 * (1 - u2);
        }
        slot.setter(v);
        break;
    }
    case Kind::Path:
        slot.setter(Vector4(PathPoint(slot, e), 0));
        break;
    case Kind::Callback:
        break;
    case Kind::Sequence:
        PlaySequence(s, slot, static_cast<double>(e) * slot.duration);
        break;
    }
}

// Moves a tween to `to` seconds after it was made (delay included). True once it has finished all loops.
// A sequence's callbacks may kill it on the way; callers compare the generation afterwards.
bool Advance(State& s, Slot& slot, double to) {
    if (slot.finished) {
        return true;
    }
    const std::uint32_t generation = slot.generation;
    slot.position = to;
    if (to + Epsilon < slot.delay) {
        return false;
    }
    double local = std::max(0.0, to - slot.delay);
    if (!slot.started) {
        slot.started = true;
        Capture(slot);
        RaiseCallback(slot.onStart);
        if (slot.generation != generation) {
            return false;
        }
    }
    bool endless = slot.loops < 0;
    double duration = slot.duration;
    if (duration <= Epsilon) {
        Apply(s, slot, 1.0f, 0);
        if (slot.generation != generation) {
            return false;
        }
        slot.finished = true;
    } else {
        double full = endless ? std::numeric_limits<double>::infinity() : duration * slot.loops;
        bool done = !endless && local >= full - Epsilon;
        int loop;
        float t;
        if (done) {
            loop = slot.loops - 1;
            t = 1.0f;
        } else {
            loop = static_cast<int>(std::floor(local / duration));
            t = static_cast<float>((local - loop * duration) / duration);
        }
        if (slot.kind == Kind::Sequence) {
            // The rest of every loop that this frame leaves behind plays (and fires its callbacks) first.
            while (slot.completedLoops < loop) {
                Apply(s, slot, 1.0f, slot.completedLoops);
                if (slot.generation != generation) {
                    return false;
                }
                ++slot.completedLoops;
                Rewind(s, slot);
            }
        } else {
            slot.completedLoops = loop;
        }
        Apply(s, slot, t, loop);
        if (slot.generation != generation) {
            return false;
        }
        slot.finished = done;
    }
    RaiseCallback(slot.onUpdate);
    return slot.finished && slot.generation == generation;
}

// Plays a root tween to its end with every callback on the way, then ends it. An endless tween ends at the
// end of its current loop.
void CompleteRoot(State& s, std::uint32_t index) {
    Slot& slot = *s.slots[index];
    if (slot.busy || slot.state != SlotState::Root) {
        MarkDead(s, index);
        return;
    }
    const std::uint32_t generation = slot.generation;
    if (!TargetGone(slot)) {
        double end;
        if (slot.loops < 0) {
            double local = std::max(0.0, slot.position - slot.delay);
            double loops = slot.duration > 0 ? std::floor(local / slot.duration) + 1 : 1;
            end = slot.delay + loops * slot.duration;
        } else {
            end = slot.delay + static_cast<double>(slot.duration) * slot.loops;
        }
        slot.busy = true;
        bool finished = Advance(s, slot, std::max(end, slot.position));
        slot.busy = false;
        if (slot.generation == generation && (finished || slot.loops < 0)) {
            RaiseCallback(slot.onComplete);
        }
    }
    MarkDead(s, index);
}

void KillIndex(State& s, std::uint32_t index, bool complete) {
    Depth depth(s);
    if (complete) {
        Guarded([&] { CompleteRoot(s, index); });
        MarkDead(s, index);
    } else {
        MarkDead(s, index);
    }
}

Slot* FindRoot(TweenId id) {
    Slot* slot = Find(id);
    return slot != nullptr && slot->state == SlotState::Root ? slot : nullptr;
}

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
    State& s = St();
    child->state = SlotState::Nested;
    child->parent = sequenceId.index;
    start = std::max(0.0, start);
    auto at = std::upper_bound(sequence->children.begin(), sequence->children.end(), start,
                               [](double t, const Child& c) { return t < c.start; });
    sequence->children.insert(at, Child{start, childId.index});
    if (child->kind != Kind::Callback) {
        sequence->lastInsert = start;
    }
    double childEnd = start + child->delay + static_cast<double>(child->duration) * child->loops;
    sequence->sequenceEnd = std::max(sequence->sequenceEnd, childEnd);
    sequence->duration = static_cast<float>(sequence->sequenceEnd);
    std::erase(s.active, childId.index);
}

double LastStart(const Slot& sequence) {
    return sequence.lastInsert;
}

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
    TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(end, 0), duration);
    Slot& slot = *Find(id);
    slot.kind = Kind::Rotation;
    slot.rotateMode = mode;
    return id;
}

TweenId TweenEngine::CreatePunch(TweenGetter getter, TweenSetter setter, const Vector3& punch, float duration,
                                 int vibrato, float elasticity) {
    TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(punch, 0), duration);
    Slot& slot = *Find(id);
    slot.kind = Kind::Punch;
    slot.count = std::max(1, vibrato);
    slot.elasticity = elasticity;
    return id;
}

TweenId TweenEngine::CreateJump(TweenGetter getter, TweenSetter setter, const Vector3& end, float power,
                                int jumps, float duration) {
    TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(end, 0), duration);
    Slot& slot = *Find(id);
    slot.kind = Kind::Jump;
    slot.power = power;
    slot.count = std::max(1, jumps);
    return id;
}

TweenId TweenEngine::CreatePath(TweenGetter getter, TweenSetter setter, std::span<const Vector3> waypoints,
                                PathType type, float duration) {
    TweenId id = CreateValue(std::move(getter), std::move(setter), Vector4(0), duration);
    Slot& slot = *Find(id);
    slot.kind = Kind::Path;
    slot.pathType = type;
    std::size_t count = waypoints.size();
    if (type == PathType::CubicBezier && count % 3 != 0) {
        Console::Error(
            "Tween: a cubic Bezier path needs three waypoints per segment (end, control, control)");
        count -= count % 3;
    }
    const std::size_t limit = MaxPathWaypoints;
    if (count > limit) {
        Console::Error("Tween: a path takes at most " + std::to_string(MaxPathSegments) +
                       " Bezier segments or " + std::to_string(MaxPathWaypoints) + " waypoints");
        count = limit;
    }
    std::copy_n(waypoints.begin(), count, slot.points.begin());
    slot.pointCount = static_cast<int>(count);
    if (count > 0) {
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

void TweenEngine::AppendInterval(TweenId sequence, float interval) {
    if (Slot* seq = FindEditableSequence(sequence, "AppendInterval")) {
        seq->sequenceEnd += std::max(0.0f, interval);
        seq->duration = static_cast<float>(seq->sequenceEnd);
    }
}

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
    KillIndex(St(), id.index, complete);
}

void TweenEngine::SetPaused(TweenId id, bool paused) {
    if (Slot* slot = FindRoot(id)) {
        slot->paused = paused;
    }
}

bool TweenEngine::IsActive(TweenId id) noexcept {
    return Find(id) != nullptr;
}

bool TweenEngine::IsPlaying(TweenId id) noexcept {
    Slot* slot = Find(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->state == SlotState::Nested) {
        Slot* parent = StatePtr()->slots[slot->parent].get();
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
    if (!StatePtr()) {
        return 0;
    }
    State& s = St();
    Depth depth(s);
    int killed = 0;
    const std::size_t count = s.active.size();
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

bool TargetMatches(const Slot& slot, const Object* target) noexcept {
    return target != nullptr && slot.hasTarget && (slot.target == target || slot.targetOwner == target);
}
} // namespace

int TweenEngine::KillByTarget(const Object* target, bool complete) {
    return KillMatching(complete, [target](const Slot& slot) { return TargetMatches(slot, target); });
}

int TweenEngine::KillById(const void* identity, bool complete) {
    return KillMatching(
        complete, [identity](const Slot& slot) { return identity != nullptr && slot.identity == identity; });
}

int TweenEngine::KillAll(bool complete) {
    return KillMatching(complete, [](const Slot&) { return true; });
}

int TweenEngine::CountByTarget(const Object* target) noexcept {
    if (!StatePtr()) {
        return 0;
    }
    State& s = St();
    return static_cast<int>(std::count_if(s.active.begin(), s.active.end(), [&](std::uint32_t i) {
        const Slot& slot = *s.slots[i];
        return slot.state == SlotState::Root && TargetMatches(slot, target);
    }));
}

int TweenEngine::CountById(const void* identity) noexcept {
    if (!StatePtr() || identity == nullptr) {
        return 0;
    }
    State& s = St();
    return static_cast<int>(std::count_if(s.active.begin(), s.active.end(), [&](std::uint32_t i) {
        const Slot& slot = *s.slots[i];
        return slot.state == SlotState::Root && slot.identity == identity;
    }));
}

int TweenEngine::ActiveCount() noexcept {
    if (!StatePtr()) {
        return 0;
    }
    State& s = St();
    return static_cast<int>(std::count_if(s.active.begin(), s.active.end(), [&](std::uint32_t i) {
        return s.slots[i]->state == SlotState::Root;
    }));
}

int TweenEngine::SlotCount() noexcept {
    return StatePtr() ? static_cast<int>(StatePtr()->slots.size()) : 0;
}

void TweenEngine::Reserve(int slots) {
    State& s = S();
    auto wanted = static_cast<std::size_t>(std::max(0, slots));
    s.slots.reserve(wanted);
    s.freeList.reserve(wanted);
    s.active.reserve(wanted);
    s.dead.reserve(wanted);
    while (s.slots.size() < wanted) {
        s.freeList.insert(s.freeList.begin(), static_cast<std::uint32_t>(s.slots.size()));
        s.slots.push_back(std::make_unique<Slot>());
    }
    for (auto& slot : s.slots) {
        slot->children.reserve(16);
    }
}

Ease TweenEngine::DefaultEase() noexcept {
    return StatePtr() ? StatePtr()->defaultEase : Ease::OutQuad;
}

void TweenEngine::SetDefaultEase(Ease ease) noexcept {
    S().defaultEase = ease;
}

void TweenEngine::Update() {
    if (!StatePtr()) {
        return;
    }
    State& s = St();
    Depth depth(s);
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Tweens made by callbacks during this update start with the next one.
    const std::size_t count = s.active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = s.active[i];
        Slot& slot = *s.slots[index];
        if (slot.state != SlotState::Root || slot.paused) {
            continue;
        }
        if (TargetGone(slot)) {
            MarkDead(s, index);
            continue;
        }
        const std::uint32_t generation = slot.generation;
        const double dt = slot.unscaled ? unscaled : scaled;
        slot.busy = true;
        bool finished = false;
        try {
            finished = Advance(s, slot, slot.position + dt);
            slot.busy = false;
            if (finished && slot.generation == generation) {
                RaiseCallback(slot.onComplete);
            }
        } catch (const std::exception& e) {
            Console::Exception(e);
            finished = true;
        } catch (...) {
            Console::Error("Tween: unknown exception in a callback");
            finished = true;
        }
        slot.busy = false;
        if (finished && slot.generation == generation) {
            MarkDead(s, index);
        }
    }
}

} // namespace Platform
