/*
 * Takes a view through showing, display, suspension and hiding, with an animator deciding how long
 * showing and hiding last. ShowInternal and HideInternal lock input and start the animator, whose
 * completion calls ShowCompleted or the virtual HideComplete to unlock input and settle the state.
 * Initialize finds the canvas and the animator these steps work with. The waiting routines change
 * nothing: they test the view again each frame.
 */
#include "framework/ui/ViewComponent.h"

#include "framework/core/Service.h"
#include "framework/ui/FadeViewAnimator.h"
#include "framework/ui/UiManagementSystem.h"
#include "platform/Device.h"
#include "platform/SceneObject.h"
#include "platform/SortingLayers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

#include <stdexcept>
#include <string>

namespace Tarvo::UI::Implementation {

using Platform::NothingHandler;

// The dummy animator makes _animator valid from construction on, so Animator() and IsTransition()
// may dereference it before Initialize has looked for a real one.
ViewComponent::ViewComponent() : EventDestroy(NothingHandler<ViewComponent&>()) {
    _ownAnimator = std::make_unique<Animations::DummyViewAnimator>();
    _animator = _ownAnimator.get();
}

ViewComponent::~ViewComponent() = default;

UiManagementSystem& ViewComponent::System() {
    return Tarvo::Service<UiManagementSystem>::Instance();
}

void ViewComponent::Awake() {
    EnsureCanvas();
}

// Adds only what the object lacks, so Awake, Initialize and Reset can each call it without
// doubling the canvas or the raycaster.
void ViewComponent::EnsureCanvas() {
    auto& object = GetSceneObject();
    auto* canvas = object.GetComponent<Platform::Canvas>();
    if (canvas == nullptr) {
        canvas = object.AddComponent<Platform::Canvas>();
    }
    _canvas = canvas;
    auto* raycaster = object.GetComponent<Platform::GraphicRaycaster>();
    if (raycaster == nullptr) {
        raycaster = object.AddComponent<Platform::GraphicRaycaster>();
    }
    _raycaster = raycaster;
}

void ViewComponent::OnDestroy() {
    EventDestroy.Raise(*this);
}

void ViewComponent::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "autoHideOnSuspend", autoHideOnSuspend);
}

bool ViewComponent::IsDisplayed() const {
    Platform::Canvas* canvas = _canvas.Get();
    // The stored reference is empty until EnsureCanvas or Initialize has run, so the canvas is
    // looked up on the object itself; a view found that early still gives a correct answer.
    if (canvas == nullptr) {
        canvas = GetSceneObject().GetComponent<Platform::Canvas>();
    }
    return GetSceneObject().ActiveSelf() && canvas != nullptr && canvas->Enabled();
}

int ViewComponent::Order() const {
    Platform::Canvas* canvas = _canvas.Get();
    return canvas != nullptr ? canvas->SortingOrder() : 0;
}

void ViewComponent::SetOrder(int order) {
    if (Platform::Canvas* canvas = _canvas.Get()) {
        canvas->SetSortingOrder(order);
    }
}

void ViewComponent::Initialize() {
    _canvas = GetSceneObject().GetComponent<Platform::Canvas>();
    _raycaster = GetSceneObject().GetComponent<Platform::GraphicRaycaster>();
    // A view copied inactive can get here before its Awake, so a missing canvas is added now.
    if (_canvas.Get() == nullptr) {
        EnsureCanvas();
    }
    Animations::IViewAnimator* animator = nullptr;
    // The first living animator in component order wins, and without one the view uses its own
    // dummy. The pointer is borrowed, so the chosen component has to stay on the object as long as
    // the view plays animations.
    for (const auto& component : GetSceneObject().Components()) {
        if (auto* candidate = dynamic_cast<Animations::IViewAnimator*>(component.get());
            candidate != nullptr && component->IsAlive()) {
            animator = candidate;
            break;
        }
    }
    _animator = animator != nullptr ? animator : _ownAnimator.get();
}

void ViewComponent::ShowInternal(Callback onComplete) {
    // The object becomes active before the animation starts because IsDisplayed reads that flag;
    // input stays locked until ShowCompleted.
    GetSceneObject().SetActive(true);
    SetInteractable(false);
    _state = ViewState::Showing;
    // The view can be destroyed while the animation runs. The completion therefore holds a
    // reference that turns null, not a plain this, and does nothing once the view is gone.
    Platform::Ref<ViewComponent> self(this);
    _animator->PlayShow(std::move(onComplete), [self] {
        if (ViewComponent* view = self.Get()) {
            view->ShowCompleted();
        }
    });
}

void ViewComponent::ShowCompleted() {
    SetInteractable(true);
    _state = ViewState::Displayed;
    OnDisplayed();
}

