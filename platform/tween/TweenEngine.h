#pragma once
// The tween engine behind the handles: a pool of tween slots advanced once per frame in the application's
// AfterUpdate stage. Game code uses Tween, Sequence, Tweens and the Do... shortcuts; this header is their
// plumbing.
//
// Timing: a root tween's position grows by the frame's scaled (or unscaled) delta time; every value is a
// function of that position, so a frame that crosses the end of one step of a sequence carries the rest of
// its time into the next step and chained steps lose nothing. Steps of a sequence start in order of their
// start time; a step reads its start value when it starts, after the steps before it have finished.
//
// Life: a tween ends (and its slot goes back to the pool) when it completes or is killed. A tween whose
// target object has been destroyed ends quietly: no more values, no callbacks. Handles carry the slot's
// generation, so a handle kept after its tween ended reads as inactive and its calls do nothing.
//
// The engine's parts are internal (platform/tween/internal/): TweenSlots (the pool and the slots' life),
// TweenCurves (angles, paths, the punch's swing) and TweenPlayback (how tweens and sequences advance).

#include "platform/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InplaceFunction.h"

#include <cstdint>
#include <span>

namespace Platform {

class Object;

using TweenCallback = InplaceFunction<void(), 96>;
using TweenGetter = InplaceFunction<Vector4(), 64>;
using TweenSetter = InplaceFunction<void(const Vector4&), 64>;

enum class LoopType : std::uint8_t {
    Restart, // each loop starts again from the start value
    Yoyo,    // every second loop plays backwards (tweens only; a sequence restarts)
};

enum class RotateMode : std::uint8_t {
    Fast,          // each angle takes the shorter way (at most 180 degrees)
    FastBeyond360, // angles move exactly to the given values, whole turns included
};

enum class PathType : std::uint8_t {
    Linear,      // straight lines through the waypoints
    CubicBezier, // per segment three waypoints: the segment's end point, then its two control points
};

// A slot and the generation it had when the handle was made; generation 0 is no tween.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const TweenId&) const = default;
};

class TweenEngine {
public:
    static constexpr int MaxPathSegments = 4;
    static constexpr int MaxPathWaypoints = MaxPathSegments * 3;

    // Creation. Every new tween plays at once from the next tween update (in this frame's AfterUpdate stage
    // when made before it).
    static TweenId CreateValue(TweenGetter getter, TweenSetter setter, const Vector4& end, float duration);
    static TweenId CreateRotation(TweenGetter getter, TweenSetter setter, const Vector3& end, RotateMode mode,
                                  float duration);
    static TweenId CreatePunch(TweenGetter getter, TweenSetter setter, const Vector3& punch, float duration,
                               int vibrato, float elasticity);
    static TweenId CreateJump(TweenGetter getter, TweenSetter setter, const Vector3& end, float power,
                              int jumps, float duration);
    static TweenId CreatePath(TweenGetter getter, TweenSetter setter, std::span<const Vector3> waypoints,
                              PathType type, float duration);
    static TweenId CreateSequence();

    // Sequence building; allowed until the sequence first plays. A tween can be added to one sequence once,
    // before it has played.
    static void Append(TweenId sequence, TweenId child);
    static void Join(TweenId sequence, TweenId child);
    static void Insert(TweenId sequence, float time, TweenId child);
    static void AppendInterval(TweenId sequence, float interval);
    static void PrependInterval(TweenId sequence, float interval);
    static void AppendCallback(TweenId sequence, TweenCallback callback);
    static void JoinCallback(TweenId sequence, TweenCallback callback);
    static void InsertCallback(TweenId sequence, float time, TweenCallback callback);

    // Settings; they take effect when set before the tween starts (ease and loops at any time).
    static void SetEase(TweenId id, Ease ease);
    static void SetLoops(TweenId id, int loops, LoopType type);
    static void SetDelay(TweenId id, float delay);
    static void SetUnscaled(TweenId id, bool unscaled);
    static void SetId(TweenId id, const void* identity);
    static void SetTarget(TweenId id, const Object* target);
    static void SetRelative(TweenId id, bool relative);
    enum class Callback : std::uint8_t { Start, Update, Complete };
    static void SetCallback(TweenId id, Callback which, TweenCallback callback);

    // Control of root tweens (a tween inside a sequence lives and ends with its sequence).
    static void Kill(TweenId id, bool complete);
    static void SetPaused(TweenId id, bool paused);

    // State.
    [[nodiscard]] static bool IsActive(TweenId id) noexcept;
    [[nodiscard]] static bool IsPlaying(TweenId id) noexcept;
    [[nodiscard]] static bool IsNested(TweenId id) noexcept;
    [[nodiscard]] static float Duration(TweenId id, bool includeLoops) noexcept;
    [[nodiscard]] static float Elapsed(TweenId id) noexcept;
    [[nodiscard]] static const void* Identity(TweenId id) noexcept;

    // Whole-engine operations. A target matches tweens made for that object and, when it is a scene
    // object, tweens made for its components.
    static int KillByTarget(const Object* target, bool complete);
    static int KillById(const void* identity, bool complete);
    static int KillAll(bool complete);
    [[nodiscard]] static int CountByTarget(const Object* target) noexcept;
    [[nodiscard]] static int CountById(const void* identity) noexcept;
    // Root tweens playing or waiting for their delay.
    [[nodiscard]] static int ActiveCount() noexcept;
    // Slots ever made (in use or pooled): flat once the game is warm.
    [[nodiscard]] static int SlotCount() noexcept;
    // Makes room for this many tweens up front.
    static void Reserve(int slots);

    [[nodiscard]] static Ease DefaultEase() noexcept;
    static void SetDefaultEase(Ease ease) noexcept;

    // One tween update; the engine runs it in the AfterUpdate stage, tests may call it directly.
    static void Update();
};

} // namespace Platform
