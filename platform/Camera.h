#pragma once
// The orthographic world camera: it shows orthographicSize world units above and below its position, as wide
// as the screen's aspect gives, over its background colour. The first enabled camera is the main one.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Camera : public Component {
public:
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] float OrthographicSize() const noexcept { return orthographicSize; }
    void SetOrthographicSize(float size) noexcept { orthographicSize = size; }
    [[nodiscard]] const Color& BackgroundColor() const noexcept { return backgroundColor; }
    void SetBackgroundColor(const Color& color) noexcept { backgroundColor = color; }

    // Screen pixels per world unit.
    [[nodiscard]] float PixelsPerUnit() const;
    // World to screen pixels (origin bottom left) and back; z is kept.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    [[nodiscard]] Matrix4 WorldToScreenMatrix() const;
    // The visible world rectangle.
    [[nodiscard]] Rect WorldRect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

    float orthographicSize = 5;
    Color backgroundColor = Color::Rgb(0x1f2a44);
};

} // namespace Platform
