#include "builtins/word_functions.h"

#include <string>

#include "builtins/text_words.h"
#include "foundation/strings/intl_settings.h"
#include "platform/os/codepage.h"
#include "platform/os/integers.h"

namespace qs {

namespace {

void sf_WordCount(std::span<Value> arguments, Value& result) {
    const ValueText text{arguments[0]};
    int32_t count = 0;
    for (WordSpan word; sf_next_word(text.text(), word.start + word.length, word);) ++count;
    result.set_int(count);
}

void sf_GetWord(std::span<Value> arguments, Value& result) {
    const int32_t wanted = arguments[0].integer();
    const ValueText text{arguments[1]};
    if (wanted < 1) return;
    int32_t n = 0;
    for (WordSpan word; sf_next_word(text.text(), word.start + word.length, word);) {
        if (++n == wanted) {
            sf_set_text(result, text.text().substr(word.start, word.length));
            return;
        }
    }
}

// With a flag of exactly 1 only the text's first word; otherwise every word.
void sf_Capitalize(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const bool first_only = sf_int_or(arguments, 1, 0) == 1;
    std::string text{held.text()};
    for (WordSpan word; sf_next_word(text, word.start + word.length, word);) {
        text[word.start] = os::upper_of(text[word.start]);
        if (first_only) break;
    }
    sf_set_text(result, text);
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

void sf_NumCount(std::span<Value> arguments, Value& result) {
    const ValueText text{arguments[0]};
    NumberScanner scanner{text.text()};
    int32_t count = 0;
    for (std::string_view number; scanner.next(number);) ++count;
    result.set_int(count);
}

// The number's characters read as the language reads a text: an integer, or a real when they hold a separator.
void sf_GetNumber(std::span<Value> arguments, Value& result) {
    const int32_t wanted = arguments[0].integer();
    const ValueText text{arguments[1]};
    result.set_int(0);
    if (wanted < 1) return;
    NumberScanner scanner{text.text()};
    int32_t n = 0;
    for (std::string_view number; scanner.next(number);) {
        if (++n < wanted) continue;
        sf_set_text(result, number);
        if (!ev_convert(result, ValueType::number)) ev_set_error(EvError::out_of_memory);
        return;
    }
}

constexpr SysFuncBinding bindings[] = {
    {"WordCount", sf_WordCount}, {"GetWord", sf_GetWord},     {"Capitalize", sf_Capitalize},
    {"NumCount", sf_NumCount},   {"GetNumber", sf_GetNumber},
};

}  // namespace

std::span<const SysFuncBinding> sf_word_functions() { return bindings; }

}  // namespace qs
