/*
 * Holds a frame rate by sleeping until a due time that each started frame moves on.
 */
#include "platform/FramePacer.h"

#include <thread>

namespace Platform {

FramePacer::FramePacer(double framesPerSecond) {
    SetRate(framesPerSecond);
}

void FramePacer::SetRate(double framesPerSecond) {
    _rate = framesPerSecond > 0 ? framesPerSecond : DefaultRate;
    _period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate));
    Restart();
}

void FramePacer::FrameStarted(Clock::time_point now) noexcept {
    // With a 20 ms period and a frame due at 100, a start at 105 makes the next due at 120, a
    // start at 125 makes it 145.
    const bool late = now - _next >= _period;
    _next = (late ? now : _next) + _period;
}

FramePacer::Clock::time_point FramePacer::WaitForNextFrame() {
    if (Clock::now() < _next) {
        std::this_thread::sleep_until(_next);
    }
    const Clock::time_point now = Clock::now();
    FrameStarted(now);
    return now;
}

} // namespace Platform
