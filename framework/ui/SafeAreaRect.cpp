/*
 * Turns the safe area, given in screen pixels, into anchors of the object's rectangle. Enabling
 * subscribes to the shared processor, which calls Sync at once if it knows an area and again after
 * each change; disabling ends that. Sync needs the rectangle found in Awake and does nothing
 * without it.
 */
#include "framework/ui/SafeAreaRect.h"

#include "framework/core/Service.h"
#include "framework/ui/ProcessorSafeArea.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Tarvo::UI {

using Platform::RectTransform;

void SafeAreaRect::Awake() {
    _rectTransform = &RectTransform::Ensure(GetSceneObject());
}

void SafeAreaRect::OnEnable() {
    Service<Implementation::ProcessorSafeArea>::Instance().Subscribe(this);
}

void SafeAreaRect::OnDisable() {
    // Asks first, so that a disable during shutdown does not bring the service to life just to
    // leave it.
    if (Service<Implementation::ProcessorSafeArea>::IsInstantiated()) {
        Service<Implementation::ProcessorSafeArea>::Instance().Unsubscribe(this);
    }
}

void SafeAreaRect::Reset() {
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    const auto* canvas = GetSceneObject().GetComponent<Platform::Canvas>();
    if (canvas != nullptr && canvas->IsRootCanvas()) {
        Platform::Console::Error("SafeAreaRect dont work with Root Canvas");
    }
}

// Anchors are shares of the screen: on a width of 1000, an area with x 50 and width 900 gives
// min.x 0.05 and max.x 0.95. An edge without its flag keeps 0 or 1, the parent's own edge.
void SafeAreaRect::Sync(const Platform::Rect& safeArea) {
    RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    const float width = static_cast<float>(Platform::Device::ScreenWidth());
    const float height = static_cast<float>(Platform::Device::ScreenHeight());
    Platform::Vector2 min{0, 0};
    Platform::Vector2 max{1, 1};
    if (Has(Direction::Left)) {
        min.x = safeArea.x / width;
    }
    if (Has(Direction::Right)) {
        max.x = (safeArea.x + safeArea.width) / width;
    }
    if (Has(Direction::Top)) {
        max.y = (safeArea.y + safeArea.height) / height;
    }
    if (Has(Direction::Bottom)) {
        min.y = safeArea.y / height;
    }
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->UpdateLayout();
}

void SafeAreaRect::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "direction", direction);
}

} // namespace Tarvo::UI
