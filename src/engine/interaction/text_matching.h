// Typed answers judged against a text response's anticipated text: alternatives split at "|", each optionally
// tied to one attempt ("#2") or negated ("~"), whose words are matched with wildcards, in order or not, with or
// without case, punctuation, spaces and additional words, and, for incremental responses, across attempts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/selectors.h"

namespace qs {

// The typed-text options of a text response (bits of its response-data byte 1).
namespace selector::text_response {
inline constexpr PropertySelector matches_any{0x1010102};
inline constexpr PropertySelector incremental{0x1010204};
inline constexpr PropertySelector any_order{0x1010308};
inline constexpr PropertySelector additional_words{0x1010410};
inline constexpr PropertySelector ignore_spaces{0x1010520};
inline constexpr PropertySelector ignore_punctuation{0x1010640};
inline constexpr PropertySelector ignore_case{0x1010780};
}  // namespace selector::text_response

struct TextMatchOptions {
    bool incremental = false;
    bool any_order = false;
    bool additional_words = false;
    bool ignore_spaces = false;
    bool ignore_punctuation = false;
    bool ignore_case = false;
    int32_t minimum_words = 0;  // 0: every word of the alternative
};

// The most of a title that is taken as the anticipated text.
inline constexpr size_t anticipated_text_capacity = 410;

// An entry of a word-match set: the alternative (from 1, kept in 6 bits) and the word within it (from 1).
constexpr uint16_t mt_word_mark(unsigned alternative, unsigned word) {
    return static_cast<uint16_t>((alternative & 0x3Fu) << 10 | (word & 0x3FFu));
}

bool mt_is_blank(char c);
bool mt_is_punct(char c);
// The start of the next blank-separated word at or after `from`, and its length (0 when there is none).
size_t mt_next_word(std::string_view text, size_t from, size_t& length);
size_t mt_count_words(std::string_view text);
// Each back-slash dropped and the character after it kept; an unescaped "--" ends the text.
std::string mt_strip_escapes(std::string_view text);
// The position of the first occurrence of the character not preceded by a back-slash; npos when none.
size_t mt_find_unescaped(std::string_view text, char c);

// Whether the typed text answers the anticipated text (already stripped of escapes) on this attempt. The words
// that match are marked in the set, which an incremental response keeps from one attempt to the next.
bool mt_match_text(std::string_view anticipated, std::string_view typed, const TextMatchOptions& options,
                   int32_t attempt, Set16& matches);

// The response's options and title; `matches` may be null for a response that keeps no words.
bool mt_judge_text(IconId response, std::string_view typed, int32_t attempt, Set16* matches);

}  // namespace qs
