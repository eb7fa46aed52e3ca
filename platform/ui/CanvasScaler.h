#pragma once
// Scales a root canvas: a constant factor, or with the screen size against a reference resolution, matching
// the width, the height or a mix of both (on a logarithmic scale).

#include "platform/Component.h"
#include "platform/Fields.h"

#include <array>

namespace Platform {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
inline constexpr std::array<std::string_view, 2> ScaleModeNames{"ConstantPixelSize", "ScaleWithScreenSize"};
inline constexpr std::array<std::string_view, 3> ScreenMatchModeNames{"MatchWidthOrHeight", "Expand",
                                                                      "Shrink"};
template <> struct EnumNames<ScaleMode> {
    static constexpr std::span<const std::string_view> names{ScaleModeNames};
};
template <> struct EnumNames<ScreenMatchMode> {
    static constexpr std::span<const std::string_view> names{ScreenMatchModeNames};
};

class CanvasScaler : public Component {
public:
    // The factor for a screen of the given size in pixels.
    [[nodiscard]] float ScaleFactorFor(float screenWidth, float screenHeight) const;

    void VisitFields(FieldVisitor& v) override;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
};

} // namespace Platform
