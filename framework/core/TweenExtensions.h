#pragma once
// Tween shortcuts for the framework's own components.

#include "framework/core/ITransparency.h"

#include "platform/tween/Tween.h"

namespace Tarvo::Entities {

class TweenExtensions {
public:
    // From the target's current alpha to endValue, with the library's default ease and update; the target's
    // object is the tween's target, so the tween is found by it and ends with it.
    static Platform::Tween TweenFade(Transparency::ITransparency& target, float endValue, float duration);
};

} // namespace Tarvo::Entities
