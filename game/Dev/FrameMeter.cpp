/*
 * Samples a frame counter, a steady clock and the process's CPU time at both ends of a timed
 * stretch and prints the differences as one line. Initialize lets ReadSettings check the command
 * line, then reports an error and asks to quit, or starts the Run coroutine if a length was given.
 * Run polls IsThere at frame ends and hands its figures to Line as a Count.
 */
#include "game/Dev/FrameMeter.h"

#include "framework/core/Loop.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Dev/StartupProbe.h"
#include "game/Model/Game.h"
#include "game/Screens/ScreenGame.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Options.h"
#include "platform/Time.h"

#include <sys/resource.h>

#include <chrono>

namespace Sources::Dev {

namespace {

using WallClock = std::chrono::steady_clock;

// Texture uploads, glyphs and the show transition's last traces are left out of the count.
constexpr double SettleSeconds = 1;

const char* NameOf(FrameMeter::Place place) {
    return place == FrameMeter::Place::Menu ? "menu" : "board";
}

double Seconds(WallClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace

void FrameMeter::DefineOptions(Platform::CommandLine& commandLine) {
    commandLine.Define("measure", "SECONDS",
                       "count the frames and CPU time of SECONDS at the interactive menu and print them");
    commandLine.Define("measure-at", "PLACE",
                       "where --measure counts: menu (default) or board (the first board "
                       "in play, with --autoplay)");
}

// The result is reset first and error returns put seconds back to 0, so a caller that ignores the
// text still measures nothing.
std::string FrameMeter::ReadSettings(const Platform::Options& options, Settings& settings) {
    settings = {};
    if (!options.Has("measure")) {
        return {};
    }
    const std::string text = options.Get("measure");
    try {
        std::size_t used = 0;
        settings.seconds = std::stod(text, &used);
        // stod stops at the first character it cannot use: "5s" gives 5 with used at 1 of 2
        // characters. The -1 makes the range check below refuse such text.
        if (used != text.size()) {
            settings.seconds = -1;
        }
    } catch (const std::exception&) {
        settings.seconds = -1;
    }
    // Written as a negation so that NaN, which stod reads from "nan", is refused too. 3600 itself
    // passes, 0 does not.
    if (!(settings.seconds > 0 && settings.seconds <= 3600)) {
        settings.seconds = 0;
        return "--measure expects seconds between 0 and 3600, got '" + text + "'";
    }
    const std::string place = options.Get("measure-at", "menu");
    if (place != "menu" && place != "board") {
        settings.seconds = 0;
        return "--measure-at expects menu or board, got '" + place + "'";
    }
    settings.place = place == "menu" ? Place::Menu : Place::Board;
    return {};
}

void FrameMeter::Initialize() {
    Settings settings;
    if (const std::string error = ReadSettings(Platform::Application::Current().GetOptions(), settings);
        !error.empty()) {
        Platform::Console::Error("FrameMeter: " + error);
        Platform::Application::Current().RequestQuit();
        return;
    }
    if (settings.seconds > 0) {
        Tarvo::Loop::StartRoutine(Run(settings, stdout));
    }
}

bool FrameMeter::IsThere(Place place) {
    if (place == Place::Menu) {
        return StartupProbe::IsMenuInteractive();
    }
    Tarvo::UI::UiManagementSystem* ui = Core::Game::FindUI();
    if (ui == nullptr) {
        return false;
    }
    const auto* game = dynamic_cast<const UI::ScreenGame*>(ui->ActiveScreen());
    return game != nullptr && game->IsPlaying();
}

// 300 frames in 5 s with 1.5 s of CPU give 60.0 frames a second, 5.00 ms a frame and 30.0% of a
// core. The percentage can pass 100, as the CPU time adds up all threads. Zero frames or zero time
// print 0 instead of dividing.
std::string FrameMeter::Line(Place place, const Count& count, bool endedEarly) {
    const double frames = static_cast<double>(count.frames);
    char text[256];
    std::snprintf(
        text, sizeof text,
        "measured %s: %ld frames in %.2f s, %.1f frames a second, CPU %.3f s, %.2f ms a frame (%.1f%% "
        "of a core)%s",
        NameOf(place), count.frames, count.wallSeconds,
        count.wallSeconds > 0 ? frames / count.wallSeconds : 0.0, count.cpuSeconds,
        count.frames > 0 ? count.cpuSeconds * 1000 / frames : 0.0,
        count.wallSeconds > 0 ? count.cpuSeconds * 100 / count.wallSeconds : 0.0,
        endedEarly ? " (the board ended first)" : "");
    return text;
}

double FrameMeter::ProcessCpuSeconds() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Settings come by value because the coroutine outlives the local variable that Initialize passes
// in.
Platform::Routine FrameMeter::Run(Settings settings, std::FILE* output) {
    while (!IsThere(settings.place)) {
        co_await Platform::WaitForEndOfFrame{};
    }
    const WallClock::time_point arrived = WallClock::now();
    while (Seconds(WallClock::now() - arrived) < SettleSeconds) {
        co_await Platform::WaitForEndOfFrame{};
    }
    // From the end of one frame to the end of the last one counted.
    const long firstFrame = Platform::Time::FrameCount();
    const double firstCpu = ProcessCpuSeconds();
    const WallClock::time_point start = WallClock::now();
    bool endedEarly = false;
    // The time is tested between frames, so the count can overrun the asked length; Line therefore
    // divides by the time measured.
    while (Seconds(WallClock::now() - start) < settings.seconds) {
        co_await Platform::WaitForEndOfFrame{};
        if (!IsThere(settings.place)) {
            endedEarly = true;
            break;
        }
    }
    // Braces evaluate left to right, so the CPU time is read after the clock here and before it at
    // the start: its span encloses the wall time's.
    const Count count{Platform::Time::FrameCount() - firstFrame, Seconds(WallClock::now() - start),
                      ProcessCpuSeconds() - firstCpu};
    std::fprintf(output, "%s\n", Line(settings.place, count, endedEarly).c_str());
    std::fflush(output);
}

} // namespace Sources::Dev
