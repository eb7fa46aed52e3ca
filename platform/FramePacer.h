#pragma once
// When the window driver starts its next frame. Presenting waits for the display only where the renderer
// honours vsync; the pacer holds the rate either way. Each frame is due one period after the previous one
// was due, so the rate does not drift with the time a frame takes; a frame that starts more than a period
// late moves the schedule instead of letting the next frames run back to back to catch up. Drivers that are
// paced by someone else (a browser's animation frames) do without it.

#include <chrono>

namespace Platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The rate where the display does not tell its own.
    static constexpr double DefaultRate = 60;

    explicit FramePacer(double framesPerSecond = DefaultRate);

    // Frames a second; a rate that is not positive means DefaultRate. The schedule restarts.
    void SetRate(double framesPerSecond);
    [[nodiscard]] double Rate() const noexcept { return _rate; }

    // When the next frame is due; the first is due at once.
    [[nodiscard]] Clock::time_point NextFrame() const noexcept { return _next; }
    // A frame starts at `now`.
    void FrameStarted(Clock::time_point now) noexcept;
    // The frames stopped for a while (a hidden window): the next one is due at once.
    void Restart() noexcept { _next = {}; }

    // Sleeps until the next frame is due, then starts it; returns the time it started.
    Clock::time_point WaitForNextFrame();

private:
    double _rate = DefaultRate;
    Clock::duration _period{};
    Clock::time_point _next{};
};

} // namespace Platform
