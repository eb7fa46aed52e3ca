#pragma once
// Drivers run the application's frames: headless on a fixed frame time, or in an SDL window whose events
// become the host's focus, pause and quit calls and the input queue. The window's frames are paced to its
// display's refresh rate (or the options' fps) whether or not presenting waits for the display; while the
// window is hidden or minimized nothing is drawn, the application is paused and the loop sleeps on events.

#include "platform/Application.h"

#include <functional>
#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace Platform {

// Runs the application with this target's driver (headless or a window on the desktop, the page in a
// browser) until it ends, shuts it down, calls atEnd with the driver's exit code while the application
// still exists, then lets it go. Returns what atEnd returned. A browser draws its frames between calls of
// its own, after main has returned: there this returns 0 at once, and the rest happens when the game quits.
int Run(std::unique_ptr<Application> app, const std::string& title, std::function<int(int code)> atEnd);

// Runs frames of the options' frame time until the frame count (when set) or a quit request. Returns the
// exit code.
int RunHeadless(Application& app);

// Opens the window, runs until it is closed or quit is requested, and closes it. Returns the exit code.
int RunWindow(Application& app, const std::string& title);

// The window and its renderer while a window driver runs; null otherwise (headless).
class Window {
public:
    [[nodiscard]] static SDL_Window* Handle() noexcept;
    [[nodiscard]] static SDL_Renderer* Renderer() noexcept;
    // The logical screen the game draws to; the window letterboxes it.
    [[nodiscard]] static int LogicalWidth() noexcept;
    [[nodiscard]] static int LogicalHeight() noexcept;
    static void ToggleFullscreen();
    // The SDL renderer that drives the window ("opengl", "software", ...), with the GL renderer's own name
    // when it draws through OpenGL; empty without a window.
    [[nodiscard]] static std::string RendererName();

private:
    friend int RunWindow(Application&, const std::string&);
};

} // namespace Platform
