#pragma once
// What the leak checker of the sanitized builds needs to see only the program's own leaks. In other
// builds it is nothing.

namespace Platform {

class LeakCheck {
public:
    // The system's libraries that a window loads (the X11 client libraries, the graphics driver and its
    // compiler) keep blocks that only their own globals point to, and they unload themselves when the
    // display closes: those blocks would then read as leaks of no known library, which no suppression can
    // name. Called before the window closes, this keeps every library loaded to the end of the process.
    // (tools/sanitizers/leak-suppressions.txt names what system libraries leak while loaded.)
    static void KeepLibrariesLoaded();
};

} // namespace Platform
