// Numbers as text: the format flags that the calculation language, its system variables and display text use, and
// the one formatter behind them (at most 15 significant digits, "#" for what cannot be shown, no zero before the
// decimal character of a value below 1).
#pragma once

#include <cstdint>
#include <string>

namespace qs {

namespace number_format {
inline constexpr uint32_t plain = 0;
inline constexpr uint32_t decimals_mask = 0x1F;    // the number of fixed decimals...
inline constexpr uint32_t fixed_decimals = 0x800;  // ...when this is set
inline constexpr uint32_t keep_trailing_zeros = 0x80;
inline constexpr uint32_t group_thousands = 0x8000;
inline constexpr uint32_t decimal_char_mask = 0x300;  // 0: the settings' character
inline constexpr uint32_t decimal_point = 0x100;
inline constexpr uint32_t decimal_comma = 0x200;
inline constexpr uint32_t decimal_point_too = 0x300;
inline constexpr uint32_t thousands_char_mask = 0x3000;  // 0: the settings' character
inline constexpr uint32_t thousands_point = 0x1000;
inline constexpr uint32_t thousands_comma = 0x2000;
inline constexpr uint32_t thousands_comma_too = 0x3000;
inline constexpr uint32_t zero_pad_mask = 0x600000;  // either bit: pad the integer part to m + 1 digits...
inline constexpr uint32_t zero_pad_shift = 16;       // ...m being bits 16 to 20
inline constexpr uint32_t zero_pad_digits_mask = 0x1F;

// The calculation language's defaults: up to 11 decimals without trailing zeros, and integers as they are.
inline constexpr uint32_t default_real = fixed_decimals | 11;
inline constexpr uint32_t default_integer = plain;
}  // namespace number_format

inline constexpr int max_significant_digits = 15;

std::string intl_format_real(double value, uint32_t flags);
std::string intl_format_int(int32_t value, uint32_t flags);

}  // namespace qs
