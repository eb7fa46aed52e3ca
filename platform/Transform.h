#pragma once
// Position, rotation and scale of a scene object relative to its parent. Rotation is kept as Euler angles in
// degrees, applied around z, then x, then y; a tile flip rotates around y and is drawn as the projected
// width.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Transform : public Component {
public:
    [[nodiscard]] const Vector3& LocalPosition() const noexcept { return localPosition; }
    void SetLocalPosition(const Vector3& position) noexcept { localPosition = position; }
    [[nodiscard]] const Vector3& LocalEulerAngles() const noexcept { return localEulerAngles; }
    void SetLocalEulerAngles(const Vector3& degrees) noexcept { localEulerAngles = degrees; }
    [[nodiscard]] const Vector3& LocalScale() const noexcept { return localScale; }
    void SetLocalScale(const Vector3& scale) noexcept { localScale = scale; }

    [[nodiscard]] Vector3 Position() const;
    void SetPosition(const Vector3& worldPosition);
    [[nodiscard]] Vector3 LossyScale() const;

    [[nodiscard]] Matrix4 LocalMatrix() const;
    [[nodiscard]] Matrix4 LocalToWorldMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const;

    // Hierarchy, kept by the scene objects; these forward to them.
    [[nodiscard]] Transform* Parent() const;
    // Moves this object under the parent (nullptr: a root of its scene), at the end of the parent's children.
    // With worldPositionStays the world position is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int ChildCount() const;
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The first direct child with this name, or a path "a/b/c" below this object; inactive ones included.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;

    void VisitFields(FieldVisitor& v) override;

    Vector3 localPosition{0, 0, 0};
    Vector3 localEulerAngles{0, 0, 0};
    Vector3 localScale{1, 1, 1};
};

} // namespace Platform
