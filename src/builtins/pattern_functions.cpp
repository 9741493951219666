#include "builtins/pattern_functions.h"

#include <string>

#include "builtins/text_words.h"
#include "language/wildcard_match.h"
#include "platform/os/integers.h"

namespace qs {

namespace {

// Finding only asks whether there is a match; replacing takes the longest.
constexpr WildcardOptions finding{};
constexpr WildcardOptions replacing{.keep_looking = true};

int32_t position_result(size_t index) { return saturate<int32_t>(static_cast<int64_t>(index) + 1); }

void sf_Find(std::span<Value> arguments, Value& result) {
    const ValueText pattern{arguments[0]};
    const ValueText text{arguments[1]};
    WildcardMatcher matcher{text.text(), pattern.text(), finding};
    for (size_t at = 0; at < text.text().size(); ++at) {
        if (matcher.match_at(at)) {
            result.set_int(position_result(at));
            return;
        }
    }
    result.set_int(0);
}

// Tries from the last character back; the counter is the position of the character being tried.
void sf_RFind(std::span<Value> arguments, Value& result) {
    const ValueText pattern{arguments[0]};
    const ValueText text{arguments[1]};
    WildcardMatcher matcher{text.text(), pattern.text(), finding};
    size_t counter = text.text().size();
    size_t at = counter >= 2 ? counter - 1 : 0;
    while (counter != 0 && !matcher.match_at(at)) {
        --counter;
        if (at > 0) --at;
    }
    result.set_int(saturate<int32_t>(static_cast<int64_t>(counter)));
}

// Each match gives way to the replacement, and the scan goes on after it: a replacement is never searched again.
void sf_Replace(std::span<Value> arguments, Value& result) {
    const ValueText pattern{arguments[0]};
    const ValueText replacement{arguments[1]};
    const ValueText held{arguments[2]};
    const std::string_view text = held.text();
    if (pattern.text().empty()) {
        sf_set_text(result, text);
        return;
    }
    WildcardMatcher matcher{text, pattern.text(), replacing};
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const std::optional<size_t> end = matcher.match_at(at);
        if (end && *end > at) {
            out += replacement.text();
            at = *end;
        } else {
            out += text[at++];
        }
    }
    sf_set_text(result, out);
}

// Only a word that the pattern matches from its first to its last character is replaced; blanks stay as they are.
void sf_ReplaceWord(std::span<Value> arguments, Value& result) {
    const ValueText pattern{arguments[0]};
    const ValueText replacement{arguments[1]};
    const ValueText held{arguments[2]};
    const std::string_view text = held.text();
    if (pattern.text().empty()) {
        sf_set_text(result, text);
        return;
    }
    std::string out;
    size_t copied = 0;
    for (WordSpan word; sf_next_word(text, copied, word);) {
        out += text.substr(copied, word.start - copied);
        const std::string_view whole = text.substr(word.start, word.length);
        const std::optional<size_t> end = mt_match_wildcard(whole, pattern.text(), replacing);
        out += end && *end == whole.size() ? replacement.text() : whole;
        copied = word.start + word.length;
    }
    out += text.substr(copied);
    sf_set_text(result, out);
}

constexpr SysFuncBinding bindings[] = {
    {"Find", sf_Find},
    {"RFind", sf_RFind},
    {"Replace", sf_Replace},
    {"ReplaceWord", sf_ReplaceWord},
};

}  // namespace

std::span<const SysFuncBinding> sf_pattern_functions() { return bindings; }

}  // namespace qs
