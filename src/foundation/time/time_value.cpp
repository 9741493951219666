/*
 * Converts between Unix time and the 32-bit count from 1899, shifting by the standard offset for
 * the current time but not for dates built from fields.
 */
#include "foundation/time/time_value.h"

namespace qs {

TimeValue intl_now() {
    return static_cast<TimeValue>(os::unix_time_now() - os::standard_offset_west() + seconds_from_1899_to_1970);
}

std::optional<TimeValue> intl_make_date(int day, int month, int year) {
    const std::optional<int64_t> seconds = os::unix_from_utc_fields(year, month, day);
    if (!seconds) return std::nullopt;
    return static_cast<TimeValue>(*seconds + seconds_from_1899_to_1970);
}

std::optional<os::SystemTime> intl_fields_of(TimeValue time) {
    // Undoes the shift of intl_now, in 64 bits because values before 1970 give a negative Unix
    // time.
    return os::local_fields(int64_t{time} - seconds_from_1899_to_1970 + os::standard_offset_west());
}

int intl_date_part(TimeValue time, DatePart part) {
    const std::optional<os::SystemTime> fields = intl_fields_of(time);
    if (!fields) return 0;
    switch (part) {
        case DatePart::day: return fields->day;
        case DatePart::month: return fields->month;
        case DatePart::year: return fields->year;
    }
    return 0;
}

}  // namespace qs
