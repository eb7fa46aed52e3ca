#pragma once
// What the game asks of the device: screen, safe area, clock, language and locale, the package identifier,
// the development flag, opening a web address and quitting. Screen and safe area start as the options give
// them, so that the game can be played as a given phone or tablet (--screen, --safe-area), and change while
// it runs: a window resized, a device turned, a browser's viewport changed.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/SystemLanguage.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// How the screen is held, as the application declares it; AutoRotation follows the device.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Device {
public:
    using Clock = std::chrono::system_clock;

    // The game's screen in pixels.
    [[nodiscard]] static int ScreenWidth();
    [[nodiscard]] static int ScreenHeight();
    // The orientation set, else Portrait for a screen taller than wide and LandscapeLeft for any other.
    [[nodiscard]] static ScreenOrientation Orientation();
    // Declares the application's orientation (tests, and a target that rotates); none goes back to the
    // screen's shape.
    static void SetOrientation(std::optional<ScreenOrientation> orientation);
    // The screen is taller than wide (a device held upright), whatever orientation is declared.
    [[nodiscard]] static bool IsPortrait();
    // The part of the screen clear of notches and rounded corners, in pixels with the origin at the bottom
    // left; the whole screen unless --safe-area says otherwise.
    [[nodiscard]] static Rect SafeArea();

    // A new screen with its safe area, as a browser or a device reports them.
    static void SetScreen(int width, int height, const Rect& safeArea);
    // A new screen size, as a resized window or a simulated device gives it: the safe area keeps its
    // distances from the screen's edges, and when the orientation changes they turn a quarter with the
    // device (a notch on the left of a landscape screen is at the top once it is held upright).
    static void Resize(int width, int height);
    // The safe area that Resize gives to a screen of the new size.
    [[nodiscard]] static Rect SafeAreaAfterResize(int width, int height, const Rect& safeArea, int newWidth,
                                                  int newHeight);
    // Raised after the screen's size or safe area has changed.
    [[nodiscard]] static Event<>& EventScreenChanged();

    // The local clock (the system's unless a fixed one is set).
    [[nodiscard]] static Clock::time_point Now();
    // Broken-down local time of a point in time, in the system's time zone.
    [[nodiscard]] static std::tm LocalTime(Clock::time_point time);
    // A fixed clock for tools and tests that need a given date; an empty function restores the system's.
    static void SetClock(std::function<Clock::time_point()> clock);

    // The application's package identifier ("com.tarvo.memory" unless set otherwise).
    [[nodiscard]] static const std::string& PackageIdentifier();
    static void SetPackageIdentifier(std::string identifier);
    // --dev: development-build behaviour.
    [[nodiscard]] static bool IsDevelopmentBuild();

    // The system language (--language overrides) and the operating system's preferred locale.
    [[nodiscard]] static SystemLanguage Language();
    [[nodiscard]] static std::optional<PlatformLocale> Locale();

    // Opens a web or store address with the system's handler (no shell is involved). Only http, https,
    // mailto and market addresses are opened; anything else, or a failure, is an error line and false. A
    // market address needs the store app, which a desktop or a browser does not have. Headless runs log the
    // address instead of opening it.
    static bool OpenUrl(std::string_view url);
    // Whether OpenUrl would try the address here (without a line when not).
    [[nodiscard]] static bool CanOpenUrl(std::string_view url);
    // Tests and tools see the addresses instead of the system handler; an empty function restores it.
    static void SetUrlOpener(std::function<bool(const std::string& url)> opener);

    // Ends the run after the current frame.
    static void Quit();

    // The folder for preferences, logs and analytics: --data-dir, else the per-user folder; created when
    // missing.
    [[nodiscard]] static std::filesystem::path DataFolder();
};

} // namespace Platform
