// The texts and parts of dates, times and names that system variables give.
#include <cstdio>

#include "builtins/system_variables.h"
#include "foundation/files/settings.h"
#include "foundation/time/date_text.h"
#include "platform/os/codepage.h"

namespace qs {
namespace {

// Builds the texts and numbers that system variables give for times, durations, user names and
// search paths. Each function works from its arguments, the current time or the piece's settings,
// and nothing is kept between calls. The limit here caps the joined search path in bytes.
constexpr size_t search_path_limit = 30000;

}  // namespace

std::string sv_format_time_value(TimeValue time, TimeText form) {
    switch (form) {
        case TimeText::short_date: return intl_format_short_date(time);
        case TimeText::long_date: return intl_format_long_date(time);
        case TimeText::time: return intl_format_time(time, false);
        case TimeText::time_with_seconds: return intl_format_time(time, true);
    }
    return {};
}

std::string sv_format_hours_minutes(uint32_t seconds) {
    char text[24];
    const uint32_t minutes = seconds / 60;
    // Hours run on past a day and odd seconds are dropped: 93784 seconds make 1563 minutes, shown
    // as "26:03".
    std::snprintf(text, sizeof text, "%u:%02u", minutes / 60, minutes % 60);
    return text;
}

std::string sv_user_first_name(std::string_view user_name) {
    const size_t comma = user_name.find(',');
    // With a comma the name is read as last name first: "Doe, ann lee" leaves " ann lee" and gives
    // "Ann".
    std::string_view rest = comma == std::string_view::npos ? user_name : user_name.substr(comma + 1);
    const size_t start = rest.find_first_not_of(' ');
    // An empty or all-blank name stops here, so first[0] below has a character to change.
    if (start == std::string_view::npos) return {};
    rest = rest.substr(start);
    std::string first(rest.substr(0, rest.find(' ')));
    first[0] = os::upper_of(first[0]);
    return first;
}

std::string sv_search_path_text(std::string_view own_path, std::string_view piece_file_name) {
    const PieceSearchPaths settings = ini_search_paths(piece_file_name);
    std::string joined;
    for (std::string_view part : {own_path, std::string_view{settings.piece}, std::string_view{settings.directory}}) {
        // Skipping empty parts keeps stray semicolons out of the list.
        if (part.empty()) continue;
        if (!joined.empty()) joined += ';';
        joined += part;
    }
    if (joined.size() > search_path_limit) joined.resize(search_path_limit);
    return joined;
}

int32_t sv_time_part(TimePart part) {
    // One reading of the clock is split into fields; if that fails, the part reads as 0.
    const std::optional<os::SystemTime> now = intl_fields_of(intl_now());
    if (!now) return 0;
    switch (part) {
        case TimePart::day: return now->day;
        case TimePart::month: return now->month;
        case TimePart::year: return now->year;
        case TimePart::hour: return now->hour;
        case TimePart::minute: return now->minute;
        case TimePart::second: return now->second;
    }
    return 0;
}

}  // namespace qs
