/*
 * Erases the callable's type behind a table of three functions: invoke, move and destroy. The
 * constructor builds the callable in the buffer and points _ops at the table for its type; every
 * later operation goes through that pointer. A null _ops means empty, so it must be non-null
 * exactly while the buffer holds a live callable.
 */
#pragma once
// A callable kept in a fixed buffer inside the object: storing one never touches the heap, which is what
// lets pooled tweens take callbacks without allocating once the pool is warm. A callable that does not fit
// is a compile-time error, not a hidden allocation.

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

template <class Signature, std::size_t Capacity = 64> class InplaceFunction;

template <class R, class... A, std::size_t Capacity> class InplaceFunction<R(A...), Capacity> {
public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    // Excluding InplaceFunction itself keeps this template from taking over moves and copies,
    // which would otherwise try to nest one wrapper inside another.
    template <
        class F, class Fn = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<Fn, InplaceFunction> && std::is_invocable_r_v<R, Fn&, A...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(Fn) <= Capacity, "the callable's captures do not fit the inline buffer");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "the callable is over-aligned");
        // MoveFrom is noexcept, so a throwing move would end the program.
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "the callable must move without throwing");
        std::construct_at(reinterpret_cast<Fn*>(_buffer), std::forward<F>(f));
        _ops = &OpsFor<Fn>;
    }

    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            // The old callable must be destroyed before another is built in the same buffer. If
            // the source is empty, this object ends up empty too.
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    void Reset() noexcept {
        if (_ops != nullptr) {
            _ops->destroy(_buffer);
            _ops = nullptr;
        }
    }

    // The object must not be empty; test it with operator bool first. The callable runs as
    // non-const even through a const wrapper, so a mutable lambda can change its captures.
    R operator()(A... args) const {
        assert(_ops != nullptr && "calling an empty function");
        return _ops->invoke(const_cast<unsigned char*>(_buffer), std::forward<A>(args)...);
    }
    explicit operator bool() const noexcept { return _ops != nullptr; }

private:
    struct Ops {
        R (*invoke)(void*, A&&...);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void*) noexcept;
    };
    // One constant table per callable type, with static lifetime, so wrappers can share and copy
    // its address freely.
    template <class Fn>
    static constexpr Ops OpsFor = {
        [](void* f, A&&... args) -> R { return (*static_cast<Fn*>(f))(std::forward<A>(args)...); },
        [](void* to, void* from) noexcept {
            std::construct_at(static_cast<Fn*>(to), std::move(*static_cast<Fn*>(from)));
            // The move also ends the source's life, which is why MoveFrom then clears the source's
            // _ops: its destructor would otherwise destroy the callable twice.
            std::destroy_at(static_cast<Fn*>(from));
        },
        [](void* f) noexcept { std::destroy_at(static_cast<Fn*>(f)); },
    };

    // Expects this object to be empty, as its callers ensure; it destroys nothing here.
    void MoveFrom(InplaceFunction& other) noexcept {
        if (other._ops != nullptr) {
            other._ops->move(_buffer, other._buffer);
            _ops = other._ops;
            other._ops = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char _buffer[Capacity];
    const Ops* _ops = nullptr;
};

} // namespace Platform
