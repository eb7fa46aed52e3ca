/*
 * Both Play overloads go through PlayWithOption, which asks GetClip for the clip, starts it in the
 * audio service and then applies the mixer and volume to the running instance.
 */
#include "framework/core/Sound.h"

#include "framework/core/GameAudio.h"
#include "framework/core/Logger.h"
#include "framework/core/Service.h"
#include "platform/AudioClip.h"
#include "platform/AudioMixerGroup.h"

namespace Tarvo {

void Sound::Play() {
    (void)PlayWithOption();
}

void Sound::Play(Platform::Delegate<void()> onComplete) {
    // Started before the callback is checked, so an empty callback still plays the sound.
    AudioInstance* instance = PlayWithOption();
    if (!onComplete) {
        return;
    }
    if (instance != nullptr) {
        instance->EventCompleted(std::move(onComplete));
    } else {
        // No instance will ever report completion here, so a caller waiting for the callback is
        // released directly.
        onComplete();
    }
}

AudioInstance* Sound::PlayWithOption() {
    auto clip = GetClip();
    if (!clip) {
        Logger<Sound>::Warning("Sound file not found");
        return nullptr;
    }
    AudioInstance& instance = Service<GameAudio>::Instance().Play(std::move(clip));
    instance.SetMixer(mixer);
    // A suppression of 0.25 gives volume 0.75; the value is not clamped here.
    instance.SetVolume(1.0f - volumeSuppression);
    return &instance;
}

void Sound::VisitFields(Platform::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Platform::Field(v, "mixer", mixer);
    Platform::Field(v, "volumeSuppression", volumeSuppression);
}

} // namespace Tarvo
