#pragma once
// Tweens of drawn things and widgets: alpha and colour of sprite renderers and UI graphics, a canvas group's
// alpha, a slider's value. Each is targeted at the component it changes.

#include "platform/Math.h"
#include "platform/tween/Tween.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class Slider;
class SpriteRenderer;

Tween DoFade(CanvasGroup& group, float end, float duration);
Tween DoFade(SpriteRenderer& renderer, float end, float duration);
Tween DoFade(Graphic& graphic, float end, float duration);
Tween DoColor(SpriteRenderer& renderer, const Color& end, float duration);
Tween DoColor(Graphic& graphic, const Color& end, float duration);
// Through SetValue, so the slider's value-changed event follows the tween.
Tween DoValue(Slider& slider, float end, float duration);

} // namespace Platform
