/*
 * Follow compares the device's orientation with _shown and acts only when they differ, so each
 * Hold of the game pause is matched by one Release. Awake and Update both go through it, and
 * IsShown reads the same flag through the shared instance.
 */
#include "game/Screens/TurnDeviceMessage.h"

#include "game/Services/GamePause.h"
#include "platform/Device.h"
#include "platform/Fields.h"
#include "platform/Statics.h"

namespace Sources::UI {

Platform::Ref<TurnDeviceMessage>& TurnDeviceMessage::Instance() {
    static Platform::ProcessWide<Platform::Ref<TurnDeviceMessage>> instance;
    return instance.Get();
}

bool TurnDeviceMessage::IsShown() {
    const TurnDeviceMessage* current = Instance().Get();
    return current != nullptr && current->_shown;
}

void TurnDeviceMessage::Awake() {
    Instance() = this;
    // Follow does nothing when the game starts in landscape, so an object authored as active has
    // to be hidden here.
    if (Platform::SceneObject* object = message.Get()) {
        object->SetActive(false);
    }
    Follow();
}

void TurnDeviceMessage::Update() {
    Follow();
}

void TurnDeviceMessage::OnDestroy() {
    // A pause still held must not outlive its holder.
    if (_shown) {
        Core::GamePause::Release(this);
    }
    // A newer instance may have taken the place since; it is left alone.
    if (Instance().Get() == this) {
        Instance().Reset();
    }
}

void TurnDeviceMessage::Follow() {
    const bool portrait = Platform::Device::IsPortrait();
    if (portrait == _shown) {
        return;
    }
    _shown = portrait;
    if (Platform::SceneObject* object = message.Get()) {
        object->SetActive(portrait);
    }
    if (portrait) {
        Core::GamePause::Hold(this);
    } else {
        Core::GamePause::Release(this);
    }
}

void TurnDeviceMessage::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "message", message);
}

} // namespace Sources::UI
