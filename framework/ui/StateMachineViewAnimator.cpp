/*
 * Starts a named state or trigger on the animator and runs a routine that times the two callbacks
 * by the state's length. The routine handle doubles as the playing flag, and readyEvent holds the
 * ready callback so that either the routine or an animation event can deliver it. A new play stops
 * the wait of the one before, whose remaining callbacks are then dropped.
 */
#include "framework/ui/StateMachineViewAnimator.h"

#include "platform/Animator.h"
#include "platform/Console.h"
#include "platform/SceneObject.h"

#include <stdexcept>

namespace Tarvo::UI::Animations {

void StateMachineViewAnimator::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "animationType", animationType);
    Platform::Field(v, "animationShowName", animationShowName);
    Platform::Field(v, "animationHideName", animationHideName);
}

void StateMachineViewAnimator::Awake() {
    animator = GetSceneObject().GetComponent<Platform::Animator>();
}

void StateMachineViewAnimator::OnDisable() {
    // The stopped wait no longer plays, so nothing may wait for it.
    StopAllRoutines();
    routine = {};
    readyEvent = nullptr;
    // A trigger that no transition has used yet stays set, and would start an old show or hide
    // once the object is enabled again.
    if (animationType == Type::Trigger) {
        if (Platform::Animator* a = animator.Get()) {
            a->ResetTrigger(animationShowName);
            a->ResetTrigger(animationHideName);
        }
    }
}

void StateMachineViewAnimator::Play(const std::string& name) {
    Platform::Animator* a = animator.Get();
    switch (animationType) {
    case Type::Trigger:
        if (a != nullptr) {
            a->SetTrigger(name);
        }
        break;
    case Type::Animation:
        if (a != nullptr) {
            a->Play(name);
        }
        break;
    default:
        throw std::out_of_range("animationType: " + std::to_string(static_cast<int>(animationType)));
    }
}

void StateMachineViewAnimator::PlayShow(AnimationCallback onReady, AnimationCallback onComplete) {
    StartAnimation(animationShowName,
                   " replace animation on Show. Completion events from past animation will not be dispatched",
                   std::move(onReady), std::move(onComplete));
}

void StateMachineViewAnimator::PlayHide(AnimationCallback onReady, AnimationCallback onComplete) {
    StartAnimation(animationHideName,
                   " replace animation on Hide. Completion events from past animation will not be dispatched",
                   std::move(onReady), std::move(onComplete));
}

void StateMachineViewAnimator::StartAnimation(const std::string& name, const char* warning,
                                              AnimationCallback onReady, AnimationCallback onComplete) {
    // Comes before the running wait is touched: if the animation type is invalid, this throws and
    // the earlier wait goes on unchanged.
    Play(name);
    if (routine.IsValid()) {
        Platform::Console::Warning(GetSceneObject().Name() + warning);
        StopRoutine(routine);
        routine = {};
    }
    readyEvent = std::move(onReady);
    routine = StartRoutine(WaitCompleteThenEvent(std::move(onComplete)));
}

Platform::Routine StateMachineViewAnimator::WaitCompleteThenEvent(AnimationCallback onComplete) {
    // The animator takes up the new state only when it next updates; read at once, the length
    // would be that of the state being left.
    co_await Platform::WaitForNextFrame{};
    Platform::Animator* a = animator.Get();
    // Without an animator the wait is zero seconds, so both callbacks still come and the view does
    // not hang.
    co_await Platform::WaitForSeconds{a != nullptr ? a->CurrentStateLength() : 0.0};
    // Cleared before the ready callback, so that IsPlaying is already false inside it and a play
    // started from there is not taken for a replacement.
    routine = {};
    if (readyEvent) {
        // Left in place, as the replaced-animation warning relies on it only through the routine handle.
        AnimationCallback ready = readyEvent;
        ready();
    }
    co_await Platform::WaitForNextFrame{};
    if (onComplete) {
        onComplete();
    }
}

void StateMachineViewAnimator::OnReadyContinue() {
    // Emptying readyEvent keeps the routine from signalling ready a second time; the routine
    // itself runs on, so complete still comes at its usual time.
    if (routine.IsValid() && readyEvent) {
        AnimationCallback ready = std::move(readyEvent);
        readyEvent = nullptr;
        ready();
    }
}

} // namespace Tarvo::UI::Animations
