#pragma once
// Integer and float clamping, and the wrapping used for cyclic indexes.

namespace Tarvo {

class NumericExtensions {
public:
    NumericExtensions() = delete;

    // The upper bound is tested first, so Clamp(5, 10, 0) is 0.
    [[nodiscard]] static constexpr int Clamp(int num, int min, int max) noexcept {
        return num > max ? max : (num < min ? min : num);
    }
    [[nodiscard]] static constexpr float Clamp(float num, float min, float max) noexcept {
        return num > max ? max : (num < min ? min : num);
    }

    [[nodiscard]] static int Repeat(int num, int max);
    // A value above max is reduced in steps of max (not of the range width), one below min raised in steps
    // of min. ArgumentError when min >= max, or when those steps could never bring the value into range.
    [[nodiscard]] static int Repeat(int num, int min, int max);
};

} // namespace Tarvo
