// The user's regional settings, read once at start-up from the intl section of WIN.INI: the decimal, thousands and
// list characters that numbers are scanned and printed with, and the pictures of dates and times.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs {

struct IntlSettings {
    // Each character is the first of its key's value (NUL for an empty value); each set is the value followed by
    // the character that is always accepted as well.
    char decimal = '.';
    char thousands = ',';
    char list = ',';
    std::string decimal_set = "..";
    std::string thousands_set = ",,";
    std::string list_set = ",,";

    std::string short_date = "M/d/yy";
    std::string long_date = "dddd, MMMM d, yyyy";
    std::string time_separator = ":";
    std::string morning = "AM";
    std::string afternoon = "PM";
    bool clock_24_hours = false;
    bool hour_leading_zero = false;
};

// Reads the settings from a WIN.INI; an empty path, a missing file or a missing key gives the defaults above.
void intl_init(const std::filesystem::path& win_ini);
const IntlSettings& intl_settings();

// Number format flags choose the decimal and thousands characters, or leave them to the settings.
char intl_decimal_char(uint32_t format_flags);
char intl_thousands_char(uint32_t format_flags);
std::string_view intl_decimal_set();

}  // namespace qs
