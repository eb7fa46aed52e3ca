/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle along one axis. The setters pass the number through Clamp, and UpdateVisuals turns it
 * into a fraction from 0 to 1, remembers that in _shown and lays out both rectangles. Only
 * SetValue raises the change event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Slider::Clamp(float v) const noexcept {
    // The limits may come in either order, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float newValue) {
    const float next = Clamp(newValue);
    const bool changed = next != value;
    value = next;
    UpdateVisuals();
    // Raised last, so a handler finds the new value and visuals in place.
    if (changed) {
        _eventValueChanged.Raise(value);
    }
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Clamp(newValue);
    UpdateVisuals();
}

float Slider::NormalizedValue() const noexcept {
    // An empty range would divide by zero.
    if (maxValue == minValue) {
        return 0;
    }
    // Swapped limits work too: from 10 down to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * normalized);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    _shown = t;
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = fill->anchorMin;
        Vector2 max = fill->anchorMax;
        if (reversed) {
            // A reversed fill grows from the far end: t = 0.25 spans 0.75 to 1. The anchors of the
            // other axis stay untouched.
            min[axis] = 1 - t;
            max[axis] = 1;
        } else {
            min[axis] = 0;
            max[axis] = t;
        }
        fill->anchorMin = min;
        fill->anchorMax = max;
        fill->UpdateLayout();
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = handle->anchorMin;
        Vector2 max = handle->anchorMax;
        // Equal anchors add no size, so the handle keeps its sizeDelta along the axis and only
        // moves.
        min[axis] = max[axis] = reversed ? 1 - t : t;
        handle->anchorMin = min;
        handle->anchorMax = max;
        handle->UpdateLayout();
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // A value written straight into the field is brought into range here, without raising the
    // event.
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // The value field may be written directly (a template, a tween through the field).
    if (NormalizedValue() != _shown) {
        // Only the visuals catch up; no event is raised for such a write.
        UpdateVisuals();
    }
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    Field(v, "fillRect", fillRect);
    Field(v, "handleRect", handleRect);
    Field(v, "direction", direction);
    Field(v, "minValue", minValue);
    Field(v, "maxValue", maxValue);
    Field(v, "wholeNumbers", wholeNumbers);
    Field(v, "value", value);
}

} // namespace Platform
