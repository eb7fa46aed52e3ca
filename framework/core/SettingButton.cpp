/*
 * Keeps a mute switch in step with the audio service, which holds the actual state. The button
 * listens for mute changes only while enabled. A click just flips the mute in the service; the
 * view is redrawn separately by UpdateView, which reads the state back.
 */
#include "framework/core/SettingButton.h"

#include "framework/core/GameAudio.h"
#include "framework/core/Service.h"
#include "platform/SceneObject.h"

namespace Tarvo::Behaviours {

namespace {
// Add and Remove both take their delegate from here, so the one removed matches the one added.
Platform::Delegate<void()> UpdateViewOf(SettingButton& button) {
    return Platform::Delegate<void()>::Bind<&SettingButton::UpdateView>(&button);
}
} // namespace

void SettingButton::OnEnable() {
    Service<GameAudio>::Instance().EventChannelMutedChanged().Add(UpdateViewOf(*this));
    // The mute may have changed while the button was disabled and not listening.
    UpdateView();
}

void SettingButton::OnDisable() {
    // Without an instantiated service there is no subscription to undo, and none should be
    // requested just for that.
    if (Service<GameAudio>::IsInstantiated()) {
        Service<GameAudio>::Instance().EventChannelMutedChanged().Remove(UpdateViewOf(*this));
    }
}

void SettingButton::OnPointerClick(const Platform::PointerEventData&) {
    auto& audio = Service<GameAudio>::Instance();
    audio.SetMute(channel, !audio.IsMuted(channel));
}

void SettingButton::UpdateView() {
    SetView(!Service<GameAudio>::Instance().IsMuted(channel));
}

void SettingButton::SetView(bool enable) {
    for (auto& object : enabledObjects) {
        // References that no longer resolve to an object are skipped.
        if (auto* o = object.Get()) {
            o->SetActive(enable);
        }
    }
    for (auto& object : disabledObjects) {
        if (auto* o = object.Get()) {
            o->SetActive(!enable);
        }
    }
}

void SettingButton::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "channel", channel);
    Platform::Field(v, "enabledObjects", enabledObjects);
    Platform::Field(v, "disabledObjects", disabledObjects);
}

} // namespace Tarvo::Behaviours
