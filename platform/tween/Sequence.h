#pragma once
// A sequence places tweens, intervals and callbacks on one time line and plays them as one tween. Append
// puts a step after everything so far, Join beside the step added last, Insert at a time of its own.
// Steps are added before the sequence first plays; a tween added to a sequence is no longer a tween of its
// own (it cannot be killed alone and its target does not stop the sequence, only that step). A sequence's
// default ease is linear.

#include "platform/tween/Tween.h"

namespace Platform {

class Sequence final : public TweenHandle<Sequence> {
public:
    using TweenHandle::TweenHandle;

    operator Tween() const noexcept { return Tween(Id()); }

    Sequence& Append(const Tween& tween) {
        TweenEngine::Append(Id(), tween.Id());
        return *this;
    }
    Sequence& Join(const Tween& tween) {
        TweenEngine::Join(Id(), tween.Id());
        return *this;
    }
    Sequence& Insert(float time, const Tween& tween) {
        TweenEngine::Insert(Id(), time, tween.Id());
        return *this;
    }
    Sequence& AppendInterval(float seconds) {
        TweenEngine::AppendInterval(Id(), seconds);
        return *this;
    }
    // Moves every step later by the interval.
    Sequence& PrependInterval(float seconds) {
        TweenEngine::PrependInterval(Id(), seconds);
        return *this;
    }
    template <class F> Sequence& AppendCallback(F&& callback) {
        TweenEngine::AppendCallback(Id(), TweenCallback(std::forward<F>(callback)));
        return *this;
    }
    template <class F> Sequence& JoinCallback(F&& callback) {
        TweenEngine::JoinCallback(Id(), TweenCallback(std::forward<F>(callback)));
        return *this;
    }
    template <class F> Sequence& InsertCallback(float time, F&& callback) {
        TweenEngine::InsertCallback(Id(), time, TweenCallback(std::forward<F>(callback)));
        return *this;
    }
};

} // namespace Platform
