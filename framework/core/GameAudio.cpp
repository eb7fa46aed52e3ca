/*
 * Plays clips through a pool of AudioInstance objects, each built around an audio source below one
 * scene object that outlives scene changes. Play takes an instance from the pool and
 * ReleaseAudioInstance gives it back, while the muting, stopping and query methods walk the pool's
 * instances. Mute choices live in the session's AudioOption.
 */
#include "framework/core/GameAudio.h"

#include "framework/core/AudioOption.h"
#include "framework/core/Logger.h"
#include "framework/core/Service.h"
#include "framework/core/Session.h"
#include "platform/AudioSource.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace Tarvo {

GameAudio::GameAudio() {
    auto* root = Platform::SceneObject::Create("[Sounds]");
    Platform::SceneManager::DontDestroyOnLoad(root);
    // Set before the pool is built, because CreateInstance places new objects below it.
    _root = Platform::Ref<Platform::Transform>(&root->GetTransform());
    // The factory captures this, so the pool must not create instances after this GameAudio is
    // gone.
    _instances = Pool<std::shared_ptr<AudioInstance>>::Build([this] { return CreateInstance(); });
    _instances->Initialize(PoolSize);
}

GameAudio::~GameAudio() = default;

void GameAudio::Initialize() {
    // Makes repeated calls harmless: an existing service is kept.
    if (!Service<GameAudio>::IsInstantiated()) {
        Service<GameAudio>::Instantiate();
    }
}

std::shared_ptr<AudioInstance> GameAudio::CreateInstance() {
    auto* object = Platform::SceneObject::Create("Object");
    object->SetParent(_root ? &_root->GetSceneObject() : nullptr, false);
    auto* source = object->AddComponent<Platform::AudioSource>();
    // Keeps the source from starting by itself; playback begins through the AudioInstance.
    source->SetPlayOnAwake(false);
    return std::make_shared<AudioInstance>(*source);
}

bool GameAudio::IsMuted(AudioChannel channel) const {
    return Session<AudioOption>::Get().IsMuted(channel);
}

// The option changes first and the event comes last, so handlers run once the instances are
// updated too. It is raised even when the setting was already the same.
void GameAudio::SetMute(AudioChannel channel, bool mute) {
    Session<AudioOption>::Get().ChangeMute(channel, mute);
    for (const auto& instance : *_instances) {
        if (instance->Channel() == channel) {
            instance->SetMute(mute);
        }
    }
    _eventChannelMutedChanged.Raise();
}

// The reference is to a pooled instance, which may serve another clip once it has been released.
AudioInstance& GameAudio::Play(std::shared_ptr<Platform::AudioClip> clip) {
    return _instances->Pull()->Play(std::move(clip));
}

bool GameAudio::IsPlaying(const std::shared_ptr<Platform::AudioClip>& clip) {
    if (!clip) {
        Logger<GameAudio>::Warning("Clip is null");
        return false;
    }
    for (const auto& instance : *_instances) {
        // Clips are matched by identity, so two clip objects with the same sound count as
        // different.
        if (instance->Clip() == clip) {
            return true;
        }
    }
    return false;
}

// A duration of 0 or less stops at once, 0.5 fades first, and an instance that is not playing is
// left alone.
void GameAudio::Stop(AudioInstance& instance, float fadeDuration) {
    if (!instance.IsPlaying()) {
        return;
    }
    if (fadeDuration > 0) {
        instance.FadeAndStop(fadeDuration);
    } else {
        instance.Stop();
    }
}

// The same clip may be held by several instances, so the search goes on after a match.
void GameAudio::Stop(const std::shared_ptr<Platform::AudioClip>& clip, float fadeDuration) {
    for (const auto& instance : *_instances) {
        if (instance->Clip() == clip) {
            Stop(*instance, fadeDuration);
        }
    }
}

void GameAudio::StopChannel(AudioChannel channel, float fadeDuration) {
    for (const auto& instance : *_instances) {
        if (instance->Channel() == channel) {
            Stop(*instance, fadeDuration);
        }
    }
}

// Stops every channel without a fade.
void GameAudio::StopAll() {
    for (const auto& instance : *_instances) {
        if (instance->IsPlaying()) {
            instance->Stop();
        }
    }
}

void GameAudio::ReleaseAudioInstance(AudioInstance& instance) {
    _instances->Push(instance);
}

std::size_t GameAudio::IssuedCount() const {
    return static_cast<std::size_t>(_instances->IssuedCount());
}
std::size_t GameAudio::InstanceCount() const {
    return static_cast<std::size_t>(_instances->SlotCount());
}

} // namespace Tarvo
