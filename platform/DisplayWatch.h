#pragma once
// The X server can go away under the window (closed, crashed, the remote session ended). Xlib then calls
// its I/O error handler, whose default ends the process with exit(1) at once: nothing is saved, and static
// destructors run against a display and a renderer that are gone. While a window runs on X11, the handler
// installed here saves first (the application is told that it quits) and then ends the process with
// status 1, as Xlib's own does, without touching the engine again.

namespace Platform {

class Application;

class DisplayWatch {
public:
    // Installs the handler when the window runs on SDL's x11 driver; libX11 is looked up at run time, as
    // SDL itself loads it, so that nothing links it.
    static void Start(Application& app);
    // Puts the previous handler back (before the display is closed on the way out).
    static void Stop();
};

} // namespace Platform
