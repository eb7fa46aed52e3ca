/*
 * Builds a fade tween by passing alpha through the x of a Vector4, with y, z and w left at zero.
 */
#include "framework/core/TweenExtensions.h"

#include "platform/Object.h"

namespace Tarvo::Entities {

Platform::Tween TweenExtensions::TweenFade(Transparency::ITransparency& target, float endValue,
                                           float duration) {
    // Both lambdas keep this raw pointer, so the target must outlive the tween.
    Transparency::ITransparency* t = &target;
    return Platform::Tween(
               Platform::TweenEngine::CreateValue([t] { return Platform::Vector4(t->Alpha(), 0, 0, 0); },
                                                  [t](const Platform::Vector4& v) { t->SetAlpha(v.x); },
                                                  Platform::Vector4(endValue, 0, 0, 0), duration))
        .SetTarget(dynamic_cast<const Platform::Object*>(t));
}

} // namespace Tarvo::Entities
