#pragma once
// Measures start-up: with --quit-at-menu, the first frame at whose end the menu screen is displayed, its
// show transition over and open to clicks (as the built-in player waits for before it clicks), prints
//
//   menu interactive at frame N, X ms after process start, Y ms after main[, renderer NAME]
//
// (the renderer in a window) to standard output and asks the application to quit. The process start is the
// kernel's (so that loading the shared libraries counts), in clock ticks; "main" is the game library's own
// initialisation, just before main, for a finer figure.

#include "platform/Routine.h"

#include <cstdio>
#include <optional>
#include <string>

namespace Platform {
class CommandLine;
}

namespace Sources::Dev {

class StartupProbe {
public:
    static constexpr const char* Option = "quit-at-menu";

    static void DefineOptions(Platform::CommandLine& commandLine);
    // Start-up hook, once the first scene has loaded (after the frame loop's): starts watching when the
    // command line asked for it.
    static void Initialize();

    // Milliseconds since the kernel started this process; nothing when /proc cannot tell.
    [[nodiscard]] static std::optional<double> MillisecondsSinceProcessStart();
    // Milliseconds since the game library was initialised, just before main.
    [[nodiscard]] static double MillisecondsSinceMain();
    // The start time field (clock ticks since boot) of a /proc/PID/stat line; nothing when malformed.
    [[nodiscard]] static std::optional<unsigned long long> StartTicks(const std::string& statLine);

    // True in a frame in which the menu screen is the active screen, displayed, not in transition and
    // interactable, with no dialog or full-screen advertisement over it.
    [[nodiscard]] static bool IsMenuInteractive();

    // Waits for the interactive menu at the end of each frame, writes the line and asks for the quit.
    static Platform::Routine Run(std::FILE* output);
};

} // namespace Sources::Dev
