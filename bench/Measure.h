#pragma once
// One measured operation of an allocation benchmark: repeated warm (the first runs make their first-use
// allocations), then counted and timed over many runs. Include after CountingAllocator.h.

#include <chrono>
#include <cstddef>

namespace Bench {

struct Figure {
    const char* what;
    std::size_t allocations;
    long operations;
    double nanoseconds;
};

template <class F> Figure Measure(const char* what, long operations, F&& operation) {
    for (int i = 0; i < 100; ++i) { // warm up: first-use allocations happen here
        operation();
    }
    const std::size_t before = g_allocations;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < operations; ++i) {
        operation();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return {what, g_allocations - before, operations,
            std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(operations)};
}

} // namespace Bench
