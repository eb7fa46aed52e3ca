#pragma once
// A weak handle to an engine object (or to an interface of one). It reads empty once the object has been
// destroyed; everything kept across frames is held this way.

#include "platform/Object.h"

#include <cassert>
#include <memory>
#include <type_traits>

namespace Platform {

template <class T> class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) {
        if (object != nullptr) {
            if constexpr (std::is_base_of_v<Object, T>) {
                _life = static_cast<const Object*>(object)->Life();
            } else {
                auto* owner = dynamic_cast<const Object*>(object);
                assert(owner != nullptr && "a Ref to an interface needs an engine object behind it");
                _life = owner->Life();
            }
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The object, or nullptr once it has been destroyed.
    [[nodiscard]] T* Get() const noexcept { return _life && _life->alive ? _object : nullptr; }
    T* operator->() const noexcept {
        T* object = Get();
        assert(object != nullptr && "use of an empty or destroyed Ref");
        return object;
    }
    T& operator*() const noexcept { return *operator->(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    [[nodiscard]] bool IsEmpty() const noexcept { return Get() == nullptr; }
    void Reset() noexcept {
        _object = nullptr;
        _life.reset();
    }

    template <class U> bool operator==(const Ref<U>& other) const noexcept {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const noexcept { return Get() == other; }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }

    // The object this handle was made for, alive or not; only for identity comparisons.
    [[nodiscard]] const T* Identity() const noexcept { return _object; }

private:
    T* _object = nullptr;
    std::shared_ptr<const LifeToken> _life;
};

template <class T> Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

namespace Detail {
template <class T> Object* RefAdapter<T>::Get() const {
    T* object = _value.Get();
    if constexpr (std::is_base_of_v<Object, T>) {
        return object;
    } else {
        return dynamic_cast<Object*>(object);
    }
}
template <class T> bool RefAdapter<T>::Set(Object* object) {
    if (object == nullptr) {
        _value.Reset();
        return true;
    }
    T* typed = dynamic_cast<T*>(object);
    _value = Ref<T>(typed);
    return typed != nullptr;
}
} // namespace Detail

} // namespace Platform
