/*
 * Judges a typed answer by cutting the anticipated text at its bars and trying the alternatives
 * from left to right until one holds. mt_judge_text reads the options and the title of the
 * response and hands them to mt_match_text, which takes the marks off an alternative and pairs the
 * typed words with its pattern words. The pairs are kept as marks in the caller's set, the one
 * state that outlives a call, so an incremental response has to pass the same set on each attempt
 * for its words to add up.
 */
#include "engine/interaction/text_matching.h"

#include <algorithm>

#include "engine/triggers/property_evaluation.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_tags.h"
#include "language/wildcard_match.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {

constexpr char escape = '\\';
constexpr char alternative_break = '|';
constexpr char attempt_mark = '#';
constexpr char negation_mark = '~';

bool mt_all_punct(std::string_view text) { return std::all_of(text.begin(), text.end(), mt_is_punct); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Walks the blank-separated words in order until the visitor returns false; mt_next_word reports
// the end by a length of 0.
struct Words {
    std::string_view text;
    template <typename Visit>
    void each(Visit visit) const {
        size_t length = 0;
        for (size_t at = mt_next_word(text, 0, length); length != 0; at = mt_next_word(text, at + length, length)) {
            if (!visit(text.substr(at, length))) return;
        }
    }
};

// The number (from 1) of the first pattern word, not yet marked for this alternative, that the typed word
// matches; 0 when none does.
unsigned mt_find_pattern_word(std::string_view typed_word, std::string_view pattern, unsigned alternative,
                              const Set16& matches, const TextMatchOptions& options) {
    const WildcardOptions wildcard{
        .ignore_case = options.ignore_case, .skip_punctuation = options.ignore_punctuation, .keep_looking = true};
    unsigned number = 0;
    unsigned found = 0;
    Words{pattern}.each([&](std::string_view pattern_word) {
        ++number;
        // A marked word is used up: against "no no" the first typed "no" takes word 1 and the
        // second takes word 2, while a third finds nothing.
        if (set_contains(matches, mt_word_mark(alternative, number))) return true;
        const std::optional<size_t> end = mt_match_wildcard(typed_word, pattern_word, wildcard);
        if (!end) return true;
        // The match has to reach the end of the typed word. With punctuation ignored a tail such
        // as the "!" of "cat!" may be left over, but the "s" of "cats" may not.
        if (*end == typed_word.size() || (options.ignore_punctuation && mt_all_punct(typed_word.substr(*end)))) {
            found = number;
            return false;
        }
        return true;
    });
    return found;
}

// The typed words that match words of the alternative, each marked in the set; -1 when a word that matches none
// is not allowed.
int32_t mt_match_alternative(std::string_view typed, std::string_view pattern, unsigned alternative, Set16& matches,
                             const TextMatchOptions& options) {
    int32_t count = 0;
    unsigned last = 0;
    Words{typed}.each([&](std::string_view word) {
        const unsigned n = mt_find_pattern_word(word, pattern, alternative, matches, options);
        // Without any_order the numbers must rise. For "red green" typed as "green red", "green"
        // takes word 2, then "red" finds word 1, which is not above 2, and is treated as an
        // additional word without being marked.
        if (n != 0 && (n > last || options.any_order)) {
            (void)set_add(matches, mt_word_mark(alternative, n));
            last = n;
            ++count;
            return true;
        }
        if (options.additional_words || (options.ignore_punctuation && mt_all_punct(word))) return true;
        count = -1;
        return false;
    });
    return count;
}

// The upper six bits of a mark are the alternative, masked here just as mt_word_mark does it.
int32_t marked_words(const Set16& matches, unsigned alternative) {
    return static_cast<int32_t>(std::count_if(matches.items.begin(), matches.items.end(),
                                              [&](uint16_t mark) { return mark >> 10 == (alternative & 0x3Fu); }));
}

}  // namespace

bool mt_is_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool mt_is_punct(char c) { return os::is_punct(c); }

