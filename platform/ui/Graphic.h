#pragma once
// The base of everything drawn on a canvas (images, text labels). Its colour tints and fades it; a selectable
// (button) multiplies its own tint on top without touching the colour. Raycast targets receive pointer input.

#include "platform/Component.h"
#include "platform/Material.h"

#include <memory>

namespace Platform {

class Canvas;
class Painter;
class RectTransform;

class Graphic : public Component {
public:
    [[nodiscard]] const Color& GetColor() const noexcept { return color; }
    void SetColor(const Color& value) noexcept { color = value; }
    [[nodiscard]] float Alpha() const noexcept { return color.a; }
    void SetAlpha(float alpha) noexcept { color.a = alpha; }
    [[nodiscard]] bool RaycastTarget() const noexcept { return raycastTarget; }
    void SetRaycastTarget(bool value) noexcept { raycastTarget = value; }
    // Null draws with the default material.
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const noexcept { return material; }
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    [[nodiscard]] const Color& Tint() const noexcept { return _tint; }
    void SetTint(const Color& tint) noexcept { _tint = tint; }

    [[nodiscard]] RectTransform& GetRectTransform() const;
    // The nearest canvas at or above the object.
    [[nodiscard]] Canvas* GetCanvas() const;

    // Draws with the matrix from local units to screen pixels, faded by the canvas groups' alpha.
    virtual void Draw(Painter& painter, const Matrix4& toScreen, float groupAlpha) = 0;
    // Whether a point in local units hits the graphic (its rectangle by default).
    [[nodiscard]] virtual bool HitLocal(const Vector2& local) const;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

protected:
    [[nodiscard]] Color DrawColor(float groupAlpha) const noexcept {
        return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a * groupAlpha};
    }

private:
    Color _tint = Color::White();
};

} // namespace Platform
