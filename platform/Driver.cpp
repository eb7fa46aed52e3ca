#include "platform/Driver.h"

#include "platform/AudioDevice.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/DisplayWatch.h"
#include "platform/EndSignals.h"
#include "platform/FramePacer.h"
#include "platform/Gamepads.h"
#include "platform/Input.h"
#include "platform/LeakCheck.h"
#include "platform/RenderSystem.h"
#include "platform/Screenshot.h"
#include "platform/SdlKeys.h"
#include "platform/TextureSource.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int logicalWidth = 0;
    int logicalHeight = 0;
    // Output pixels per pixel of the game's screen, fixed when the window opens: a resized window keeps the
    // density and changes the screen's shape, as a turned phone or a resized browser does.
    double pixelScale = 1;
    bool resized = false;
    bool fullscreen = false;
    // Nothing is drawn while the window is hidden or minimized.
    bool hidden = false;
    bool minimized = false;
    bool wasVisible = true;
    bool displayChanged = false;

    [[nodiscard]] bool Visible() const noexcept { return !hidden && !minimized; }
} g_window;

// While the window is hidden the loop sleeps on events; it still wakes this often, so that a quit requested
// meanwhile without an event is seen.
constexpr int HiddenWakeMilliseconds = 250;

// SDL reports logical coordinates with the origin at the top left; the engine's screen starts at the bottom.
Vector2 ToScreen(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(g_window.logicalHeight - y)};
}

// A hidden window is a paused application, as one sent to the background on a phone: the loop's suspend and
// resume follow it, and the mixer stops with the game's clock so that sounds stay in step with it. Applied
// once the queued events are handled: a window that SDL hides and shows again while it sets itself up has
// not gone anywhere.
void NotifyVisibility(Application& app) {
    if (g_window.Visible() != g_window.wasVisible) {
        g_window.wasVisible = g_window.Visible();
        AudioDevice::Pause(!g_window.wasVisible);
        app.NotifyPause(!g_window.wasVisible);
    }
}

void PumpEvents(Application& app) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            app.RequestQuit();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            RenderSystem::RedrawWhole();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                app.NotifyFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                app.NotifyFocus(false);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_SHOWN:
                g_window.hidden = event.window.event == SDL_WINDOWEVENT_HIDDEN;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                g_window.minimized = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
                break;
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                g_window.displayChanged = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                g_window.resized = true;
                // A software renderer's window surface is made anew, without the picture kept in it.
                RenderSystem::RedrawWhole();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                Input::QueuePointer(
                    {event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                     ToScreen(event.button.x, event.button.y), 0});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Input::QueuePointer({PointerEvent::Type::Move, ToScreen(event.motion.x, event.motion.y), 0});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            auto type = event.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                        : event.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                     : PointerEvent::Type::Move;
            Input::QueuePointer({type,
                                 {event.tfinger.x * static_cast<float>(g_window.logicalWidth),
                                  (1 - event.tfinger.y) * static_cast<float>(g_window.logicalHeight)},
                                 static_cast<int>(event.tfinger.fingerId)});
            break;
        }
        case SDL_KEYDOWN: {
            const Key key = KeyFromSdl(event.key.keysym.sym);
            // An arrow held down moves on; other keys act once per press.
            const bool arrow = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
            if (event.key.repeat == 0 || arrow) {
                bool altEnter =
                    (event.key.keysym.sym == SDLK_RETURN) && (event.key.keysym.mod & KMOD_ALT) != 0;
                if (event.key.keysym.sym == SDLK_F11 || altEnter) {
                    Window::ToggleFullscreen();
                } else if (key != Key::Unknown) {
                    Input::QueueKey(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
                }
            }
            break;
        }
        default:
            Gamepads::Handle(event);
            break;
        }
    }
    NotifyVisibility(app);
}

// Sleeps until an event comes (or for a while) and handles what came.
void WaitWhileHidden(Application& app) {
    if (SDL_WaitEventTimeout(nullptr, HiddenWakeMilliseconds) != 0) {
        PumpEvents(app);
    }
}

// The refresh rate of the window's display, or the rate that the command line set.
double FrameRate(const Options& options) {
    if (options.fps > 0) {
        return options.fps;
    }
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(g_window.window);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return FramePacer::DefaultRate;
}

