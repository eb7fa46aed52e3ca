/*
 * Ties a drawable component to the rectangle of its own object: that rectangle, in local units
 * around the pivot, is also the default hit area.
 */
#include "platform/ui/Graphic.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Ensure(GetSceneObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

// All four edges count as inside, so a point on the border shared by two neighbours hits both.
bool Graphic::HitLocal(const Vector2& local) const {
    const Rect r = GetRectTransform().GetRect();
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

void Graphic::Awake() {
    RectTransform::Ensure(GetSceneObject());
}

void Graphic::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "color", color);
    Field(v, "raycastTarget", raycastTarget);
    Field(v, "material", material);
}

} // namespace Platform
