#pragma once
// The keyboard and gamepad focus. It rests on one of the things a tap can reach now in the top view or the
// world (buttons, switches, cards, world objects with a click area; never one that is hidden, covered, faded
// out or takes no click),
// moves among them in screen order (the arrows and the D-pad to the nearest one in their direction, Tab and
// the shoulder buttons through them in reading order) and activates it as a tap would (Enter, Space, A).
// The back key is the screens' own. Mouse and touch mix with it: a tap hides the highlight, the next press
// of a key or button shows it again where the focus is, and only that, so that nothing is activated unseen.
//
// The focus starts on the top view's FirstFocus and follows it until the player moves; when the focused
// element goes away it passes to the nearest one. A dialog over a screen takes the focus and gives it back
// when it closes; so does an overlay outside the views over all of them (a full-screen ad), whatever the
// view under it is doing. The highlight is a two-tone frame, dark around bright, so that it shows on every
// background.

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/ui/EventSystem.h"

#include <array>
#include <vector>

namespace Platform {
class Image;
class RectTransform;
} // namespace Platform

namespace Tarvo::UI {

class UiManagementSystem;
namespace Implementation {
class ViewComponent;
}

class FocusNavigator final : public Platform::Component {
public:
    // Made once by the UI management system, on an object kept across scenes.
    static FocusNavigator& Create(UiManagementSystem& system);

    // The focused element; null when the highlight has never been asked for or nothing can be focused.
    [[nodiscard]] Platform::SceneObject* Current() const { return _current.Get(); }
    // The highlight is drawn (a key or button was pressed since the latest tap).
    [[nodiscard]] bool IsShown() const noexcept { return _shown; }
    // Shows or hides the highlight as a press or a tap would.
    void SetShown(bool shown);
    // Puts the focus on the first element in reading order within the object (a panel that opens takes it),
    // at the next moment the focus settles: the element may appear in the same frame.
    void MoveWithin(Platform::SceneObject& container);

    // What the focus may rest on now, in reading order (rows from the top, each from the left), with the
    // rectangles on the screen. Valid until the next call.
    [[nodiscard]] const std::vector<Platform::EventSystem::ClickTarget>& Targets();
    // Where the action would move the focus from `from` among Targets(); `from` when it stays. The built-in
    // player plans its presses with it.
    [[nodiscard]] Platform::SceneObject* Next(Platform::SceneObject* from, Platform::InputAction action);

    void Update() override;
    void LateUpdate() override;

private:
    void Gather();
    void TrackTopView();
    // Whether something outside the views (an overlay) covers the middle of the screen; keeps the views'
    // focus aside while it does, and gives it back after.
    void TrackOverlay();
    // The top view, and whether it takes input now (not in a transition, not under a fading shading), or an
    // overlay does.
    bool ViewTakesInput();
    // Settles the current element among the targets of this moment; false when no view takes input now.
    bool Settle();
    void Perform(Platform::InputAction action);
    void PlaceHighlight(const Platform::Rect& around);
    void HideHighlight();
    [[nodiscard]] bool InTargets(const Platform::SceneObject* object) const;
    [[nodiscard]] const Platform::EventSystem::ClickTarget*
    TargetOf(const Platform::SceneObject* object) const;
    [[nodiscard]] Platform::SceneObject* FirstInReadingOrder() const;
    [[nodiscard]] Platform::SceneObject* Nearest(Platform::Vector2 point, bool ui) const;

    UiManagementSystem* _system = nullptr;
    Platform::Ref<Implementation::ViewComponent> _view;
    Platform::Ref<Platform::SceneObject> _current;
    Platform::Ref<Platform::SceneObject> _within;
    // Where the focus was last seen, and whether on the UI or in the world.
    Platform::Vector2 _lastCentre{};
    bool _lastUi = true;
    // The player moved the focus or activated something since the top view changed.
    bool _moved = false;
    bool _shown = false;
    // The screen's focus while a dialog covers it, given back when the dialog closes, and whether the player
    // had moved it.
    Platform::Ref<Implementation::ViewComponent> _coveredScreen;
    Platform::Ref<Platform::SceneObject> _coveredFocus;
    bool _coveredMoved = false;
    // An overlay over every view is up, and the views' focus while it is.
    bool _overlaid = false;
    Platform::Ref<Platform::SceneObject> _focusUnderOverlay;
    std::vector<Platform::EventSystem::ClickTarget> _targets;
    // Dark outer and inner lines around a bright frame: left, right, bottom, top bars of each.
    std::array<Platform::Ref<Platform::Image>, 12> _bars;
    Platform::Ref<Platform::SceneObject> _highlight;
};

} // namespace Tarvo::UI
