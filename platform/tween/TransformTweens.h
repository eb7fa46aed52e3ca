#pragma once
// Tweens of a transform. Each one is targeted at the transform, so it ends quietly with its object and is
// found by Tweens::KillByTarget(transform) or by the transform's scene object.

#include "platform/Math.h"
#include "platform/tween/Tween.h"

#include <span>

namespace Platform {

class Transform;

// Local scale to `end`.
Tween DoScale(Transform& transform, const Vector3& end, float duration);
Tween DoScale(Transform& transform, float end, float duration);
// Local Euler angles (degrees) to `end`; the world-space form works on the same local angles, since
// objects carry their rotation as local angles.
Tween DoLocalRotate(Transform& transform, const Vector3& end, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DoRotate(Transform& transform, const Vector3& end, float duration, RotateMode mode = RotateMode::Fast);
Tween DoMove(Transform& transform, const Vector3& end, float duration);
Tween DoLocalMove(Transform& transform, const Vector3& end, float duration);
// Swings the local scale by `punch` and back: `vibrato` swings, `elasticity` (0..1) scales how far the
// backward swings go. It ends where it started.
Tween DoPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1);
// Shakes the local position by `punch` around where it is, as DoPunchScale swings the scale; it ends there.
Tween DoPunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1);
// Local position to `end`, hopping `jumps` times to `power` above the straight line. It ends at `end`.
Tween DoLocalJump(Transform& transform, const Vector3& end, float power, int jumps, float duration);
// World position along a path from where the transform is (see PathType for the waypoints' meaning).
Tween DoPath(Transform& transform, std::span<const Vector3> waypoints, float duration,
             PathType type = PathType::CubicBezier);
Tween DoLocalPath(Transform& transform, std::span<const Vector3> waypoints, float duration,
                  PathType type = PathType::CubicBezier);

} // namespace Platform
