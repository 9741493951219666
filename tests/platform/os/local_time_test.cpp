/*
 * Checks conversions between Unix seconds, calendar fields and file times, and the replaceable
 * calendar clock. Tests of local time set their zone first, so the results do not depend on the
 * host's own.
 */
#include "platform/os/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qs::os {
namespace {

// Changes the zone for the whole process; the reload must follow, as setting the variable alone
// need not take effect.
void use_time_zone(const char* zone) {
    setenv("TZ", zone, 1);
    reload_time_zone();
}

constexpr int64_t july_4_1999_noon_utc = 931'089'600;

TEST(LocalTime, FieldsFollowTheZoneAndItsDaylightSaving) {
    use_time_zone("EST5EDT,M3.2.0,M11.1.0");
    // The standard offset stays at five hours even though summer time is four behind.
    EXPECT_EQ(standard_offset_west(), 5 * 3600);
    const SystemTime summer = *local_fields(july_4_1999_noon_utc);
    EXPECT_EQ(summer, (SystemTime{1999, 7, 0, 4, 8, 0, 0, 0}));  // a Sunday, four hours behind in summer
    EXPECT_EQ(unix_from_local_fields(1999, 7, 4, 8), july_4_1999_noon_utc);
    // Fields out of range run on: the 32nd of January is the 1st of February.
    EXPECT_EQ(unix_from_local_fields(2001, 1, 32), unix_from_local_fields(2001, 2, 1));
}

TEST(LocalTime, UtcFieldsAndFileTimesAgree) {
    const SystemTime fields = *utc_fields(july_4_1999_noon_utc);
    EXPECT_EQ(fields, (SystemTime{1999, 7, 0, 4, 12, 0, 0, 0}));
    // The second argument is in nanoseconds: 250,000,000 become 250 milliseconds.
    const FileTime file = file_time_from_unix(july_4_1999_noon_utc, 250'000'000);
    EXPECT_EQ(unix_from_file_time(file), july_4_1999_noon_utc);
    SystemTime with_milliseconds = fields;
    with_milliseconds.milliseconds = 250;
    EXPECT_EQ(system_time_from_file_time(file), with_milliseconds);
    EXPECT_EQ(file_time_from_system_time(with_milliseconds), file);
    EXPECT_EQ(file_time_from_unix(0).ticks, file_time_of_unix_epoch);
    EXPECT_EQ(unix_from_utc_fields(1999, 7, 4, 12), july_4_1999_noon_utc);
    // June has 30 days, so its 34th is the 4th of July.
    EXPECT_EQ(unix_from_utc_fields(1999, 6, 34, 12), july_4_1999_noon_utc);
    // Month 0 of 2000 is December 1999, so month -5 is July 1999.
    EXPECT_EQ(unix_from_utc_fields(2000, -5, 4, 12), july_4_1999_noon_utc);
    EXPECT_EQ(system_time_from_file_time(FileTime{}), (SystemTime{1601, 1, 1, 1, 0, 0, 0, 0}));  // a Monday
}

TEST(LocalTime, InvalidFieldsAndTicksAreRefused) {
    // 2001 has no 29th of February but 2000 does. The weekday of 0 is not checked: that day in
    // 2000 was a Tuesday.
    EXPECT_FALSE(file_time_from_system_time({2001, 2, 0, 29, 0, 0, 0, 0}));
    EXPECT_TRUE(file_time_from_system_time({2000, 2, 0, 29, 0, 0, 0, 0}));
    // File times begin in 1601, so the day before has no value.
    EXPECT_FALSE(file_time_from_system_time({1600, 12, 0, 31, 0, 0, 0, 0}));
    EXPECT_FALSE(file_time_from_system_time({2000, 1, 0, 1, 24, 0, 0, 0}));
    EXPECT_FALSE(system_time_from_file_time(FileTime{0x8000'0000'0000'0000}));
    EXPECT_FALSE(local_fields(int64_t{1} << 62));
}

TEST(LocalTime, TheCalendarClockCanBeReplaced) {
    use_time_zone("UTC0");
    // The replacement gives nanoseconds since 1970; the extra 7,000,000 show up as 7 milliseconds
    // and drop out of the whole seconds.
    set_calendar_clock([] { return july_4_1999_noon_utc * 1'000'000'000 + 7'000'000; });
    EXPECT_EQ(unix_time_now(), july_4_1999_noon_utc);
    EXPECT_EQ(local_time_now(), (SystemTime{1999, 7, 0, 4, 12, 0, 0, 7}));
    // Null restores the real clock, which would otherwise stay replaced for later tests.
    set_calendar_clock(nullptr);
    EXPECT_GT(unix_time_now(), july_4_1999_noon_utc);
}

}  // namespace
}  // namespace qs::os
