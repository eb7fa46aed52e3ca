/*
 * The pause is held from OnEnable to OnDisable, so the game goes on however the window comes to be
 * disabled. The button and the back key both complete the dialog; nothing here cancels it.
 */
#include "game/Screens/WindowHint.h"

#include "game/Services/GamePause.h"
#include "platform/ui/Button.h"

namespace Sources::UI {

std::shared_ptr<Tarvo::UI::DialogHandler<>> WindowHint::Open() {
    return Show();
}

void WindowHint::Awake() {
    ViewDialog::Awake();
    Platform::OnClick<&WindowHint::ButtonCloseOnClicked>(buttonClose, this);
}

void WindowHint::OnEnable() {
    ViewDialog::OnEnable();
    Core::GamePause::Hold(this);
}

void WindowHint::OnDisable() {
    // Must name the same holder as the Hold in OnEnable.
    Core::GamePause::Release(this);
    ViewDialog::OnDisable();
}

void WindowHint::OnBackKey() {
    ButtonCloseOnClicked();
}

void WindowHint::ButtonCloseOnClicked() {
    CloseComplete();
}

void WindowHint::VisitFields(Platform::FieldVisitor& v) {
    ViewDialog::VisitFields(v);
    Platform::Field(v, "buttonClose", buttonClose);
}

Platform::SceneObject* WindowHint::FirstFocus() {
    return buttonClose.Get() != nullptr ? &buttonClose->GetSceneObject() : nullptr;
}

} // namespace Sources::UI
