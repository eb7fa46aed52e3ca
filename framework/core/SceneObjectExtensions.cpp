/*
 * Switches scene objects on and off, directly or through one of their components, and empties a
 * transform of its children. The show, hide and list forms all pass through SetActiveIfAlive,
 * which skips null and destroyed entries, so one dead entry does not stop the rest of a list.
 */
#include "framework/core/SceneObjectExtensions.h"

#include "platform/Transform.h"

namespace Tarvo {

using Platform::Component;
using Platform::SceneObject;

void SceneObjectExtensions::ShowObject(SceneObject* object) {
    SetActiveIfAlive(object, true);
}
void SceneObjectExtensions::ShowObject(Component* component) {
    SetActiveIfAlive(component, true);
}
void SceneObjectExtensions::HideObject(SceneObject* object) {
    SetActiveIfAlive(object, false);
}
void SceneObjectExtensions::HideObject(Component* component) {
    SetActiveIfAlive(component, false);
}

// Takes a reference and makes no liveness check, unlike ShowObject and HideObject; the component
// must exist.
void SceneObjectExtensions::SetActive(Component& component, bool active) {
    component.GetSceneObject().SetActive(active);
}

bool SceneObjectExtensions::GetActive(const Component& component) {
    return component.GetSceneObject().ActiveSelf();
}

void SceneObjectExtensions::SetActive(std::span<SceneObject* const> objects, bool active) {
    for (SceneObject* object : objects) {
        SetActiveIfAlive(object, active);
    }
}

void SceneObjectExtensions::SetActive(std::span<const Platform::Ref<SceneObject>> objects, bool active) {
    for (const auto& object : objects) {
        SetActiveIfAlive(object.Get(), active);
    }
}

void SceneObjectExtensions::DestroyAllChildren(Platform::Transform& transform) {
    // Detaching shortens the child list, so counting down keeps the remaining indices valid: with
    // three children the order is 2, 1, 0.
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        Platform::Transform* child = transform.GetChild(i);
        if (child == nullptr) {
            continue;
        }
        SceneObject& object = child->GetSceneObject();
        // Destroyed first, so that leaving an inactive parent does not wake the child on its way out.
        Platform::Object::Destroy(&object);
        // Detaching makes ChildCount drop at once instead of when the destruction takes effect.
        object.SetParent(nullptr, false);
    }
}

void SceneObjectExtensions::SetActiveIfAlive(SceneObject* object, bool active) {
    // A non-null pointer can still refer to an object the engine has destroyed, hence both tests.
    if (object != nullptr && object->IsAlive()) {
        object->SetActive(active);
    }
}

void SceneObjectExtensions::SetActiveIfAlive(Component* component, bool active) {
    if (component != nullptr && component->IsAlive()) {
        component->GetSceneObject().SetActive(active);
    }
}

} // namespace Tarvo
