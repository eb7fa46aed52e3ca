#pragma once
// The global random generator. Seeded from the clock unless a seed is given (--seed), so that a run can be
// repeated exactly.

#include <cstdint>

namespace Platform {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // A uniform integer in [min, maxExclusive); min when the range is empty.
    [[nodiscard]] static int Range(int min, int maxExclusive);
    // A uniform float in [min, max], both ends included.
    [[nodiscard]] static float Range(float min, float max);
    // A uniform float in [0, 1].
    [[nodiscard]] static float Value();
    [[nodiscard]] static std::uint64_t Next();
};

} // namespace Platform
