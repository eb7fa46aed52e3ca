#pragma once
// A UI canvas: the root of a piece of UI drawn after the world. Root canvases (and nested ones with override
// sorting) are drawn by sorting layer, then sorting order, then in the order they became enabled; a nested
// canvas without override sorting draws inside its parent. A screen-space root canvas covers the screen: its
// rectangle is the screen divided by the canvas scaler's factor. Overlay canvases work in screen pixels;
// camera canvases are placed in the world in front of the main camera, so their objects have world positions.

#include "platform/Component.h"
#include "platform/Fields.h"

#include <array>
#include <string>

namespace Platform {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
inline constexpr std::array<std::string_view, 3> RenderModeNames{"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                                                 "WorldSpace"};
template <> struct EnumNames<RenderMode> {
    static constexpr std::span<const std::string_view> names{RenderModeNames};
};

class Canvas : public Component {
public:
    [[nodiscard]] RenderMode GetRenderMode() const noexcept { return renderMode; }
    void SetRenderMode(RenderMode mode) noexcept { renderMode = mode; }
    [[nodiscard]] int SortingOrder() const noexcept { return sortingOrder; }
    void SetSortingOrder(int order) noexcept { sortingOrder = order; }
    [[nodiscard]] bool OverrideSorting() const noexcept { return overrideSorting; }
    void SetOverrideSorting(bool value) noexcept { overrideSorting = value; }
    [[nodiscard]] const std::string& SortingLayerName() const noexcept { return sortingLayer; }
    void SetSortingLayerName(std::string name) { sortingLayer = std::move(name); }

    // No canvas above it.
    [[nodiscard]] bool IsRootCanvas() const;
    [[nodiscard]] Canvas* ParentCanvas() const;
    [[nodiscard]] Canvas* RootCanvas();
    // Drawn on its own in the canvas order (a root, or nested with override sorting).
    [[nodiscard]] bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting; }
    // Canvas units to screen pixels, from the root canvas's scaler (1 without one).
    [[nodiscard]] float ScaleFactor() const;
    // Maps the root canvas's parent space (the world for camera canvases) to screen pixels.
    [[nodiscard]] Matrix4 RootToScreen() const;

    // Engine: a screen-space root covers the screen.
    void PlaceRoot();
    // Engine: order of enabling, for ties in the drawing order.
    [[nodiscard]] long Sequence() const noexcept { return _sequence; }
    void SetSequence(long sequence) noexcept { _sequence = sequence; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayer = "Default";

private:
    long _sequence = 0;
};

} // namespace Platform
