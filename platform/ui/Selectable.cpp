/*
 * Keeps the tint of a graphic in step with the state of a widget. The pointer handlers set two
 * flags, CurrentState ranks them together with the interactable checks, and ApplyTint turns the
 * result into a tint. The state is worked out on each call and not stored.
 */
#include "platform/ui/Selectable.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Of(GetSceneObject()).interactable;
}

// The order of the checks is the priority: disabled hides a press, and a press hides hovering.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (_pressed) {
        return State::Pressed;
    }
    return _hovered ? State::Highlighted : State::Normal;
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    if (transition != SelectionTransition::ColorTint) {
        // White leaves the graphic's colour as it is and clears a tint applied under another
        // transition.
        graphic->SetTint(Color::White());
        return;
    }
    Color tint = colors.normalColor;
    switch (CurrentState()) {
    case State::Highlighted:
        tint = colors.highlightedColor;
        break;
    case State::Pressed:
        tint = colors.pressedColor;
        break;
    case State::Disabled:
        tint = colors.disabledColor;
        break;
    case State::Normal:
        break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier acts on alpha too, so 0.5 also halves the opacity.
    graphic->SetTint({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _hovered = false;
    // Leaving drops the press, so coming back with the pointer still down shows the hovered state.
    _pressed = false;
    ApplyTint();
}

void Selectable::Awake() {
    // A target assigned earlier is kept; otherwise a graphic on the same object is used.
    if (!targetGraphic) {
        targetGraphic = GetSceneObject().GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Cleared so that an old press or hover does not reappear when the component is enabled again.
    _pressed = false;
    _hovered = false;
    if (Graphic* graphic = targetGraphic.Get()) {
        graphic->SetTint(Color::White());
    }
}

// Canvas groups change without telling anyone; the tint follows once per frame.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "interactable", interactable);
    Field(v, "transition", transition);
    Field(v, "colors", colors);
    Field(v, "targetGraphic", targetGraphic);
}

} // namespace Platform
