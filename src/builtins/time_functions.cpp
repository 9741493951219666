#include "builtins/time_functions.h"

#include <algorithm>

#include "foundation/messages/string_table.h"
#include "foundation/time/date_text.h"

namespace qs {

namespace {

// The long names in the string table, from January and from Sunday.
constexpr uint16_t first_month_name = 1184;
constexpr uint16_t first_weekday_name = 1200;

constexpr int first_year = 1970;
constexpr int last_year = 2036;
// Two-digit years stand for 1970 to 1999.
constexpr int two_digit_years_from = 70;
constexpr int century = 1900;
constexpr int days_per_week = 7;
constexpr int32_t seconds_per_day = 86400;
// Midday stays on its date whatever the zone and the summer time, when the date is made into text.
constexpr int32_t midday = seconds_per_day / 2;

// Days from 1 March of year 0 in the proleptic Gregorian calendar, counted in 400-year eras; the day number of
// 31 December 1899 on that count.
constexpr int64_t days_to_day_zero = 693900;

int64_t days_from_civil(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t year_of_era = year - era * 400;
    const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era;
}

int32_t clamped_day(const Value& argument) { return std::clamp(argument.integer(), first_day_number, last_day_number); }

TimeValue time_of(int32_t day_number) { return static_cast<TimeValue>(day_number) * seconds_per_day + midday; }

void sf_Date(std::span<Value> arguments, Value& result) {
    sf_set_text(result, intl_format_short_date(time_of(clamped_day(arguments[0]))));
}

void sf_FullDate(std::span<Value> arguments, Value& result) {
    sf_set_text(result, intl_format_long_date(time_of(clamped_day(arguments[0]))));
}

void sf_Day(std::span<Value> arguments, Value& result) { result.set_int(sf_date_of(clamped_day(arguments[0])).day); }

void sf_Month(std::span<Value> arguments, Value& result) {
    result.set_int(sf_date_of(clamped_day(arguments[0])).month);
}

void sf_Year(std::span<Value> arguments, Value& result) { result.set_int(sf_date_of(clamped_day(arguments[0])).year); }

void sf_DayName(std::span<Value> arguments, Value& result) {
    const int weekday = sf_weekday_of(clamped_day(arguments[0]));
    sf_set_text(result, res_string(static_cast<StringId>(first_weekday_name + weekday)));
}

void sf_MonthName(std::span<Value> arguments, Value& result) {
    const int month = sf_date_of(clamped_day(arguments[0])).month;
    sf_set_text(result, res_string(static_cast<StringId>(first_month_name + month - 1)));
}

// Years before 1970 give its first day and years after 2036 the last day the player handles.
void sf_DateToNum(std::span<Value> arguments, Value& result) {
    int year = arguments[2].integer();
    if (year >= two_digit_years_from && year < 100) year += century;
    if (year < first_year) {
        result.set_int(first_day_number);
        return;
    }
    if (year > last_year) {
        result.set_int(last_day_number);
        return;
    }
    const int month = std::clamp(arguments[1].integer(), 1, 12);
    const int day = std::clamp(arguments[0].integer(), 1, 31);
    result.set_int(static_cast<int32_t>(std::min<int64_t>(sf_day_number_of(day, month, year), last_day_number)));
}

constexpr SysFuncBinding bindings[] = {
    {"Date", sf_Date},           {"FullDate", sf_FullDate},   {"Day", sf_Day},
    {"Month", sf_Month},         {"Year", sf_Year},           {"DayName", sf_DayName},
    {"MonthName", sf_MonthName}, {"DateToNum", sf_DateToNum},
};

}  // namespace

int64_t sf_day_number_of(int day, int month, int year) {
    const int64_t years = year + (month - 1) / 12;
    const int month_of_year = (month - 1) % 12 + 1;
    return days_from_civil(years, month_of_year, 1) - days_to_day_zero + (day - 1);
}

CalendarDate sf_date_of(int64_t day_number) {
    const int64_t z = day_number + days_to_day_zero;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t day_of_era = z - era * 146097;
    const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    date.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2));
    return date;
}

// 31 December 1899, day 0, was a Sunday.
int sf_weekday_of(int64_t day_number) {
    const int64_t weekday = day_number % days_per_week;
    return static_cast<int>(weekday < 0 ? weekday + days_per_week : weekday);
}

std::span<const SysFuncBinding> sf_time_functions() { return bindings; }

}  // namespace qs
