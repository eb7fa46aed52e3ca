#pragma once
// Showing, hiding and activating scene objects, and emptying a parent at once.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

#include <span>
#include <vector>

namespace Tarvo {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // Makes the object active; does nothing when given no object.
    static void ShowObject(Platform::SceneObject* object);
    static void ShowObject(Platform::Component* component);
    // Makes the object inactive; does nothing when given no object.
    static void HideObject(Platform::SceneObject* object);
    static void HideObject(Platform::Component* component);

    static void SetActive(Platform::Component& component, bool active);
    // The object's own flag, not whether its parents are active.
    [[nodiscard]] static bool GetActive(const Platform::Component& component);

    // Sets each object that still exists; missing or destroyed ones are skipped.
    static void SetActive(std::span<Platform::SceneObject* const> objects, bool active);
    static void SetActive(std::span<const Platform::Ref<Platform::SceneObject>> objects, bool active);
    template <class T> static void SetActive(const std::vector<T*>& components, bool active) {
        for (T* component : components) {
            SetActiveIfAlive(component, active);
        }
    }
    template <class T> static void SetActive(const std::vector<Platform::Ref<T>>& components, bool active) {
        for (const auto& component : components) {
            SetActiveIfAlive(component.Get(), active);
        }
    }

    // Destroys every child, last to first, taking each out of the parent first: the parent is empty at once
    // although the objects themselves go at the end of the frame.
    static void DestroyAllChildren(Platform::Transform& transform);

private:
    static void SetActiveIfAlive(Platform::SceneObject* object, bool active);
    static void SetActiveIfAlive(Platform::Component* component, bool active);
};

} // namespace Tarvo
