// Helpers over NUL-terminated text in fixed buffers: copies and appends that never pass the buffer's size, and the
// small edits (quoting, line ends, a digit filter) that text fields and the calculation language share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qs {

// Loads string base + offset of the string table into the buffer, cut to fit with its NUL; the length, or 0 (and
// an empty text) when the string is missing.
size_t str_load(std::span<char> buffer, uint16_t base, int offset);

// The text in a buffer: up to its first NUL, or all of it when there is none.
std::string_view str_view(std::span<const char> buffer);

// Copies at most destination.size() - 1 characters and a NUL (nothing into an empty buffer); returns the count.
size_t str_copy(std::span<char> destination, std::string_view source);
// The system's bounded copy: at most maximum - 1 characters (and the buffer's size - 1) and a NUL.
char* str_copy_n(std::span<char> destination, std::string_view source, size_t maximum);
// Copies at most destination.size() - 2 characters, NUL-fills the rest and ends the buffer with a NUL; a source
// that is the destination itself is left alone.
void str_copy_to(std::string_view source, std::span<char> destination);
// Appends as much of the source as keeps the text within destination.size() - 1 characters. A buffer holding no
// NUL is left alone, since its text has no known end.
char* str_append(std::span<char> destination, std::string_view source);

// The difference of the first differing bytes among the first n (a NUL ends both texts), or 0.
int str_ncmp(std::string_view a, std::string_view b, size_t n);
bool str_first_char_equal(std::string_view a, std::string_view b);
bool str_char_in_list(char c, std::string_view list);
// The byte as an unsigned character code.
inline int str_char_at(const char* at) { return static_cast<uint8_t>(*at); }

// White space, an optional sign, then decimal digits up to the first other character; 0 when there are none.
// The value wraps at 32 bits.
int32_t str_to_int(std::string_view text);

// Examines at most size - 1 characters of the text: digits and signs are kept, every character of the decimal set
// becomes ".", everything else (thousands characters, blanks, letters) is dropped.
std::string str_keep_number_chars(std::string_view text, size_t size);

// The text in double quotes, with a backslash before each double quote and backslash inside, cut between
// characters so that it fits a buffer of `size` with its closing quote and NUL. Empty when not even "" fits.
std::string str_quote(std::string_view text, size_t size);

// Inserts an LF after every CR that has none, as long as the text and its NUL still fit a buffer of `size`.
void str_cr_to_crlf(std::string& text, size_t size);
void str_crlf_to_cr(std::string& text);
size_t str_count_cr(std::string_view text);
// Replaces every `old_char` by `new_char`; a NUL as the new character ends the text at the first one instead.
void str_replace_char(std::string& text, char old_char, char new_char);

}  // namespace qs
