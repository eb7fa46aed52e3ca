#pragma once
// What a pool needs to know of its instance type. Pooled instances are either engine objects held by pointer
// (a component type `Tile*` or `SceneObject*`; the engine owns them) or plain objects held by
// std::shared_ptr (the pool shares them).

#include "framework/core/IPoolEntity.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <concepts>
#include <memory>
#include <type_traits>

namespace Tarvo::Implementation {

template <class T> struct PoolTraits {
    static_assert(sizeof(T) == 0,
                  "pooled instances are engine objects by pointer or plain objects by shared_ptr");
};

template <class X> struct PoolTraits<X*> {
    static_assert(
        std::derived_from<X, Platform::Component> || std::same_as<X, Platform::SceneObject>,
        "a pointer type in a pool must be a component or a scene object; pool plain objects by shared_ptr");
    using Element = X;
    static constexpr bool IsEngineObject = true;

    [[nodiscard]] static Platform::SceneObject* ObjectOf(X* instance) noexcept {
        if (instance == nullptr) {
            return nullptr;
        }
        if constexpr (std::same_as<X, Platform::SceneObject>) {
            return instance;
        } else {
            return &instance->GetSceneObject();
        }
    }
    [[nodiscard]] static IPoolEntity* EntityOf(X* instance) noexcept {
        if constexpr (std::same_as<X, Platform::SceneObject>) {
            return nullptr;
        } else {
            return dynamic_cast<IPoolEntity*>(instance);
        }
    }
    [[nodiscard]] static X* Empty() noexcept { return nullptr; }
};

template <class X> struct PoolTraits<std::shared_ptr<X>> {
    using Element = X;
    static constexpr bool IsEngineObject = false;

    [[nodiscard]] static Platform::SceneObject* ObjectOf(const std::shared_ptr<X>&) noexcept {
        return nullptr;
    }
    [[nodiscard]] static IPoolEntity* EntityOf(const std::shared_ptr<X>& instance) noexcept {
        if constexpr (std::is_polymorphic_v<X>) {
            return dynamic_cast<IPoolEntity*>(instance.get());
        } else {
            return nullptr;
        }
    }
    [[nodiscard]] static std::shared_ptr<X> Empty() noexcept { return {}; }
};

// Instances with a Dispose() operation are disposed with their pool.
template <class T> void DisposeInstance(T& instance) {
    if constexpr (requires { instance->Dispose(); }) {
        if (instance) {
            instance->Dispose();
        }
    }
}

} // namespace Tarvo::Implementation
