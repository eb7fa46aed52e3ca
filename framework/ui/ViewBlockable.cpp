/*
 * Holds a view's interactable state in the active flag of one child object, an invisible image
 * stretched over the view. Initialize builds that child switched off; SetInteractable then
 * switches it on to stop input and off to let it through, and Interactable reads the flag back.
 */
#include "framework/ui/ViewBlockable.h"

#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tarvo::UI::Implementation {

bool ViewBlockable::Interactable() const {
    Platform::SceneObject* block = _block.Get();
    return block == nullptr || !block->ActiveSelf();
}

void ViewBlockable::SetInteractable(bool interactable) {
    Platform::SceneObject* block = _block.Get();
    if (block == nullptr) {
        ViewComponent::SetInteractable(interactable);
        return;
    }
    block->SetActive(!interactable);
    // Last among the children the block is drawn above the whole view and swallows every pointer event.
    block->SetSiblingIndex(interactable ? 0 : -1);
}

void ViewBlockable::Initialize() {
    ViewComponent::Initialize();
    // A repeated call keeps the living block instead of stacking a second one over it.
    if (_block.Get() != nullptr) {
        return;
    }
    auto* block =
        Platform::SceneObject::CreateWith<Platform::RectTransform>("input block", &GetSceneObject());
    auto* image = block->AddComponent<Platform::Image>();
    image->SetColor({0, 0, 0, 0});
    auto& rect = static_cast<Platform::RectTransform&>(block->GetTransform());
    // Anchors on the parent's corners with zero offsets keep the block as large as the view when
    // the view is resized.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    block->SetSiblingIndex(0);
    block->SetActive(false);
    _block = block;
}

} // namespace Tarvo::UI::Implementation
