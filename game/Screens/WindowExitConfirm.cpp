/*
 * Open shows the dialog and returns the handler through which the caller learns the answer:
 * accepting completes it, while the cancel button and the back key cancel it. The header is hidden
 * while the dialog is up.
 */
#include "game/Screens/WindowExitConfirm.h"

#include "game/Screens/Header.h"

namespace Sources::UI {

std::shared_ptr<Tarvo::UI::DialogHandler<>> WindowExitConfirm::Open() {
    return Show();
}

void WindowExitConfirm::OnEnable() {
    ViewDialog::OnEnable();
    // OnEnable may run again, so the flag keeps the click handlers from being attached twice.
    if (!_subscribed) {
        _subscribed = true;
        Platform::OnClick<&WindowExitConfirm::ButtonAcceptOnClicked>(buttonAccept, this);
        Platform::OnClick<&WindowExitConfirm::ButtonCancelOnClicked>(buttonCancel, this);
    }
    Header::Hide();
}

// Counterpart of the Header::Hide in OnEnable; without it the header would stay hidden.
void WindowExitConfirm::OnHide() {
    ViewDialog::OnHide();
    Header::Show();
}

void WindowExitConfirm::ButtonAcceptOnClicked() {
    CloseComplete();
}

void WindowExitConfirm::OnBackKey() {
    CloseCancel();
}

void WindowExitConfirm::ButtonCancelOnClicked() {
    CloseCancel();
}

void WindowExitConfirm::VisitFields(Platform::FieldVisitor& v) {
    ViewDialog::VisitFields(v);
    Platform::Field(v, "buttonAccept", buttonAccept);
    Platform::Field(v, "buttonCancel", buttonCancel);
}

Platform::SceneObject* WindowExitConfirm::FirstFocus() {
    return buttonCancel.Get() != nullptr ? &buttonCancel->GetSceneObject() : nullptr;
}

} // namespace Sources::UI
