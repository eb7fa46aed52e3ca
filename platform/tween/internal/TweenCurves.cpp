/*
 * Computes the shapes that playback applies: wrapped angles, points along a path and the punch
 * wave. A path needs its start value captured first, then MeasurePath fills the slot's running
 * lengths, and PathPoint reads them to find the segment and the place inside it. Both go through
 * PathSegment, which hides how the two path types lay out their points.
 */
#include "platform/tween/internal/TweenCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::TweenDetail {

namespace {

// Start of segment i of a path and its other points.
struct Segment {
    Vector3 from, c1, c2, to;
};

// Segment 0 starts at the captured start value, later ones at the previous segment's end. A cubic
// segment takes three points stored as end, first control, second control: segment 1 uses points
// 3, 4 and 5 and starts at point 0.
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

// Integer division drops an incomplete cubic triple: five points make one segment.
int PathSegmentCount(const Slot& slot) noexcept {
    return slot.pathType == PathType::CubicBezier ? slot.pointCount / 3 : slot.pointCount;
}

} // namespace

float WrapAngle(float degrees) noexcept {
    // fmod keeps the sign, so one correction is enough: 350 becomes -10 and -190 becomes 170.
    // Exactly 180 and -180 stay as they are.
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

// Stores running totals, not single lengths: segments of 2 and 3 give 0, 2, 5. A curve's length is
// approximated by 16 chords.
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

Vector3 PathPoint(const Slot& slot, float e) noexcept {
    int segments = PathSegmentCount(slot);
    // Without a segment there is no last point to index below.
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
        // With totals 0, 2, 5 and e = 0.6 the distance is 3, which falls in segment 1 at local (3
        // - 2) / 3 = 0.33.
        float distance = e * total;
        while (i < segments - 1 && distance > slot.lengths[i + 1]) {
            ++i;
        }
        float length = slot.lengths[i + 1] - slot.lengths[i];
        local = length > 0 ? (distance - slot.lengths[i]) / length : 1.0f;
    } else {
        // All points coincide, so segments share progress equally; min keeps the index in range if
        // the product rounds up to the count.
        i = std::min(segments - 1, static_cast<int>(e * segments));
        local = e * segments - i;
    }
    Segment seg = PathSegment(slot, i);
    if (slot.pathType == PathType::CubicBezier) {
        return Bezier(seg.from, seg.c1, seg.c2, seg.to, local);
    }
    return seg.from + (seg.to - seg.from) * local;
}

float PunchWave(float e, int vibrato, float elasticity) noexcept {
    if (e <= 0 || e >= 1) {
        return 0;
    }
    int v = std::max(1, vibrato);
    float wave = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(v) * e);
    if (wave < 0) {
        wave *= std::clamp(elasticity, 0.0f, 1.0f);
    }
    // The first peak lies a quarter of the way through the first swing. With v = 2, e = 0.375 and
    // elasticity 0.5, the wave is -1, scaled to -0.5, and the decay 0.625 / 0.875 = 0.71 leaves
    // about -0.36.
    float firstPeak = 0.25f / static_cast<float>(v);
    float decay = e <= firstPeak ? 1.0f : (1 - e) / (1 - firstPeak);
    return wave * decay;
}

} // namespace Platform::TweenDetail
