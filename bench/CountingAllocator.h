#pragma once
// Counts every heap allocation of the program that includes this header (once, in its main file): global
// operator new and delete are replaced. Benchmarks read Allocations() before and after the part they measure.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace Bench {
inline std::size_t g_allocations = 0;
[[nodiscard]] inline std::size_t Allocations() noexcept {
    return g_allocations;
}
} // namespace Bench

void* operator new(std::size_t size) {
    ++Bench::g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++Bench::g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
