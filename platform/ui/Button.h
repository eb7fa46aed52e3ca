#pragma once
// A clickable selectable: a click while interactable raises EventClick.

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    [[nodiscard]] Event<>& EventClick() noexcept { return _eventClick; }
    // Clicks it as the pointer would (does nothing when not interactable).
    void Press();

    void OnPointerClick(const PointerEventData& data) override;
    [[nodiscard]] bool AcceptsClick() const override { return IsInteractable(); }

private:
    Event<> _eventClick;
};

} // namespace Platform
