/*
 * Answers questions about the device from the running Application when there is one and from
 * default options when there is none, so tools can ask without starting the game. Values set by
 * hand (clock, address opener, package identifier, orientation) sit in one shared State and win
 * over what the system or the screen's shape would give. Screen changes take one path: Resize
 * works out the new safe area and passes it to SetScreen, which notifies the application.
 * Addresses pass a scheme check before anything gets to open them.
 */
#include "platform/Device.h"

#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Statics.h"
#include "platform/UrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace Platform {

namespace {

constexpr const char* kDefaultPackageIdentifier = "com.tarvo.memory";

// An empty function or optional means "not overridden"; the setters restore the default behaviour
// by storing an empty one.
struct State {
    std::function<Device::Clock::time_point()> clock;
    std::function<bool(const std::string&)> urlOpener;
    std::string packageIdentifier = kDefaultPackageIdentifier;
    std::optional<ScreenOrientation> orientation;
};

State& S() {
    static ProcessWide<State> state;
    return state.Get();
}

// The defaults are static because a reference to them is returned and must outlive the call.
const Options& CurrentOptions() {
    static const Options defaults;
    return Application::Exists() ? Application::Current().GetOptions() : defaults;
}

// The schemes the game opens; anything else (file:, javascript:, an argument-like "-x") is refused.
bool IsOpenable(std::string_view url, std::string& why) {
    // The cast matters where char is signed: bytes of a UTF-8 sequence would be negative there and
    // be refused as control characters.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            why = "it contains spaces or control characters";
            return false;
        }
    }
    for (std::string_view scheme : {"https://", "http://", "market://", "mailto:"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            return true;
        }
    }
    why = "only http, https, market and mailto addresses are opened";
    return false;
}

ScreenShape CurrentScreen() {
    if (Application::Exists()) {
        return Application::Current().Screen();
    }
    const Options defaults;
    // With no application the whole default screen counts as safe area.
    return {defaults.screenWidth, defaults.screenHeight,
            Rect{0, 0, static_cast<float>(defaults.screenWidth), static_cast<float>(defaults.screenHeight)}};
}

// Whether this device has something to take the address: a store address needs the store app, which only a
// phone has; the desktop's handler takes the web and mail addresses.
bool HasHandler(std::string_view url, std::string& why) {
    if (url.substr(0, std::string_view("market://").size()) == "market://") {
        why = "there is no store app on this device";
        return false;
    }
    return true;
}

} // namespace

int Device::ScreenWidth() {
    return CurrentScreen().width;
}
int Device::ScreenHeight() {
    return CurrentScreen().height;
}

