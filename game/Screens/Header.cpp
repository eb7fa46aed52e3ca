/*
 * Keeps one process-wide reference to the bar's object, set on Awake and cleared on destruction,
 * and lets the static calls reach the bar through it. SetTitle goes on from that object to its
 * component and its text, and gives up quietly if a link is missing.
 */
#include "game/Screens/Header.h"

#include "framework/core/Localization/LocalizerText.h"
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
    // Another header may have registered itself since; its reference must survive the destruction
    // of this one.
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

void Header::SetTitle(std::string_view key) {
    Platform::SceneObject* bar = Instance().Get();
    Header* header = bar != nullptr ? bar->GetComponent<Header>() : nullptr;
    Tarvo::Localizers::LocalizerText* text = header != nullptr ? header->title.Get() : nullptr;
    // An unchanged key returns early, so setting the same title repeatedly costs no new
    // localization.
    if (text == nullptr || text->key == key) {
        return;
    }
    text->key = key;
    // Changing the key alone does not run the localization, so it is asked for here.
    text->OnLocalize();
}

void Header::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "title", title);
}

bool Header::IsActive() {
    Platform::SceneObject* bar = Instance().Get();
    return bar != nullptr && bar->ActiveSelf();
}

} // namespace Sources::UI
