#include "platform/ui/ScaleToFit.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Platform {

void ScaleToFit::Fit() {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (rect == nullptr) {
        return;
    }
    const Rect parent = rect->ParentRect();
    const float width = parent.width - padding.x - padding.z;
    const float height = parent.height - padding.y - padding.w;
    const Vector2 size = rect->SizeDelta();
    if (width <= 0 || height <= 0 || size.x <= 0 || size.y <= 0) {
        return;
    }
    const float scale = std::min({maxScale, width / size.x, height / size.y});
    if (rect->LocalScale().x != scale || rect->LocalScale().y != scale) {
        rect->SetLocalScale(Vector3(scale, scale, 1));
    }
    // The padded area's centre, from the point the anchors give in the parent.
    const Vector2 anchor = (rect->AnchorMin() + rect->AnchorMax()) * 0.5f;
    const Vector2 anchored{parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y};
    const Vector2 centre{parent.x + padding.x + width / 2, parent.y + padding.y + height / 2};
    const Vector2 pivotOffset = (rect->Pivot() - Vector2(0.5f)) * size * scale;
    const Vector2 position = centre - anchored + pivotOffset;
    if (rect->AnchoredPosition() != position) {
        rect->SetAnchoredPosition(position);
    }
}

void ScaleToFit::OnEnable() {
    // A view made now has not been laid out yet: its canvas is placed first.
    if (Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>()) {
        if (Canvas* root = canvas->RootCanvas()) {
            root->PlaceRoot();
            RectTransform::Ensure(root->GetSceneObject()).UpdateLayout();
        }
    }
    Fit();
}

// The parent's rectangle can change with the safe area; the check is two comparisons a frame.
void ScaleToFit::LateUpdate() {
    Fit();
}

void ScaleToFit::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "padding", padding);
    Field(v, "maxScale", maxScale);
}

} // namespace Platform
