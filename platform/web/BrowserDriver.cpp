// The browser's driver: the page's canvas is the window. The browser calls a frame at each of its
// animation frames (main has returned by then), the canvas follows the viewport at the device's pixel
// ratio, and the game's screen is the canvas in device pixels: it changes size, shape and safe area
// whenever the viewport does. A hidden tab or a page being left is the application's pause (progress is
// saved then); a tap is a click, and a second finger is ignored while the first is down.

#include "platform/AudioDevice.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/Driver.h"
#include "platform/Gamepads.h"
#include "platform/Input.h"
#include "platform/RenderSystem.h"
#include "platform/SdlKeys.h"
#include "platform/TextureSource.h"
#include "platform/web/BrowserPage.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace Platform {

namespace {

struct BrowserState {
    std::unique_ptr<Application> app;
    std::function<int(int)> atEnd;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0;
    int height = 0;
    Rect safeArea;
    // The finger whose taps are clicks; the others are ignored until it lifts.
    std::optional<SDL_FingerID> finger;
    double lastFrameMs = 0;
    // What the latest frames cost this thread (the game's frame and the drawing commands, not the
    // browser's compositing), in milliseconds, for the page's developer helpers.
    std::array<float, 1024> costs{};
    std::size_t costCount = 0;
    bool hidden = false;
    bool started = false;
};

BrowserState& S() {
    static BrowserState state;
    return state;
}

// SDL reports positions from the top left; the engine's screen starts at the bottom.
Vector2 FromTop(float x, float y) {
    return {x, static_cast<float>(S().height) - y};
}

void Pointer(PointerEvent::Type type, Vector2 position, int id) {
    Input::QueuePointer({type, position, id});
}

void Finger(const SDL_TouchFingerEvent& touch, Uint32 type) {
    auto& s = S();
    if (type == SDL_FINGERDOWN && !s.finger) {
        s.finger = touch.fingerId;
    }
    if (!s.finger || *s.finger != touch.fingerId) {
        return;
    }
    const Vector2 at = FromTop(touch.x * static_cast<float>(s.width), touch.y * static_cast<float>(s.height));
    if (type == SDL_FINGERDOWN) {
        Pointer(PointerEvent::Type::Down, at, 0);
    } else if (type == SDL_FINGERMOTION) {
        Pointer(PointerEvent::Type::Move, at, 0);
    } else {
        Pointer(PointerEvent::Type::Up, at, 0);
        s.finger.reset();
    }
}

// Mouse positions are in CSS pixels of the canvas; the screen is in device pixels.
Vector2 FromMouse(int x, int y) {
    auto& s = S();
    int cssWidth = 0;
    int cssHeight = 0;
    SDL_GetWindowSize(s.window, &cssWidth, &cssHeight);
    const float scaleX = cssWidth > 0 ? static_cast<float>(s.width) / static_cast<float>(cssWidth) : 1.0f;
    const float scaleY = cssHeight > 0 ? static_cast<float>(s.height) / static_cast<float>(cssHeight) : 1.0f;
    return FromTop(static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY);
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch also arrives as a mouse event of SDL_TOUCH_MOUSEID: the finger event counts.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                Pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                        FromMouse(event.button.x, event.button.y), 0);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Pointer(PointerEvent::Type::Move, FromMouse(event.motion.x, event.motion.y), 0);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            Finger(event.tfinger, event.type);
            break;
        case SDL_KEYDOWN: {
            const Key key = KeyFromSdl(event.key.keysym.sym);
            // An arrow held down moves on; other keys act once per press.
            const bool arrow = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
            if (key != Key::Unknown && (event.key.repeat == 0 || arrow)) {
                Input::QueueKey(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
            }
            break;
        }
        default:
            Gamepads::Handle(event);
            break;
        }
    }
}

