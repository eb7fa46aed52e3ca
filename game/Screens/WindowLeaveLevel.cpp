/*
 * Both buttons are hooked up once in Awake, and the game pause is held from OnEnable to OnDisable.
 * Leaving completes the handler that Open returned; staying, by button or back key, cancels it.
 * The window only reports the answer, and acting on it is up to the caller.
 */
#include "game/Screens/WindowLeaveLevel.h"

#include "game/Services/GamePause.h"
#include "platform/ui/Button.h"

namespace Sources::UI {

std::shared_ptr<Tarvo::UI::DialogHandler<>> WindowLeaveLevel::Open() {
    return Show();
}

void WindowLeaveLevel::Awake() {
    ViewDialog::Awake();
    Platform::OnClick<&WindowLeaveLevel::ButtonLeaveOnClicked>(buttonLeave, this);
    Platform::OnClick<&WindowLeaveLevel::ButtonStayOnClicked>(buttonStay, this);
}

void WindowLeaveLevel::OnEnable() {
    ViewDialog::OnEnable();
    Core::GamePause::Hold(this);
}

void WindowLeaveLevel::OnDisable() {
    // Pairs with the Hold in OnEnable, whichever answer closed the window.
    Core::GamePause::Release(this);
    ViewDialog::OnDisable();
}

void WindowLeaveLevel::OnBackKey() {
    ButtonStayOnClicked();
}

void WindowLeaveLevel::ButtonLeaveOnClicked() {
    CloseComplete();
}

void WindowLeaveLevel::ButtonStayOnClicked() {
    CloseCancel();
}

void WindowLeaveLevel::VisitFields(Platform::FieldVisitor& v) {
    ViewDialog::VisitFields(v);
    Platform::Field(v, "buttonLeave", buttonLeave);
    Platform::Field(v, "buttonStay", buttonStay);
}

// Without a stay button there is no first focus, and null is returned.
Platform::SceneObject* WindowLeaveLevel::FirstFocus() {
    return buttonStay.Get() != nullptr ? &buttonStay->GetSceneObject() : nullptr;
}

} // namespace Sources::UI
