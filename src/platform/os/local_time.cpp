/*
 * Converts between Unix seconds, file times and calendar fields. UTC conversions use the day
 * arithmetic here and local ones the C library with its time zone. Readings of the present all go
 * through calendar_now_ns, so a clock set with set_calendar_clock governs them together. Divisions
 * of times that may lie before 1970 use floor_div, which keeps the remainders from being negative.
 */
#include "platform/os/local_time.h"

#include <time.h>

#include <ctime>
#include <limits>

namespace qs::os {
namespace {

// Null means the system's real-time clock.
CalendarClock calendar_clock = nullptr;

constexpr int64_t seconds_per_day = 86'400;
constexpr int64_t days_from_1601_to_1970 = 134'774;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
constexpr int64_t days_from_civil(int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era is 400 years, or 146,097 days, and 719,468 is the day number of 1970-01-01 counted
    // from 0000-03-01. That date has era 4, day of era 135,080, and 584,388 + 135,080 - 719,468 =
    // 0.
    return era * 146'097 + static_cast<int64_t>(day_of_era) - 719'468;
}

struct CivilDate {
    int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of days_from_civil, step by step: day 0 gives day of era 135,080, year of era 369
// and day of year 306, then shifted month 10, which is January, and so 1970-01-01.
constexpr CivilDate civil_from_days(int64_t days) {
    days += 719'468;
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146'097);
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    return {static_cast<int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}
static_assert(days_from_civil(1601, 1, 1) == -days_from_1601_to_1970);

constexpr bool leap_year(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table.
constexpr unsigned days_in_month(int64_t year, unsigned month) {
    constexpr unsigned lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : lengths[month - 1];
}

// Rounds down where C++ rounds towards zero: one second before 1970 falls on day -1, not day 0.
int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// tm counts years from 1900 and months from 0, and has no milliseconds. The caller's check on the
// year keeps it within 16 bits.
SystemTime fields_of_tm(const std::tm& tm) {
    return {static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
            static_cast<uint16_t>(tm.tm_wday),        static_cast<uint16_t>(tm.tm_mday),
            static_cast<uint16_t>(tm.tm_hour),        static_cast<uint16_t>(tm.tm_min),
            static_cast<uint16_t>(tm.tm_sec),         0};
}

// time_t and the tm fields hold only some of the years a 64-bit count can name.
bool fits_tm(int64_t unix_seconds) {
    // 2^40 seconds are about 34,800 years, enough to reach past the year 30827 where local_fields
    // stops.
    constexpr int64_t limit = int64_t{1} << 40;
    return unix_seconds > -limit && unix_seconds < limit;
}

}  // namespace

void set_calendar_clock(CalendarClock clock) { calendar_clock = clock; }

int64_t calendar_now_ns() {
    if (calendar_clock) return calendar_clock();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

int64_t unix_time_now() { return floor_div(calendar_now_ns(), 1'000'000'000); }

SystemTime local_time_now() {
    // One reading serves both the fields and the milliseconds, so they cannot come from different
    // seconds.
    const int64_t now = calendar_now_ns();
    SystemTime fields = local_fields(floor_div(now, 1'000'000'000)).value_or(SystemTime{});
    // 1,234,567,890 ns gives 1234 - 1000 = 234. Just before 1970, -1 ns gives -1 + 1000 = 999.
    fields.milliseconds = static_cast<uint16_t>(floor_div(now, 1'000'000) - floor_div(now, 1'000'000'000) * 1000);
    return fields;
}

int32_t standard_offset_west() {
    // tzset fills in `timezone`: the seconds west of UTC in standard time, with no daylight
    // saving, so places east are negative.
    tzset();
    return static_cast<int32_t>(timezone);
}

// localtime_r need not notice a changed TZ by itself.
void reload_time_zone() { tzset(); }

std::optional<SystemTime> utc_fields(int64_t unix_seconds) {
    const int64_t days = floor_div(unix_seconds, seconds_per_day);
    // Between 0 and 86,399 even before 1970, because the day was rounded down.
    const int64_t rest = unix_seconds - days * seconds_per_day;
    const CivilDate date = civil_from_days(days);
    // The years that a Windows system time can hold.
    if (date.year < 1601 || date.year > 30827) return std::nullopt;
    return SystemTime{static_cast<uint16_t>(date.year),
                      static_cast<uint16_t>(date.month),
                      static_cast<uint16_t>(floor_div(days + 4, 7) * -7 + days + 4),  // 1970-01-01 was a Thursday
                      static_cast<uint16_t>(date.day),
                      static_cast<uint16_t>(rest / 3600),
                      static_cast<uint16_t>(rest / 60 % 60),
                      static_cast<uint16_t>(rest % 60),
                      0};
}

std::optional<SystemTime> local_fields(int64_t unix_seconds) {
    if (!fits_tm(unix_seconds)) return std::nullopt;
    const auto time = static_cast<time_t>(unix_seconds);
    std::tm tm{};
    if (!localtime_r(&time, &tm)) return std::nullopt;
    if (tm.tm_year + 1900 < 1 || tm.tm_year + 1900 > 30827) return std::nullopt;
    return fields_of_tm(tm);
}

std::optional<int64_t> unix_from_local_fields(int year, int month, int day, int hour, int minute, int second) {
    if (year < -100'000 || year > 100'000) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Leaves it to the C library to find out whether daylight saving applies at that time.
    tm.tm_isdst = -1;
    const time_t time = mktime(&tm);
    // -1 is also one second before 1970; only then do the fields come back as that second.
    if (time == static_cast<time_t>(-1) && !(tm.tm_year == 69 && tm.tm_sec == 59 && tm.tm_min == 59)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(time);
}

// Fields out of range carry over instead of failing: month 14 of 2020 is February 2021, and day 0
// is the last day of the month before.
std::optional<int64_t> unix_from_utc_fields(int year, int month, int day, int hour, int minute, int second) {
    if (year < -1'000'000 || year > 1'000'000) return std::nullopt;
    const int64_t months = int64_t{year} * 12 + month - 1;
    const int64_t first_of_month =
        days_from_civil(floor_div(months, 12), static_cast<unsigned>(months - floor_div(months, 12) * 12 + 1), 1);
    return (first_of_month + day - 1) * seconds_per_day + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

FileTime file_time_from_unix(int64_t unix_seconds, uint32_t nanoseconds) {
    // Unsigned arithmetic: a time beyond what a file time can hold wraps rather than overflows.
    return {static_cast<uint64_t>(unix_seconds) * file_ticks_per_second + nanoseconds / 100 + file_time_of_unix_epoch};
}

int64_t unix_from_file_time(FileTime time) {
    // The unsigned difference read as signed makes times before 1970 negative; a single tick
    // before then rounds down to second -1.
    const auto ticks = static_cast<int64_t>(time.ticks - file_time_of_unix_epoch);
    return floor_div(ticks, static_cast<int64_t>(file_ticks_per_second));
}

std::optional<SystemTime> system_time_from_file_time(FileTime time) {
    // Ticks with the top bit set are refused, as they would be negative in a signed 64-bit count.
    if (time.ticks > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    const auto seconds = static_cast<int64_t>(time.ticks / file_ticks_per_second);
    std::optional<SystemTime> fields = utc_fields(seconds - days_from_1601_to_1970 * seconds_per_day);
    // 10,000 ticks make a millisecond, so a remainder of 1,234,567 ticks gives 123 and drops the
    // rest.
    if (fields) fields->milliseconds = static_cast<uint16_t>(time.ticks % file_ticks_per_second / 10'000);
    return fields;
}

std::optional<FileTime> file_time_from_system_time(const SystemTime& f) {
    // Unlike unix_from_utc_fields this refuses fields out of range, such as 29 February 1900. The
    // month is checked before days_in_month uses it as an index. The day of the week is not looked
    // at.
    if (f.year < 1601 || f.year > 30827 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > days_in_month(f.year, f.month) || f.hour > 23 || f.minute > 59 || f.second > 59 ||
        f.milliseconds > 999) {
        return std::nullopt;
    }
    const int64_t days = days_from_civil(f.year, f.month, f.day) + days_from_1601_to_1970;
    const int64_t seconds = days * seconds_per_day + f.hour * 3600 + f.minute * 60 + f.second;
    return FileTime{static_cast<uint64_t>(seconds) * file_ticks_per_second + f.milliseconds * uint64_t{10'000}};
}

}  // namespace qs::os
