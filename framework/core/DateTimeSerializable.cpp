/*
 * Stores date-times as UTC ticks counted from 1601 and hands them back as local time.
 */
#include "framework/core/DateTimeSerializable.h"

namespace Tarvo {

DateTimeSerializable DateTimeSerializable::From(const DateTime& dateTime) {
    // Dates before 1601 give a negative value.
    return {dateTime.ToUniversalTime().ticks - DateTime::FileTimeEpochTicks};
}

DateTime DateTimeSerializable::ToDateTime() const {
    return DateTime{value + DateTime::FileTimeEpochTicks, DateTimeKind::Utc}.ToLocalTime();
}

std::string DateTimeSerializable::ToString() const {
    return ToDateTime().ToString();
}

} // namespace Tarvo
