// Matching a text against a pattern with wildcards, as typed answers and the language's search functions do: "*"
// any run of characters, "?" any one character, and a back-slash that makes the next character stand for itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qs {

struct WildcardOptions {
    bool ignore_case = false;
    // A punctuation character of the text that the pattern does not expect is stepped over.
    bool skip_punctuation = false;
    // A "*" runs as far as it can: the match that reaches furthest into the text wins. Otherwise the first match
    // found, with each "*" as short as it can be.
    bool keep_looking = false;
};

// One pattern tried at places of one text, which must outlive it. What it learns at one place serves the next.
class WildcardMatcher {
public:
    WildcardMatcher(std::string_view text, std::string_view pattern, WildcardOptions options)
        : text_(text), pattern_(pattern), options_(options) {}

    // Matches from `start` to at most the end of the text: the end of the consumed text, none when the pattern
    // does not match there. A pattern used up before the text matches what it has consumed.
    std::optional<size_t> match_at(size_t start) { return match(0, start); }

private:
    std::optional<size_t> match(size_t p, size_t t);
    std::optional<size_t> star(size_t p, size_t t);
    int32_t resumed_from(size_t p, size_t t);
    int32_t better(int32_t first, int32_t later) const;
    bool same(char a, char b) const;
    bool only_runs_left(size_t p) const;
    bool may_resume_at(size_t p, size_t t) const;

    std::string_view text_;
    std::string_view pattern_;
    WildcardOptions options_;
    // For the pattern position after a run, and each text position: the best end that resuming there or later
    // gives (no_end for none), or unknown.
    std::unordered_map<size_t, std::vector<int32_t>> resumed_;
};

// Matches from the start of the text: the number of characters consumed, or none.
std::optional<size_t> mt_match_wildcard(std::string_view text, std::string_view pattern, WildcardOptions options);

}  // namespace qs
