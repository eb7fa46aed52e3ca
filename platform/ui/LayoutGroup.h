#pragma once
// A component that places the children of its UI rectangle each time the rectangle lays them out, before
// they lay out their own children: a grid that fits them into the rectangle, whatever its shape.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class RectTransform;

class LayoutGroup : public Component {
public:
    // Sets the children's anchors, positions and scale inside the rectangle (own, in its local units).
    virtual void ArrangeChildren(RectTransform& rect, const Rect& own) = 0;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
