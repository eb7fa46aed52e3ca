#pragma once
// One pooled player: drives one audio source on a hidden child of "[Sounds]". A play waits for the end of
// the frame, so settings chained after Play in the same frame are in force when the clip starts:
//
//     audio.Play(clip).SetFade(1.5f).SetChannel(AudioChannel::Music).EventCompleted(next);
//
// After the clip (and its fade-out) the instance calls its completion callbacks and returns to the pool.

#include "framework/core/AudioChannel.h"
#include "framework/core/IPoolContainer.h"
#include "framework/core/IPoolEntity.h"
#include "platform/Delegate.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <memory>
#include <vector>

namespace Platform {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
} // namespace Platform

namespace Tarvo {

class AudioInstance final : public Implementation::IPoolEntity {
public:
    using Callback = Platform::Delegate<void()>;

    explicit AudioInstance(Platform::AudioSource& source);
    AudioInstance(const AudioInstance&) = delete;
    AudioInstance& operator=(const AudioInstance&) = delete;
    ~AudioInstance() override;

    // A play routine runs: waiting, playing or fading in; not once FadeAndStop began.
    [[nodiscard]] bool IsPlaying() const noexcept { return _runnable.IsValid(); }
    [[nodiscard]] std::shared_ptr<Platform::AudioClip> Clip() const;
    [[nodiscard]] std::shared_ptr<Platform::AudioMixerGroup> Mixer() const;
    [[nodiscard]] bool Loop() const;
    // The clip's length plus the delay, in seconds.
    [[nodiscard]] float Duration() const;
    [[nodiscard]] AudioChannel Channel() const noexcept { return _channel; }
    [[nodiscard]] Platform::AudioSource* Source() const { return _source.Get(); }

    AudioInstance& SetMixer(std::shared_ptr<Platform::AudioMixerGroup> mixer);
    AudioInstance& SetVolume(float volume);
    AudioInstance& SetLoop(bool loop);
    AudioInstance& SetChannel(AudioChannel channel);
    AudioInstance& SetDelay(float seconds);
    AudioInstance& SetFade(float seconds);
    AudioInstance& SetMute(bool mute);
    // Adds a completion callback of the current play; an empty one is ignored.
    AudioInstance& EventCompleted(Callback callback);

    AudioInstance& Play(std::shared_ptr<Platform::AudioClip> clip);
    // Ends the play at once: completion callbacks, then back to the pool.
    void Stop();
    // Fades out over fadeDuration (at most what is left of the clip), then stops.
    void FadeAndStop(float fadeDuration);

    // Pool entity.
    [[nodiscard]] int Id() const override { return _poolId; }
    void SetId(int id) override { _poolId = id; }
    [[nodiscard]] Implementation::IPoolContainer* Owner() const override { return _poolOwner; }
    void SetOwner(Implementation::IPoolContainer* owner) override { _poolOwner = owner; }
    // Back to the idle condition: nothing playing, object inactive, every setting at its default.
    void Reset() override;

    Platform::Routine PlayAndWaitComplete();
    Platform::Routine Fade(float from, float to, float duration);
    Platform::Routine Stopping(float fadeDuration);

private:
    void Complete();

    Platform::WaitForEndOfFrame _endFrame;
    Platform::Ref<Platform::AudioSource> _source;
    Platform::Routine _runnable;
    std::vector<Callback> _completed;
    float _delay = 0;
    float _fadeDuration = 0;
    AudioChannel _channel = AudioChannel::Sound;
    int _poolId = 0;
    Implementation::IPoolContainer* _poolOwner = nullptr;
    // The fade-out started by FadeAndStop; not counted as playing, but it must not outlive this play.
    Platform::Routine _stopping;
    bool _issued = false;
    bool _completing = false;
};

} // namespace Tarvo
