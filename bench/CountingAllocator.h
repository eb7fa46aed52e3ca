#pragma once
// Counts every heap allocation of the program that includes this header (once, in its main file): global
// operator new and delete are replaced. Benchmarks read g_allocations before and after the part they measure.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

inline std::atomic<long> g_allocations{0};
// The bytes and blocks allocated through operator new and not yet given back (as the C library sizes them).
inline std::atomic<long> g_liveBytes{0};
inline std::atomic<long> g_liveBlocks{0};

// A benchmark that defines these functions is told of every counted block made and given back (to record
// where allocations come from, and which stay).
void BenchAllocationHook(void* block) __attribute__((weak));
void BenchReleaseHook(void* block) __attribute__((weak));

namespace Bench {
[[nodiscard]] inline long Allocations() noexcept {
    return g_allocations.load(std::memory_order_relaxed);
}
[[nodiscard]] inline long LiveBytes() noexcept {
    return g_liveBytes.load(std::memory_order_relaxed);
}
[[nodiscard]] inline long LiveBlocks() noexcept {
    return g_liveBlocks.load(std::memory_order_relaxed);
}

inline void* Counted(void* p) noexcept {
    if (p != nullptr) {
        g_liveBytes.fetch_add(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
        g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}
inline void Release(void* p) noexcept {
    if (p != nullptr) {
        if (BenchReleaseHook != nullptr) {
            BenchReleaseHook(p);
        }
        g_liveBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
        g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
        std::free(p);
    }
}
} // namespace Bench

// Out of line: once inlined, optimised builds take the malloc/free pairs for a new/delete mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = Bench::Counted(std::malloc(size == 0 ? 1 : size))) {
        if (BenchAllocationHook != nullptr) {
            BenchAllocationHook(p);
        }
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return operator new(size);
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = Bench::Counted(std::malloc(size == 0 ? 1 : size));
    if (p != nullptr && BenchAllocationHook != nullptr) {
        BenchAllocationHook(p);
    }
    return p;
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    Bench::Release(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    Bench::Release(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    Bench::Release(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    Bench::Release(p);
}
