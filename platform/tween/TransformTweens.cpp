/*
 * Builds tweens that animate a transform's scale, position or angles. Each kind wraps the
 * transform in a getter and setter pair, hands the pair to a TweenEngine creator and passes the
 * new id through Targeted, which ties the tween to the transform. Nothing is read or written when
 * the tween is made; the engine calls the pair later, while the tween plays.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/Transform.h"

namespace Platform {

namespace {

// The getters and setters keep a plain pointer: the engine reads the target's life before each call.
TweenGetter LocalScaleOf(Transform* t) {
    // The engine passes values as Vector4, so the getters widen with a fourth component of 0 and
    // the setters drop it again.
    return [t] { return Vector4(t->LocalScale(), 0); };
}
TweenSetter SetLocalScaleOf(Transform* t) {
    return [t](const Vector4& v) { t->SetLocalScale(Vector3(v)); };
}
TweenGetter LocalPositionOf(Transform* t) {
    return [t] { return Vector4(t->LocalPosition(), 0); };
}
TweenSetter SetLocalPositionOf(Transform* t) {
    return [t](const Vector4& v) { t->SetLocalPosition(Vector3(v)); };
}
// World position, where LocalPositionOf reads it relative to the parent. A tween must take its
// getter and setter from the same space, or it would jump as it starts.
TweenGetter PositionOf(Transform* t) {
    return [t] { return Vector4(t->Position(), 0); };
}
TweenSetter SetPositionOf(Transform* t) {
    return [t](const Vector4& v) { t->SetPosition(Vector3(v)); };
}
TweenGetter EulerOf(Transform* t) {
    return [t] { return Vector4(t->LocalEulerAngles(), 0); };
}
TweenSetter SetEulerOf(Transform* t) {
    return [t](const Vector4& v) { t->SetLocalEulerAngles(Vector3(v)); };
}

// The lambdas hold a bare pointer to the transform, so a tween made here must pass through this
// call; without a target the engine could not tell that the transform is gone.
Tween Targeted(TweenId id, Transform& transform) {
    return Tween(id).SetTarget(&transform);
}

} // namespace

Tween DoScale(Transform& transform, const Vector3& end, float duration) {
    return Targeted(TweenEngine::CreateValue(LocalScaleOf(&transform), SetLocalScaleOf(&transform),
                                             Vector4(end, 0), duration),
                    transform);
}

Tween DoScale(Transform& transform, float end, float duration) {
    return DoScale(transform, Vector3(end), duration);
}

// From 10 to 350 degrees, Fast turns back by 20 while FastBeyond360 turns forward by 340.
Tween DoLocalRotate(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    return Targeted(
        TweenEngine::CreateRotation(EulerOf(&transform), SetEulerOf(&transform), end, mode, duration),
        transform);
}

Tween DoRotate(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    return DoLocalRotate(transform, end, duration, mode);
}

Tween DoMove(Transform& transform, const Vector3& end, float duration) {
    return Targeted(TweenEngine::CreateValue(PositionOf(&transform), SetPositionOf(&transform),
                                             Vector4(end, 0), duration),
                    transform);
}

Tween DoLocalMove(Transform& transform, const Vector3& end, float duration) {
    return Targeted(TweenEngine::CreateValue(LocalPositionOf(&transform), SetLocalPositionOf(&transform),
                                             Vector4(end, 0), duration),
                    transform);
}

// `punch` is handed over as an offset from the current scale, not as a scale to reach.
Tween DoPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                   float elasticity) {
    return Targeted(TweenEngine::CreatePunch(LocalScaleOf(&transform), SetLocalScaleOf(&transform), punch,
                                             duration, vibrato, elasticity),
                    transform);
}

Tween DoPunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato,
                      float elasticity) {
    return Targeted(TweenEngine::CreatePunch(LocalPositionOf(&transform), SetLocalPositionOf(&transform),
                                             punch, duration, vibrato, elasticity),
                    transform);
}

Tween DoLocalJump(Transform& transform, const Vector3& end, float power, int jumps, float duration) {
    return Targeted(TweenEngine::CreateJump(LocalPositionOf(&transform), SetLocalPositionOf(&transform), end,
                                            power, jumps, duration),
                    transform);
}

// CreatePath copies the waypoints into the tween's slot, so the span need only stay valid during
// this call.
Tween DoPath(Transform& transform, std::span<const Vector3> waypoints, float duration, PathType type) {
    return Targeted(
        TweenEngine::CreatePath(PositionOf(&transform), SetPositionOf(&transform), waypoints, type, duration),
        transform);
}

Tween DoLocalPath(Transform& transform, std::span<const Vector3> waypoints, float duration, PathType type) {
    return Targeted(TweenEngine::CreatePath(LocalPositionOf(&transform), SetLocalPositionOf(&transform),
                                            waypoints, type, duration),
                    transform);
}

} // namespace Platform
