#pragma once
// Returns an object to the pool that made it, knowing nothing but the object.

namespace Platform {
class Component;
class SceneObject;
} // namespace Platform

namespace Tarvo {

class PoolExtensions {
public:
    PoolExtensions() = delete;

    // InvalidOperationError "The <name> is not pooled object" when the object has no pool entity.
    static void PushToPool(Platform::SceneObject& object);
    static void PushToPool(Platform::Component& component);
};

} // namespace Tarvo
