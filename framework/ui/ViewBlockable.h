#pragma once
// A view with an input block: a transparent image over the whole view that swallows pointer input while the
// view is not interactable (from the start of a show until it completes, and from the start of a hide on).

#include "framework/ui/ViewComponent.h"

namespace Tarvo::UI::Implementation {

class ViewBlockable : public ViewComponent {
public:
    [[nodiscard]] bool Interactable() const override;
    void SetInteractable(bool interactable) override;
    void Initialize() override;

private:
    Platform::Ref<Platform::SceneObject> _block;
};

} // namespace Tarvo::UI::Implementation
