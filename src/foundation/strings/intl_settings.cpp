/*
 * Holds one shared set of regional settings, filled by intl_init and read by number formatting and
 * text filtering. Until intl_init runs, or when the file's path cannot be used, the defaults of
 * IntlSettings apply. The character functions let format flags override the settings, so callers
 * pass their flags instead of reading the fields directly.
 */
#include "foundation/strings/intl_settings.h"

#include "foundation/strings/number_format.h"
#include "platform/os/profile.h"
#include "platform/os/windows_paths.h"

namespace qs {
namespace {

constexpr std::string_view intl_section = "intl";

// The buffer sizes the settings are read into, which cut longer values.
constexpr size_t character_value_size = 43;
constexpr size_t date_picture_size = 100;
constexpr size_t time_separator_size = 8;
constexpr size_t day_half_size = 7;

IntlSettings settings;

// Fills a character and its set from one key. A decimal value of "," gives the character ',' and
// the set ",.", so input with a point still counts; an empty value gives NUL and the set ".".
void set_character(const os::Profile& file, std::string_view key, std::string_view fallback, char always_accepted,
                   char& character, std::string& set) {
    const std::string value = os::profile_string(file, intl_section, key, fallback, character_value_size);
    character = value.empty() ? '\0' : value[0];
    set = value + always_accepted;
}

}  // namespace

void intl_init(const std::filesystem::path& host_win_ini) {
    // Resetting first means that each early return below leaves plain defaults, with nothing kept
    // from an earlier call. The fields read further down also serve as their own fallbacks.
    settings = IntlSettings{};
    if (host_win_ini.empty()) return;
    const Result<std::string> windows_path = os::windows_path_of_host(host_win_ini.string());
    if (!windows_path) return;
    // Read once: the settings are many keys of one file.
    const os::Profile win_ini = os::read_profile(*windows_path);
    const auto text = [&win_ini](std::string_view key, std::string_view fallback, size_t size) {
        return os::profile_string(win_ini, intl_section, key, fallback, size);
    };
    set_character(win_ini, "sDecimal", ".", '.', settings.decimal, settings.decimal_set);
    set_character(win_ini, "sThousand", ",", ',', settings.thousands, settings.thousands_set);
    set_character(win_ini, "sList", ",", ',', settings.list, settings.list_set);
    settings.short_date = text("sShortDate", settings.short_date, date_picture_size);
    settings.long_date = text("sLongDate", settings.long_date, date_picture_size);
    settings.time_separator = text("sTime", settings.time_separator, time_separator_size);
    settings.morning = text("s1159", settings.morning, day_half_size);
    settings.afternoon = text("s2359", settings.afternoon, day_half_size);
    // Any nonzero number switches the option on.
    settings.clock_24_hours = os::profile_int(win_ini, intl_section, "iTime", 0) != 0;
    settings.hour_leading_zero = os::profile_int(win_ini, intl_section, "iTLzero", 0) != 0;
}

const IntlSettings& intl_settings() { return settings; }

char intl_decimal_char(uint32_t flags) {
    // Flags win over the settings: the mask covers two bits, and only when both are clear does the
    // user's character apply. That character can be NUL, for which intl_format_real writes a
    // point.
    switch (flags & number_format::decimal_char_mask) {
        case number_format::decimal_point:
        case number_format::decimal_point_too: return '.';
        case number_format::decimal_comma: return ',';
        default: return settings.decimal;
    }
}

char intl_thousands_char(uint32_t flags) {
    switch (flags & number_format::thousands_char_mask) {
        case number_format::thousands_point: return '.';
        case number_format::thousands_comma:
        case number_format::thousands_comma_too: return ',';
        // A NUL from an empty setting makes the formatter write the digits without separators.
        default: return settings.thousands;
    }
}

// The view points into the shared settings, so it must not be kept across another intl_init.
std::string_view intl_decimal_set() { return settings.decimal_set; }

}  // namespace qs
