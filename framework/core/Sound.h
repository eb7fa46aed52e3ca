#pragma once
// A sound as authored content: what to play (GetClip, by kind), through which output group and how much
// quieter than the clip itself. Game code plays it and may go on setting up the returned instance.

#include "platform/DataAsset.h"
#include "platform/Delegate.h"

#include <memory>

namespace Platform {
class AudioClip;
class AudioMixerGroup;
} // namespace Platform

namespace Tarvo {

class AudioInstance;

class Sound : public Platform::DataAsset {
public:
    // The clip to play now; null when there is none.
    [[nodiscard]] virtual std::shared_ptr<Platform::AudioClip> GetClip() = 0;

    void Play();
    // The callback runs when the play completes, or at once when there is nothing to play.
    void Play(Platform::Delegate<void()> onComplete);
    // The playing instance for further settings; null (after a warning) when there is no clip.
    AudioInstance* PlayWithOption();

    void VisitFields(Platform::FieldVisitor& v) override;

    std::shared_ptr<Platform::AudioMixerGroup> mixer;
    // 0..1; the sound plays at volume 1 - volumeSuppression.
    float volumeSuppression = 0;
};

} // namespace Tarvo
