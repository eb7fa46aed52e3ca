#pragma once
// The tween library's entry points: new sequences, value tweens through a getter and a setter, and the
// operations over all tweens. Shortcuts for transforms and widgets are in TransformTweens.h and
// WidgetTweens.h.
//
//     Sequence s = Tweens::NewSequence();
//     s.AppendInterval(0.2f).Append(DoScale(t, Vector3(1.1f), 0.5f)).Join(Tweens::To(get, set, 1.0f, 0.5f));
//     Tweens::KillByTarget(tile);

#include "platform/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <utility>

namespace Platform {

class Tweens {
public:
    [[nodiscard]] static Sequence NewSequence() { return Sequence(TweenEngine::CreateSequence()); }

    // From the getter's value when the tween starts to `end`; every intermediate value goes to the setter.
    template <class G, class S> static Tween To(G&& getter, S&& setter, float end, float duration) {
        return Tween(TweenEngine::CreateValue(
            TweenGetter([g = std::forward<G>(getter)]() mutable {
                return Vector4(static_cast<float>(g()), 0, 0, 0);
            }),
            TweenSetter([s = std::forward<S>(setter)](const Vector4& v) mutable { s(v.x); }),
            Vector4(end, 0, 0, 0), duration));
    }
    template <class G, class S> static Tween To(G&& getter, S&& setter, const Vector3& end, float duration) {
        return Tween(TweenEngine::CreateValue(
            TweenGetter([g = std::forward<G>(getter)]() mutable { return Vector4(Vector3(g()), 0); }),
            TweenSetter([s = std::forward<S>(setter)](const Vector4& v) mutable { s(Vector3(v)); }),
            Vector4(end, 0), duration));
    }
    template <class G, class S> static Tween To(G&& getter, S&& setter, const Color& end, float duration) {
        return Tween(
            TweenEngine::CreateValue(TweenGetter([g = std::forward<G>(getter)]() mutable {
                                         Color c = g();
                                         return Vector4(c.r, c.g, c.b, c.a);
                                     }),
                                     TweenSetter([s = std::forward<S>(setter)](const Vector4& v) mutable {
                                         s(Color{v.x, v.y, v.z, v.w});
                                     }),
                                     Vector4(end.r, end.g, end.b, end.a), duration));
    }

    // Kill the root tweens made for the target (a scene object also stands for its components), with the
    // identity, or all of them; with complete each jumps to its end first. They return how many ended.
    static int KillByTarget(const Object* target, bool complete = false) {
        return TweenEngine::KillByTarget(target, complete);
    }
    static int KillById(const void* identity, bool complete = false) {
        return TweenEngine::KillById(identity, complete);
    }
    static int KillAll(bool complete = false) { return TweenEngine::KillAll(complete); }

    [[nodiscard]] static int CountByTarget(const Object* target) noexcept {
        return TweenEngine::CountByTarget(target);
    }
    [[nodiscard]] static int CountById(const void* identity) noexcept {
        return TweenEngine::CountById(identity);
    }
    [[nodiscard]] static bool IsTweening(const Object* target) noexcept { return CountByTarget(target) > 0; }
    [[nodiscard]] static int ActiveCount() noexcept { return TweenEngine::ActiveCount(); }

    // The ease of new tweens (sequences stay linear); out-quad unless changed.
    [[nodiscard]] static Ease DefaultEase() noexcept { return TweenEngine::DefaultEase(); }
    static void SetDefaultEase(Ease ease) noexcept { TweenEngine::SetDefaultEase(ease); }
};

} // namespace Platform
