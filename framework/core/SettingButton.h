#pragma once
// The switch of one audio channel: a click toggles the channel's mute, and every active switch shows the
// objects for "audible" or for "muted".

#include "framework/core/AudioChannel.h"
#include "platform/Component.h"
#include "platform/PointerHandlers.h"
#include "platform/Ref.h"

#include <vector>

namespace Tarvo::Behaviours {

class SettingButton final : public Platform::Component, public Platform::IPointerClickHandler {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const Platform::PointerEventData& data) override;

    void UpdateView();
    void SetView(bool enable);

    void VisitFields(Platform::FieldVisitor& v) override;

    AudioChannel channel = AudioChannel::Sound;
    // Shown while the channel is audible.
    std::vector<Platform::Ref<Platform::SceneObject>> enabledObjects;
    // Shown while the channel is muted.
    std::vector<Platform::Ref<Platform::SceneObject>> disabledObjects;
};

} // namespace Tarvo::Behaviours