// At the end of the text the result is text.size() with length 0, which callers take as the stop
// sign.
size_t mt_next_word(std::string_view text, size_t from, size_t& length) {
    while (from < text.size() && mt_is_blank(text[from])) ++from;
    size_t end = from;
    while (end < text.size() && !mt_is_blank(text[end])) ++end;
    length = end - from;
    return from;
}

size_t mt_count_words(std::string_view text) {
    size_t count = 0;
    Words{text}.each([&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string mt_strip_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The escape is tested before the comment dashes, so "a\--b" gives "a--b", whereas "a--b"
        // gives "a". A lone back-slash at the very end is dropped.
        if (text[i] == escape && i + 1 < text.size()) {
            out += text[++i];
        } else if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            break;  // the rest is the author's comment
        } else if (text[i] != escape) {
            out += text[i];
        }
    }
    return out;
}

// A back-slash takes the next character with it, so in "\\|" the two back-slashes form a pair and
// the bar at position 2 is found.
size_t mt_find_unescaped(std::string_view text, char c) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == escape) {
            ++i;
        } else if (text[i] == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool mt_match_text(std::string_view anticipated, std::string_view typed_text, const TextMatchOptions& options,
                   int32_t attempt, Set16& matches) {
    std::string typed{typed_text};
    // Just the typed text loses its spaces: "ice cream" becomes the single word "icecream", while
    // the anticipated text keeps its word breaks.
    if (options.ignore_spaces) std::erase(typed, ' ');

    unsigned alternative = 0;
    for (std::string_view rest = anticipated;;) {
        const size_t bar = mt_find_unescaped(rest, alternative_break);
        std::string_view pattern = rest.substr(0, bar);
        // Alternatives are numbered even when their attempt does not apply, so marks kept from an
        // earlier attempt still belong to the same alternative.
        ++alternative;

        while (!pattern.empty() && mt_is_blank(pattern.front())) pattern.remove_prefix(1);
        bool applies = true;
        if (!pattern.empty() && pattern.front() == attempt_mark) {
            pattern.remove_prefix(1);
            // Only the first digit counts: "#12" is the first attempt.
            if (!pattern.empty() && is_digit(pattern.front())) applies = pattern.front() - '0' == attempt;
            while (!pattern.empty() && is_digit(pattern.front())) pattern.remove_prefix(1);
        }
        // The negation mark counts only directly after the attempt digits, as in "#2~cat"; blanks
        // are skipped before the "#" but not after it.
        const bool positive = pattern.empty() || pattern.front() != negation_mark;
        if (!positive) pattern.remove_prefix(1);

        if (applies) {
            int32_t count = mt_match_alternative(typed, pattern, alternative, matches, options);
            if (options.incremental) count = marked_words(matches, alternative);
            const auto needed =
                options.minimum_words != 0 ? options.minimum_words : static_cast<int32_t>(mt_count_words(pattern));
            // A negated alternative holds when too few words match: with additional words allowed,
            // "dog" scores 0 of the 1 word needed by "~cat" and so answers it.
            if (count != -1 && (count >= needed) == positive) return true;
        }
        if (bar == std::string_view::npos) return false;
        rest.remove_prefix(bar + 1);
    }
}

bool mt_judge_text(IconId response, std::string_view typed, int32_t attempt, Set16* matches) {
    TextMatchOptions options{
        .incremental = nd_get_property(response, selector::text_response::incremental) != 0,
        .any_order = nd_get_property(response, selector::text_response::any_order) != 0,
        .additional_words = nd_get_property(response, selector::text_response::additional_words) != 0,
        .ignore_spaces = nd_get_property(response, selector::text_response::ignore_spaces) != 0,
        .ignore_punctuation = nd_get_property(response, selector::text_response::ignore_punctuation) != 0,
        .ignore_case = nd_get_property(response, selector::text_response::ignore_case) != 0,
        .minimum_words = ex_eval_int_property(response, tag::expression::minimum_words, 0),
    };
    const std::string anticipated = mt_strip_escapes(nd_get_title(response, anticipated_text_capacity));
    // Stands in when the caller keeps no marks; it is dropped on return.
    Set16 fresh;
    return mt_match_text(anticipated, typed, options, attempt, matches ? *matches : fresh);
}

}  // namespace qs
