#pragma once
// Engine internal: the tween engine's slots. Every tween, sequence and sequence step is a slot of one pool;
// a slot is a root (played by the frame), nested (played by its sequence) or dead (back to the pool once no
// callback runs). A handle's generation tells a slot's current tween from an earlier one.

#include "platform/Object.h"
#include "platform/tween/TweenEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::TweenDetail {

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

struct State {
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<std::uint32_t> freeList;
    std::vector<std::uint32_t> active;
    std::vector<std::uint32_t> dead;
    int depth = 0;
    bool hooked = false;
    Ease defaultEase = Ease::OutQuad;

    State();
};

// The engine's state, made with the first tween (which also hooks the engine into the application's frame).
[[nodiscard]] State& Engine();
// The state, or null before the first tween and after a reset between runs.
[[nodiscard]] State* Existing() noexcept;

// The slot of a live tween (root or nested), or null.
[[nodiscard]] Slot* Find(TweenId id) noexcept;
[[nodiscard]] Slot* FindRoot(TweenId id);
// A fresh root slot of that kind, ease and duration.
TweenId Allocate(Kind kind, float duration);
// Ends the tween (and the steps of a sequence) at once: its handles read inactive from here on; the slot
// goes back to the pool when no callback is running.
void MarkDead(State& s, std::uint32_t index);
// Returns dead slots to the pool; runs when the outermost engine call ends.
void ReleaseDead(State& s);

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

inline bool TargetGone(const Slot& slot) noexcept {
    return slot.hasTarget && !(slot.targetLife && slot.targetLife->alive);
}

} // namespace Platform::TweenDetail
