#pragma once
// A value between minValue and maxValue shown as the fill of fillRect: the fill rectangle's anchors span the
// filled share of its parent along the slider's direction (and the handle, when there is one, sits at the
// end).

#include "platform/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
inline constexpr std::array<std::string_view, 4> SliderDirectionNames{"LeftToRight", "RightToLeft",
                                                                      "BottomToTop", "TopToBottom"};
template <> struct EnumNames<SliderDirection> {
    static constexpr std::span<const std::string_view> names{SliderDirectionNames};
};

class Slider : public Selectable {
public:
    [[nodiscard]] float Value() const noexcept { return value; }
    // Clamped to the range (and rounded with wholeNumbers); raises EventValueChanged when it changes.
    void SetValue(float newValue);
    // The same without the event.
    void SetValueWithoutNotify(float newValue);
    [[nodiscard]] float NormalizedValue() const noexcept;
    void SetNormalizedValue(float normalized);
    [[nodiscard]] float MinValue() const noexcept { return minValue; }
    [[nodiscard]] float MaxValue() const noexcept { return maxValue; }
    [[nodiscard]] Event<float>& EventValueChanged() noexcept { return _eventValueChanged; }

    void OnEnable() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;

private:
    [[nodiscard]] float Clamp(float v) const noexcept;
    void UpdateVisuals();

    Event<float> _eventValueChanged;
    float _shown = -1;
};

} // namespace Platform
