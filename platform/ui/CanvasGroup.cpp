/*
 * Folds the enabled canvas groups from an object up through its ancestors into one state: alphas
 * multiply, and a single group that refuses interaction or raycasts refuses them for everything
 * below it.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/SceneObject.h"

namespace Platform {

CanvasGroup::State CanvasGroup::Of(const SceneObject& object) {
    State state;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->Enabled()) {
            continue;
        }
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // Tested after this group's own values are applied, so it cuts off its ancestors and not
        // itself.
        if (group->ignoreParentGroups) {
            break;
        }
    }
    return state;
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "alpha", alpha);
    Field(v, "interactable", interactable);
    Field(v, "blocksRaycasts", blocksRaycasts);
    Field(v, "ignoreParentGroups", ignoreParentGroups);
}

} // namespace Platform
