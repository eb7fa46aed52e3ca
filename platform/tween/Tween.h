#pragma once
// Handles to tweens. A handle is a small value that names one tween; it stays safe to keep and to call
// after the tween has ended (it then reads inactive and its calls do nothing). Settings chain:
//
//     DoScale(transform, Vector3(1.1f), 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
//
// Callbacks are kept inside the tween (up to 96 bytes of captures) and run during the frame's tween update.

#include "platform/tween/TweenEngine.h"

#include <utility>

namespace Platform {

template <class Self> class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) noexcept : _id(id) {}

    [[nodiscard]] TweenId Id() const noexcept { return _id; }
    // The tween exists: it plays, waits for its delay, is paused, or runs inside a sequence.
    [[nodiscard]] bool IsActive() const noexcept { return TweenEngine::IsActive(_id); }
    [[nodiscard]] bool IsPlaying() const noexcept { return TweenEngine::IsPlaying(_id); }
    // Seconds of one loop, or of all loops (infinite for endless ones).
    [[nodiscard]] float Duration(bool includeLoops = true) const noexcept {
        return TweenEngine::Duration(_id, includeLoops);
    }
    // Seconds played since the delay ended.
    [[nodiscard]] float Elapsed() const noexcept { return TweenEngine::Elapsed(_id); }
    [[nodiscard]] const void* Identity() const noexcept { return TweenEngine::Identity(_id); }

    Self& SetEase(Ease ease) {
        TweenEngine::SetEase(_id, ease);
        return Me();
    }
    // A count of plays (1 is the default); -1 repeats without end.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        TweenEngine::SetLoops(_id, loops, type);
        return Me();
    }
    Self& SetDelay(float seconds) {
        TweenEngine::SetDelay(_id, seconds);
        return Me();
    }
    // With true the tween follows unscaled time and runs while the time scale is 0.
    Self& SetUpdate(bool ignoreTimeScale) {
        TweenEngine::SetUnscaled(_id, ignoreTimeScale);
        return Me();
    }
    // An identity to find and kill the tween by (Tweens::KillById).
    Self& SetId(const void* identity) {
        TweenEngine::SetId(_id, identity);
        return Me();
    }
    // The object the tween works on: it ends quietly once the object is destroyed and is found by
    // Tweens::KillByTarget. The shortcuts set it for you.
    Self& SetTarget(const Object* target) {
        TweenEngine::SetTarget(_id, target);
        return Me();
    }
    // The end value is taken as an offset from the start value.
    Self& SetRelative(bool relative = true) {
        TweenEngine::SetRelative(_id, relative);
        return Me();
    }
    template <class F> Self& OnStart(F&& callback) {
        TweenEngine::SetCallback(_id, TweenEngine::Callback::Start, TweenCallback(std::forward<F>(callback)));
        return Me();
    }
    template <class F> Self& OnUpdate(F&& callback) {
        TweenEngine::SetCallback(_id, TweenEngine::Callback::Update,
                                 TweenCallback(std::forward<F>(callback)));
        return Me();
    }
    template <class F> Self& OnComplete(F&& callback) {
        TweenEngine::SetCallback(_id, TweenEngine::Callback::Complete,
                                 TweenCallback(std::forward<F>(callback)));
        return Me();
    }

    // Ends the tween; with complete it first jumps to its end, running the callbacks on the way.
    void Kill(bool complete = false) const { TweenEngine::Kill(_id, complete); }
    void Complete() const { TweenEngine::Kill(_id, true); }
    void Pause() const { TweenEngine::SetPaused(_id, true); }
    void Play() const { TweenEngine::SetPaused(_id, false); }

    bool operator==(const TweenHandle& other) const noexcept { return _id == other._id; }

private:
    Self& Me() noexcept { return static_cast<Self&>(*this); }
    TweenId _id;
};

class Tween final : public TweenHandle<Tween> {
public:
    using TweenHandle::TweenHandle;
};

} // namespace Platform
