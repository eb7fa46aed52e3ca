#include "platform/EndSignals.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>

namespace Platform {

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_caught = 0;

extern "C" void OnEndSignal(int signal) {
    if (g_caught == 0) {
        g_caught = signal;
    }
}

} // namespace

void EndSignals::Install() {
    // SDL would otherwise take terminate and interrupt for itself whenever its events start (the audio's
    // do too), and turn them into a quit only while its events run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : Handled) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = 0;
    for (int signal : Handled) {
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

int EndSignals::Caught() noexcept {
    return g_caught;
}

const char* EndSignals::Name(int signal) noexcept {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "an ending signal";
    }
}

void EndSignals::EndByCaughtSignal() {
    const int signal = g_caught;
    if (signal == 0) {
        return;
    }
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    std::raise(signal);
}

} // namespace Platform
