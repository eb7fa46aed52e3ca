#pragma once
// The transform of UI objects: a rectangle laid out inside the parent's rectangle. The anchors are fractions
// of the parent's rectangle; the offsets (anchoredPosition, sizeDelta) are in canvas units; the pivot is the
// fraction of the own rectangle that sits at the anchored position. The layout writes the pivot's place into
// localPosition; a localPosition moved by code (a tween) is taken back into anchoredPosition at the next
// layout.

#include "platform/Ref.h"
#include "platform/Transform.h"

namespace Platform {

class LayoutGroup;
class SceneObject;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    [[nodiscard]] const Vector2& AnchorMin() const noexcept { return anchorMin; }
    void SetAnchorMin(const Vector2& value);
    [[nodiscard]] const Vector2& AnchorMax() const noexcept { return anchorMax; }
    void SetAnchorMax(const Vector2& value);
    [[nodiscard]] const Vector2& AnchoredPosition() const noexcept { return anchoredPosition; }
    void SetAnchoredPosition(const Vector2& value);
    [[nodiscard]] const Vector2& SizeDelta() const noexcept { return sizeDelta; }
    void SetSizeDelta(const Vector2& value);
    [[nodiscard]] const Vector2& Pivot() const noexcept { return pivot; }
    void SetPivot(const Vector2& value);
    [[nodiscard]] Vector2 OffsetMin() const noexcept { return anchoredPosition - sizeDelta * pivot; }
    void SetOffsetMin(const Vector2& value);
    [[nodiscard]] Vector2 OffsetMax() const noexcept {
        return anchoredPosition + sizeDelta * (Vector2(1) - pivot);
    }
    void SetOffsetMax(const Vector2& value);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors (0, 0)-(1, 1), offsets zero: the parent's whole rectangle.
    void Stretch();

    // The rectangle in local units, relative to the pivot.
    [[nodiscard]] Rect GetRect() const;
    // The parent's rectangle (empty at the origin when the parent is not a UI rectangle).
    [[nodiscard]] Rect ParentRect() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // Lays out this rectangle and everything below it now.
    void UpdateLayout();
    // Engine: places this rectangle in the parent's rectangle, then its children.
    void LayoutTree(const Rect& parentRect);
    // Engine: lays out the children inside this (already placed) rectangle.
    void LayoutChildren();

    // The group that places the children before they are laid out (set by the group itself).
    [[nodiscard]] LayoutGroup* GetLayoutGroup() const;
    void SetLayoutGroup(LayoutGroup* group);

    // The object's rectangle transform, replacing a plain transform when it has none.
    static RectTransform& Ensure(SceneObject& object);

    void VisitFields(FieldVisitor& v) override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

private:
    [[nodiscard]] Rect RectIn(const Rect& parentRect) const;
    void Place(const Rect& parentRect);
    [[nodiscard]] bool IsPlacedByCanvas() const;

    Ref<LayoutGroup> _layoutGroup;
    Vector2 _placed{0, 0};
    bool _isPlaced = false;
};

} // namespace Platform
