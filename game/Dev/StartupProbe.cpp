/*
 * Finds the first frame at whose end the menu can take clicks and reports that moment on two
 * clocks: the kernel's process start and a stamp taken during static initialisation. Run polls
 * IsMenuInteractive, takes both times, prints one line and asks for the quit. The kernel figure
 * goes from /proc/self/stat through StartTicks to MillisecondsSinceProcessStart; when it cannot be
 * had, Run prints the other alone. FrameMeter relies on the same IsMenuInteractive test to know
 * when to count.
 */
#include "game/Dev/StartupProbe.h"

#include "framework/core/Loop.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Game.h"
#include "game/Screens/ScreenMenu.h"
#include "platform/Application.h"
#include "platform/Driver.h"
#include "platform/Options.h"
#include "platform/Time.h"
#include "platform/sdk/MobileAdsSimulator.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Sources::Dev {

namespace {

// Dynamic initialisation of the game library runs just before main, after the shared libraries are loaded.
const std::chrono::steady_clock::time_point g_initialised = std::chrono::steady_clock::now();

} // namespace

void StartupProbe::DefineOptions(Platform::CommandLine& commandLine) {
    commandLine.Define(Option, "",
                       "print the frame and the time since the process started at which the menu first takes "
                       "clicks, then quit");
}

void StartupProbe::Initialize() {
    if (Platform::Application::Current().GetOptions().Has(Option)) {
        Tarvo::Loop::StartRoutine(Run(stdout));
    }
}

std::optional<unsigned long long> StartupProbe::StartTicks(const std::string& statLine) {
    // The command name in parentheses may itself hold spaces and parentheses: fields are counted after the
    // last ')'. The state is field 3, the start time field 22.
    const std::size_t close = statLine.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(statLine.substr(close + 1));
    std::string field;
    // The first word after the last ')' is field 3, so the loop drops fields 3 to 21 and the next
    // read yields field 22.
    for (int number = 3; number < 22; ++number) {
        if (!(fields >> field)) {
            return std::nullopt;
        }
    }
    // stoull alone would take "12x" as 12 and wrap "-1" to a huge number, so anything but digits
    // is refused here. What is left for the catch below is a value too large for the type.
    if (!(fields >> field) || field.empty() || field.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    try {
        return std::stoull(field);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<double> StartupProbe::MillisecondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    const std::optional<unsigned long long> ticks = StartTicks(line);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ticks || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    // The kernel counts the start time on the boot clock, suspended time included.
    const double sinceBoot = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    // At 100 ticks a second, a start at tick 5000 is 50000 ms; a boot clock at 50.25 s then gives
    // 250 ms. The figure is no finer than one tick, 10 ms in this example.
    return sinceBoot - static_cast<double>(*ticks) * 1e3 / static_cast<double>(ticksPerSecond);
}

double StartupProbe::MillisecondsSinceMain() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_initialised)
        .count();
}

bool StartupProbe::IsMenuInteractive() {
    Tarvo::UI::UiManagementSystem* ui = Core::Game::FindUI();
    if (ui == nullptr || Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing()) {
        return false;
    }
    for (const auto& view : ui->DialogLayer().Views()) {
        // An empty view handle and a view that is no dialog both cast to null and are passed over,
        // as is a dialog that is not displayed.
        auto* dialog = dynamic_cast<Tarvo::UI::ViewDialog<>*>(view.Get());
        if (dialog != nullptr && dialog->IsDisplayed()) {
            return false;
        }
    }
    Tarvo::UI::ViewScreen* screen = ui->ActiveScreen();
    // The cast comes first because it also fails on null, which keeps the calls after it off a
    // missing screen.
    return dynamic_cast<UI::ScreenMenu*>(screen) != nullptr && screen->IsDisplayed() &&
           !screen->IsTransition() && screen->Interactable();
}

Platform::Routine StartupProbe::Run(std::FILE* output) {
    // At the end of the frame, so that the frame has been drawn.
    do {
        co_await Platform::WaitForEndOfFrame{};
    } while (!IsMenuInteractive());
    // Both times are taken before the text is built, so formatting is not counted in them.
    const double sinceMain = MillisecondsSinceMain();
    const std::optional<double> sinceStart = MillisecondsSinceProcessStart();
    std::string line = "menu interactive at frame " + std::to_string(Platform::Time::FrameCount());
    char figures[96];
    if (sinceStart) {
        std::snprintf(figures, sizeof figures, ", %.0f ms after process start, %.1f ms after main",
                      *sinceStart, sinceMain);
    } else {
        std::snprintf(figures, sizeof figures, ", %.1f ms after main (process start unknown)", sinceMain);
    }
    line += figures;
    if (const std::string renderer = Platform::Window::RendererName(); !renderer.empty()) {
        line += ", renderer " + renderer;
    }
    std::fprintf(output, "%s\n", line.c_str());
    std::fflush(output);
    Platform::Application::Current().RequestQuit();
}

} // namespace Sources::Dev
