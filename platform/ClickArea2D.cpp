/*
 * Hit testing turns the local rectangle into four world corners and tests the point against that
 * quad, so rotation and scale are covered. Enabling and disabling keep the area's entry in
 * RenderSystem.
 */
#include "platform/ClickArea2D.h"

#include "platform/RenderSystem.h"
#include "platform/Transform.h"

namespace Platform {

namespace {
// Positive when p lies to the left of the line from a to b: (0,0), (1,0) and (0,1) give 1.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
} // namespace

bool ClickArea2D::Contains(const Vector2& world) const {
    Vector2 corners[4];
    WorldCorners(corners);
    return QuadContains(corners, world);
}

void ClickArea2D::WorldCorners(Vector2 (&corners)[4]) const {
    const Matrix4 m = GetTransform().LocalToWorldMatrix();
    const Vector2 min = offset - size / 2.0f;
    const Vector2 max = offset + size / 2.0f;
    // The corners go round the rectangle, since QuadContains treats neighbours as edges.
    const Vector2 local[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector2(m * Vector4(local[i], 0, 1));
    }
}

bool ClickArea2D::QuadContains(const Vector2 (&c)[4], const Vector2& point) {
    // Inside a convex quad: on the same side of every edge.
    bool positive = false;
    // A point on an edge gives 0 there and sets neither flag, so the border counts as inside.
    bool negative = false;
    for (int i = 0; i < 4; ++i) {
        const float side = Cross(c[i], c[(i + 1) % 4], point);
        positive = positive || side > 0;
        negative = negative || side < 0;
    }
    // Twice the signed area, from two triangles. Without it, a point in line with a quad collapsed
    // to a line would pass.
    const float area = Cross(c[0], c[1], c[2]) + Cross(c[0], c[2], c[3]);
    return area != 0 && !(positive && negative);
}

void ClickArea2D::Awake() {
    RenderSystem::Attach();
}
void ClickArea2D::OnEnable() {
    RenderSystem::Add(this);
}
void ClickArea2D::OnDisable() {
    RenderSystem::Remove(this);
}

void ClickArea2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "size", size);
    Field(v, "offset", offset);
}

} // namespace Platform
