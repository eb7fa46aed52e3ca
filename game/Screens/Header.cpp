#include "game/Screens/Header.h"

#include "framework/core/SceneObjectExtensions.h"
#include "platform/Statics.h"

#include <memory>

namespace Sources::UI {

Platform::Ref<Platform::SceneObject>& Header::Instance() {
    static std::unique_ptr<Platform::Ref<Platform::SceneObject>> instance;
    if (!instance) {
        instance = std::make_unique<Platform::Ref<Platform::SceneObject>>();
        Platform::Statics::OnReset([] { instance.reset(); });
    }
    return *instance;
}

void Header::Awake() {
    Instance() = &GetSceneObject();
}

void Header::OnDestroy() {
    if (Instance().Get() == &GetSceneObject()) {
        Instance().Reset();
    }
}

void Header::Show() {
    Tarvo::SceneObjectExtensions::ShowObject(Instance().Get());
}

void Header::Hide() {
    Tarvo::SceneObjectExtensions::HideObject(Instance().Get());
}

void Header::Suspend() {
    Hide();
}

bool Header::IsActive() {
    Platform::SceneObject* bar = Instance().Get();
    return bar != nullptr && bar->ActiveSelf();
}

} // namespace Sources::UI
