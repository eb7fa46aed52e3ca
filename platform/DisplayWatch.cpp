/*
 * Hooks Xlib's I/O error handler for one application at a time: Start looks the setter up and
 * installs OnDisplayLost, Stop undoes it. The handler receives only the display, so it finds the
 * application through g_watch.
 */
#include "platform/DisplayWatch.h"

#include "platform/Application.h"
#include "platform/Console.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

// Xlib's handler types, with the display left opaque.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

// A non-null set doubles as the mark that the watch is active.
struct Watch {
    void* library = nullptr;
    SetIoErrorHandler set = nullptr;
    IoErrorHandler previous = nullptr;
    Application* app = nullptr;
} g_watch;

extern "C" int OnDisplayLost(void*) {
    Console::Error("The connection to the display was lost; saving the progress and ending");
    if (g_watch.app != nullptr) {
        g_watch.app->NotifyQuit();
    }
    // _Exit need not flush stdio buffers, so without this the last lines could be lost.
    std::fflush(nullptr);
    // The display, and with it the renderer and every texture, is unusable: no destructor may run.
    std::_Exit(1);
}

} // namespace

void DisplayWatch::Start(Application& app) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // A second Start is ignored; it would otherwise record our own handler as the previous one.
    if (driver == nullptr || std::strcmp(driver, "x11") != 0 || g_watch.set != nullptr) {
        return;
    }
    g_watch.library = SDL_LoadObject("libX11.so.6");
    if (g_watch.library == nullptr) {
        return;
    }
    g_watch.set =
        reinterpret_cast<SetIoErrorHandler>(SDL_LoadFunction(g_watch.library, "XSetIOErrorHandler"));
    if (g_watch.set == nullptr) {
        SDL_UnloadObject(g_watch.library);
        g_watch = {};
        return;
    }
    g_watch.app = &app;
    g_watch.previous = g_watch.set(&OnDisplayLost);
}

void DisplayWatch::Stop() {
    if (g_watch.set == nullptr) {
        return;
    }
    // The handler goes back first, because set points into the library unloaded next.
    g_watch.set(g_watch.previous);
    SDL_UnloadObject(g_watch.library);
    g_watch = {};
}

} // namespace Platform
