#pragma once
// Plays a view's show and hide animation and reports when the view has reached its shown (or hidden)
// appearance (ready) and when the animation is over (complete). Ready never comes after complete.

#include <functional>

namespace Tarvo::UI::Animations {

using AnimationCallback = std::function<void()>;

class IViewAnimator {
public:
    virtual ~IViewAnimator() = default;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    virtual void PlayShow(AnimationCallback onReady, AnimationCallback onComplete) = 0;
    virtual void PlayHide(AnimationCallback onReady, AnimationCallback onComplete) = 0;
};

// The animator of views that carry none: both moments come at once.
class DummyViewAnimator final : public IViewAnimator {
public:
    [[nodiscard]] bool IsPlaying() const override { return false; }
    void PlayShow(AnimationCallback onReady, AnimationCallback onComplete) override {
        Play(onReady, onComplete);
    }
    void PlayHide(AnimationCallback onReady, AnimationCallback onComplete) override {
        Play(onReady, onComplete);
    }

private:
    static void Play(const AnimationCallback& onReady, const AnimationCallback& onComplete) {
        if (onReady) {
            onReady();
        }
        if (onComplete) {
            onComplete();
        }
    }
};

} // namespace Tarvo::UI::Animations
