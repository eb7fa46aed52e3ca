#pragma once
// The base of every screen and dialog: five states, showing and hiding through an exchangeable animator,
// suspension while a dialog covers the view, a destroy event, and routines that wait for a state change.
// The view's object carries a UI canvas and the canvas's pointer hit-tester.

#include "framework/ui/IViewAnimator.h"
#include "framework/ui/ViewState.h"
#include "platform/Component.h"
#include "platform/Event.h"

#include <functional>
#include <memory>

namespace Platform {
class Canvas;
class GraphicRaycaster;
} // namespace Platform

namespace Tarvo::UI {
class UiManagementSystem;
}

namespace Tarvo::UI::Implementation {

class ViewComponent : public Platform::Component {
public:
    using Callback = std::function<void()>;

    ViewComponent();
    ~ViewComponent() override;

    // When true, suspending the view disables its canvas and resuming enables it again.
    bool autoHideOnSuspend = false;

    // Raised with the view when its object is destroyed.
    Platform::Event<ViewComponent&> EventDestroy;

    [[nodiscard]] ViewState State() const noexcept { return _state; }
    [[nodiscard]] Animations::IViewAnimator& Animator() const noexcept { return *_animator; }
    [[nodiscard]] virtual bool Interactable() const { return _interactable; }
    virtual void SetInteractable(bool interactable) { _interactable = interactable; }

    // The object is active (its own flag) and its canvas is enabled.
    [[nodiscard]] bool IsDisplayed() const;
    [[nodiscard]] bool IsTransition() const { return _animator->IsPlaying(); }
    [[nodiscard]] int Order() const;
    void SetOrder(int order);
    [[nodiscard]] Platform::Canvas* GetCanvas() const noexcept { return _canvas.Get(); }
    // Where keyboard and gamepad focus starts while the view is on top, followed until the player moves it;
    // null for the first element in reading order. Views whose start depends on their state (the next level,
    // the first unturned tile) say so here.
    [[nodiscard]] virtual Platform::SceneObject* FirstFocus() { return nullptr; }

    // Internal to the UI subsystem.
    void ShowInternal(Callback onComplete = {});
    void HideInternal(Callback onComplete = {});
    void Suspend();
    void Resume();
    virtual void Initialize();
    // The end of hiding; dialogs replace it.
    virtual void HideComplete();

    // Routines that end once hiding has begun, once the view is interactable, once it is no longer displayed,
    // and once no animation runs.
    Platform::Routine AwaitHidingBegin();
    Platform::Routine AwaitInteractableReady();
    Platform::Routine AwaitHidingEnd();
    Platform::Routine AwaitTransitionEnd();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Platform::FieldVisitor& v) override;

protected:
    // Hooks for the game's views; the base ones do nothing.
    virtual void OnDisplayed() {}
    virtual void OnHide() {}
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    // The view defaults: stretched over its parent, named after its class, a root canvas with a scaler and a
    // fade animator.
    virtual void Reset();

    void SetState(ViewState state) noexcept { _state = state; }
    static UiManagementSystem& System();

private:
    void ShowCompleted();
    void EnsureCanvas();

    ViewState _state = ViewState::Disabled;
    std::unique_ptr<Animations::IViewAnimator> _ownAnimator;
    Animations::IViewAnimator* _animator = nullptr;
    bool _interactable = true;
    Platform::Ref<Platform::Canvas> _canvas;
    Platform::Ref<Platform::GraphicRaycaster> _raycaster;
};

} // namespace Tarvo::UI::Implementation
