/*
 * Drives one audio source with coroutines, so that a play, its fades and its end spread over many
 * frames. Play starts PlayAndWaitComplete, which follows the clip to its end; FadeAndStop puts
 * Stopping in its place, which ends in Stop. Both ways run the callbacks first and hand the
 * instance to GameAudio last. _issued holds from Play until Reset and turns a stop of an idle
 * instance into a no-op, while _completing keeps a callback from ending the same play twice.
 */
#include "framework/core/AudioInstance.h"

#include "framework/core/GameAudio.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "platform/AudioClip.h"
#include "platform/AudioMixerGroup.h"
#include "platform/AudioSource.h"
#include "platform/Console.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

#include <algorithm>

namespace Tarvo {

namespace {
// Room for the callbacks of a play, so that registering them does not allocate once warm.
constexpr std::size_t CallbackCapacity = 4;
} // namespace

AudioInstance::AudioInstance(Platform::AudioSource& source) : _source(&source) {
    _completed.reserve(CallbackCapacity);
}

AudioInstance::~AudioInstance() = default;

// Get can return null, so each access asks _source again and falls back to a neutral answer
// instead of keeping the pointer.
std::shared_ptr<Platform::AudioClip> AudioInstance::Clip() const {
    auto* source = _source.Get();
    return source != nullptr ? source->Clip() : nullptr;
}

std::shared_ptr<Platform::AudioMixerGroup> AudioInstance::Mixer() const {
    auto* source = _source.Get();
    return source != nullptr ? source->OutputAudioMixerGroup() : nullptr;
}

bool AudioInstance::Loop() const {
    auto* source = _source.Get();
    return source != nullptr && source->Loop();
}

// A 3 second clip with a delay of 0.5 gives 3.5; without a source only the delay is left.
float AudioInstance::Duration() const {
    auto* source = _source.Get();
    return (source != nullptr ? source->Length() : 0.0f) + _delay;
}

AudioInstance& AudioInstance::SetMixer(std::shared_ptr<Platform::AudioMixerGroup> mixer) {
    if (auto* source = _source.Get()) {
        source->SetOutputAudioMixerGroup(std::move(mixer));
    }
    return *this;
}

AudioInstance& AudioInstance::SetVolume(float volume) {
    if (auto* source = _source.Get()) {
        source->SetVolume(volume);
    }
    return *this;
}

AudioInstance& AudioInstance::SetLoop(bool loop) {
    if (auto* source = _source.Get()) {
        source->SetLoop(loop);
    }
    return *this;
}

AudioInstance& AudioInstance::SetChannel(AudioChannel channel) {
    _channel = channel;
    return *this;
}

AudioInstance& AudioInstance::SetDelay(float seconds) {
    _delay = seconds;
    return *this;
}

AudioInstance& AudioInstance::SetFade(float seconds) {
    _fadeDuration = seconds;
    return *this;
}

AudioInstance& AudioInstance::SetMute(bool mute) {
    if (auto* source = _source.Get()) {
        source->SetMute(mute);
    }
    return *this;
}

AudioInstance& AudioInstance::EventCompleted(Callback callback) {
    if (callback) {
        _completed.push_back(std::move(callback));
    }
    return *this;
}

AudioInstance& AudioInstance::Play(std::shared_ptr<Platform::AudioClip> clip) {
    // Playing again replaces the play that runs; two routines must not drive one source.
    if (_runnable) {
        // Before :: only types and namespaces are looked up, so the member function Loop does not
        // hide the class Loop here.
        Loop::StopRoutine(_runnable);
    }
    _issued = true;
    if (auto* source = _source.Get()) {
        source->GetSceneObject().SetActive(true);
        // The clip is set at once, not at the end of the frame, so Clip and Duration already
        // answer for it right after Play.
        source->SetClip(std::move(clip));
    }
    _runnable = PlayAndWaitComplete();
    Loop::StartRoutine(_runnable);
    return *this;
}

Platform::Routine AudioInstance::PlayAndWaitComplete() {
    co_await _endFrame;
    if (_delay > 0) {
        co_await Platform::WaitForSeconds{_delay};
    }
    auto* source = _source.Get();
    if (source == nullptr) {
        co_return;
    }
    // The channel is read only now, after the waits, so a late SetChannel still counts. Its switch
    // replaces a mute set before the start.
    source->SetMute(Service<GameAudio>::Instance().IsMuted(_channel));
    source->Play();
    if (_fadeDuration > 0) {
        // The volume is read as an argument before Fade sets it to 0, so the chosen volume becomes
        // the target.
        co_await Fade(0, source->Volume(), _fadeDuration);
    }
    co_await Platform::WaitForSeconds{source->Length() - _fadeDuration};
    if (_fadeDuration > 0) {
        co_await Fade(source->Volume(), 0, _fadeDuration);
    }
    // Emptied before the callbacks and the release: IsPlaying is then false for them, and a Reset
    // does not try to stop the routine that is running it.
    _runnable = {};
    Complete();
    Service<GameAudio>::Instance().ReleaseAudioInstance(*this);
}

// Moves the volume in a straight line: from 0 to 0.8 over 2 seconds, it is 0.2 after half a
// second. The clamp covers a last frame that overshoots the duration. With a duration of 0 or less
// the loop is skipped, so nothing is divided by it and the volume goes straight to the target.
Platform::Routine AudioInstance::Fade(float from, float to, float duration) {
    SetVolume(from);
    float t = 0;
    while (t < duration) {
        co_await Platform::WaitForNextFrame{};
        t += Platform::Time::DeltaTime();
        SetVolume(from + std::clamp(t / duration, 0.0f, 1.0f) * (to - from));
    }
    SetVolume(to);
}

void AudioInstance::Complete() {
    if (_completing) {
        return;
    }
    _completing = true;
    // A callback may register another on this instance; those added now run too.
    for (std::size_t i = 0; i < _completed.size(); ++i) {
        try {
            // Called through a copy, because a callback that registers another can make the vector
            // reallocate. A throwing callback is logged and the rest still run.
            Callback callback = _completed[i];
            callback();
        } catch (const std::exception& e) {
            Platform::Console::Exception(e);
        } catch (...) {
            Platform::Console::Error("AudioInstance|a completion callback failed");
        }
    }
    _completing = false;
}

void AudioInstance::Stop() {
    // Idle, or a callback of this very completion: the play is already on its way back to the pool.
    if (!_issued || _completing) {
        return;
    }
    if (_runnable) {
        Loop::StopRoutine(_runnable);
        _runnable = {};
    }
    if (auto* source = _source.Get()) {
        source->Stop();
    }
    Complete();
    Service<GameAudio>::Instance().ReleaseAudioInstance(*this);
}

void AudioInstance::FadeAndStop(float fadeDuration) {
    // An idle instance has nothing to fade, and a fade left running would reach its next play.
    if (!_issued) {
        return;
    }
    // The play routine goes first, or its own fade would set the volume against this one. A second
    // call likewise replaces the fade already running, with its own duration.
    if (_runnable) {
        Loop::StopRoutine(_runnable);
        _runnable = {};
    }
    if (_stopping) {
        Loop::StopRoutine(_stopping);
    }
    _stopping = Stopping(fadeDuration);
    Loop::StartRoutine(_stopping);
}

Platform::Routine AudioInstance::Stopping(float fadeDuration) {
    if (auto* source = _source.Get()) {
        const float length = source->Length();
        const float position = source->Time();
        // Shortens the fade to what is left: at 9 of 10 seconds, a fade of 3 becomes 1.
        if (length < position + fadeDuration) {
            fadeDuration = length - position;
        }
        co_await Fade(source->Volume(), 0, fadeDuration);
    }
    // Cleared before Stop, so that a Reset during the release does not stop this routine from
    // within itself.
    _stopping = {};
    Stop();
}

// Routines are stopped first, so none can touch the source after its settings are restored.
// Callbacks are dropped without being called. Mute is left alone, since each play sets it before
// starting.
void AudioInstance::Reset() {
    if (_runnable) {
        Loop::StopRoutine(_runnable);
        _runnable = {};
    }
    if (_stopping) {
        Loop::StopRoutine(_stopping);
        _stopping = {};
    }
    if (auto* source = _source.Get()) {
        if (source->IsPlaying()) {
            source->Stop();
        }
        source->GetSceneObject().SetActive(false);
        source->SetOutputAudioMixerGroup(nullptr);
        source->SetClip(nullptr);
        source->SetLoop(false);
        source->SetVolume(1.0f);
    }
    _completed.clear();
    _delay = 0;
    _fadeDuration = 0;
    _channel = AudioChannel::Sound;
    _issued = false;
}

} // namespace Tarvo
