#pragma once
// Easing curves: each maps the normalised time of a tween (0 to 1) to its progress, 0 at 0 and 1 at 1.
// Back and elastic curves overshoot on the way.

#include <cstdint>

namespace Platform {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

[[nodiscard]] float EaseValue(Ease ease, float t) noexcept;

} // namespace Platform
