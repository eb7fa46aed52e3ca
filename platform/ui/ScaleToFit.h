#pragma once
// Keeps a UI rectangle whole on every screen shape: it is scaled down, both ways alike, until its authored
// size fits its parent's rectangle less the padding, and centred in what the padding leaves. Never scaled up.
// For content laid out once at the reference size (a panel of rows and columns) that must fit narrower or
// lower screens as it is.

#include "platform/Component.h"

namespace Platform {

class ScaleToFit : public Component {
public:
    // Brings the scale and the place in line with the parent's rectangle now.
    void Fit();

    void OnEnable() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

    // Room kept free inside the parent, in the parent's units: left, bottom, right, top.
    Vector4 padding{0, 0, 0, 0};
    float maxScale = 1;
};

} // namespace Platform
