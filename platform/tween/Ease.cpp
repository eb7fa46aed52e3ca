/*
 * Computes easing progress in closed form, with no state. EaseValue picks the formula; bounce and
 * elastic go through helpers, and their in-out forms join a half-size in curve to a half-size out
 * curve at 0.5. Time is not clamped here, apart from the end checks in the elastic helpers, so
 * callers pass 0 to 1.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// Makes InBack dip to about -0.1 near t = 0.42 before it rises.
constexpr float BackOvershoot = 1.70158f;

// Four parabolas of equal curvature. Since n equals d squared, the first reaches 1 at t = 1/d; the
// added constants are the low points of the later arcs, chosen so that neighbours meet at 1. For t
// = 0.5 the second arc gives about 0.766.
float OutBounce(float t) noexcept {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) noexcept {
    // The formula alone would miss zero by about 0.0005 at t = 0, so the ends are returned
    // exactly.
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * Pi / 3));
}

float OutElastic(float t) noexcept {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
}

} // namespace

float EaseValue(Ease ease, float t) noexcept {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) {
            return 4 * t * t * t;
        }
        float u = -2 * t + 2;
        return 1 - u * u * u / 2;
    }
    case Ease::InBack:
        return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        // The larger factor keeps the dip near 0.1 although each half is drawn at half height.
        constexpr float c = BackOvershoot * 1.525f;
        if (t < 0.5f) {
            return (4 * t * t) * ((c + 1) * 2 * t - c) / 2;
        }
        float u = 2 * t - 2;
        return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return t < 0.5f ? InElastic(2 * t) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
    case Ease::InBounce:
        // The in form is the out form turned around: time runs backwards and the result is
        // subtracted from 1.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // A value outside the enumerators eases linearly.
    return t;
}

} // namespace Platform
