#pragma once
// SDL_mixer's functions, as the audio device and its clips call them. The desktop build loads the library
// once a sound device has opened: with the decoders and the synthesizer it brings along it is about 4 MB of
// resident memory, which a machine without sound never needs. The browser build links it.

#include <SDL_mixer.h>

#include <string>

// The functions called, without their prefix (Init is Mix_Init): the one list that the pointers below and
// their binding follow.
// clang-format off
#define TARVO_MIXER_FUNCTIONS(X)                                                                            \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV_RW) X(FreeChunk)                \
    X(PlayChannelTimed) X(HaltChannel) X(Volume) X(Playing) X(Pause) X(Resume)
// clang-format on

namespace Platform {

struct MixerLibrary {
    // Whether the library is loaded when first asked for (the desktop) rather than linked (the browser).
#if defined(__EMSCRIPTEN__)
    static constexpr bool OnDemand = false;
#else
    static constexpr bool OnDemand = true;
#endif

#define TARVO_MIXER_POINTER(name) decltype(&Mix_##name) name = nullptr;
    TARVO_MIXER_FUNCTIONS(TARVO_MIXER_POINTER)
#undef TARVO_MIXER_POINTER

    // The library, loaded by the first call and kept for the rest of the process; nullptr when it cannot be
    // loaded, with the reason in `problem`.
    static const MixerLibrary* Load(std::string& problem);
    // The library Load gave; only to be called after it succeeded.
    static const MixerLibrary& Loaded() noexcept;
    // Whether Load has loaded it in this process.
    [[nodiscard]] static bool IsLoaded() noexcept;
};

} // namespace Platform
