/*
 * Drives a canvas group's alpha to 1 or 0, either frame by frame in a routine or at once when that
 * direction is switched off. PlayShow and PlayHide both go through Play, which first stops a fade
 * still under way. The shared routine handle is what marks a fade as running, so the code that
 * stops or finishes one also clears it.
 */
#include "framework/ui/FadeViewAnimator.h"

#include "platform/Console.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace Tarvo::UI::Animations {

void FadeViewAnimator::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "duration", duration);
    Platform::Field(v, "direction", direction);
}

Platform::CanvasGroup& FadeViewAnimator::Group() {
    // Found or added on first use, then kept for later calls.
    if (transparent.Get() == nullptr) {
        auto* group = GetSceneObject().GetComponent<Platform::CanvasGroup>();
        if (group == nullptr) {
            group = GetSceneObject().AddComponent<Platform::CanvasGroup>();
        }
        transparent = group;
    }
    return *transparent;
}

void FadeViewAnimator::Awake() {
    Group().SetAlpha(0);
}

void FadeViewAnimator::OnDisable() {
    // The running fade's callbacks are never called; it no longer plays, so nothing may wait for it.
    if (routine.IsValid()) {
        StopRoutine(routine);
        routine = {};
    }
}

void FadeViewAnimator::PlayShow(AnimationCallback onReady, AnimationCallback onComplete) {
    Play(1, In, " replace animation on Show. Completion events from past animation will not be dispatched",
         std::move(onReady), std::move(onComplete));
}

void FadeViewAnimator::PlayHide(AnimationCallback onReady, AnimationCallback onComplete) {
    Play(0, Out, " replace animation on Hide. Completion events from past animation will not be dispatched",
         std::move(onReady), std::move(onComplete));
}

void FadeViewAnimator::Play(float target, Direction flag, const char* warning, AnimationCallback onReady,
                            AnimationCallback onComplete) {
    if (routine.IsValid()) {
        Platform::Console::Warning(GetSceneObject().Name() + warning);
        StopRoutine(routine);
        routine = {};
    }
    // direction is a bit mask: with In alone (1), a hide tests 1 & 2 = 0, so the alpha jumps and
    // both callbacks run before Play returns.
    if ((direction & flag) != 0) {
        routine = StartRoutine(Fade(target, std::move(onReady), std::move(onComplete)));
        return;
    }
    Group().SetAlpha(target);
    if (onReady) {
        onReady();
    }
    if (onComplete) {
        onComplete();
    }
}

Platform::Routine FadeViewAnimator::Fade(float target, AnimationCallback onReady,
                                         AnimationCallback onComplete) {
    // No callback of the fade runs before Play has stored the handle, even when the alpha is
    // already at the target.
    co_await Platform::WaitForNextFrame{};
    const float step = target > 0.5f ? 1.0f : -1.0f;
    Platform::CanvasGroup& group = Group();
    for (;;) {
        // The exact comparison works because the clamp below yields precisely 0 or 1 at the ends:
        // with 0.1 s frames and duration 0.33 a show goes 0, 0.30, 0.61, 0.91, 1.
        if (group.Alpha() == target) {
            if (onReady) {
                onReady();
            }
            co_await Platform::WaitForNextFrame{};
            if (onComplete) {
                onComplete();
            }
            routine = {};
            co_return;
        }
        // Each step starts from the current alpha, so a hide that interrupts a show at 0.6 takes
        // about 0.6 of the duration.
        group.SetAlpha(
            std::clamp(group.Alpha() + step * Platform::Time::UnscaledDeltaTime() / duration, 0.0f, 1.0f));
        co_await Platform::WaitForNextFrame{};
    }
}

} // namespace Tarvo::UI::Animations