void ViewComponent::HideInternal(Callback onComplete) {
    // There is nothing to animate here, but the callback still runs, so a caller that chains its
    // next step to the hiding is not left waiting. The state stays as it was and OnHide is not
    // called.
    if (!IsDisplayed()) {
        Platform::Console::Warning(GetSceneObject().Name() + " is disabled");
        if (onComplete) {
            onComplete();
        }
        return;
    }
    _state = ViewState::Hiding;
    SetInteractable(false);
    OnHide();
    Platform::Ref<ViewComponent> self(this);
    _animator->PlayHide(std::move(onComplete), [self] {
        if (ViewComponent* view = self.Get()) {
            view->HideComplete();
        }
    });
}

// Releases the lock taken when hiding began, so a hidden view rests with the same interactable
// value it had when constructed. The object is deactivated last, after the state is already
// Disabled.
void ViewComponent::HideComplete() {
    SetInteractable(true);
    _state = ViewState::Disabled;
    GetSceneObject().SetActive(false);
}

// Only the canvas is switched off, and only with autoHideOnSuspend; the object stays active.
// IsDisplayed is then false, so AwaitHidingEnd also ends on such a suspension. OnSuspend runs
// before the state changes and still sees the previous one.
void ViewComponent::Suspend() {
    if (autoHideOnSuspend) {
        if (Platform::Canvas* canvas = _canvas.Get()) {
            canvas->SetEnabled(false);
        }
    }
    OnSuspend();
    _state = ViewState::Suspended;
}

void ViewComponent::Resume() {
    if (autoHideOnSuspend) {
        if (Platform::Canvas* canvas = _canvas.Get()) {
            canvas->SetEnabled(true);
        }
    }
    OnResume();
    _state = ViewState::Displayed;
}

// Start this once the view is interactable: during the show animation Interactable is false, so
// the loop ends at once. The reference is tested after each frame because the view may be
// destroyed in between.
Platform::Routine ViewComponent::AwaitHidingBegin() {
    Platform::Ref<ViewComponent> self(this);
    while (self && self->IsDisplayed() && self->Interactable()) {
        co_await Platform::WaitForNextFrame{};
    }
}

// Also ends when the view is hidden or destroyed while waiting, so the caller should test the view
// before using it.
Platform::Routine ViewComponent::AwaitInteractableReady() {
    Platform::Ref<ViewComponent> self(this);
    while (self && self->IsDisplayed() && !self->Interactable()) {
        co_await Platform::WaitForNextFrame{};
    }
}

Platform::Routine ViewComponent::AwaitHidingEnd() {
    Platform::Ref<ViewComponent> self(this);
    while (self && self->IsDisplayed()) {
        co_await Platform::WaitForNextFrame{};
    }
}

// Watches the animator alone, so it ends after a show as well as after a hide, whatever the view's
// state.
Platform::Routine ViewComponent::AwaitTransitionEnd() {
    Platform::Ref<ViewComponent> self(this);
    while (self && self->Animator().IsPlaying()) {
        co_await Platform::WaitForNextFrame{};
    }
}

void ViewComponent::Reset() {
    auto& object = GetSceneObject();
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(&GetTransform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    object.SetName(TypeName());
    EnsureCanvas();
    Platform::Canvas* canvas = _canvas.Get();
    // A view nested under another canvas skips the scaler and the render mode; these are set on a
    // root canvas only.
    if (canvas->IsRootCanvas()) {
        auto* scaler = object.GetComponent<Platform::CanvasScaler>();
        if (scaler == nullptr) {
            scaler = object.AddComponent<Platform::CanvasScaler>();
        }
        scaler->uiScaleMode = Platform::ScaleMode::ScaleWithScreenSize;
        scaler->screenMatchMode = Platform::ScreenMatchMode::MatchWidthOrHeight;
        using Platform::ScreenOrientation;
        // The long side of the reference, 2048, is the height in portrait and the width in
        // landscape. A value outside the listed orientations throws instead of leaving the scaler
        // half set.
        switch (const ScreenOrientation orientation = Platform::Device::Orientation()) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            scaler->referenceResolution = {1024, 2048};
            scaler->matchWidthOrHeight = 1;
            break;
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            scaler->referenceResolution = {2048, 1024};
            scaler->matchWidthOrHeight = 1;
            break;
        case ScreenOrientation::AutoRotation:
            // Either way up: halfway between fitting the width and fitting the height.
            scaler->referenceResolution = {2048, 1024};
            scaler->matchWidthOrHeight = 0.5f;
            break;
        default:
            throw std::out_of_range("orientation: " + std::to_string(static_cast<int>(orientation)));
        }
        canvas->SetRenderMode(Platform::RenderMode::ScreenSpaceOverlay);
    }
    object.AddComponent<Animations::FadeViewAnimator>();
    bool hasUiLayer = Platform::SortingLayers::Exists("UI");
    canvas->SetOverrideSorting(hasUiLayer);
    if (hasUiLayer) {
        canvas->SetSortingLayerName("UI");
    }
}

} // namespace Tarvo::UI::Implementation
