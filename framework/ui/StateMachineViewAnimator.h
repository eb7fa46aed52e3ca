#pragma once
// Plays a view's show and hide through the object's animation state machine: a state to jump to, or a trigger
// to set, named "show" and "hide" by default. Ready comes when the state's length has elapsed (or earlier
// through OnReadyContinue), complete one frame later.

#include "framework/ui/IViewAnimator.h"
#include "platform/Component.h"

#include <string>

namespace Platform {
class Animator;
}

namespace Tarvo::UI::Animations {

class StateMachineViewAnimator final : public Platform::Component, public IViewAnimator {
public:
    enum class Type : int { Animation = 0, Trigger = 1 };

    [[nodiscard]] bool IsPlaying() const override { return routine.IsValid(); }
    void PlayShow(AnimationCallback onReady, AnimationCallback onComplete) override;
    void PlayHide(AnimationCallback onReady, AnimationCallback onComplete) override;
    // Signals the ready moment before the state ends (bound to an event of the animation).
    void OnReadyContinue();

    void Awake() override;
    void OnDisable() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Type animationType = Type::Animation;
    std::string animationShowName = "show";
    std::string animationHideName = "hide";
    Platform::Ref<Platform::Animator> animator;
    Platform::Routine routine;
    AnimationCallback readyEvent;

private:
    void Play(const std::string& name);
    void StartAnimation(const std::string& name, const char* warning, AnimationCallback onReady,
                        AnimationCallback onComplete);
    Platform::Routine WaitCompleteThenEvent(AnimationCallback onComplete);
};

} // namespace Tarvo::UI::Animations
