#pragma once
// Playing a bare clip through the audio service, with a warning instead of a failure when it is missing.

#include <memory>

namespace Platform {
class AudioClip;
}

namespace Tarvo {

class AudioInstance;

class SoundExtensions {
public:
    SoundExtensions() = delete;

    // Null (after a warning) without a clip.
    static AudioInstance* Play(const std::shared_ptr<Platform::AudioClip>& clip);
    [[nodiscard]] static bool IsPlaying(const std::shared_ptr<Platform::AudioClip>& clip);
    static void Stop(const std::shared_ptr<Platform::AudioClip>& clip);
};

} // namespace Tarvo
