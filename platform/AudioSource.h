#pragma once
// Plays one clip at a time on its scene object: volume, loop, mute and the output group can change while it
// plays. The source keeps time on the unscaled game clock, so the silent back end and the mixer agree on
// IsPlaying, Time and the end of a clip; the time scale does not slow a sound down.

#include "platform/AudioDevice.h"
#include "platform/Component.h"

#include <memory>

namespace Platform {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    [[nodiscard]] const std::shared_ptr<AudioClip>& Clip() const noexcept { return clip; }
    // A new clip stops the one that plays.
    void SetClip(std::shared_ptr<AudioClip> value);
    [[nodiscard]] const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const noexcept {
        return outputAudioMixerGroup;
    }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value);
    [[nodiscard]] float Volume() const noexcept { return volume; }
    // Clamped to 0..1.
    void SetVolume(float value);
    // Read when playing starts.
    [[nodiscard]] bool Loop() const noexcept { return loop; }
    void SetLoop(bool value) noexcept { loop = value; }
    [[nodiscard]] bool Mute() const noexcept { return mute; }
    void SetMute(bool value);
    [[nodiscard]] bool PlayOnAwake() const noexcept { return playOnAwake; }
    void SetPlayOnAwake(bool value) noexcept { playOnAwake = value; }

    // Starts the clip from its beginning (restarting it if it plays); nothing without a clip.
    void Play();
    void Stop();
    // True from Play until Stop or, unless looping, until the clip's length has passed.
    [[nodiscard]] bool IsPlaying() const;
    // Seconds into the clip while playing; 0 otherwise.
    [[nodiscard]] float Time() const;
    // The clip's length in seconds; 0 without a clip.
    [[nodiscard]] float Length() const;

    // The voice on the mixer while one sounds (invalid on the silent back end).
    [[nodiscard]] const AudioDevice::Voice& Output() const noexcept { return _voice; }

    void VisitFields(FieldVisitor& v) override;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

private:
    [[nodiscard]] float Gain() const;
    [[nodiscard]] double Elapsed() const;
    void ApplyGain();

    AudioDevice::Voice _voice;
    double _startTime = 0;
    float _appliedGain = -1;
    bool _playing = false;
};

} // namespace Platform
