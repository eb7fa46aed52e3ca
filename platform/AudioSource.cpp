/*
 * Playback is timed by the clock rather than by the device: Play records the unscaled start time,
 * and IsPlaying and Time compare it with the clip's length. The voice only carries the sound, so
 * the timing holds even when Start returns an invalid one. Volume, mute and group changes reach a
 * live voice through ApplyGain, which Update repeats to catch changes made on the group itself.
 */
#include "platform/AudioSource.h"

#include "platform/AudioClip.h"
#include "platform/AudioMixerGroup.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Frame times are summed in floating point; the clock's rounding must not keep a clip playing an extra frame.
constexpr double ClockTolerance = 1e-6;
} // namespace

AudioSource::~AudioSource() {
    AudioDevice::Stop(_voice);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    // Setting the same clip again leaves its playback undisturbed.
    if (value != clip) {
        Stop();
        clip = std::move(value);
    }
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) {
    outputAudioMixerGroup = std::move(value);
    ApplyGain();
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyGain();
}

void AudioSource::Play() {
    AudioDevice::Stop(_voice);
    _voice = {};
    _playing = false;
    if (!clip) {
        return;
    }
    _playing = true;
    _startTime = Time::UnscaledTime();
    _appliedGain = Gain();
    _voice = AudioDevice::Start(*clip, loop, _appliedGain);
}

void AudioSource::Stop() {
    AudioDevice::Stop(_voice);
    _voice = {};
    _playing = false;
}

double AudioSource::Elapsed() const {
    return Time::UnscaledTime() - _startTime;
}

bool AudioSource::IsPlaying() const {
    if (!_playing || !clip) {
        return false;
    }
    // The tolerance ends a clip slightly early: with a length of 0.5 s, an elapsed 0.4999995
    // already counts as finished.
    return loop || Elapsed() + ClockTolerance < clip->LengthExact();
}

float AudioSource::Time() const {
    if (!IsPlaying()) {
        return 0.0f;
    }
    const double length = clip->LengthExact();
    const double elapsed = Elapsed();
    // A 2 s loop that has run for 5 s reports 1 s. The length check keeps fmod from dividing by
    // zero, which would give NaN.
    return static_cast<float>(loop && length > 0 ? std::fmod(elapsed, length) : elapsed);
}

float AudioSource::Length() const {
    return clip ? clip->Length() : 0.0f;
}

float AudioSource::Gain() const {
    if (mute) {
        return 0.0f;
    }
    return volume * (outputAudioMixerGroup ? outputAudioMixerGroup->Volume() : 1.0f);
}

void AudioSource::ApplyGain() {
    if (!_voice.IsValid()) {
        return;
    }
    const float gain = Gain();
    // Update comes here each frame, so the device is called only when the gain differs from the
    // last one sent.
    if (gain != _appliedGain) {
        _appliedGain = gain;
        AudioDevice::SetGain(_voice, gain);
    }
}

void AudioSource::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "clip", clip);
    Field(v, "outputAudioMixerGroup", outputAudioMixerGroup);
    Field(v, "volume", volume);
    Field(v, "loop", loop);
    Field(v, "mute", mute);
    Field(v, "playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        Play();
    }
}

// Follows the output group's volume, which may change while the source plays.
void AudioSource::Update() {
    ApplyGain();
}

// The position is not kept: enabling again starts the clip from its beginning if playOnAwake is
// set, and otherwise stays quiet.
void AudioSource::OnDisable() {
    Stop();
}

} // namespace Platform
