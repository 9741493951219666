#include "language/wildcard_match.h"

#include "platform/os/codepage.h"

namespace qs {

namespace {

constexpr char any_run = '*';
constexpr char any_one = '?';
constexpr char escape = '\\';

// Ends kept as numbers: none found yet, and none at all.
constexpr int32_t unknown = -2;
constexpr int32_t no_end = -1;

int32_t as_end(std::optional<size_t> end) { return end ? static_cast<int32_t>(*end) : no_end; }

}  // namespace

std::optional<size_t> WildcardMatcher::match(size_t p, size_t t) {
    while (p < pattern_.size()) {
        if (t == text_.size()) return only_runs_left(p) ? std::optional<size_t>{t} : std::nullopt;
        char expected = pattern_[p];
        if (expected == any_run) return star(p, t);
        if (expected == any_one) {
            ++p;
            ++t;
            continue;
        }
        size_t width = 1;
        if (expected == escape) {
            if (p + 1 == pattern_.size()) return std::nullopt;
            expected = pattern_[p + 1];
            width = 2;
        }
        if (same(expected, text_[t])) {
            p += width;
            ++t;
        } else if (options_.skip_punctuation && os::is_punct(text_[t])) {
            ++t;
        } else {
            return std::nullopt;
        }
    }
    return t;
}

bool WildcardMatcher::same(char a, char b) const {
    return a == b || (options_.ignore_case && os::lower_of(a) == os::lower_of(b));
}

bool WildcardMatcher::only_runs_left(size_t p) const {
    return pattern_.find_first_not_of(any_run, p) == std::string_view::npos;
}

// Where the pattern after a run may take up again: wherever its next character occurs.
bool WildcardMatcher::may_resume_at(size_t p, size_t t) const {
    const char next = pattern_[p];
    return next == any_one || next == escape || same(next, text_[t]);
}

// The first end found, or the furthest.
int32_t WildcardMatcher::better(int32_t first, int32_t later) const {
    if (!options_.keep_looking) return first != no_end ? first : later;
    return first > later ? first : later;
}

// The best end that resuming the pattern at `p` gives from text position t or any later one. What it gives does
// not depend on how the match got there, so every answer is kept: however many runs a pattern has and however
// many places it is tried at, each (pattern, text) position is worked out once.
int32_t WildcardMatcher::resumed_from(size_t p, size_t t) {
    std::vector<int32_t>& known = resumed_[p];
    if (known.empty()) known.assign(text_.size() + 1, unknown);
    std::vector<int32_t> walked;
    int32_t tail = no_end;
    size_t at = t;
    for (; at < text_.size(); ++at) {
        if (known[at] != unknown) {
            tail = known[at];
            break;
        }
        const int32_t end = may_resume_at(p, at) ? as_end(match(p, at)) : no_end;
        walked.push_back(end);
        // Nothing after can do better than the first success, or than an end at the end of the text.
        if (end != no_end && (!options_.keep_looking || end == static_cast<int32_t>(text_.size()))) {
            ++at;
            break;
        }
    }
    if (at == text_.size()) known[at] = no_end;
    for (size_t i = walked.size(); i > 0; --i) {
        tail = better(walked[i - 1], tail);
        known[t + i - 1] = tail;
    }
    return walked.empty() ? tail : known[t];
}

// The rest of the pattern tried where the run ends: at once, or wherever its next character occurs later.
std::optional<size_t> WildcardMatcher::star(size_t p, size_t t) {
    while (p < pattern_.size() && pattern_[p] == any_run) ++p;
    if (p == pattern_.size()) return text_.size();
    const int32_t here = as_end(match(p, t));
    if (here != no_end && (!options_.keep_looking || here == static_cast<int32_t>(text_.size()))) {
        return static_cast<size_t>(here);
    }
    const int32_t best = t + 1 < text_.size() ? better(here, resumed_from(p, t + 1)) : here;
    return best == no_end ? std::nullopt : std::optional<size_t>{static_cast<size_t>(best)};
}

std::optional<size_t> mt_match_wildcard(std::string_view text, std::string_view pattern, WildcardOptions options) {
    return WildcardMatcher{text, pattern, options}.match_at(0);
}

}  // namespace qs
