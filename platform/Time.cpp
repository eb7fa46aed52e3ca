/*
 * Passes reads and writes to the clock of the current application, looked up afresh on each call,
 * so nothing is cached here. While no application exists, reads give fixed fallbacks.
 */
#include "platform/Time.h"

#include "platform/Application.h"

namespace Platform {

namespace {
Application::Clock* ClockOrNull() noexcept {
    return Application::Exists() ? &Application::Current().GetClock() : nullptr;
}
} // namespace

float Time::DeltaTime() noexcept {
    return ClockOrNull() ? ClockOrNull()->deltaTime : 0.0f;
}
float Time::UnscaledDeltaTime() noexcept {
    return ClockOrNull() ? ClockOrNull()->unscaledDeltaTime : 0.0f;
}
float Time::TimeScale() noexcept {
    // The fallback is 1, normal speed, where the other reads fall back to 0.
    return ClockOrNull() ? ClockOrNull()->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) noexcept {
    if (auto* clock = ClockOrNull()) {
        // A negative scale is stored as 0, so -0.5 becomes 0. Without an application the value is
        // dropped.
        clock->timeScale = scale < 0 ? 0 : scale;
    }
}
double Time::ScaledTime() noexcept {
    return ClockOrNull() ? ClockOrNull()->scaledTime : 0.0;
}
double Time::UnscaledTime() noexcept {
    return ClockOrNull() ? ClockOrNull()->unscaledTime : 0.0;
}
double Time::RealtimeSinceStartup() noexcept {
    return ClockOrNull() ? ClockOrNull()->realTime : 0.0;
}
long Time::FrameCount() noexcept {
    return ClockOrNull() ? ClockOrNull()->frame : 0;
}

} // namespace Platform
