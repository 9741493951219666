// Words and numbers as the character functions see them. Words are runs of characters that are not blanks (tab,
// line feed, carriage return, space), the same words that typed answers are matched by.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/strings/intl_settings.h"
#include "platform/os/codepage.h"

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

// Numbers in a text: a digit, a sign or a decimal separator (the locale's or ".") starts one when digits follow
// in the right order. One begun by digits may take one separator and the digits after it.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    // The next number's characters; false when there is none.
    bool next(std::string_view& number) {
        for (; at_ < text_.size(); ++at_) {
            const size_t length = number_at(at_);
            if (length == 0) continue;
            number = text_.substr(at_, length);
            at_ += length;
            return true;
        }
        return false;
    }

private:
    bool digit(size_t i) const { return i < text_.size() && os::is_digit(text_[i]); }
    bool separator(size_t i) const {
        return i < text_.size() && (text_[i] == '.' || intl_decimal_set().find(text_[i]) != std::string_view::npos);
    }
    bool sign(size_t i) const { return i < text_.size() && (text_[i] == '+' || text_[i] == '-'); }
    size_t digits_from(size_t i) const {
        while (digit(i)) ++i;
        return i;
    }

    // The length of the number that starts at i, 0 when none does.
    size_t number_at(size_t i) const {
        const size_t body = sign(i) ? i + 1 : i;
        if (digit(body)) {
            size_t end = digits_from(body);
            if (separator(end)) end = digits_from(end + 1);
            return end - i;
        }
        if (separator(body) && digit(body + 1)) return digits_from(body + 1) - i;
        return 0;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace qs
