#pragma once
// A point in time that can be part of a stored record: one field, the file time (100-nanosecond
// intervals since 1601-01-01 00:00 UTC).

#include "framework/core/DateTime.h"
#include "platform/Fields.h"

#include <cstdint>
#include <string>

namespace Tarvo {

struct DateTimeSerializable {
    std::int64_t value = 0;

    // A local or unspecified date-time is taken as local time and stored as universal time.
    [[nodiscard]] static DateTimeSerializable From(const DateTime& dateTime);
    // The stored point as a local date-time.
    [[nodiscard]] DateTime ToDateTime() const;
    // The text form of the local date-time.
    [[nodiscard]] std::string ToString() const;

    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "value", value); }
    friend bool operator==(const DateTimeSerializable&, const DateTimeSerializable&) = default;
};

} // namespace Tarvo