void SetLogicalSize(int width, int height) {
    g_window.logicalWidth = width;
    g_window.logicalHeight = height;
    SDL_RenderSetLogicalSize(g_window.renderer, width, height);
}

// The window's new size becomes the screen's: one change for all the size events of a drag.
void FollowWindowSize() {
    if (!g_window.resized) {
        return;
    }
    g_window.resized = false;
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(g_window.renderer, &outputWidth, &outputHeight) != 0) {
        return;
    }
    const int width = std::max(1, static_cast<int>(std::lround(outputWidth / g_window.pixelScale)));
    const int height = std::max(1, static_cast<int>(std::lround(outputHeight / g_window.pixelScale)));
    // A window sized for a given screen comes back a pixel off after rounding: that is the same screen.
    if (std::abs(width - g_window.logicalWidth) <= 1 && std::abs(height - g_window.logicalHeight) <= 1) {
        return;
    }
    SetLogicalSize(width, height);
    Device::Resize(width, height);
}

// The changes of --resize-at due before this frame (counted from 1).
void ApplyScreenChanges(const Options& options, int frame) {
    for (const ScreenChange& change : options.screenChanges) {
        if (change.frame != frame) {
            continue;
        }
        if (g_window.window != nullptr) {
            SetLogicalSize(change.width, change.height);
            int outputWidth = 0;
            int outputHeight = 0;
            int windowWidth = 0;
            int windowHeight = 0;
            SDL_GetRendererOutputSize(g_window.renderer, &outputWidth, &outputHeight);
            SDL_GetWindowSize(g_window.window, &windowWidth, &windowHeight);
            // Window coordinates differ from output pixels on high-density displays.
            const double density = windowWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1.0;
            SDL_SetWindowSize(
                g_window.window,
                std::max(1, static_cast<int>(std::lround(change.width * g_window.pixelScale / density))),
                std::max(1, static_cast<int>(std::lround(change.height * g_window.pixelScale / density))));
        }
        Device::Resize(change.width, change.height);
    }
}

// "shot.png" -> "shot-000120.png" for the pictures taken every N frames.
std::string NumberedPath(const std::string& path, int frame) {
    std::filesystem::path p(path);
    char number[16];
    std::snprintf(number, sizeof number, "-%06d", frame);
    std::filesystem::path numbered = p.parent_path() / (p.stem().string() + number + p.extension().string());
    return numbered.string();
}

void AfterFrame(const Options& options, int frame) {
    if (!options.screenshot.empty() && options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) {
        Screenshot::Capture(NumberedPath(options.screenshot, frame));
    }
}

// A caught ending signal ends the run as a quit does, which saves the progress.
bool EndRequested(Application& app) {
    if (const int signal = EndSignals::Caught(); signal != 0 && !app.IsQuitRequested()) {
        Console::Log(std::string("Ending on ") + EndSignals::Name(signal) + "; saving the progress first");
        app.RequestQuit();
    }
    return app.IsQuitRequested();
}

void AtEnd(const Options& options) {
    if (!options.screenshot.empty()) {
        Screenshot::Capture(options.screenshot);
    }
}

// A decoded picture is a block of megabytes that lives for one upload. glibc maps such blocks on their own,
// but each one freed raises the size from which it does so, and the next ones come from the heap, whose pages
// are kept once the block is freed; with the size fixed, every such block goes back to the system when freed.
void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    constexpr int LargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
#endif
}

} // namespace

int RunHeadless(Application& app) {
    const auto& options = app.GetOptions();
    RenderSystem::Attach();
    for (int frame = 0; !EndRequested(app) && (options.frames == 0 || frame < options.frames); ++frame) {
        ApplyScreenChanges(options, frame + 1);
        Gamepads::Pump();
        app.RunFrame(options.frameTime);
        AfterFrame(options, frame + 1);
    }
    AtEnd(options);
    return 0;
}

