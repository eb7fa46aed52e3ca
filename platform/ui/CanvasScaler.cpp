/*
 * Turns a screen size into a canvas scale, falling back to 1 when the constant factor or a size it
 * needs is not positive, which also keeps zero out of the divisions and logarithms.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    const float wide = screenWidth / referenceResolution.x;
    const float tall = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(wide, tall);
    case ScreenMatchMode::Shrink:
        return std::max(wide, tall);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Averaging logarithms lets opposite ratios cancel: a width ratio of 2 and a height ratio
        // of 0.5 at match 0.5 give 2^(0.5 - 0.5) = 1, where a plain average would give 1.25. Match
        // 0 follows the width alone, 1 the height alone.
        const float logScale = std::log2(wide) * (1 - match) + std::log2(tall) * match;
        return std::exp2(logScale);
    }
    }
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "uiScaleMode", uiScaleMode);
    Field(v, "scaleFactor", scaleFactor);
    Field(v, "referenceResolution", referenceResolution);
    Field(v, "screenMatchMode", screenMatchMode);
    Field(v, "matchWidthOrHeight", matchWidthOrHeight);
    Field(v, "referencePixelsPerUnit", referencePixelsPerUnit);
}

} // namespace Platform
