/*
 * Converts text one character at a time, with Unicode code points as the middle step. One table
 * serves both directions: code_point_of() indexes it by byte, and byte_of() searches it by code
 * point.
 */
#include "platform/host/windows_1252.h"

#include <cstdint>

namespace qs::host {

namespace {

// 0x80 to 0x9F; 0 where the code page leaves a byte undefined (it then stands for the C1 control of that number).
constexpr char32_t upper_controls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t code_point_of(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0 && upper_controls[byte - 0x80]) return upper_controls[byte - 0x80];
    return byte;
}

char byte_of(char32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point < 0x100)) return static_cast<char>(code_point);
    // Zero entries can't match here, since code point 0 has already returned above. 0x20AC matches
    // entry 0 and gives byte 0x80.
    for (int i = 0; i < 32; ++i)
        if (upper_controls[i] == code_point) return static_cast<char>(0x80 + i);
    if (code_point >= 0x80 && code_point < 0xA0) return static_cast<char>(code_point);
    return '?';
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes are enough, as the largest code point in the table is 0x2122.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8_from_1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (const char c : text) append_utf8(out, code_point_of(static_cast<uint8_t>(c)));
    return out;
}

std::string windows_1252_from_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out += '?';  // a stray byte
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: E2 82 AC has length 3 and mask 0x0F, so c goes
        // from 0x2 to 0x82 to 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        out += valid ? byte_of(c) : '?';
        // After a bad sequence only the lead is skipped, so the bytes behind it are read afresh
        // and a valid character among them survives.
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

}  // namespace qs::host
