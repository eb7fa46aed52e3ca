#pragma once
// The LifecycleEvents of an object, adding its LifecycleEventsHost first when it has none.

#include "framework/core/LifecycleEvents.h"

namespace Platform {
class Component;
class SceneObject;
} // namespace Platform

namespace Tarvo {

class LifecycleEventsExtensions {
public:
    LifecycleEventsExtensions() = delete;

    [[nodiscard]] static LifecycleEvents& Event(Platform::SceneObject& object);
    [[nodiscard]] static LifecycleEvents& Event(Platform::Component& component);
};

} // namespace Tarvo
