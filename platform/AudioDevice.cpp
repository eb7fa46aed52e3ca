/*
 * Owns the audio output and hands out voices on its channels. Backend chooses between the SDL
 * mixer and silence at the first call that needs to know; UseMixer, UseSilent and Forget change
 * that choice. Start takes a free channel and writes a fresh ticket on it, and the returned Voice
 * holds both numbers. Later calls act on a voice only while its ticket still matches, so an old
 * voice cannot touch a sound that has since taken its channel. Each opening of the mixer raises
 * the generation, which makes clips decode again.
 */
#include "platform/AudioDevice.h"

#include "platform/Application.h"
#include "platform/AudioClip.h"
#include "platform/Console.h"
#include "platform/MixerLibrary.h"
#include "platform/Statics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Platform {

namespace {

constexpr int MixRate = 44100;
constexpr int MixChannelsOut = 2;
constexpr int MixBufferFrames = 1024;

struct State {
    std::optional<AudioBackend> backend;
    bool sdlAudio = false;
    unsigned generation = 0;
    // Not reset when the mixer closes, so a ticket from an earlier opening does not match a new
    // one. The first handed out is 1, as 0 marks a free channel.
    std::uint64_t nextTicket = 0;
    // Which voice owns each mixer channel; 0 when none. A non-looping chunk frees its channel by itself,
    // after which the ticket no longer proves anything and the channel may be handed out again.
    std::vector<std::uint64_t> tickets;

    // A reset between runs closes the device.
    ~State();
};

const MixerLibrary& Mix() noexcept {
    return MixerLibrary::Loaded();
}

// Reads s.backend to know whether there is a mixer to close, so callers change it only afterwards.
// Clearing the tickets makes the voices given out so far stale.
void CloseMixer(State& s) {
    if (s.backend == AudioBackend::Mixer) {
        Mix().HaltChannel(-1);
        Mix().CloseAudio();
        Mix().Quit();
    }
    if (s.sdlAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudio = false;
    }
    s.tickets.clear();
}

State::~State() {
    CloseMixer(*this);
}

State& S() {
    static ProcessWide<State> state;
    return state.Get();
}

// Gains outside 0 to 1 are clamped; 0.3 * 128 = 38.4 becomes 38.
int ToMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A voice on channel 3 with ticket 7 loses it once Start writes ticket 9 there. A match does not
// mean that it still sounds, as a finished sound leaves its ticket in place.
bool Owns(const State& s, const AudioDevice::Voice& voice) {
    return s.backend == AudioBackend::Mixer && voice.IsValid() &&
           static_cast<std::size_t>(voice.channel) < s.tickets.size() &&
           s.tickets[voice.channel] == voice.ticket;
}

} // namespace

AudioBackend AudioDevice::Backend() {
    auto& s = S();
    if (!s.backend) {
        const bool exists = Application::Exists();
        const std::string chosen = exists ? Application::Current().GetOptions().Get("audio") : std::string();
        const bool headless = !exists || Application::Current().GetOptions().headless;
        if (!chosen.empty() && chosen != "mixer" && chosen != "silent") {
            Console::Warning("Audio|Unknown audio back end '" + chosen +
                             "' (mixer or silent); using the default");
        }
        // An explicit "mixer" opens the device even when headless; having no application counts as
        // headless. UseMixer sets the backend whether it succeeds or not, so the value returned
        // below is there.
        if (chosen == "mixer" || (chosen != "silent" && !headless)) {
            UseMixer();
        } else {
            s.backend = AudioBackend::Silent;
        }
    }
    return *s.backend;
}

bool AudioDevice::UseMixer() {
    auto& s = S();
    if (s.backend == AudioBackend::Mixer) {
        return true;
    }
    // Stands unless everything below succeeds, so the early returns need not set it. A later call
    // tries again.
    s.backend = AudioBackend::Silent;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Console::Warning(std::string("Audio|No audio device can be opened (") + SDL_GetError() +
                         "); the game goes on without sound");
        return false;
    }
    s.sdlAudio = true;
    auto giveUp = [&](const std::string& why) {
        Console::Warning("Audio|No audio device can be opened (" + why + "); the game goes on without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudio = false;
        return false;
    };
    // A device first, then the mixer's library, which a machine without sound then never loads.
    if constexpr (MixerLibrary::OnDemand) {
        SDL_AudioSpec wanted{};
        wanted.freq = MixRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = MixChannelsOut;
        wanted.samples = MixBufferFrames;
        // Opened only to see that a device is there, and closed before the mixer opens its own.
        const SDL_AudioDeviceID probe =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (probe == 0) {
            return giveUp(SDL_GetError());
        }
        SDL_CloseAudioDevice(probe);
    }
    std::string problem;
    if (MixerLibrary::Load(problem) == nullptr) {
        return giveUp("the sound mixer cannot be loaded: " + problem);
    }
    Mix().Init(MIX_INIT_OGG);
    if (Mix().OpenAudio(MixRate, AUDIO_S16SYS, MixChannelsOut, MixBufferFrames) != 0) {
        // Copied first, because the library calls that follow could replace the message.
        const std::string why = Mix_GetError();
        Mix().Quit();
        return giveUp(why);
    }
    s.backend = AudioBackend::Mixer;
    ++s.generation;
    s.tickets.assign(static_cast<std::size_t>(Mix().AllocateChannels(MinimumChannels)), 0);
    return true;
}

