/*
 * One matrix defines the mapping between world and screen, and both point conversions use it, so
 * they stay inverses of each other. The camera joins RenderSystem's list when enabled and leaves
 * it when disabled, and Main takes the front of that list.
 */
#include "platform/Camera.h"

#include "platform/RenderSystem.h"
#include "platform/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Camera* Camera::Main() {
    const auto& cameras = RenderSystem::Cameras();
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::PixelsPerUnit() const {
    // The height spans twice orthographicSize: 1080 pixels at size 5 give 108 pixels per unit.
    return static_cast<float>(RenderSystem::ScreenHeight()) / (2.0f * orthographicSize);
}

Matrix4 Camera::WorldToScreenMatrix() const {
    const float ppu = PixelsPerUnit();
    const Vector3 position = GetTransform().Position();
    // The factors apply to a point in reverse order: it is made relative to the camera, scaled to
    // pixels, then moved to the screen's centre.
    Matrix4 m = glm::translate(
        Matrix4(1.0f), Vector3(RenderSystem::ScreenWidth() / 2.0f, RenderSystem::ScreenHeight() / 2.0f, 0));
    m = glm::scale(m, Vector3(ppu, ppu, 1));
    return glm::translate(m, Vector3(-position.x, -position.y, 0));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 p = WorldToScreenMatrix() * Vector4(world.x, world.y, 0, 1);
    return {p.x, p.y, world.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector4 p = glm::inverse(WorldToScreenMatrix()) * Vector4(screen.x, screen.y, 0, 1);
    return {p.x, p.y, screen.z};
}

Rect Camera::WorldRect() const {
    const float height = 2 * orthographicSize;
    // At size 5 on a 1920 by 1080 screen the height is 10 units and the width about 17.8.
    const float width =
        height * RenderSystem::ScreenWidth() / static_cast<float>(RenderSystem::ScreenHeight());
    const Vector3 position = GetTransform().Position();
    return {position.x - width / 2, position.y - height / 2, width, height};
}

void Camera::Awake() {
    RenderSystem::Attach();
}
void Camera::OnEnable() {
    RenderSystem::Add(this);
}
void Camera::OnDisable() {
    RenderSystem::Remove(this);
}

void Camera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "orthographicSize", orthographicSize);
    Field(v, "backgroundColor", backgroundColor);
}

} // namespace Platform
