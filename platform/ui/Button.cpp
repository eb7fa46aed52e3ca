/*
 * Raises the click event for pointer clicks and code presses alike, only while interactable.
 */
#include "platform/ui/Button.h"

namespace Platform {

void Button::Press() {
    if (IsInteractable()) {
        _eventClick.Raise();
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

} // namespace Platform
