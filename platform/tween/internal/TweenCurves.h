#pragma once
// Engine internal: the shapes that tweens follow, as functions of progress: the shorter way between
// angles, cubic Bezier and straight paths measured by length, and the punch's fading swing.

#include "platform/Math.h"
#include "platform/tween/internal/TweenSlots.h"

namespace Platform::TweenDetail {

// An angle difference brought into -180..180 degrees.
[[nodiscard]] float WrapAngle(float degrees) noexcept;
[[nodiscard]] Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                             float t) noexcept;
// The lengths of a path slot's segments, taken when the tween starts.
void MeasurePath(Slot& slot);
// Point of a path at progress e (0..1), the segments shared out by their lengths.
[[nodiscard]] Vector3 PathPoint(const Slot& slot, float e) noexcept;
// The punch offset at progress e: a wave of `vibrato` swings whose backward swings are scaled by elasticity,
// at full size up to the first peak and fading to nothing at the end, so the value ends where it started.
[[nodiscard]] float PunchWave(float e, int vibrato, float elasticity) noexcept;

} // namespace Platform::TweenDetail
