/*
 * Computes UI rectangles from anchors and offsets and pushes the result down the tree. Sizes are
 * derived on demand by GetRect, which walks up through the parents, while positions are stored by
 * Place. A setter writes its field and calls UpdateLayout, which places this rectangle, lets an
 * active layout group arrange the children and then recurses into them. A field written directly
 * therefore changes the size at once, but the position only at the next layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform {

void RectTransform::SetAnchorMin(const Vector2& value) {
    anchorMin = value;
    UpdateLayout();
}
void RectTransform::SetAnchorMax(const Vector2& value) {
    anchorMax = value;
    UpdateLayout();
}
void RectTransform::SetAnchoredPosition(const Vector2& value) {
    // Without this pass the closing layout would find localPosition moved and replace the new
    // value with that move.
    UpdateLayout(); // takes in a pending move of localPosition first
    anchoredPosition = value;
    UpdateLayout();
}
void RectTransform::SetSizeDelta(const Vector2& value) {
    sizeDelta = value;
    UpdateLayout();
}
void RectTransform::SetPivot(const Vector2& value) {
    pivot = value;
    UpdateLayout();
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    // Moves the bottom left corner and leaves the top right one: with size 100, pivot 0.5 and
    // position 0, going from -50 to -30 gives size 80 and position 10, so OffsetMax stays at 50.
    const Vector2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2(1) - pivot);
    UpdateLayout();
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 offset = value - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
    UpdateLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect parent = ParentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    // sizeDelta is the part the anchors do not supply: for a size of 300 in a parent of 400 with
    // anchors 0.25 and 0.75 it is 300 - 200 = 100.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
    UpdateLayout();
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
    UpdateLayout();
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 min = Vector2(parentRect.x, parentRect.y) + anchorMin * parentRect.Size();
    const Vector2 max = Vector2(parentRect.x, parentRect.y) + anchorMax * parentRect.Size();
    const Vector2 size = max - min + sizeDelta;
    // The pivot is the origin: a 100 x 40 rectangle with pivot (0.5, 0) runs from -50 to 50 across
    // and from 0 to 40 up.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    Transform* parent = Parent();
    auto* rect = dynamic_cast<RectTransform*>(parent);
    return rect != nullptr ? rect->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRect());
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect r = GetRect();
    const Matrix4 m = LocalToWorldMatrix();
    const Vector2 local[4] = {
        {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector3(m * Vector4(local[i], 0, 1));
    }
}

// A root canvas outside world space gets its place from PlaceRoot, not from its anchors.
bool RectTransform::IsPlacedByCanvas() const {
    const Canvas* canvas = GetSceneObject().GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas() && canvas->renderMode != RenderMode::WorldSpace;
}

void RectTransform::Place(const Rect& parentRect) {
    if (IsPlacedByCanvas()) {
        GetSceneObject().GetComponent<Canvas>()->PlaceRoot();
        return;
    }
    const Vector2 min = Vector2(parentRect.x, parentRect.y) + anchorMin * parentRect.Size();
    const Vector2 max = Vector2(parentRect.x, parentRect.y) + anchorMax * parentRect.Size();
    const Vector2 reference = min + (max - min) * pivot;
    const Vector2 current(localPosition.x, localPosition.y);
    // A difference means that something else wrote localPosition since the last layout, and the
    // move is kept as the new anchored position. The first layout has nothing to compare with, so
    // there the anchored position wins.
    if (_isPlaced && current != _placed) {
        anchoredPosition = current - reference;
    }
    _placed = reference + anchoredPosition;
    // Only x and y belong to the layout; z keeps what was set.
    localPosition.x = _placed.x;
    localPosition.y = _placed.y;
    _isPlaced = true;
}

LayoutGroup* RectTransform::GetLayoutGroup() const {
    return _layoutGroup.Get();
}

void RectTransform::SetLayoutGroup(LayoutGroup* group) {
    _layoutGroup = group;
}

void RectTransform::LayoutChildren() {
    const Rect own = GetRect();
    SceneObject& object = GetSceneObject();
    if (LayoutGroup* group = _layoutGroup.Get(); group != nullptr && group->IsActiveAndEnabled()) {
        group->ArrangeChildren(*this, own);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        // A child with a plain transform is skipped, along with everything below it.
        if (auto* child = dynamic_cast<RectTransform*>(&object.Child(i)->GetTransform())) {
            child->LayoutTree(own);
        }
    }
}

void RectTransform::LayoutTree(const Rect& parentRect) {
    Place(parentRect);
    LayoutChildren();
}

void RectTransform::UpdateLayout() {
    // A transform without an owner only stores its values, since the layout needs the scene
    // object.
    if (!HasOwner()) {
        return;
    }
    LayoutTree(ParentRect());
}

RectTransform& RectTransform::Ensure(SceneObject& object) {
    if (auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform())) {
        return *rect;
    }
    return static_cast<RectTransform&>(*object.ReplaceTransform(std::make_unique<RectTransform>()));
}

void RectTransform::VisitFields(FieldVisitor& v) {
    Transform::VisitFields(v);
    Field(v, "anchorMin", anchorMin);
    Field(v, "anchorMax", anchorMax);
    Field(v, "anchoredPosition", anchoredPosition);
    Field(v, "sizeDelta", sizeDelta);
    Field(v, "pivot", pivot);
}

} // namespace Platform
