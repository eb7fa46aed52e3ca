/*
 * Finds the root of a chain of nested canvases and takes the scale and the screen mapping from it,
 * so a nested canvas answers with its root's values. Enabling a canvas registers it with the
 * render system and then places it, which changes only screen-space roots; disabling removes it.
 * Placement depends on the scale factor, because the rectangle is measured in canvas units and not
 * in pixels.
 */
#include "platform/ui/Canvas.h"

#include "platform/Camera.h"
#include "platform/RenderSystem.h"
#include "platform/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

Canvas* Canvas::ParentCanvas() const {
    // Starts at the parent object so that a canvas never finds itself, which would keep RootCanvas
    // looping.
    SceneObject* parent = GetSceneObject().Parent();
    return parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* parent = root->ParentCanvas()) {
        root = parent;
    }
    return root;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    // A world-space root ignores its scaler, even an enabled one.
    if (root->renderMode == RenderMode::WorldSpace) {
        return 1.0f;
    }
    const auto* scaler = root->GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->Enabled()) {
        return 1.0f;
    }
    return scaler->ScaleFactorFor(static_cast<float>(RenderSystem::ScreenWidth()),
                                  static_cast<float>(RenderSystem::ScreenHeight()));
}

Matrix4 Canvas::RootToScreen() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const Camera* camera = Camera::Main();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay || camera == nullptr) {
        return Matrix4(1.0f);
    }
    if (root->renderMode == RenderMode::WorldSpace) {
        // Takes in the transforms above the root but not the root's own, which maps its local
        // space into this parent space.
        const Transform* parent = root->GetTransform().Parent();
        return parent != nullptr ? camera->WorldToScreenMatrix() * parent->LocalToWorldMatrix()
                                 : camera->WorldToScreenMatrix();
    }
    return camera->WorldToScreenMatrix();
}

void Canvas::PlaceRoot() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) {
        return;
    }
    auto& rect = RectTransform::Ensure(GetSceneObject());
    const float width = static_cast<float>(RenderSystem::ScreenWidth());
    const float height = static_cast<float>(RenderSystem::ScreenHeight());
    const float scale = ScaleFactor();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {0, 0};
    // On a 1920 by 1080 screen with factor 2 this gives 960 by 540 units, which the scale set
    // below brings back to the full screen.
    rect.sizeDelta = {width / scale, height / scale};
    rect.localEulerAngles = {0, 0, 0};
    const Camera* camera = Camera::Main();
    if (renderMode == RenderMode::ScreenSpaceCamera && camera != nullptr) {
        const Vector3 position = camera->GetTransform().Position();
        // Pixels per canvas unit divided by pixels per world unit: factor 2 at 100 pixels per unit
        // gives 0.02.
        const float worldPerUnit = scale / camera->PixelsPerUnit();
        rect.localPosition = {position.x, position.y, 0};
        rect.localScale = {worldPerUnit, worldPerUnit, worldPerUnit};
    } else {
        // Also taken by a camera canvas without a main camera, in line with the identity matrix
        // RootToScreen returns then.
        rect.localPosition = {width / 2, height / 2, 0};
        rect.localScale = {scale, scale, scale};
    }
}

void Canvas::Awake() {
    RectTransform::Ensure(GetSceneObject());
    RenderSystem::Attach();
}

void Canvas::OnEnable() {
    RenderSystem::Add(this);
    PlaceRoot();
}

void Canvas::OnDisable() {
    RenderSystem::Remove(this);
}

void Canvas::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "renderMode", renderMode);
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "overrideSorting", overrideSorting);
    Field(v, "sortingLayer", sortingLayer);
}

} // namespace Platform
