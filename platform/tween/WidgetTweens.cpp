/*
 * Builds each tween from a pair of accessors on the component: the getter packs the current value
 * into a Vector4 and the setter unpacks every intermediate Vector4. Scalars travel in x with the
 * rest zero, and colours fill x to w as r, g, b, a. The fade and colour overloads share two
 * templates, while the slider builds its own pair.
 */
#include "platform/tween/WidgetTweens.h"

#include "platform/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace Platform {

namespace {

// The getters and setters keep a plain pointer: the engine reads the target's life before each call.
template <class T> Tween Alpha(T& target, float end, float duration) {
    // Capturing target itself by value would copy the component, so the lambdas capture this
    // pointer.
    T* t = &target;
    return Tween(TweenEngine::CreateValue([t] { return Vector4(t->Alpha(), 0, 0, 0); },
                                          [t](const Vector4& v) { t->SetAlpha(v.x); }, Vector4(end, 0, 0, 0),
                                          duration))
        .SetTarget(t);
}

template <class T> Tween Colour(T& target, const Color& end, float duration) {
    T* t = &target;
    return Tween(TweenEngine::CreateValue(
                     [t] {
                         // Runs when the tween starts, after any delay, so a colour set in the
                         // meantime becomes the start.
                         const Color& c = t->GetColor();
                         return Vector4(c.r, c.g, c.b, c.a);
                     },
                     [t](const Vector4& v) {
                         // All four channels are written on each update, alpha included.
                         t->SetColor(Color{v.x, v.y, v.z, v.w});
                     },
                     Vector4(end.r, end.g, end.b, end.a), duration))
        .SetTarget(t);
}

} // namespace

Tween DoFade(CanvasGroup& group, float end, float duration) {
    return Alpha(group, end, duration);
}
Tween DoFade(SpriteRenderer& renderer, float end, float duration) {
    return Alpha(renderer, end, duration);
}
Tween DoFade(Graphic& graphic, float end, float duration) {
    return Alpha(graphic, end, duration);
}
Tween DoColor(SpriteRenderer& renderer, const Color& end, float duration) {
    return Colour(renderer, end, duration);
}
Tween DoColor(Graphic& graphic, const Color& end, float duration) {
    return Colour(graphic, end, duration);
}

Tween DoValue(Slider& slider, float end, float duration) {
    Slider* s = &slider;
    return Tween(TweenEngine::CreateValue([s] { return Vector4(s->Value(), 0, 0, 0); },
                                          [s](const Vector4& v) { s->SetValue(v.x); }, Vector4(end, 0, 0, 0),
                                          duration))
        .SetTarget(s);
}

} // namespace Platform
