#include "game/Screens/Header.h"

#include "framework/core/SceneObjectExtensions.h"
#include "platform/Statics.h"

#include <memory>

namespace Sources::UI {

Platform::Ref<Platform::SceneObject>& Header::Instance() {
    static Platform::ProcessWide<Platform::Ref<Platform::SceneObject>> instance;
    return instance.Get();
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
