#pragma once
// The clock that frequency capping and load pauses are measured on: the platform's real-time clock. It is
// monotonic, so that setting the device's clock back cannot stop ads for good, and it follows the simulated
// time of headless runs.

#include "platform/Time.h"

#include <limits>

namespace Tarvo::Ads {

struct AdsClock {
    // Seconds.
    [[nodiscard]] static double Now() noexcept { return Platform::Time::RealtimeSinceStartup(); }
    // Earlier than any time the clock reads.
    static constexpr double Earliest = -std::numeric_limits<double>::infinity();
};

} // namespace Tarvo::Ads
