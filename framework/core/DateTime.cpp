/*
 * Converts between the tick count, the system clock, calendar fields and text. The conversions
 * shift the origin by UnixEpochTicks, because the C and chrono functions count from 1970 and ticks
 * from year 1. Local time goes through the system's time-zone rules for the date concerned, and
 * ToTimePoint and ToLocalTime both pass through ToUniversalTime first.
 */
#include "framework/core/DateTime.h"

#include "platform/Device.h"

#include <cstdio>
#include <ctime>

namespace Tarvo {

namespace {

using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, DateTime::TicksPerSecond>>;

// Floor division, so that times before 1970 split into seconds and ticks correctly.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // For a = -1 and b = 10,000,000 plain division gives 0; the correction makes it -1, leaving a
    // remainder of 9,999,999 ticks.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t UtcTicksOf(system_clock::time_point time) {
    // Parts finer than a tick are cut off toward 1970.
    return DateTime::UnixEpochTicks + duration_cast<Ticks>(time.time_since_epoch()).count();
}

// Seconds east of UTC of the system's time zone at a universal instant.
long OffsetAt(std::time_t utc) {
    std::tm local{};
    localtime_r(&utc, &local);
    return local.tm_gmtoff;
}

} // namespace

DateTime DateTime::UtcNow() {
    return {UtcTicksOf(Platform::Device::Now()), DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromTimePoint(system_clock::time_point time) {
    return {UtcTicksOf(time), DateTimeKind::Utc};
}

// Nothing is range-checked: the month must be 1 to 12, but excess days and hours carry over, so
// 2026-02-30 becomes 2026-03-02. The kind is only attached; no conversion takes place.
DateTime DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                DateTimeKind kind) {
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    const auto time = date + hours(hour) + minutes(minute) + seconds(second);
    return {UnixEpochTicks + duration_cast<Ticks>(time.time_since_epoch()).count(), kind};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) {
        return *this;
    }
    // The wall-clock reading is turned into an instant by the system's rules (daylight saving included).
    const std::int64_t wall = ticks - UnixEpochTicks;
    std::time_t wallSeconds = static_cast<std::time_t>(FloorDiv(wall, TicksPerSecond));
    // mktime works in whole seconds, so the ticks below a second are set aside here and added back
    // at the end.
    const std::int64_t fraction = wall - static_cast<std::int64_t>(wallSeconds) * TicksPerSecond;
    std::tm broken{};
    // Splits the reading into calendar fields without any zone shift; mktime then reads the same
    // fields as local time. At two hours east of UTC, 12:00 becomes 10:00.
    gmtime_r(&wallSeconds, &broken);
    // gmtime_r leaves 0 here, meaning standard time, which would put summer readings off by the
    // daylight-saving shift; -1 lets mktime decide.
    broken.tm_isdst = -1;
    const std::time_t utc = mktime(&broken);
    return {UnixEpochTicks + static_cast<std::int64_t>(utc) * TicksPerSecond + fraction, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) {
        return *this;
    }
    const DateTime utc = ToUniversalTime();
    const auto seconds = static_cast<std::time_t>(FloorDiv(utc.ticks - UnixEpochTicks, TicksPerSecond));
    // The offset is that of the value's own instant, not of today, so a winter date converted in
    // summer gets winter time.
    return {utc.ticks + static_cast<std::int64_t>(OffsetAt(seconds)) * TicksPerSecond, DateTimeKind::Local};
}

system_clock::time_point DateTime::ToTimePoint() const {
    return system_clock::time_point(
        duration_cast<system_clock::duration>(Ticks(ToUniversalTime().ticks - UnixEpochTicks)));
}

std::string DateTime::ToString() const {
    // Rounding down here and in floor<days> keeps the clock part between 0 and 86,399 seconds: one
    // tick before 1970 prints as 1969-12-31 23:59:59.
    const auto time = sys_seconds(seconds(FloorDiv(ticks - UnixEpochTicks, TicksPerSecond)));
    const auto date = floor<days>(time);
    const year_month_day ymd(date);
    const hh_mm_ss clock(time - date);
    char text[40];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text;
}

} // namespace Tarvo
