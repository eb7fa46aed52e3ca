#pragma once
// Unix timestamps of date-times.

#include "framework/core/DateTime.h"

namespace Tarvo {

class DateTimeExtensions {
public:
    // 1970-01-01 00:00:00.000 UTC.
    static constexpr DateTime UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc};

    // Seconds from UnixEpoch, fractions included. Taken on the raw date and time, without any time-zone
    // conversion: a local date-time counts as if it were UTC.
    [[nodiscard]] static double ToUnixTimestamp(const DateTime& dateTime);
    // UnixEpoch plus the seconds, as a UTC date-time (to the nearest tick).
    [[nodiscard]] static DateTime FromUnixTimestamp(double timeStamp);
};

} // namespace Tarvo
