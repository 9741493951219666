// Dates and times as text, in the pictures of the regional settings: day and month names, short and long dates,
// and the time of day on a 12- or 24-hour clock.
#pragma once

#include <string>
#include <string_view>

#include "foundation/time/time_value.h"

namespace qs {

enum class NameOf : int { weekday = 0, month = 1 };
std::string intl_day_month_name(TimeValue time, NameOf which);

// A picture is read left to right: M, MM, MMM and MMMM for the month as a number, two digits, a short and a long
// name; d, dd, ddd and dddd the same for the day and weekday; yy the year's last two digits and y or yyy the whole
// year; text in double or single quotes as it stands, and any other character as itself.
// All of these are empty when the value cannot be broken down.
std::string intl_format_date(TimeValue time, std::string_view picture);
std::string intl_format_short_date(TimeValue time);
std::string intl_format_long_date(TimeValue time);
std::string intl_format_time(TimeValue time, bool with_seconds);

}  // namespace qs
