/*
 * Converts names between UTF-8 and Windows-1252 by way of single code points, without the process
 * locale. One table serves both directions for bytes 0x80 to 0x9F; the other bytes equal their
 * code points. The strict and the lossy conversion share one decoder and differ in what they do
 * with a character that fails.
 */
#include "platform/os/host_names.h"

#include <array>
#include <cstdint>

namespace qs::os {
namespace {

// Code points of 0x80 to 0x9F; the five bytes that Windows-1252 leaves unassigned stand for the C1 controls of the
// same value, as the platform's own conversion does.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t code_point_of(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? high_controls[byte - 0x80] : char32_t{byte};
}

std::optional<char> byte_of(char32_t code_point) {
    // Code points 0x80 to 0x9F must go through the table: U+0081 is found there and gives 0x81,
    // but U+0080 is not, because byte 0x80 is the euro sign.
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point < 0x100)) return static_cast<char>(code_point);
    for (size_t i = 0; i < high_controls.size(); ++i) {
        if (high_controls[i] == code_point) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// Three bytes are enough, as every code point from code_point_of is below 0x10000. The euro sign,
// 0x20AC, becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of UTF-8 text, or nothing for a malformed sequence (which is then skipped a byte at a time).
std::optional<char32_t> next_code_point(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // `length` counts the bytes after the lead: 1 from 0xC2, 2 from 0xE0, 3 from 0xF0, and -1 for
    // a byte that cannot lead.
    const int length = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (length < 0 || at + static_cast<size_t>(length) > text.size()) return std::nullopt;
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three bytes to follow.
    char32_t c = lead & (0x3F >> length);
    for (int i = 0; i < length; ++i) {
        const auto follow = static_cast<unsigned char>(text[at]);
        // `at` stays on the offending byte, which is read next as a lead of its own: E2 41 42
        // gives one failure, then "AB".
        if ((follow & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (follow & 0x3F);
        ++at;
    }
    return c;
}

}  // namespace

std::string utf8_of_windows(std::string_view windows) {
    std::string out;
    out.reserve(windows.size());
    for (char c : windows) append_utf8(out, code_point_of(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> windows_of_utf8(std::string_view utf8) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const auto code_point = next_code_point(utf8, at);
        const auto byte = code_point ? byte_of(*code_point) : std::nullopt;
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

std::string windows_of_utf8_lossy(std::string_view utf8) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const auto code_point = next_code_point(utf8, at);
        // A well-formed character outside Windows-1252 gives one '?', however many bytes it took.
        out += code_point ? byte_of(*code_point).value_or('?') : '?';
    }
    return out;
}

char upper_case(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 0x20);
    // Capitals lie 0x20 below, so 0xE9 becomes 0xC9. 0xF7 is the division sign and has no capital,
    // and the capital of 0xFF is at 0x9F, handled below.
    if (byte >= 0xE0 && byte != 0xF7 && byte != 0xFF) return static_cast<char>(byte - 0x20);
    switch (byte) {
        case 0x9A: return static_cast<char>(0x8A);
        case 0x9C: return static_cast<char>(0x8C);
        case 0x9E: return static_cast<char>(0x8E);
        case 0xFF: return static_cast<char>(0x9F);
        default: return c;
    }
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // Case does not change the length, since both texts must be Windows-1252 with one byte to a
    // character.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper_case(a[i]) != upper_case(b[i])) return false;
    }
    return true;
}

}  // namespace qs::os
