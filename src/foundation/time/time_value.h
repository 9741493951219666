// The date and time number of the calculation language: seconds since 1899-12-31 00:00 in local standard time, in
// 32 bits. It wraps early in 2036, and is stored and compared in that form, so it must stay 32 bits.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/local_time.h"

namespace qs {

using TimeValue = uint32_t;

inline constexpr int64_t seconds_from_1899_to_1970 = 2'209'075'200;

TimeValue intl_now();

// 00:00 of a date. A day or month beyond its range runs on into the next month or year. The fields count as
// standard time, so that the value of a date is a whole number of days in every season.
std::optional<TimeValue> intl_make_date(int day, int month, int year);

enum class DatePart : int { day = 0, month = 1, year = 2 };
// The day of the month, the month 1 to 12 or the four-digit year; 0 when the value cannot be broken down.
int intl_date_part(TimeValue time, DatePart part);

// The local calendar fields of a value, daylight saving applied.
std::optional<os::SystemTime> intl_fields_of(TimeValue time);

}  // namespace qs
