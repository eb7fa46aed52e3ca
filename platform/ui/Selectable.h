/*
 * Declares the state, colours and handlers that pointer-operated widgets share. A derived class
 * that overrides a pointer handler, OnEnable, OnDisable or LateUpdate has to call the version here
 * as well, or the tint no longer follows the state.
 */
#pragma once
// The base of pointer-operated widgets (buttons, sliders): an interactable switch that the canvas groups
// above can turn off, and a colour tint of the target graphic for the normal, hovered, pressed and disabled
// states.

#include "platform/PointerHandlers.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class SelectionTransition { None, ColorTint };
// The names stand in the order of the enumerators, so a new transition needs its name at the same
// position.
inline constexpr std::array<std::string_view, 2> SelectionTransitionNames{"None", "ColorTint"};
template <> struct EnumNames<SelectionTransition> {
    static constexpr std::span<const std::string_view> names{SelectionTransitionNames};
};

// These colours multiply the graphic's own, so white changes nothing, 0xc8 (200 of 255) darkens to
// about 78 percent, and the disabled one also halves the alpha.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Rgb(0xf5f5f5);
    Color pressedColor = Color::Rgb(0xc8c8c8);
    Color disabledColor = Color::Rgb(0xc8c8c8, 0.5f);
    float colorMultiplier = 1;

    void VisitFields(FieldVisitor& v) {
        Field(v, "normalColor", normalColor);
        Field(v, "highlightedColor", highlightedColor);
        Field(v, "pressedColor", pressedColor);
        Field(v, "disabledColor", disabledColor);
        Field(v, "colorMultiplier", colorMultiplier);
    }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // The widget's own switch alone; it can be true while a canvas group or a disabled component
    // makes IsInteractable false.
    [[nodiscard]] bool Interactable() const noexcept { return interactable; }
    void SetInteractable(bool value);
    // Interactable, active, and allowed by every canvas group above.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] State CurrentState() const;
    [[nodiscard]] Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    // The new graphic takes on its tint at the next ApplyTint, which LateUpdate calls.
    void SetTargetGraphic(Graphic* graphic) { targetGraphic = graphic; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

    // A direct write shows at the next LateUpdate, while SetInteractable updates the tint at once.
    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;
    // When left empty, Awake looks for a graphic on the same object.
    Ref<Graphic> targetGraphic;

protected:
    void ApplyTint();

private:
    // Live pointer state, cleared in OnDisable and left out of VisitFields.
    bool _pressed = false;
    bool _hovered = false;
};

} // namespace Platform
