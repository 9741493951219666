// The character set every piece is written in, Windows-1252, with its fixed case, class and collation tables, so
// that text behaves as the author saw it whatever the locale of the process. UTF-8 appears only at the host's edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qs::os {

// Upper and lower case of one byte; bytes without a case partner (ß, µ, ª, º, ƒ, digits...) are unchanged.
uint8_t upper_of(uint8_t byte);
uint8_t lower_of(uint8_t byte);
inline char upper_of(char c) { return static_cast<char>(upper_of(static_cast<uint8_t>(c))); }
inline char lower_of(char c) { return static_cast<char>(lower_of(static_cast<uint8_t>(c))); }

// Character classes, as the system's character-type functions answer them for this character set.
bool is_alpha(uint8_t byte);
bool is_upper(uint8_t byte);
bool is_lower(uint8_t byte);
bool is_digit(uint8_t byte);    // only 0 to 9: superscripts and fractions are punctuation
bool is_space(uint8_t byte);    // tab, line feed, vertical tab, form feed, CR, blank and the no-break space
bool is_punct(uint8_t byte);    // printable, neither letter, digit nor space
bool is_control(uint8_t byte);  // 0 to 31, 127 and the five bytes that the character set leaves undefined
inline bool is_alpha(char c) { return is_alpha(static_cast<uint8_t>(c)); }
inline bool is_upper(char c) { return is_upper(static_cast<uint8_t>(c)); }
inline bool is_lower(char c) { return is_lower(static_cast<uint8_t>(c)); }
inline bool is_digit(char c) { return is_digit(static_cast<uint8_t>(c)); }
inline bool is_space(char c) { return is_space(static_cast<uint8_t>(c)); }
inline bool is_punct(char c) { return is_punct(static_cast<uint8_t>(c)); }

// Case conversion of whole texts.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// Word-sort comparison of the system, negative, zero or positive. Letters come after digits, digits after
// punctuation and symbols; accented letters sort with their base letter, æ œ ß as two letters. Differences weigh
// in this order: letters, then accents, then case (lower before upper: "a" < "A" < "b"), then hyphens, soft
// hyphens and apostrophes, which otherwise count for nothing ("coop" < "co-op" < "cooper"). Texts end at a NUL.
int compare_text(std::string_view a, std::string_view b);
// The same with case left out: "abc" and "ABC" are equal; "é" and "e" still differ.
int compare_text_ignoring_case(std::string_view a, std::string_view b);

// The host's edge. Bytes that the character set leaves undefined keep their C1 code points, so every byte survives
// a round trip; a code point the character set lacks, or a malformed sequence, becomes "?".
std::string utf8_from_ansi(std::string_view text);
std::string ansi_from_utf8(std::string_view utf8);
char32_t code_point_of(uint8_t byte);

}  // namespace qs::os
