#pragma once
// Routes pointer input. A pointer event goes to the topmost UI graphic under it that pointer input can hit
// (by canvas order and drawing order, skipping graphics under canvas groups that block nothing and canvases
// without a GraphicRaycaster); when no UI graphic is hit, to the topmost world ClickArea2D. The press,
// release and click go to the handlers of that object (see PointerHandlers.h); a click needs the press and
// the release over the same click handler. Hover follows the pointer for the enter and exit handlers.

#include "platform/Input.h"
#include "platform/PointerHandlers.h"

#include <vector>

namespace Platform {

class SceneObject;

class EventSystem {
public:
    // Subscribes to the input of the current application (the render system does this).
    static void Attach();

    struct Hit {
        SceneObject* object = nullptr; // the graphic's or click area's object
        bool ui = false;
    };
    // What the pointer would hit at the screen position.
    [[nodiscard]] static Hit Raycast(const Vector2& screenPosition);
    [[nodiscard]] static bool IsPointerOverUI(const Vector2& screenPosition);

    // Routes one pointer event now (the input queue calls this at the start of the frame).
    static void Route(const PointerEvent& event);
    // A press and release at the screen position, routed now.
    static void Click(const Vector2& screenPosition, int pointerId = 0);
    // What a tap can reach now: each object whose click handler takes a click and that a press at the middle
    // of its drawn rectangle would hit (not hidden, not covered, not off the screen, not faded out), with
    // that rectangle in screen pixels (the bounds of its UI graphics or of its world click area). In drawing
    // order of the UI, then the world's areas. Valid until the next call.
    struct ClickTarget {
        SceneObject* object = nullptr;
        Rect screen{};
        // On a canvas, rather than a world click area.
        bool ui = false;
    };
    [[nodiscard]] static const std::vector<ClickTarget>& ClickTargets();
    // The same for one object: false when a tap cannot reach it now. Spoils the list of ClickTargets.
    [[nodiscard]] static bool ClickTargetOf(const SceneObject& object, ClickTarget& target);
    // Clicks the object as a tap on it would, without a pointer: its click handlers run. False when none
    // takes the click.
    static bool Activate(SceneObject& object);

    // Where to press to hit the object: the centre of its UI graphic's rectangle, of its click area, or of
    // its position as the main camera shows it. False when the object is neither drawn on a canvas nor seen.
    [[nodiscard]] static bool ScreenPointOf(const SceneObject& object, Vector2& screenPosition);
};

} // namespace Platform
