/*
 * Answers a pointer click by playing the assigned sound with its own settings; without a sound it
 * only logs a warning.
 */
#include "framework/core/SoundPlayer.h"

#include "framework/core/Logger.h"
#include "framework/core/Sound.h"

namespace Tarvo {

void SoundPlayer::OnPointerClick(const Platform::PointerEventData&) {
    if (!sound) {
        Logger<SoundPlayer>::Warning("Sound file not found");
        return;
    }
    (void)sound->PlayWithOption();
}

void SoundPlayer::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "sound", sound);
}

} // namespace Tarvo
