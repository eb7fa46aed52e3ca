/*
 * Turns a component into screen pixels and into world units of the main camera. Both rectangle
 * queries take their corners from one helper, which lays out the root canvas first and then
 * projects the corners through it. The single points build on the pixel rectangle: its centre is
 * the screen point, and that centre sent back through the camera is the world point. Without a
 * main camera, pixels and world units are treated as the same numbers.
 */
#include "game/Board/UiPoint.h"

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Sources::UI {

using Platform::Vector2;
using Platform::Vector3;
using Platform::Vector4;

namespace {

// The rectangle's corners in screen pixels, after a layout of its canvas; false when it is no UI rectangle.
bool ScreenCorners(const Platform::Component& component, Vector2 (&screen)[4]) {
    auto& object = const_cast<Platform::SceneObject&>(component.GetSceneObject());
    auto* rect = dynamic_cast<Platform::RectTransform*>(&object.GetTransform());
    auto* canvas = object.GetComponentInParent<Platform::Canvas>();
    if (rect == nullptr || canvas == nullptr) {
        return false;
    }
    // Headless runs lay out only what they draw: place the canvas's rectangles now.
    if (Platform::Canvas* root = canvas->RootCanvas()) {
        // The root is placed before the layout that starts from it, and both come before the
        // corners are read, which could otherwise be out of date. A query on a const component can
        // therefore still move rectangles.
        root->PlaceRoot();
        Platform::RectTransform::Ensure(root->GetSceneObject()).UpdateLayout();
    }
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Platform::Matrix4 toScreen = canvas->RootToScreen();
    for (int i = 0; i < 4; ++i) {
        const Vector4 p = toScreen * Vector4(corners[i], 1);
        screen[i] = {p.x, p.y};
    }
    return true;
}

} // namespace

Platform::Rect UiPoint::WorldRect(const Platform::Component& component) {
    Vector2 screen[4];
    if (!ScreenCorners(component, screen)) {
        // There is no fallback to the transform's position here, unlike in ScreenRect: the caller
        // gets a default rectangle.
        return {};
    }
    const Platform::Camera* camera = Platform::Camera::Main();
    // The bounds start inverted so that the first corner replaces both. All four corners count, so
    // a rotated rectangle gives its bounding box.
    Vector2 low(1e30f), high(-1e30f);
    for (const Vector2& corner : screen) {
        const Vector3 world =
            camera != nullptr ? camera->ScreenToWorldPoint(Vector3(corner, 0)) : Vector3(corner, 0);
        low = glm::min(low, Vector2(world));
        high = glm::max(high, Vector2(world));
    }
    return Platform::Rect::MinMax(low.x, low.y, high.x, high.y);
}

Vector2 UiPoint::Screen(const Platform::Component& component) {
    return ScreenRect(component).Center();
}

Platform::Rect UiPoint::ScreenRect(const Platform::Component& component) {
    Vector2 screen[4];
    if (!ScreenCorners(component, screen)) {
        auto& object = const_cast<Platform::SceneObject&>(component.GetSceneObject());
        const Vector2 point = WorldToScreen(object.GetTransform().Position());
        // Zero width and height make the centre that Screen returns this very point.
        return {point.x, point.y, 0, 0};
    }
    // Corners 0 and 2 are taken as opposite ones. Sorting them keeps the size positive for a
    // mirrored rectangle: x of 300 and 100 become 100 to 300.
    const Vector2 low = screen[0];
    const Vector2 high = screen[2];
    return Platform::Rect::MinMax(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                                  std::max(low.y, high.y));
}

Vector2 UiPoint::World(const Platform::Component& component) {
    const Vector2 screen = Screen(component);
    if (const Platform::Camera* camera = Platform::Camera::Main()) {
        const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen, 0));
        return {world.x, world.y};
    }
    return screen;
}

Vector2 UiPoint::WorldToScreen(const Vector3& world) {
    if (const Platform::Camera* camera = Platform::Camera::Main()) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    return {world.x, world.y};
}

} // namespace Sources::UI