void AudioDevice::UseSilent() {
    auto& s = S();
    CloseMixer(s);
    s.backend = AudioBackend::Silent;
}

// Unlike UseSilent, leaves the choice open, so the next Backend call decides again from the
// options.
void AudioDevice::Forget() {
    auto& s = S();
    CloseMixer(s);
    s.backend.reset();
}

// Asks the stored state, not Backend(), so that pausing does not open a device.
void AudioDevice::Pause(bool pause) {
    if (S().backend != AudioBackend::Mixer) {
        return;
    }
    if (pause) {
        Mix().Pause(-1);
    } else {
        Mix().Resume(-1);
    }
}

std::string AudioDevice::DriverName() {
    const char* name = S().backend == AudioBackend::Mixer ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

AudioDevice::Voice AudioDevice::Start(AudioClip& clip, bool loop, float gain) {
    if (Backend() != AudioBackend::Mixer) {
        return {};
    }
    Mix_Chunk* chunk = clip.Chunk();
    if (chunk == nullptr) {
        return {};
    }
    auto& s = S();
    int channel = -1;
    for (std::size_t i = 0; i < s.tickets.size(); ++i) {
        // Free if the ticket was cleared by Stop or the sound has ended by itself. A paused
        // channel still counts as playing.
        if (s.tickets[i] == 0 || Mix().Playing(static_cast<int>(i)) == 0) {
            channel = static_cast<int>(i);
            break;
        }
    }
    // With 16 channels all in use the new sound gets index 16 and the mixer is asked for 32;
    // tickets is resized to the number it reports, with the added ones free.
    if (channel < 0) {
        channel = static_cast<int>(s.tickets.size());
        s.tickets.resize(
            static_cast<std::size_t>(Mix().AllocateChannels(static_cast<int>(s.tickets.size()) * 2)), 0);
    }
    // Set before playing, so the first samples already have the right gain.
    Mix().Volume(channel, ToMixVolume(gain));
    if (Mix().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
        Console::Error("Audio|Clip \"" + clip.Name() + "\" cannot be played: " + Mix_GetError());
        s.tickets[static_cast<std::size_t>(channel)] = 0;
        return {};
    }
    const std::uint64_t ticket = ++s.nextTicket;
    s.tickets[static_cast<std::size_t>(channel)] = ticket;
    return {channel, ticket};
}

void AudioDevice::Stop(const Voice& voice) {
    if (!voice.IsValid()) {
        return;
    }
    auto& s = S();
    if (Owns(s, voice)) {
        Mix().HaltChannel(voice.channel);
        s.tickets[static_cast<std::size_t>(voice.channel)] = 0;
    }
}

void AudioDevice::SetGain(const Voice& voice, float gain) {
    if (voice.IsValid() && Owns(S(), voice)) {
        Mix().Volume(voice.channel, ToMixVolume(gain));
    }
}

// Gives -1 for a voice that no longer owns its channel. Passing -1 to Volume reads without
// setting; a gain set to 0.3 comes back as 38 / 128, about 0.297.
float AudioDevice::Gain(const Voice& voice) {
    if (!voice.IsValid() || !Owns(S(), voice)) {
        return -1.0f;
    }
    return static_cast<float>(Mix().Volume(voice.channel, -1)) / MIX_MAX_VOLUME;
}

bool AudioDevice::IsSounding(const Voice& voice) {
    return Owns(S(), voice) && Mix().Playing(voice.channel) != 0;
}

// Gives 0 while the mixer is closed.
int AudioDevice::ChannelCount() {
    return static_cast<int>(S().tickets.size());
}

unsigned AudioDevice::Generation() {
    return S().generation;
}

} // namespace Platform
