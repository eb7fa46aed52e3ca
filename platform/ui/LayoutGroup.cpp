/*
 * Registers the group with its object's rectangle while enabled, which is how the layout finds it.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void LayoutGroup::OnEnable() {
    RectTransform::Ensure(GetSceneObject()).SetLayoutGroup(this);
}

void LayoutGroup::OnDisable() {
    auto& rect = RectTransform::Ensure(GetSceneObject());
    // Another group may have registered since; that one stays.
    if (rect.GetLayoutGroup() == this) {
        rect.SetLayoutGroup(nullptr);
    }
}

} // namespace Platform
