#pragma once
// Terminate, interrupt and hang-up end a run the way a quit does, so that the player's progress is saved
// first. The handlers only note the signal; the driver sees it before its next frame and quits, and once
// everything is closed the program ends by the same signal again, so that its parent learns how it ended
// (a shell reports 143, 130 or 129). A signal that comes while the run is already ending changes nothing;
// SIGKILL and SIGQUIT still end it at once. A driver that waits for events must wait with a time-out: SDL's
// wait goes on after a signal that is not its own.

namespace Platform {

class EndSignals {
public:
    // Installs the handlers (without SA_RESTART, so that a blocking wait returns and the driver looks at
    // the flag) and ignores SIGPIPE: a log reader that went away must not end the run before its save.
    static void Install();
    // The first ending signal received, or 0.
    [[nodiscard]] static int Caught() noexcept;
    // "SIGTERM", "SIGINT" or "SIGHUP".
    [[nodiscard]] static const char* Name(int signal) noexcept;
    // Ends the process by the caught signal with its default action; returns only when none was caught.
    static void EndByCaughtSignal();
};

} // namespace Platform