// The canvas in device pixels and the safe area within it, origin at the bottom left.
void MeasureScreen(int& width, int& height, Rect& safeArea) {
    auto& s = S();
    SDL_GetRendererOutputSize(s.renderer, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::array<double, 4> insets{}; // left, top, right, bottom in CSS pixels
    tarvo_page_safe_area(insets.data());
    const double ratio = emscripten_get_device_pixel_ratio();
    const auto px = [ratio](double css) {
        return static_cast<float>(std::round(std::max(0.0, css) * ratio));
    };
    const float left = px(insets[0]);
    const float bottom = px(insets[3]);
    const float w = static_cast<float>(width) - left - px(insets[2]);
    const float h = static_cast<float>(height) - bottom - px(insets[1]);
    safeArea = {left, bottom, std::max(w, 1.0f), std::max(h, 1.0f)};
}

// The game's screen follows the canvas: a rotation or a resized window reaches the game in the next frame.
void FollowCanvas() {
    auto& s = S();
    int width = 0;
    int height = 0;
    Rect safeArea;
    MeasureScreen(width, height, safeArea);
    if (width == s.width && height == s.height && safeArea == s.safeArea) {
        return;
    }
    s.width = width;
    s.height = height;
    s.safeArea = safeArea;
    Device::SetScreen(width, height, safeArea);
}

void End();

void Frame() {
    auto& s = S();
    PumpEvents();
    FollowCanvas();
    const double now = emscripten_get_now();
    const double delta = (now - s.lastFrameMs) / 1000.0;
    s.lastFrameMs = now;
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    s.app->RunFrame(delta);
    SDL_RenderPresent(s.renderer);
    s.costs[s.costCount++ % s.costs.size()] = static_cast<float>(emscripten_get_now() - now);
    if (!s.started) {
        s.started = true;
        tarvo_page_started();
    }
    if (s.app->IsQuitRequested()) {
        End();
    }
}

void End() {
    auto& s = S();
    emscripten_cancel_main_loop();
    s.app->Shutdown();
    if (s.atEnd) {
        s.atEnd(0);
    }
    Gamepads::Stop();
    TextureSource::ForgetRenderer(s.renderer);
    SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.app.reset();
    s = {};
    tarvo_page_ended();
}

bool OpenWindow(const std::string& title) {
    auto& s = S();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Console::Error(std::string("Cannot use the page's canvas: ") + SDL_GetError());
        return false;
    }
    // The page's style sizes the canvas; SDL then gives it the device's pixels.
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    // The 2D renderer draws without a depth buffer; SDL asks for one by default, and the browser would keep
    // a depth and stencil buffer as large as the canvas (12 MB at a phone's 3x) and clear it every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    s.window = SDL_CreateWindow(title.c_str(), 0, 0, std::max(1, static_cast<int>(cssWidth)),
                                std::max(1, static_cast<int>(cssHeight)),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (s.window == nullptr) {
        Console::Error(std::string("Cannot use the page's canvas: ") + SDL_GetError());
        return false;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (s.renderer == nullptr) {
        Console::Error(std::string("Cannot draw on the page's canvas (WebGL): ") + SDL_GetError());
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    return true;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    auto& s = S();
    if (!s.app || static_cast<bool>(event->hidden) == s.hidden) {
        return EM_FALSE;
    }
    s.hidden = event->hidden;
    // As a phone's application going to the background: focus first, then the pause, which saves; the
    // mixer stops with the game's clock so that sounds stay in step with it.
    if (s.hidden) {
        s.app->NotifyFocus(false);
        AudioDevice::Pause(true);
        s.app->NotifyPause(true);
    } else {
        AudioDevice::Pause(false);
        s.app->NotifyPause(false);
        s.app->NotifyFocus(true);
        // The frames stood still while hidden: the time away is not a frame's time.
        s.lastFrameMs = emscripten_get_now();
    }
    return EM_FALSE;
}

} // namespace

int Run(std::unique_ptr<Application> app, const std::string& title, std::function<int(int)> atEnd) {
    auto& s = S();
    if (app->GetOptions().headless) {
        Console::Error("The browser's page has no headless runs");
        return 2;
    }
    if (!OpenWindow(title)) {
        tarvo_page_ended();
        return 1;
    }
    s.app = std::move(app);
    s.atEnd = std::move(atEnd);
    RenderSystem::Attach();
    Gamepads::Start();
    tarvo_page_data_folder(Device::DataFolder().c_str());
    FollowCanvas();
    s.lastFrameMs = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}

int RunHeadless(Application&) {
    Console::Error("The browser's page has no headless runs");
    return 2;
}

int RunWindow(Application&, const std::string&) {
    Console::Error("The browser's page runs through Platform::Run");
    return 2;
}

SDL_Window* Window::Handle() noexcept {
    return S().window;
}
SDL_Renderer* Window::Renderer() noexcept {
    return S().renderer;
}
int Window::LogicalWidth() noexcept {
    return S().width;
}
int Window::LogicalHeight() noexcept {
    return S().height;
}

std::string Window::RendererName() {
    SDL_RendererInfo info{};
    if (S().renderer == nullptr || SDL_GetRendererInfo(S().renderer, &info) != 0) {
        return {};
    }
    return info.name;
}

// The page's full-screen button asks the browser; the game has no key for it here.
void Window::ToggleFullscreen() {}

} // namespace Platform

// Called by the page.
extern "C" {

// The page is hidden or being left (pagehide): the same pause as a hidden tab.
EMSCRIPTEN_KEEPALIVE void tarvo_browser_hidden(int hidden) {
    EmscriptenVisibilityChangeEvent event{};
    event.hidden = hidden;
    Platform::OnVisibility(0, &event, nullptr);
}

// The browser's back button: the back key.
EMSCRIPTEN_KEEPALIVE void tarvo_browser_back() {
    Platform::Input::QueueKey(Platform::Key::Escape);
}

// Copies the costs of the latest frames (oldest first, at most max) and returns how many it copied.
EMSCRIPTEN_KEEPALIVE int tarvo_developer_frame_costs(float* out, int max) {
    const auto& s = Platform::S();
    const std::size_t kept =
        std::min({s.costCount, s.costs.size(), static_cast<std::size_t>(std::max(max, 0))});
    for (std::size_t i = 0; i < kept; ++i) {
        out[i] = s.costs[(s.costCount - kept + i) % s.costs.size()];
    }
    return static_cast<int>(kept);
}
}