int RunWindow(Application& app, const std::string& title) {
    const auto& options = app.GetOptions();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Console::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return 1;
    }
    g_window.logicalWidth = options.screenWidth;
    g_window.logicalHeight = options.screenHeight;
    // The window keeps the screen's aspect and fits the desktop.
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    double scale =
        std::min({1.0, 0.92 * usable.h / options.screenHeight, 0.92 * usable.w / options.screenWidth});
    int width = std::max(1, static_cast<int>(std::lround(options.screenWidth * scale)));
    int height = std::max(1, static_cast<int>(std::lround(options.screenHeight * scale)));
    g_window.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (g_window.window == nullptr) {
        Console::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    g_window.renderer =
        SDL_CreateRenderer(g_window.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (g_window.renderer == nullptr) {
        g_window.renderer = SDL_CreateRenderer(g_window.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (g_window.renderer == nullptr) {
        Console::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(g_window.window);
        g_window.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(g_window.renderer, options.screenWidth, options.screenHeight);
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(g_window.renderer, &outputWidth, &outputHeight) == 0 && outputWidth > 0) {
        g_window.pixelScale = static_cast<double>(outputWidth) / options.screenWidth;
    }
    SDL_SetRenderDrawBlendMode(g_window.renderer, SDL_BLENDMODE_BLEND);
    RenderSystem::Attach();
    Gamepads::Start();
    DisplayWatch::Start(app);

    FramePacer pacer(FrameRate(options));
    FramePacer::Clock::time_point last = FramePacer::Clock::now();
    for (int frame = 0; !EndRequested(app) && (options.frames == 0 || frame < options.frames);) {
        if (!g_window.Visible()) {
            WaitWhileHidden(app);
            continue;
        }
        if (g_window.displayChanged) {
            g_window.displayChanged = false;
            pacer.SetRate(FrameRate(options));
        }
        const FramePacer::Clock::time_point start = pacer.WaitForNextFrame();
        PumpEvents(app);
        if (app.IsQuitRequested() || !g_window.Visible()) {
            continue;
        }
        FollowWindowSize();
        ApplyScreenChanges(options, frame + 1);
        // The time since the last frame drawn, hidden stretches included: the frame-time cap keeps the
        // game's clock from leaping, while real time follows the wall clock.
        const double delta = std::chrono::duration<double>(start - last).count();
        last = start;
        // The frame's drawing sets every pixel of the window (RetainedFrame), so it is not cleared first: a
        // software renderer keeps the picture of the frame before in it.
        app.RunFrame(delta);
        SDL_RenderPresent(g_window.renderer);
        AfterFrame(options, ++frame);
    }
    AtEnd(options);
    if (!g_window.Visible()) {
        AudioDevice::Pause(false);
    }
    app.Shutdown();
    Gamepads::Stop();
    DisplayWatch::Stop();
    LeakCheck::KeepLibrariesLoaded();
    RenderSystem::ForgetRenderer(g_window.renderer);
    TextureSource::ForgetRenderer(g_window.renderer);
    SDL_DestroyRenderer(g_window.renderer);
    SDL_DestroyWindow(g_window.window);
    g_window = {};
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

int Run(std::unique_ptr<Application> app, const std::string& title, std::function<int(int code)> atEnd) {
    ReturnLargeBlocksToTheSystem();
    int code = app->GetOptions().headless ? RunHeadless(*app) : RunWindow(*app, title);
    app->Shutdown();
    if (atEnd) {
        code = atEnd(code);
    }
    return code;
}

SDL_Window* Window::Handle() noexcept {
    return g_window.window;
}
SDL_Renderer* Window::Renderer() noexcept {
    return g_window.renderer;
}
int Window::LogicalWidth() noexcept {
    return g_window.logicalWidth;
}
int Window::LogicalHeight() noexcept {
    return g_window.logicalHeight;
}

std::string Window::RendererName() {
    SDL_RendererInfo info{};
    if (g_window.renderer == nullptr || SDL_GetRendererInfo(g_window.renderer, &info) != 0) {
        return {};
    }
    std::string name = info.name;
    // The GL renderer's context is current on this thread while the window runs; glGetString is looked up
    // through SDL so that nothing links OpenGL itself.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    if (name.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            if (const unsigned char* gl = getString(GlRenderer)) {
                name += std::string(" (") + reinterpret_cast<const char*>(gl) + ")";
            }
        }
    }
    return name;
}

void Window::ToggleFullscreen() {
    if (g_window.window == nullptr) {
        return;
    }
    g_window.fullscreen = !g_window.fullscreen;
    SDL_SetWindowFullscreen(g_window.window, g_window.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace Platform
