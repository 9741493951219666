#include "foundation/strings/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "foundation/strings/intl_settings.h"

namespace qs {
namespace {

// A longer text cannot be shown in the buffers that numbers are written to.
constexpr int longest_number = 90;

// A magnitude rounded to a number of decimals: the integer digits without leading zeros, and exactly `decimals`
// fraction digits. `point` is where the first significant digit stands, counted as the system's fixed-decimal
// conversion counts it: the number of integer digits, or minus the zeros after the decimal point of a value below 1.
struct FixedDigits {
    std::string whole;
    std::string fraction;
    int point = 0;
};

FixedDigits fixed_digits(double magnitude, int decimals) {
    // The exact expansion is printed well past the rounding digit: a double lies at least a 2 x 10^decimals-th of
    // its unit in the last place away from any half-way point it is not on, so those extra places tell a true tie
    // (rounded away from zero) from a value just below one.
    const int places = 2 * decimals + 20;
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", places, magnitude);
    const std::string_view printed{text};
    const size_t dot = printed.find('.');
    std::string digits{printed.substr(0, dot)};
    digits += printed.substr(dot + 1, static_cast<size_t>(decimals));
    if (printed[dot + 1 + static_cast<size_t>(decimals)] >= '5') {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    FixedDigits out;
    out.fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
    out.whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    out.whole.erase(0, std::min(out.whole.find_first_not_of('0'), out.whole.size()));
    if (!out.whole.empty()) {
        out.point = static_cast<int>(out.whole.size());
    } else if (const size_t first = out.fraction.find_first_not_of('0'); first != std::string::npos) {
        out.point = -static_cast<int>(first);
    } else {
        out.point = magnitude == 0 ? 0 : -decimals;
    }
    return out;
}

void put_grouped(std::string& out, std::string_view digits, char separator) {
    size_t group = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (size_t i = 0; i < digits.size(); i += group, group = 3) {
        if (i > 0 && separator != '\0') out += separator;
        out += digits.substr(i, group);
    }
}

}  // namespace

std::string intl_format_real(double value, uint32_t flags) {
    using namespace number_format;
    std::string out;
    // A not-a-number has no sign to show, whatever its sign bit says.
    if (std::signbit(value) && !std::isnan(value)) out += '-';
    if (!std::isfinite(value)) return out + '#';

    const double magnitude = std::fabs(value);
    int decimals = (flags & fixed_decimals) ? static_cast<int>(flags & decimals_mask) : 0;
    FixedDigits digits = fixed_digits(magnitude, decimals);
    if (decimals + digits.point > max_significant_digits) {
        decimals = std::max(0, max_significant_digits - digits.point);
        digits = fixed_digits(magnitude, decimals);
    }
    if (decimals + static_cast<int>(digits.whole.size()) + 2 > longest_number) return out + '#';

    if (flags & zero_pad_mask) {
        const int m = static_cast<int>(flags >> zero_pad_shift & zero_pad_digits_mask);
        const int zeros = m - static_cast<int>(digits.whole.size()) + 1;
        if (zeros > 0) digits.whole.insert(0, static_cast<size_t>(zeros), '0');
    }
    const char thousands = (flags & group_thousands) ? intl_thousands_char(flags) : '\0';
    put_grouped(out, digits.whole, thousands);

    if (decimals > 0) {
        std::string_view fraction = digits.fraction;
        if (!(flags & keep_trailing_zeros)) fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
        if (!fraction.empty()) {
            // An empty decimal setting would end the text here; the point stands in for it.
            const char decimal = intl_decimal_char(flags);
            out += decimal != '\0' ? decimal : '.';
            out += fraction;
        } else if (digits.whole.empty()) {
            out += '0';
        }
    } else if (digits.whole.empty()) {
        out += '0';
    }

    // No negative zero.
    if (out[0] == '-' &&
        out.find_first_not_of(std::string{"0.,"} + thousands + intl_decimal_char(flags), 1) == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

std::string intl_format_int(int32_t value, uint32_t flags) { return intl_format_real(value, flags); }

}  // namespace qs
