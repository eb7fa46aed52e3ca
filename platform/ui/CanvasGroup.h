#pragma once
// Fades, disables and lets pointer input pass through a whole UI subtree. Groups multiply down the hierarchy
// unless a group ignores its parents.

#include "platform/Component.h"

namespace Platform {

class CanvasGroup : public Component {
public:
    [[nodiscard]] float Alpha() const noexcept { return alpha; }
    void SetAlpha(float value) noexcept { alpha = value; }
    [[nodiscard]] bool Interactable() const noexcept { return interactable; }
    void SetInteractable(bool value) noexcept { interactable = value; }
    [[nodiscard]] bool BlocksRaycasts() const noexcept { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) noexcept { blocksRaycasts = value; }
    [[nodiscard]] bool IgnoreParentGroups() const noexcept { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) noexcept { ignoreParentGroups = value; }

    // What the groups of the object and its ancestors allow: alpha, interactable, blocks raycasts.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    [[nodiscard]] static State Of(const SceneObject& object);

    void VisitFields(FieldVisitor& v) override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace Platform
