#pragma once
// Counts every heap allocation of the program that includes this header (once, in its main file): global
// operator new and delete are replaced. Benchmarks read g_allocations before and after the part they measure.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

// A benchmark that defines this function is told of every counted allocation (to record where it comes from).
void BenchAllocationHook() __attribute__((weak));

namespace Bench {
[[nodiscard]] inline long Allocations() noexcept {
    return g_allocations.load(std::memory_order_relaxed);
}
} // namespace Bench

// Out of line: once inlined, optimised builds take the malloc/free pairs for a new/delete mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (BenchAllocationHook != nullptr) {
        BenchAllocationHook();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return operator new(size);
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (BenchAllocationHook != nullptr) {
        BenchAllocationHook();
    }
    return std::malloc(size == 0 ? 1 : size);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
