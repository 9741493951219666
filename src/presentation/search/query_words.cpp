/*
 * Cuts a query into words, stems them, and keeps the hashes of the stems for the index lookup.
 * QueryWords::prepare replaces stems and hashes together, so the two lists stay parallel.
 */
#include "presentation/search/query_words.h"

#include <algorithm>

#include "platform/os/case_blind.h"
#include "platform/os/codepage.h"
#include "presentation/search/word_hash.h"
#include "presentation/search/word_stemmer.h"

namespace qs {
namespace {

bool splits_words(char c) { return c != '\'' && (os::is_space(c) || os::is_punct(c)); }

}  // namespace

std::vector<std::string> srch_query_stems(std::string_view query) {
    // Text after the first NUL is ignored.
    query = query.substr(0, query.find('\0'));
    std::vector<std::string> stems;
    size_t room = query_stem_room;
    size_t start = 0;
    while (start < query.size()) {
        if (splits_words(query[start])) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < query.size() && !splits_words(query[end])) ++end;
        const std::string_view word = query.substr(start, end - start);
        start = end;
        if (word.size() > query_word_limit) continue;
        std::string stem = srch_stem(word);
        // A stem that does not fit is skipped, but a shorter one after it may still get in: with 5
        // bytes left, a stem of 5 needs 6 and is dropped, while one of 4 fits exactly.
        if (stem.size() + 1 > room) continue;
        room -= stem.size() + 1;
        stems.push_back(std::move(stem));
    }
    return stems;
}

bool QueryWords::prepare(std::string_view query) {
    std::vector<std::string> stems = srch_query_stems(query);
    // Lists of different length are unequal too. Stems that differ only in case count as the same,
    // so the earlier spelling and its hashes stay.
    const bool same = std::equal(stems.begin(), stems.end(), stems_.begin(), stems_.end(),
                                 [](const std::string& a, const std::string& b) { return os::equal_case_blind(a, b); });
    if (!same) {
        stems_ = std::move(stems);
        hashes_.clear();
        for (const std::string& stem : stems_) hashes_.push_back(srch_word_hash(stem));
    }
    return !stems_.empty();
}

}  // namespace qs
