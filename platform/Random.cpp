/*
 * Draws all random numbers from one process-wide generator, so every call moves the same sequence
 * on. It is seeded from the clock at first use, and a later Seed replaces the whole state.
 */
#include "platform/Random.h"

#include <chrono>

namespace Platform {

namespace {

// xoshiro256** with splitmix64 seeding: fast, well distributed and the same on every platform.
struct Generator {
    std::uint64_t s[4];

    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    void Seed(std::uint64_t seed) {
        // SplitMix advances seed by reference, so the four words differ and the state is never all
        // zero, from which Next could not leave.
        for (auto& word : s) {
            word = SplitMix(seed);
        }
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& G() {
    static Generator generator = [] {
        Generator g{};
        g.Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return g;
    }();
    return generator;
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    G().Seed(seed);
}

std::uint64_t Random::Next() {
    return G().Next();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened first, since the difference of two ints can overflow an int. Range(-2, 3) has span
    // 5; a draw of 7 gives 7 % 5 = 2, hence 0.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps the draw uniform for any span.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = G().Next();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // The top 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(G().Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

} // namespace Platform
