#pragma once
// The audio service: a pool of 25 players under the persistent object "[Sounds]", the mute switch of each
// channel (kept in the AudioOption session record) and the operations on what plays. Reached through
// Service<GameAudio>; created by the start-up hook Initialize once the first scene has loaded.

#include "framework/core/AudioChannel.h"
#include "framework/core/AudioInstance.h"
#include "framework/core/Pool.h"
#include "platform/Event.h"
#include "platform/Ref.h"

#include <memory>

namespace Platform {
class AudioClip;
class Transform;
} // namespace Platform

namespace Tarvo {

class GameAudio final {
public:
    static constexpr int PoolSize = 25;

    GameAudio();
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;
    ~GameAudio();

    // Start-up hook: creates the service if it does not exist yet.
    static void Initialize();

    [[nodiscard]] bool IsMuted(AudioChannel channel) const;
    // Stores the switch, applies it to what plays on the channel and raises EventChannelMutedChanged.
    void SetMute(AudioChannel channel, bool mute);

    // A pooled instance that starts playing the clip at the end of this frame.
    AudioInstance& Play(std::shared_ptr<Platform::AudioClip> clip);
    // An issued instance holds the clip (also while it waits, fades out or has passed the clip's end).
    [[nodiscard]] bool IsPlaying(const std::shared_ptr<Platform::AudioClip>& clip);
    // With a fade above 0 the instances fade out first. Instances already fading out are left alone.
    void Stop(const std::shared_ptr<Platform::AudioClip>& clip, float fadeDuration);
    void Stop(AudioInstance& instance, float fadeDuration);
    void StopChannel(AudioChannel channel, float fadeDuration);
    // Every playing instance at once.
    void StopAll();
    void ReleaseAudioInstance(AudioInstance& instance);

    [[nodiscard]] Platform::Event<>& EventChannelMutedChanged() noexcept { return _eventChannelMutedChanged; }

    [[nodiscard]] std::size_t IssuedCount() const;
    [[nodiscard]] std::size_t InstanceCount() const;

private:
    std::shared_ptr<AudioInstance> CreateInstance();

    std::unique_ptr<Pool<std::shared_ptr<AudioInstance>>> _instances;
    Platform::Ref<Platform::Transform> _root;
    Platform::Event<> _eventChannelMutedChanged;
};

} // namespace Tarvo
