#pragma once
// Draws a sprite in the world with the object's full transform: a rotation around y shows as the projected
// width, so a tile half-way through a flip (90 degrees) is drawn as nothing. The colour tints and fades it.

#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"

#include <memory>

namespace Platform {

class SpriteRenderer : public Renderer {
public:
    [[nodiscard]] const std::shared_ptr<Sprite>& GetSprite() const noexcept { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    [[nodiscard]] const Color& GetColor() const noexcept { return color; }
    void SetColor(const Color& value) noexcept { color = value; }
    [[nodiscard]] float Alpha() const noexcept { return color.a; }
    void SetAlpha(float alpha) noexcept { color.a = alpha; }
    [[nodiscard]] bool FlipX() const noexcept { return flipX; }
    void SetFlipX(bool value) noexcept { flipX = value; }
    [[nodiscard]] bool FlipY() const noexcept { return flipY; }
    void SetFlipY(bool value) noexcept { flipY = value; }
    // Null draws with the default material.
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const noexcept { return material; }
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

    // The world-space corners of the drawn quad (bottom-left, top-left, top-right, bottom-right).
    void WorldCorners(Vector3 (&corners)[4]) const;

    void Draw(Painter& painter, const Matrix4& worldToScreen) override;
    void VisitFields(FieldVisitor& v) override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    std::shared_ptr<Material> material;
};

} // namespace Platform
