/*
 * Edits text in buffers and strings whose size is given by the caller, where a NUL ends the text
 * even if more bytes follow. Most functions first cut their input at that NUL, then limit the work
 * to the space that remains once the terminator is counted. Loading from the string table, the
 * bounded copy and the append all end in the same copy routine, so they cut and terminate alike.
 * The number filter also depends on the regional settings for its decimal characters.
 */
#include "foundation/strings/bounded_strings.h"

#include <algorithm>

#include "foundation/messages/string_table.h"
#include "foundation/strings/intl_settings.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

constexpr std::string_view white_space = " \t\n\v\f\r";
constexpr std::string_view sign_set = "+-";
constexpr std::string_view digit_set = "0123456789";

// Without a NUL, find gives npos and substr keeps the whole text.
std::string_view before_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

size_t str_load(std::span<char> buffer, uint16_t base, int offset) {
    // The sum is cut to 16 bits, so base 65535 with offset 1 asks for string 0.
    const std::optional<std::string_view> text = res_find_string(StringId(static_cast<uint16_t>(base + offset)));
    return str_copy(buffer, text.value_or(std::string_view{}));
}

std::string_view str_view(std::span<const char> buffer) {
    return before_nul(std::string_view{buffer.data(), buffer.size()});
}

size_t str_copy(std::span<char> destination, std::string_view source) {
    if (destination.empty()) return 0;
    source = before_nul(source);
    // One place is kept for the NUL: ten characters going into a buffer of 8 are cut to 7.
    const size_t count = std::min(source.size(), destination.size() - 1);
    std::copy_n(source.begin(), count, destination.begin());
    destination[count] = '\0';
    return count;
}

char* str_copy_n(std::span<char> destination, std::string_view source, size_t maximum) {
    (void)str_copy(destination.first(std::min(maximum, destination.size())), source);
    return destination.data();
}

void str_copy_to(std::string_view source, std::span<char> destination) {
    if (destination.empty() || source.data() == destination.data()) return;
    source = before_nul(source);
    // Two places are held back, so a buffer of 10 takes 8 characters; sizes 1 and 2 take none and
    // are only filled with NULs.
    const size_t room = destination.size() < 2 ? 0 : destination.size() - 2;
    const size_t count = std::min(source.size(), room);
    std::copy_n(source.begin(), count, destination.begin());
    std::fill(destination.begin() + count, destination.end(), '\0');
}

char* str_append(std::span<char> destination, std::string_view source) {
    const size_t length = str_view(destination).size();
    // The copy starts on the old NUL and overwrites it. With "abcde" in a buffer of 8, three
    // places remain, for two characters and the new NUL.
    if (length < destination.size()) (void)str_copy(destination.subspan(length), source);
    return destination.data();
}

int str_ncmp(std::string_view a, std::string_view b, size_t n) {
    a = before_nul(a);
    b = before_nul(b);
    for (size_t i = 0; i < n; ++i) {
        // Past its end a text reads as 0, so a shorter text sorts first: "ab" against "abc" gives
        // 0 - 99 = -99.
        const int x = i < a.size() ? static_cast<uint8_t>(a[i]) : 0;
        const int y = i < b.size() ? static_cast<uint8_t>(b[i]) : 0;
        if (x != y) return x - y;
        if (x == 0) break;
    }
    return 0;
}

bool str_first_char_equal(std::string_view a, std::string_view b) {
    // Testing a[0] for NUL is enough, since b[0] must equal it.
    return !a.empty() && !b.empty() && a[0] != '\0' && a[0] == b[0];
}

bool str_char_in_list(char c, std::string_view list) {
    return c != '\0' && before_nul(list).find(c) != std::string_view::npos;
}

int32_t str_to_int(std::string_view text) {
    text = before_nul(text);
    // Text of nothing but white space gives npos, which is brought back to the size so that the
    // loop below finds no digits and the result is 0.
    size_t i = std::min(text.find_first_not_of(white_space), text.size());
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && sign_set.find(text[i]) != std::string_view::npos) ++i;
    int32_t value = 0;
    for (; i < text.size() && digit_set.find(text[i]) != std::string_view::npos; ++i) {
        // Wrapping keeps overflow defined: "2147483648" becomes -2147483648. A second sign is not
        // a digit, so "+-5" gives 0.
        value = wrapping_add(wrapping_mul(value, 10), text[i] - '0');
    }
    return negative ? wrapping_sub(0, value) : value;
}

std::string str_keep_number_chars(std::string_view text, size_t size) {
    std::string out;
    if (size == 0) return out;
    const std::string_view decimals = intl_decimal_set();
    // The limit counts characters examined, not kept: with size 5 and the default settings,
    // "1,234" is read as "1,23" and gives "123".
    for (const char c : before_nul(text).substr(0, size - 1)) {
        if (digit_set.find(c) != std::string_view::npos || sign_set.find(c) != std::string_view::npos) {
            out += c;
        } else if (decimals.find(c) != std::string_view::npos) {
            out += '.';
        }
    }
    return out;
}

std::string str_quote(std::string_view text, size_t size) {
    if (size < 3) return {};
    std::string out = "\"";
    for (const char c : before_nul(text)) {
        const size_t needed = (c == '"' || c == '\\') ? 2 : 1;
        // With size 6, a"bc stops before the b: the opening quote, a, and the escaped quote take 4
        // places, and the last two go to the closing quote and NUL.
        if (out.size() + needed + 2 > size) break;  // the closing quote and the NUL must still fit
        if (needed == 2) out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void str_cr_to_crlf(std::string& text, size_t size) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || (i + 1 < text.size() && text[i + 1] == '\n')) continue;
        // The 2 stands for the new LF and the NUL. Once one LF doesn't fit, later CRs stay bare as
        // well.
        if (text.size() + 2 > size) break;
        text.insert(i + 1, 1, '\n');
    }
}

void str_crlf_to_cr(std::string& text) {
    size_t kept = 0;
    char previous = '\0';
    for (const char c : text) {
        // Compacts in place; kept never passes the reading position. The test looks at the
        // character read before, so CR LF LF loses only its first LF.
        if (!(c == '\n' && previous == '\r')) text[kept++] = c;
        previous = c;
    }
    text.resize(kept);
}

size_t str_count_cr(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\r')); }

void str_replace_char(std::string& text, char old_char, char new_char) {
    if (new_char == '\0') {
        // When old_char is absent, npos is clamped to the size and the text stays whole.
        text.resize(std::min(text.find(old_char), text.size()));
        return;
    }
    std::replace(text.begin(), text.end(), old_char, new_char);
}

}  // namespace qs
