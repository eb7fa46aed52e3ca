#pragma once
// The game's shared services and its launch: the UI management system, localization and analytics, taken
// before the first scene loads; then, at the frame loop's first frame, the main scene with its header bar,
// the analytics SDK, the launch event, the menu, the music and the bottom banner.

#include "platform/Routine.h"

namespace Tarvo {
class Analytics;
class Localization;
namespace UI {
class UiManagementSystem;
}
} // namespace Tarvo

namespace Sources::Core {

class GameLaunch {
public:
    static constexpr const char* MainScene = "Main";
    static constexpr const char* MusicPath = "Music/Default";
    static constexpr const char* LaunchedEvent = "Launched";
    static constexpr float MusicFade = 1.5f;
    static constexpr const char* HeaderTemplate = "Views/Header";
    static constexpr const char* HeaderName = "Header";

    // The first step of the game's initialization: the services, in the facade's order.
    static void CreateServices();
    // The last step: queues Launch on the frame loop.
    static void RequestLaunch();

    static Platform::Routine Launch();
    // Plays the next melody and comes back when it ends, so the music never stops.
    static void PlayMusic();
    // The header bar above the screens, made in the main scene unless the scene brings one.
    static void EnsureHeader();

    [[nodiscard]] static Tarvo::UI::UiManagementSystem& UI();
    [[nodiscard]] static Tarvo::Localization& Localization();
    [[nodiscard]] static Tarvo::Analytics& Analytics();
};

} // namespace Sources::Core
