/*
 * Samples a keyed curve. Evaluate folds a time outside the key range back into it, or returns an
 * end value, then blends the two keys around that time. It relies on time order, which the
 * constructor and SetKeys establish; code that writes the keys field directly must keep it.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> initial) : keys(initial) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> newKeys) {
    keys = std::move(newKeys);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const noexcept {
    if (keys.empty()) {
        return 0;
    }
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    const float span = last.time - first.time;
    if (time < first.time || time > last.time) {
        CurveWrapMode mode = time < first.time ? preWrapMode : postWrapMode;
        // A zero span, as with a single key, has no period to repeat, and fmod by zero would give
        // NaN.
        if (mode == CurveWrapMode::ClampForever || span <= 0) {
            return time < first.time ? first.value : last.value;
        }
        float offset = std::fmod(time - first.time, mode == CurveWrapMode::Loop ? span : 2 * span);
        // fmod keeps the sign of its first argument, so times before the first key need one period
        // added. With keys from 1 to 3 and PingPong, time 0 gives -1, then 3, mirrored to 1, so
        // the curve is read at time 2.
        if (offset < 0) {
            offset += mode == CurveWrapMode::Loop ? span : 2 * span;
        }
        if (mode == CurveWrapMode::PingPong && offset > span) {
            offset = 2 * span - offset;
        }
        time = first.time + offset;
    }
    // The first key after the time (the keys are few: a straight walk).
    std::size_t next = 1;
    while (next < keys.size() && keys[next].time < time) {
        ++next;
    }
    if (next >= keys.size()) {
        return last.value;
    }
    const Keyframe& a = keys[next - 1];
    const Keyframe& b = keys[next];
    const float dt = b.time - a.time;
    if (dt <= 0) {
        return b.value;
    }
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // An infinite tangent is a step: the value holds until the next key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return s < 1 ? a.value : b.value;
    }
    // Tangents are slopes per unit of time, so dt rescales them to the 0 to 1 range of s.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Platform
