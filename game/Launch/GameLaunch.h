#pragma once
// The game's start: before the first scene loads, the shared services (the UI management system,
// localization, analytics) and the ad placements handed to Game, the chapters built; then, at the frame
// loop's first frame, the main scene with its header bar and the turn-your-device message, the back key, the
// analytics SDK, the launch event, the menu, the music and the bottom banner.

#include "platform/Routine.h"

namespace Sources::Core {

class GameLaunch {
public:
    static constexpr const char* MainScene = "Main";
    static constexpr const char* MusicPath = "Music/Default";
    static constexpr const char* LaunchedEvent = "Launched";
    static constexpr float MusicFade = 1.5f;
    static constexpr const char* HeaderTemplate = "Views/Header";
    static constexpr const char* HeaderName = "Header";
    static constexpr const char* TurnDeviceTemplate = "Views/TurnDeviceMessage";
    static constexpr const char* TurnDeviceName = "TurnDeviceMessage";

    // The start-up hook "Game.Initialize", before the first scene loads: the services, the placements (in
    // the order the mediator lists them), the chapters, and the launch queued on the frame loop.
    static void Initialize();

    static Platform::Routine Launch();
    // Plays the next melody and comes back when it ends, so the music never stops.
    static void PlayMusic();
    // The header bar above the screens, made in the main scene unless the scene brings one.
    static void EnsureHeader();
    // The message over everything while the screen is portrait, made in the main scene unless it has one.
    static void EnsureTurnDeviceMessage();

private:
    // The object made from the template in the main scene, under that name, unless the scene has one.
    static void Ensure(const char* name, const char* path);
};

} // namespace Sources::Core
