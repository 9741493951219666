/*
 * Turns a time value into text by first breaking it down into calendar fields, with an empty
 * string when that fails. Dates go through one picture walker, which the short and long forms call
 * with the picture from the regional settings; month and weekday names come from the string table.
 * The time of day follows no picture: it is put together from the separate clock settings.
 */
#include "foundation/time/date_text.h"

#include <optional>

#include "foundation/messages/string_table.h"
#include "foundation/strings/formatted_output.h"
#include "foundation/strings/intl_settings.h"

namespace qs {
namespace {

// The names in the string table: weekdays from Sunday, months from January.
constexpr uint16_t short_weekday_names = 16;
constexpr uint16_t short_month_names = 32;
constexpr uint16_t long_month_names = 1184;
constexpr uint16_t long_weekday_names = 1200;

// The index counts from 0. Weekdays already do, but months run from 1, so callers pass month - 1:
// March in the short list is 32 + 2 = 34.
std::string_view name(uint16_t first, int index) { return res_string(StringId(first + index)); }

constexpr int noon = 12;

void put_field(std::string& out, int value, size_t run, std::string_view short_name, std::string_view long_name) {
    switch (run) {
        case 1: out += aprintf_string("%d", value); break;
        case 2: out += aprintf_string("%02d", value); break;
        case 3: out += short_name; break;
        // Four letters or more: a run of six still gives one long name.
        default: out += long_name; break;
    }
}

}  // namespace

std::string intl_day_month_name(TimeValue time, NameOf which) {
    const std::optional<os::SystemTime> fields = intl_fields_of(time);
    if (!fields) return {};
    return std::string{which == NameOf::weekday ? name(long_weekday_names, fields->day_of_week)
                                                : name(long_month_names, fields->month - 1)};
}

std::string intl_format_date(TimeValue time, std::string_view picture) {
    const std::optional<os::SystemTime> fields = intl_fields_of(time);
    if (!fields) return {};
    std::string out;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '"' || c == '\'') {
            // With no closing quote the rest of the picture is literal: end becomes the picture's
            // size, and i = end + 1 then ends the loop.
            const size_t end = std::min(picture.find(c, i + 1), picture.size());
            out += picture.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c != 'M' && c != 'd' && c != 'y') {
            out += c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        i += run;
        if (c == 'M') {
            const int month = fields->month;
            put_field(out, month, run, name(short_month_names, month - 1), name(long_month_names, month - 1));
        } else if (c == 'd') {
            const int weekday = fields->day_of_week;
            put_field(out, fields->day, run, name(short_weekday_names, weekday), name(long_weekday_names, weekday));
        } else {
            // Only a run of exactly two shortens the year: 2005 is 05 for yy, but 2005 for y, yyy
            // and yyyy.
            out += run == 2 ? aprintf_string("%02d", fields->year % 100) : aprintf_string("%d", fields->year);
        }
    }
    return out;
}

std::string intl_format_short_date(TimeValue time) { return intl_format_date(time, intl_settings().short_date); }
std::string intl_format_long_date(TimeValue time) { return intl_format_date(time, intl_settings().long_date); }

std::string intl_format_time(TimeValue time, bool with_seconds) {
    const std::optional<os::SystemTime> fields = intl_fields_of(time);
    if (!fields) return {};
    const IntlSettings& settings = intl_settings();
    int hour = fields->hour;
    std::string suffix;
    if (!settings.clock_24_hours) {
        suffix = " " + (hour < noon ? settings.morning : settings.afternoon);
        // Must follow the choice of suffix, which needs the 24-hour value. Hours 0 and 12 both
        // show as 12 and differ only by suffix; 13 becomes 1.
        hour = hour > noon ? hour - noon : hour == 0 ? noon : hour;
    }
    const std::string seconds =
        with_seconds ? aprintf_string("%s%02d", settings.time_separator, int32_t{fields->second}) : std::string{};
    return aprintf_string(settings.hour_leading_zero ? "%02d%s%02d%s%s" : "%d%s%02d%s%s", hour, settings.time_separator,
                          int32_t{fields->minute}, seconds, suffix);
}

}  // namespace qs
