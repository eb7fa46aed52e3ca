/*
 * Ties a yes-or-no dialog to the loading state of the rewarded video. Open writes the number of
 * steps on offer and shows the window; while it is enabled, both the fetched and the no-fill event
 * lead to OnChangeState, which switches between a usable watch button and a spinner. The result
 * starts as false and turns true only in OnWatched, which runs from the callback that OnWatchAds
 * hands to the placement. Cancelling and the back key share one path that closes the window and
 * leaves the level.
 */
#include "game/Screens/WindowStepsAreOver.h"

#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"
#include "framework/core/Service.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Game.h"
#include "game/Model/PlayerOptions.h"
#include "game/Screens/LevelExit.h"
#include "game/Services/Ads.h"
#include "platform/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace Sources::UI {

using Core::Game;
using Tarvo::Ads::Placements::AdsPlacement;

void WindowStepsAreOver::VisitFields(Platform::FieldVisitor& v) {
    ViewDialog<bool>::VisitFields(v);
    Platform::Field(v, "buttonCancel", buttonCancel);
    Platform::Field(v, "buttonWatch", buttonWatch);
    Platform::Field(v, "labelMoves", labelMoves);
    Platform::Field(v, "readyIcon", readyIcon);
    Platform::Field(v, "loadIcon", loadIcon);
}

std::shared_ptr<Tarvo::UI::DialogHandler<bool>> WindowStepsAreOver::Open(int stepCount) {
    if (Platform::Text* label = labelMoves.Get()) {
        label->SetText("x" + std::to_string(stepCount));
    }
    // The result must be false before the window shows, so that closing it without a watched video
    // reports no reward.
    SetResult(false);
    return Show();
}

void WindowStepsAreOver::Awake() {
    ViewDialog<bool>::Awake();
    Platform::OnClick<&WindowStepsAreOver::ButtonCancelOnClicked>(buttonCancel, this);
    Platform::OnClick<&WindowStepsAreOver::OnWatchAds>(buttonWatch, this);
}

// Closes with the result still false, and only then leaves the level.
void WindowStepsAreOver::ButtonCancelOnClicked() {
    CloseComplete();
    LevelExit::Leave();
}

void WindowStepsAreOver::OnBackKey() {
    ButtonCancelOnClicked();
}

void WindowStepsAreOver::OnEnable() {
    ViewDialog<bool>::OnEnable();
    SetResult(false);
    auto& rewarded = Game::Ads().Rewarded();
    rewarded.EventFetched.Add(
        Platform::Delegate<void(AdsPlacement&)>::Bind<&WindowStepsAreOver::OnChangeState>(this));
    rewarded.EventNoFill.Add(
        Platform::Delegate<void(AdsPlacement&)>::Bind<&WindowStepsAreOver::OnChangeState>(this));
    // A video fetched before the window was enabled may raise no further event, so the present
    // state is applied by hand once.
    OnChangeState(rewarded);
}

void WindowStepsAreOver::OnDisable() {
    auto& rewarded = Game::Ads().Rewarded();
    // Built from the same method and object as in OnEnable, so that they match the subscriptions
    // made there.
    rewarded.EventFetched.Remove(
        Platform::Delegate<void(AdsPlacement&)>::Bind<&WindowStepsAreOver::OnChangeState>(this));
    rewarded.EventNoFill.Remove(
        Platform::Delegate<void(AdsPlacement&)>::Bind<&WindowStepsAreOver::OnChangeState>(this));
    // The spinner's tween loops without end, so it has to be killed here rather than left to
    // finish.
    if (Platform::RectTransform* icon = loadIcon.Get()) {
        Platform::Tweens::KillByTarget(icon);
    }
    ViewDialog<bool>::OnDisable();
}

void WindowStepsAreOver::OnChangeState(AdsPlacement& placement) {
    const bool fetched = placement.IsFetched();
    if (Platform::Button* button = buttonWatch.Get()) {
        button->SetInteractable(fetched);
    }
    if (Platform::SceneObject* icon = readyIcon.Get()) {
        icon->SetActive(fetched);
    }
    if (Platform::RectTransform* icon = loadIcon.Get()) {
        icon->GetSceneObject().SetActive(!fetched);
        // Every state change would otherwise stack one more endless turn on the spinner.
        Platform::Tweens::KillByTarget(icon);
        if (Core::Options::ReducedMotion()) {
            // A spinner that stands still: the icon alone says that a video is on its way.
            icon->SetLocalEulerAngles(Platform::Vector3(0, 0, 0));
            return;
        }
        // A relative turn of -360 degrees ends at the angle it began with, so each restart is
        // seamless; at 2 seconds a turn the icon moves 180 degrees per second.
        Platform::DoLocalRotate(*icon, Platform::Vector3(0, 0, -360), SpinnerPeriod,
                                Platform::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Platform::Ease::Linear)
            .SetLoops(-1, Platform::LoopType::Restart);
    }
}

void WindowStepsAreOver::OnWatchAds() {
    // The callback may run after the window is gone, so it holds a Ref and checks it instead of
    // capturing the bare pointer.
    Platform::Ref<WindowStepsAreOver> self(this);
    Game::Ads().Rewarded().Show(
        [self] {
            if (WindowStepsAreOver* window = self.Get()) {
                window->OnWatched();
            }
        },
        nullptr);
}

void WindowStepsAreOver::OnWatched() {
    // The result is set before closing, since closing is what completes the dialog.
    SetResult(true);
    CloseComplete();
}

// Relies on OnChangeState having set whether the watch button is interactable; returns null if the
// chosen button is missing.
Platform::SceneObject* WindowStepsAreOver::FirstFocus() {
    Platform::Button* watch = buttonWatch.Get();
    Platform::Button* choice = watch != nullptr && watch->IsInteractable() ? watch : buttonCancel.Get();
    return choice != nullptr ? &choice->GetSceneObject() : nullptr;
}

} // namespace Sources::UI
