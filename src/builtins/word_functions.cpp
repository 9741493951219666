/*
 * Walks a text by words or by numbers and answers a count, one item or a changed copy. The word
 * handlers step with sf_next_word and the number handlers with a NumberScanner, both counting
 * items from 1.
 */
#include "builtins/word_functions.h"

#include <string>

#include "builtins/text_words.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {

void sf_WordCount(std::span<Value> arguments, Value& result) {
    const ValueText text{arguments[0]};
    int32_t count = 0;
    // Each search starts where the last word ended, so the walk moves forward until no word is
    // left.
    for (WordSpan word; sf_next_word(text.text(), word.start + word.length, word);) ++count;
    result.set_int(count);
}

void sf_GetWord(std::span<Value> arguments, Value& result) {
    const int32_t wanted = arguments[0].integer();
    const ValueText text{arguments[1]};
    // For an index below 1, or one past the last word, result stays as the caller passed it.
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
    // The letters are changed in a copy. One character replaces one character, so the word
    // positions stay valid during the walk.
    std::string text{held.text()};
    for (WordSpan word; sf_next_word(text, word.start + word.length, word);) {
        text[word.start] = os::upper_of(text[word.start]);
        if (first_only) break;
    }
    sf_set_text(result, text);
}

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
    // Set first, so that 0 is the answer when the index is below 1 or the text holds too few
    // numbers.
    result.set_int(0);
    if (wanted < 1) return;
    NumberScanner scanner{text.text()};
    int32_t n = 0;
    for (std::string_view number; scanner.next(number);) {
        if (++n < wanted) continue;
        sf_set_text(result, number);
        // The characters go in as text and are converted in place; a failed conversion is reported
        // as lack of memory.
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
