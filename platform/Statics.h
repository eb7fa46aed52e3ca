#pragma once
// Process-wide state (per-type services, sessions, loggers, the loop) registers how to return to its
// initial condition, so that tests can start every case from a fresh process state.

#include <functional>

namespace Platform {

class Statics {
public:
    // Registers a reset; runs in reverse order of registration.
    static void OnReset(std::function<void()> reset);
    static void ResetAll();
};

} // namespace Platform
