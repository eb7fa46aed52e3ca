/*
 * Forwards bare clips to the audio service after a null check, without the mixer and volume
 * settings that a Sound applies.
 */
#include "framework/core/SoundExtensions.h"

#include "framework/core/GameAudio.h"
#include "framework/core/Logger.h"
#include "framework/core/Service.h"

namespace Tarvo {

AudioInstance* SoundExtensions::Play(const std::shared_ptr<Platform::AudioClip>& clip) {
    if (!clip) {
        Logger<SoundExtensions>::Warning("Sound file not found");
        return nullptr;
    }
    return &Service<GameAudio>::Instance().Play(clip);
}

bool SoundExtensions::IsPlaying(const std::shared_ptr<Platform::AudioClip>& clip) {
    // A null clip counts as not playing; unlike Play and Stop, this query logs no warning and does
    // not reach the service.
    return clip && Service<GameAudio>::Instance().IsPlaying(clip);
}

void SoundExtensions::Stop(const std::shared_ptr<Platform::AudioClip>& clip) {
    if (!clip) {
        Logger<SoundExtensions>::Warning("Sound file not found");
        return;
    }
    Service<GameAudio>::Instance().Stop(clip, 0);
}

} // namespace Tarvo
