#pragma once
// The audio output. Two back ends share one timing model: a source "plays" for its clip's length on the
// unscaled game clock (like a real device, the time scale does not slow sound down), and the back end only
// decides whether samples reach a speaker.
//
//   Silent  nothing is opened and nothing is decoded beyond the clip's length; headless runs and tests.
//   Mixer   SDL_mixer on SDL's audio driver (SDL_AUDIODRIVER chooses it: a sound card, or "disk" to write
//           the mixed output to a file); clips are decoded to PCM at load.
//
// The back end is chosen at the first use: Silent for a headless application, Mixer otherwise, unless the
// option "audio" says "mixer" or "silent". When the device cannot be opened the run goes on silently after
// one warning line.

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace Platform {

class AudioClip;

enum class AudioBackend { Silent, Mixer };

class AudioDevice {
public:
    // The minimum number of mixing channels; the mixer grows beyond it when every channel is busy.
    static constexpr int MinimumChannels = 64;

    // A started voice: the mixer channel and the ticket that proves it is still ours.
    struct Voice {
        int channel = -1;
        std::uint64_t ticket = 0;
        [[nodiscard]] bool IsValid() const noexcept { return channel >= 0; }
    };

    [[nodiscard]] static AudioBackend Backend();
    // Opens the mixer on SDL's audio driver. False (with one warning line) when no device could be opened;
    // the back end is then Silent.
    static bool UseMixer();
    // Closes the mixer, if open, and plays silently from now on.
    static void UseSilent();
    // Closes the mixer, if open, and lets the next use choose the back end again.
    static void Forget();
    // The driver's name while the mixer is open ("pulseaudio", "disk", ...); empty when silent.
    [[nodiscard]] static std::string DriverName();

    // Voices of the mixer back end; a silent device gives invalid voices and ignores the rest.
    [[nodiscard]] static Voice Start(AudioClip& clip, bool loop, float gain);
    static void Stop(const Voice& voice);
    static void SetGain(const Voice& voice, float gain);
    // The mixer's volume of the voice, 0..1; -1 when the voice is not sounding on the mixer.
    [[nodiscard]] static float Gain(const Voice& voice);
    // True while the mixer still sounds the voice (always false when silent).
    [[nodiscard]] static bool IsSounding(const Voice& voice);
    [[nodiscard]] static int ChannelCount();
    // Holds every voice where it is, or lets them go on: the mixer stops while the game's clock does (a
    // hidden window), so that what is heard stays in step with it.
    static void Pause(bool pause);
    // Changes each time the mixer is opened (decoded PCM is in the format of one opening).
    [[nodiscard]] static unsigned Generation();
};

} // namespace Platform
