#pragma once
// Fades the view's canvas group in and out on unscaled time. Ready comes in the first frame after the alpha
// reached its target, complete one frame after ready.

#include "framework/ui/IViewAnimator.h"
#include "platform/Component.h"
#include "platform/Fields.h"

#include <array>

namespace Platform {
class CanvasGroup;
}

namespace Tarvo::UI::Animations {

class FadeViewAnimator final : public Platform::Component, public IViewAnimator {
public:
    enum Direction : int { In = 1, Out = 2 };

    [[nodiscard]] bool IsPlaying() const override { return routine.IsValid(); }
    void PlayShow(AnimationCallback onReady, AnimationCallback onComplete) override;
    void PlayHide(AnimationCallback onReady, AnimationCallback onComplete) override;

    void Awake() override;
    void OnDisable() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    float duration = 0.33f;
    int direction = In | Out;
    Platform::Ref<Platform::CanvasGroup> transparent;
    Platform::Routine routine;

private:
    void Play(float target, Direction flag, const char* warning, AnimationCallback onReady,
              AnimationCallback onComplete);
    Platform::Routine Fade(float target, AnimationCallback onReady, AnimationCallback onComplete);
    Platform::CanvasGroup& Group();
};

} // namespace Tarvo::UI::Animations
