/*
 * Shifts by UnixEpoch and scales by TicksPerSecond to convert between ticks and seconds.
 */
#include "framework/core/DateTimeExtensions.h"

#include <cmath>

namespace Tarvo {

double DateTimeExtensions::ToUnixTimestamp(const DateTime& dateTime) {
    return static_cast<double>(dateTime.ticks - UnixEpoch.ticks) /
           static_cast<double>(DateTime::TicksPerSecond);
}

DateTime DateTimeExtensions::FromUnixTimestamp(double timeStamp) {
    // 1.5 seconds adds 15,000,000 ticks; llround rounds halves away from zero.
    return {UnixEpoch.ticks + std::llround(timeStamp * static_cast<double>(DateTime::TicksPerSecond)),
            DateTimeKind::Utc};
}

} // namespace Tarvo