ScreenOrientation Device::Orientation() {
    if (const auto& set = S().orientation) {
        return *set;
    }
    const ScreenShape screen = CurrentScreen();
    // A square screen counts as landscape, in agreement with IsPortrait, which is false for it.
    return screen.width >= screen.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Device::SetOrientation(std::optional<ScreenOrientation> orientation) {
    S().orientation = orientation;
}

bool Device::IsPortrait() {
    const ScreenShape screen = CurrentScreen();
    return screen.height > screen.width;
}

Rect Device::SafeArea() {
    return CurrentScreen().safeArea;
}

void Device::SetScreen(int width, int height, const Rect& safeArea) {
    // Without an application there is nothing to hold the new size, so the call has no effect.
    if (Application::Exists()) {
        Application::Current().NotifyScreen({width, height, safeArea});
    }
}

void Device::Resize(int width, int height) {
    const ScreenShape screen = CurrentScreen();
    SetScreen(width, height,
              SafeAreaAfterResize(screen.width, screen.height, screen.safeArea, width, height));
}

Rect Device::SafeAreaAfterResize(int width, int height, const Rect& safeArea, int newWidth, int newHeight) {
    // The rectangle becomes four distances from the edges, since those are what survive a resize.
    // The origin is at the bottom left, so y is the bottom inset.
    float left = safeArea.x;
    float bottom = safeArea.y;
    float right = static_cast<float>(width) - safeArea.XMax();
    float top = static_cast<float>(height) - safeArea.YMax();
    // For example, 2000x1000 with the safe area (100, 20) to (2000, 1000) has insets left 100,
    // bottom 20, right 0 and top 0. Turned to 1000x2000 they become top 100, left 20, bottom 0 and
    // right 0, giving (20, 0) to (1000, 1900).
    const bool wasLandscape = width >= height;
    const bool isLandscape = newWidth >= newHeight;
    if (wasLandscape && !isLandscape) {
        // Turned a quarter clockwise: the left edge goes to the top.
        const float oldLeft = left;
        left = bottom;
        bottom = right;
        right = top;
        top = oldLeft;
    } else if (!wasLandscape && isLandscape) {
        // The exact inverse of the turn above, so going to portrait and back restores the insets
        // unless the clamping below cut them.
        const float oldTop = top;
        top = right;
        right = bottom;
        bottom = left;
        left = oldTop;
    }
    const auto w = static_cast<float>(newWidth);
    const auto h = static_cast<float>(newHeight);
    // Insets that would leave no screen (a window made tiny) give way rather than invert the area.
    left = std::clamp(left, 0.0f, w / 2);
    // Half the size for each side keeps two opposite insets from crossing: at width 60, insets of
    // 44 on both sides become 30 and leave an empty area, not a negative one. The new size must
    // not be negative, as clamp needs ordered bounds.
    right = std::clamp(right, 0.0f, w / 2);
    bottom = std::clamp(bottom, 0.0f, h / 2);
    top = std::clamp(top, 0.0f, h / 2);
    return Rect::MinMax(left, bottom, w - right, h - top);
}

Event<>& Device::EventScreenChanged() {
    if (Application::Exists()) {
        return Application::Current().EventScreenChanged();
    }
    // Without an application the screen never changes; handlers added here are never called.
    static Event<> none;
    return none;
}

Device::Clock::time_point Device::Now() {
    auto& s = S();
    return s.clock ? s.clock() : Clock::now();
}

std::tm Device::LocalTime(Clock::time_point time) {
    std::time_t t = Clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would return a shared static one.
    localtime_r(&t, &local);
    return local;
}

void Device::SetClock(std::function<Clock::time_point()> clock) {
    S().clock = std::move(clock);
}

const std::string& Device::PackageIdentifier() {
    return S().packageIdentifier;
}

void Device::SetPackageIdentifier(std::string identifier) {
    S().packageIdentifier = std::move(identifier);
}

bool Device::IsDevelopmentBuild() {
    return CurrentOptions().development;
}

SystemLanguage Device::Language() {
    return DetectSystemLanguage(CurrentOptions());
}

std::optional<PlatformLocale> Device::Locale() {
    return PreferredLocale(CurrentOptions());
}

bool Device::CanOpenUrl(std::string_view url) {
    std::string why;
    // A set opener takes any address with an accepted scheme, so HasHandler is asked only without
    // one; market addresses can thus be opened in tests.
    return IsOpenable(url, why) && (S().urlOpener || HasHandler(url, why));
}

bool Device::OpenUrl(std::string_view url) {
    std::string why;
    if (!IsOpenable(url, why)) {
        Console::Error("Cannot open the address '" + std::string(url) + "': " + why);
        return false;
    }
    const std::string address(url);
    // Comes before the handler and headless checks, so that an opener sees the address in those
    // cases too; its result is passed on unchanged.
    if (auto& opener = S().urlOpener) {
        return opener(address);
    }
    if (!HasHandler(url, why)) {
        Console::Error("Cannot open the address '" + address + "': " + why);
        return false;
    }
    // Reported as success, so that a headless run follows the same path in the game as a real one.
    if (CurrentOptions().headless) {
        Console::Log("Opening " + address + " (headless run: not opened)");
        return true;
    }
    if (std::string error; !OpenUrlWithSystem(address, error)) {
        Console::Error("Cannot open the address '" + address + "': " + error);
        return false;
    }
    return true;
}

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    S().urlOpener = std::move(opener);
}

void Device::Quit() {
    if (Application::Exists()) {
        Application::Current().RequestQuit();
    }
}

std::filesystem::path Device::DataFolder() {
    std::filesystem::path folder;
    // An explicit folder wins and SDL is then not asked at all. SDL's string is copied into the
    // path before it is freed, as the caller owns it.
    if (const auto& dir = CurrentOptions().dataDir; !dir.empty()) {
        folder = dir;
    } else if (char* pref = SDL_GetPrefPath("Tarvo", "Memory")) {
        folder = pref;
        SDL_free(pref);
    } else {
        folder = std::filesystem::current_path() / "tarvo-data";
        Console::Error(std::string("No per-user data folder (") + SDL_GetError() + "); using " +
                       folder.string());
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Failure is only logged: the path is returned all the same, so callers must expect that
    // reading or writing there can fail.
    if (ec) {
        Console::Error("Cannot create the data folder " + folder.string() + ": " + ec.message());
    }
    return folder;
}

} // namespace Platform
