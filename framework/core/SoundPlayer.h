#pragma once
// Plays its sound each time its object is clicked or tapped (button clicks, for example).

#include "platform/Component.h"
#include "platform/PointerHandlers.h"

#include <memory>

namespace Tarvo {

class Sound;

class SoundPlayer final : public Platform::Component, public Platform::IPointerClickHandler {
public:
    void OnPointerClick(const Platform::PointerEventData& data) override;

    void VisitFields(Platform::FieldVisitor& v) override;

    std::shared_ptr<Sound> sound;
};

} // namespace Tarvo
