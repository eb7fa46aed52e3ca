/*
 * Builds the dimming view in code, without a template: an object, its view component and a
 * half-transparent black image, handed back inactive so that nothing shows yet.
 */
#include "framework/ui/ViewShading.h"

#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tarvo::UI {

ViewShading* ViewShading::CreateBlackout() {
    auto* object = Platform::SceneObject::CreateWith<Platform::RectTransform>("ShadingBlackout");
    auto* shading = object->AddComponent<ViewShading>();
    shading->Reset();
    auto* image = object->AddComponent<Platform::Image>();
    image->SetColor({0, 0, 0, 0.5f});
    object->SetActive(false);
    return shading;
}

} // namespace Tarvo::UI
