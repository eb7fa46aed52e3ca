/*
 * Builds matrices on demand from the local position, angles and scale, walking up the parents for
 * world values. Nothing is cached, so a changed local value or parent shows in the next call, and
 * the cost grows with depth. The hierarchy itself lives in the scene objects, which each step to a
 * parent or child goes through.
 */
#include "platform/Transform.h"

#include "platform/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Matrix4 Transform::LocalMatrix() const {
    // Each call multiplies on the right, so a point meets the steps in reverse: scale, z, x, y,
    // translation. With position (10, 0, 0), z at 90 and scale 2, the point (1, 0, 0) becomes (2,
    // 0, 0), then (0, 2, 0), then (10, 2, 0).
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
    m = glm::rotate(m, glm::radians(localEulerAngles.y), Vector3(0, 1, 0));
    m = glm::rotate(m, glm::radians(localEulerAngles.x), Vector3(1, 0, 0));
    m = glm::rotate(m, glm::radians(localEulerAngles.z), Vector3(0, 0, 1));
    return glm::scale(m, localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Matrix4 m = LocalMatrix();
    for (Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        // The parent goes on the left, so that a point passes through the nearest transform first
        // and the root last.
        m = p->LocalMatrix() * m;
    }
    return m;
}

Vector3 Transform::Position() const {
    return Vector3(LocalToWorldMatrix() * Vector4(0, 0, 0, 1));
}

void Transform::SetPosition(const Vector3& worldPosition) {
    Transform* parent = Parent();
    // The inverse is the parent's, not this object's, so its own rotation and scale play no part.
    localPosition = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

// Multiplies the scales axis by axis and ignores rotation. A child of scale (1, 2, 1) turned 90
// degrees around z under a parent of scale (3, 1, 1) gives (3, 2, 1), though its y axis is really
// stretched to 6.
Vector3 Transform::LossyScale() const {
    Vector3 scale = localScale;
    for (Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        scale *= p->localScale;
    }
    return scale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Needs a matrix that can be inverted: no axis of this object or an ancestor may have scale 0.
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(world, 1));
}

Transform* Transform::Parent() const {
    SceneObject* parent = GetSceneObject().Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetSceneObject().SetParent(parent != nullptr ? &parent->GetSceneObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const {
    return static_cast<int>(GetSceneObject().ChildCount());
}

// The index must name an existing child, since the result is used unchecked.
Transform* Transform::GetChild(int index) const {
    return &GetSceneObject().Child(index)->GetTransform();
}

int Transform::GetSiblingIndex() const {
    return GetSceneObject().SiblingIndex();
}

void Transform::SetSiblingIndex(int index) {
    GetSceneObject().SetSiblingIndex(index);
}

void Transform::SetAsLastSibling() {
    GetSceneObject().SetSiblingIndex(-1);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = GetSceneObject().Find(path);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this object, so a transform counts as a child of itself; a null ancestor
    // gives false.
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "localPosition", localPosition);
    Field(v, "localEulerAngles", localEulerAngles);
    Field(v, "localScale", localScale);
}

} // namespace Platform
