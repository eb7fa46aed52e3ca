/*
 * Checks conversions between local time, UTC, file times and Unix timestamps under a fixed Central
 * European time zone. The fixture replaces the process's TZ setting for each test and puts the old
 * one back afterwards, so results don't depend on the machine. Local conversions follow the zone
 * and its summer time, while Unix timestamps take the calendar fields as they are. The
 * serializable form is also written to JSON and read back.
 */
#include "framework/core/DateTimeExtensions.h"
#include "framework/core/DateTimeSerializable.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

using namespace Tarvo;

namespace {

// Central European time with its daylight-saving rule, without needing the time-zone database.
class DateTimeTest : public testing::Test {
protected:
    DateTimeTest() {
        // The pointer from getenv may stop being valid once setenv changes the variable, so the
        // old value is copied first.
        if (const char* tz = std::getenv("TZ")) {
            _saved = tz;
        }
        // POSIX writes the offset as what is added to local time to get UTC, so CET-1 is one hour
        // ahead of UTC. Summer time runs from the last Sunday in March to the last Sunday in
        // October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    ~DateTimeTest() override {
        // An unset variable and an empty one can mean different zones, so a variable that was not
        // set before is removed again.
        if (_saved) {
            setenv("TZ", _saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> _saved;
};

struct Visit {
    DateTimeSerializable when;
    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "when", when); }
};

} // namespace

TEST_F(DateTimeTest, LocalAndUniversalTimeFollowTheTimeZone) {
    struct Case {
        DateTime local;
        DateTime utc;
    };
    // One case in winter with an hour's offset, one in summer with two, and one before 1970 where
    // the conversion crosses into 29 February of a leap year.
    const Case cases[] = {
        {DateTime::FromCalendar(2026, 1, 15, 12, 0, 0, DateTimeKind::Local),
         DateTime::FromCalendar(2026, 1, 15, 11, 0, 0, DateTimeKind::Utc)},
        {DateTime::FromCalendar(2026, 7, 1, 12, 30, 5, DateTimeKind::Local),
         DateTime::FromCalendar(2026, 7, 1, 10, 30, 5, DateTimeKind::Utc)},
        {DateTime::FromCalendar(1960, 3, 1, 0, 0, 0, DateTimeKind::Local),
         DateTime::FromCalendar(1960, 2, 29, 23, 0, 0, DateTimeKind::Utc)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.local.ToUniversalTime().ticks, c.utc.ticks) << c.local.ToString();
        EXPECT_EQ(c.utc.ToLocalTime().ticks, c.local.ticks) << c.utc.ToString();
        EXPECT_EQ(c.utc.ToUniversalTime().ticks, c.utc.ticks);
    }
    EXPECT_EQ(DateTime::FromCalendar(2026, 7, 1, 12, 30, 5).ToUniversalTime().ticks, cases[1].utc.ticks)
        << "an unspecified date-time is taken as local";
    EXPECT_EQ(cases[1].local.ToString(), "2026-07-01 12:30:05");
}

TEST_F(DateTimeTest, SerializableHoldsTheFileTime) {
    auto epoch = DateTimeSerializable::From(DateTimeExtensions::UnixEpoch);
    // File times count 100 ns steps from the start of 1601, so the Unix epoch is 11644473600
    // seconds times 10,000,000.
    EXPECT_EQ(epoch.value, 116444736000000000);
    EXPECT_EQ(epoch.ToDateTime().kind, DateTimeKind::Local);
    EXPECT_EQ(epoch.ToString(), "1970-01-01 01:00:00") << "the text of the local date-time";

    auto summer =
        DateTimeSerializable::From(DateTime::FromCalendar(2026, 7, 1, 12, 0, 0, DateTimeKind::Local));
    // Noon in July is 10:00 UTC, and the stored value is that UTC tick count moved to the
    // file-time epoch.
    EXPECT_EQ(summer.value, DateTime::FromCalendar(2026, 7, 1, 10, 0, 0, DateTimeKind::Utc).ticks -
                                DateTime::FileTimeEpochTicks);
    EXPECT_EQ(summer.ToString(), "2026-07-01 12:00:00");

    Visit visit{summer};
    const std::string text = Platform::WriteJson(visit);
    EXPECT_EQ(text, "{\"when\":{\"value\":" + std::to_string(summer.value) + "}}");
    Visit back;
    std::string error;
    ASSERT_TRUE(Platform::ReadStoredJson(text, back, "general_Visit", error)) << error;
    EXPECT_EQ(back.when, summer);
}

TEST_F(DateTimeTest, UnixTimestampsIgnoreTheTimeZone) {
    EXPECT_EQ(DateTimeExtensions::UnixEpoch.ToString(), "1970-01-01 00:00:00");
    EXPECT_EQ(DateTimeExtensions::UnixEpoch.kind, DateTimeKind::Utc);
    // A conversion from local time would take off an hour and give 82800; exactly 86400 shows that
    // the kind is ignored.
    EXPECT_DOUBLE_EQ(
        DateTimeExtensions::ToUnixTimestamp(DateTime::FromCalendar(1970, 1, 2, 0, 0, 0, DateTimeKind::Local)),
        86400.0);
    EXPECT_DOUBLE_EQ(DateTimeExtensions::ToUnixTimestamp(DateTime::FromCalendar(1969, 12, 31, 23, 59, 59)),
                     -1.0);

    // A quarter of a second is exact in binary and equals 2,500,000 ticks of 100 ns. The text
    // shows whole seconds only.
    DateTime later = DateTimeExtensions::FromUnixTimestamp(1767225600.25);
    EXPECT_EQ(later.kind, DateTimeKind::Utc);
    EXPECT_EQ(later.ToString(), "2026-01-01 00:00:00");
    EXPECT_EQ(later.ticks - DateTime::FromCalendar(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc).ticks, 2'500'000);
    EXPECT_DOUBLE_EQ(DateTimeExtensions::ToUnixTimestamp(later), 1767225600.25);
}
