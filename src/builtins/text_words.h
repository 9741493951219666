// Words as the character functions see them: runs of characters that are not blanks (tab, line feed, carriage
// return, space), the same words that typed answers are matched by.
#pragma once

#include <cstddef>
#include <string_view>

namespace qs {

constexpr bool sf_is_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

struct WordSpan {
    size_t start = 0;
    size_t length = 0;
};

// The first word at or after `from`; false when only blanks are left.
inline bool sf_next_word(std::string_view text, size_t from, WordSpan& word) {
    while (from < text.size() && sf_is_blank(text[from])) ++from;
    if (from >= text.size()) return false;
    size_t end = from;
    while (end < text.size() && !sf_is_blank(text[end])) ++end;
    word = {from, end - from};
    return true;
}

}  // namespace qs
