#pragma once
// Measures what a frame costs where the game sits: with --measure SECONDS it waits until the interactive
// menu (or, with --measure-at board, the first board in play), lets it settle for a second, then counts
// the frames drawn and the CPU time of the whole process (every thread: a GL driver rasterises on threads
// of its own) over SECONDS of wall time, and prints
//
//   measured menu: N frames in W s, F frames a second, CPU C s, M ms a frame (P% of a core)
//
// to standard output. Leaving the place sooner (a board that is over) ends the count, and the line says so.
// The game goes on afterwards, so that a benchmark can go on to hide the window.

#include "platform/Routine.h"

#include <cstdio>
#include <string>

namespace Platform {
class CommandLine;
struct Options;
} // namespace Platform

namespace Sources::Dev {

class FrameMeter {
public:
    enum class Place { Menu, Board };

    struct Settings {
        double seconds = 0; // 0: no measuring
        Place place = Place::Menu;
    };

    static void DefineOptions(Platform::CommandLine& commandLine);
    // An error text for bad values; empty when fine (also when --measure is not given).
    [[nodiscard]] static std::string ReadSettings(const Platform::Options& options, Settings& settings);
    // Start-up hook, once the first scene has loaded (after the frame loop's).
    static void Initialize();

    // True in a frame in which the game sits where it is measured.
    [[nodiscard]] static bool IsThere(Place place);

    // The figures of one count, as the line prints them.
    struct Count {
        long frames = 0;
        double wallSeconds = 0;
        double cpuSeconds = 0;
    };
    [[nodiscard]] static std::string Line(Place place, const Count& count, bool endedEarly);
    // The CPU time this process has used so far, every thread included.
    [[nodiscard]] static double ProcessCpuSeconds();

    static Platform::Routine Run(Settings settings, std::FILE* output);
};

} // namespace Sources::Dev
