#pragma once
// Where a UI element lies on the screen and in the world: effects fly from labels to bars in the world, and
// the built-in player clicks buttons where a mouse would.

#include "platform/Math.h"

namespace Platform {
class Component;
}

namespace Sources::UI {

struct UiPoint {
    // The centre of the component's rectangle in screen pixels (origin bottom left).
    [[nodiscard]] static Platform::Vector2 Screen(const Platform::Component& component);
    // The component's rectangle in screen pixels; a point at its place when it has no UI rectangle.
    [[nodiscard]] static Platform::Rect ScreenRect(const Platform::Component& component);
    // The same point in world units of the main camera.
    [[nodiscard]] static Platform::Vector2 World(const Platform::Component& component);
    // The component's rectangle in world units of the main camera.
    [[nodiscard]] static Platform::Rect WorldRect(const Platform::Component& component);
    // A world point in screen pixels.
    [[nodiscard]] static Platform::Vector2 WorldToScreen(const Platform::Vector3& world);
};

} // namespace Sources::UI
