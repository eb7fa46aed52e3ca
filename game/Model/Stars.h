#pragma once
// The stars of a level: the share of its steps that the score reached (2 per found pair, plus the steps left
// at a victory) lights the first star at 0.4, the second at 0.6 and the third at 0.8. A perfect game, every
// tap part of a pair, reaches 1.

#include <algorithm>
#include <array>

namespace Sources::Core {

class Stars {
public:
    static constexpr std::array<float, 3> Thresholds{0.4f, 0.6f, 0.8f};

    // The stars lit at this share, 0 to 3.
    [[nodiscard]] static constexpr int For(float fraction) noexcept {
        return static_cast<int>(std::count_if(Thresholds.begin(), Thresholds.end(),
                                              [fraction](float t) { return fraction >= t; }));
    }
    // A won level earns at least one star, however many steps it wasted.
    [[nodiscard]] static constexpr int ForVictory(float fraction) noexcept {
        return std::max(1, For(fraction));
    }
};

} // namespace Sources::Core
