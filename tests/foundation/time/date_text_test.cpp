/*
 * Checks date values, kept as 32-bit seconds of local standard time, and the text made from them.
 * Dates are built from day, month and year, and taken apart or formatted through pictures from the
 * settings. Summer time is added only when a time is shown, so the stored value has no seasonal
 * jump. The results rest on the time zone, the settings and, for the current time, the calendar
 * clock.
 */
#include "foundation/time/date_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/strings/intl_settings.h"
#include "support/scratch_folder.h"

namespace qs {
namespace {

class DateText : public testing::Test {
protected:
    // Sets a zone five hours behind UTC, with summer time from the second Sunday in March to the
    // first in November. The zone must be reloaded after the variable changes.
    void SetUp() override {
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        os::reload_time_zone();
        intl_init({});
    }
    void TearDown() override { intl_init({}); }

    static TimeValue at(int day, int month, int year, int hour = 0, int minute = 0, int second = 0) {
        return *intl_make_date(day, month, year) + static_cast<TimeValue>(hour * 3600 + minute * 60 + second);
    }
};

TEST_F(DateText, DatesAreWholeDaysFrom1899InEverySeason) {
    // This is 36,344 days of 86,400 seconds; 1 January 1900 is day 1.
    EXPECT_EQ(intl_make_date(4, 7, 1999), 3'140'121'600u);
    EXPECT_EQ(*intl_make_date(1, 1, 1900), 86'400u);
    // A day past the month's end runs on into the next month.
    EXPECT_EQ(intl_make_date(32, 1, 2001), intl_make_date(1, 2, 2001));
    const TimeValue summer = at(4, 7, 1999);
    EXPECT_EQ(intl_date_part(summer, DatePart::day), 4);
    EXPECT_EQ(intl_date_part(summer, DatePart::month), 7);
    EXPECT_EQ(intl_date_part(summer, DatePart::year), 1999);
    // Past early 2036 the value wraps, and stays wrapped.
    EXPECT_EQ(intl_date_part(*intl_make_date(1, 1, 2040), DatePart::year), 1903);
}

TEST_F(DateText, NowIsLocalStandardTime) {
    os::set_calendar_clock([] { return int64_t{931'089'600} * 1'000'000'000; });  // 1999-07-04 12:00 UTC
    // Noon UTC is 7:00 in standard time even in July; the hour of summer time appears only in the
    // formatted text below.
    EXPECT_EQ(intl_now(), at(4, 7, 1999, 7));
    EXPECT_EQ(intl_format_time(intl_now(), false), "8:00 AM");  // shown in summer time
    os::set_calendar_clock(nullptr);
}

TEST_F(DateText, PicturesOfTheSettings) {
    const TimeValue date = at(4, 7, 1999);
    EXPECT_EQ(intl_format_long_date(date), "Sunday, July 4, 1999");
    EXPECT_EQ(intl_format_short_date(date), "7/4/99");
    // Text in either kind of quotes is copied without them, and both y and yyy give the full year.
    EXPECT_EQ(intl_format_date(date, "ddd dd MMM yyy 'of' \"d\" y"), "Sun 04 Jul 1999 of d 1999");
    // More than four d's still give the weekday's name, and a quote left open runs to the end of
    // the picture.
    EXPECT_EQ(intl_format_date(date, "MM-dddddd 'open"), "07-Sunday open");
    EXPECT_EQ(intl_day_month_name(date, NameOf::weekday), "Sunday");
    EXPECT_EQ(intl_day_month_name(date, NameOf::month), "July");
}

TEST_F(DateText, TimesOnEitherClock) {
    EXPECT_EQ(intl_format_time(at(4, 7, 1999, 12, 5, 9), true), "1:05:09 PM");  // 12:05 standard is 13:05 summer
    EXPECT_EQ(intl_format_time(at(4, 1, 1999, 0, 5, 9), false), "12:05 AM");
    EXPECT_EQ(intl_format_time(at(4, 1, 1999, 12, 0, 0), false), "12:00 PM");

    test::ScratchFolder folder;
    // These settings ask for a 24-hour clock, a leading zero on the hour and a point between the
    // parts.
    intl_init(folder.write("WIN.INI", "[intl]\niTime=1\niTLzero=1\nsTime=.\n"));
    EXPECT_EQ(intl_format_time(at(4, 1, 1999, 9, 5, 9), true), "09.05.09");
    EXPECT_EQ(intl_format_time(at(4, 1, 1999, 13, 5, 9), false), "13.05");
}

}  // namespace
}  // namespace qs
