#include "platform/Driver.h"

#include "platform/Console.h"
#include "platform/Input.h"
#include "platform/RenderSystem.h"
#include "platform/Screenshot.h"
#include "platform/SdlKeys.h"
#include "platform/TextureSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace Platform {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool fullscreen = false;
} g_window;

// SDL reports logical coordinates with the origin at the top left; the engine's screen starts at the bottom.
Vector2 ToScreen(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(g_window.logicalHeight - y)};
}

void PumpEvents(Application& app) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            app.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                app.NotifyFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                app.NotifyFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                app.NotifyPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                app.NotifyPause(false);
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
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                bool altEnter =
                    (event.key.keysym.sym == SDLK_RETURN) && (event.key.keysym.mod & KMOD_ALT) != 0;
                if (event.key.keysym.sym == SDLK_F11 || altEnter) {
                    Window::ToggleFullscreen();
                } else if (Key key = KeyFromSdl(event.key.keysym.sym); key != Key::Unknown) {
                    Input::QueueKey(key);
                }
            }
            break;
        default:
            break;
        }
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

void AtEnd(const Options& options) {
    if (!options.screenshot.empty()) {
        Screenshot::Capture(options.screenshot);
    }
}

} // namespace

int RunHeadless(Application& app) {
    const auto& options = app.GetOptions();
    RenderSystem::Attach();
    for (int frame = 0; !app.IsQuitRequested() && (options.frames == 0 || frame < options.frames); ++frame) {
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
    SDL_SetRenderDrawBlendMode(g_window.renderer, SDL_BLENDMODE_BLEND);
    RenderSystem::Attach();

    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; !app.IsQuitRequested() && (options.frames == 0 || frame < options.frames); ++frame) {
        PumpEvents(app);
        if (app.IsQuitRequested()) {
            break;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double delta = static_cast<double>(now - last) / frequency;
        last = now;
        SDL_SetRenderDrawColor(g_window.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_window.renderer);
        app.RunFrame(delta);
        SDL_RenderPresent(g_window.renderer);
        AfterFrame(options, frame + 1);
    }
    AtEnd(options);
    app.Shutdown();
    TextureSource::ForgetRenderer(g_window.renderer);
    SDL_DestroyRenderer(g_window.renderer);
    SDL_DestroyWindow(g_window.window);
    g_window = {};
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

int Run(std::unique_ptr<Application> app, const std::string& title, std::function<void()> atEnd) {
    const int code = app->GetOptions().headless ? RunHeadless(*app) : RunWindow(*app, title);
    app->Shutdown();
    if (atEnd) {
        atEnd();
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
