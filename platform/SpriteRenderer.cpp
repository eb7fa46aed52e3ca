/*
 * Turns a sprite's size and pivot into four world corners, then into a textured, tinted screen
 * quad. Draw gets its corners from WorldCorners, and corner i must pair with texture coordinate i.
 */
#include "platform/SpriteRenderer.h"

#include "platform/Painter.h"
#include "platform/Transform.h"

namespace Platform {

void SpriteRenderer::WorldCorners(Vector3 (&corners)[4]) const {
    if (!sprite) {
        for (auto& c : corners) {
            c = GetTransform().Position();
        }
        return;
    }
    const Vector2 size = sprite->WorldSize();
    // The pivot is a fraction of the size: pivot (0.5, 0.5) and size (2, 1) give min (-1, -0.5)
    // and max (1, 0.5).
    const Vector2 min = -sprite->Pivot() * size;
    const Vector2 max = min + size;
    const Matrix4 m = GetTransform().LocalToWorldMatrix();
    const Vector2 local[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector3(m * Vector4(local[i], 0, 1));
    }
}

void SpriteRenderer::Draw(Painter& painter, const Matrix4& worldToScreen) {
    if (!sprite || color.a <= 0) {
        return;
    }
    Vector3 world[4];
    WorldCorners(world);
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) {
        // World z is replaced by 0, so depth does not affect the screen position.
        screen[i] = Vector2(worldToScreen * Vector4(world[i].x, world[i].y, 0, 1));
    }
    // A flip swaps texture coordinates and leaves the corners alone, so WorldCorners is the same
    // either way.
    const float u0 = flipX ? 1.0f : 0.0f;
    const float u1 = 1.0f - u0;
    const float v0 = flipY ? 0.0f : 1.0f; // v runs down the picture
    const float v1 = 1.0f - v0;
    const Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    painter.Quad(&sprite->Texture(), VariantOf(material), screen, uv, color);
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    Field(v, "sprite", sprite);
    Field(v, "color", color);
    Field(v, "flipX", flipX);
    Field(v, "flipY", flipY);
    Field(v, "material", material);
}

} // namespace Platform
