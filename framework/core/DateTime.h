#pragma once
// A calendar date and time: a count of 100-nanosecond ticks since 0001-01-01 00:00 and whether it is
// universal time, local time or unspecified (an unspecified value is treated as local when converted).

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>

namespace Tarvo {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    // Ticks of 1970-01-01 00:00 and of 1601-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t FileTimeEpochTicks = 504'911'232'000'000'000;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // Now by the device's clock.
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime FromTimePoint(std::chrono::system_clock::time_point time);
    [[nodiscard]] static DateTime FromCalendar(int year, int month, int day, int hour = 0, int minute = 0,
                                               int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    // In the system's time zone; a Utc value stays as it is, a local or unspecified one is converted.
    [[nodiscard]] DateTime ToUniversalTime() const;
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] std::chrono::system_clock::time_point ToTimePoint() const;

    // "2026-12-24 17:05:09", of the value as it is.
    [[nodiscard]] std::string ToString() const;

    // Compared on ticks only, as the values stand.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) noexcept {
        return a.ticks == b.ticks;
    }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) noexcept {
        return a.ticks <=> b.ticks;
    }
};

} // namespace Tarvo
