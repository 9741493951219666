// The time functions that work on day numbers, whole days since 31 December 1899: Date, FullDate, Day, Month,
// Year, DayName, MonthName and DateToNum. They count days by the calendar alone, so no time zone or summer time
// moves a date.
#pragma once

#include <cstdint>
#include <span>

#include "builtins/handler_support.h"

namespace qs {

// The dates the player handles: 1 January 1970 to 5 February 2036.
inline constexpr int32_t first_day_number = 25568;
inline constexpr int32_t last_day_number = 49709;

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

// A day past the end of its month runs on into the next; so does a month past 12.
int64_t sf_day_number_of(int day, int month, int year);
CalendarDate sf_date_of(int64_t day_number);
// 0 Sunday to 6 Saturday.
int sf_weekday_of(int64_t day_number);

std::span<const SysFuncBinding> sf_time_functions();

}  // namespace qs
