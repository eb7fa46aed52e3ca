#pragma once
// SDL_mixer's functions, as the audio device and its clips call them. The desktop build loads the library
// once a sound device has opened: with the decoders and the synthesizer it brings along it is about 4 MB of
// resident memory, which a machine without sound never needs. The browser build links it.

#include <SDL_mixer.h>

#include <string>

namespace Platform {

struct MixerLibrary {
    // Whether the library is loaded when first asked for (the desktop) rather than linked (the browser).
#if defined(__EMSCRIPTEN__)
    static constexpr bool OnDemand = false;
#else
    static constexpr bool OnDemand = true;
#endif

    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;

    // The library, loaded by the first call and kept for the rest of the process; nullptr when it cannot be
    // loaded, with the reason in `problem`.
    static const MixerLibrary* Load(std::string& problem);
    // The library Load gave; only to be called after it succeeded.
    static const MixerLibrary& Loaded() noexcept;
    // Whether Load has loaded it in this process.
    [[nodiscard]] static bool IsLoaded() noexcept;
};

} // namespace Platform
