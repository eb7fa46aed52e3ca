#pragma once
// A rectangle on a world object that takes pointer clicks no UI element took. Its components (and those of
// its parents) receive the pointer events through the handler interfaces. Of several areas under the pointer
// the topmost wins: by the object's sprite sorting, then nearer the camera (smaller z), then the newest.

#include "platform/Component.h"

namespace Platform {

class ClickArea2D : public Component {
public:
    // Whether the world point (x, y) lies inside the area as the object's transform places it.
    [[nodiscard]] bool Contains(const Vector2& world) const;
    // The area's corners in the world, in order around it.
    void WorldCorners(Vector2 (&corners)[4]) const;
    // Whether the point lies inside the convex quad of those corners (either winding; a flat quad holds
    // nothing).
    [[nodiscard]] static bool QuadContains(const Vector2 (&corners)[4], const Vector2& point);

    [[nodiscard]] long Sequence() const noexcept { return _sequence; }
    void SetSequence(long sequence) noexcept { _sequence = sequence; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

    Vector2 size{1, 1};
    Vector2 offset{0, 0};

private:
    long _sequence = 0;
};

} // namespace Platform
