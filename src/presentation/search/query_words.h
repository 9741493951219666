// The words of a query as the word index looks them up: split at blanks and at punctuation other than the
// apostrophe ("don't" stays one word, "e-mail" is two), stemmed, and hashed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Longer words are dropped; so are stems that no longer fit the room, each with its NUL.
inline constexpr size_t query_word_limit = 63;
inline constexpr size_t query_stem_room = 512;

std::vector<std::string> srch_query_stems(std::string_view query);

// The stems of a query and their hashes, which are worked out again only when the stems change.
class QueryWords {
public:
    // Whether the query has any word left.
    bool prepare(std::string_view query);

    const std::vector<std::string>& stems() const { return stems_; }
    const std::vector<uint32_t>& hashes() const { return hashes_; }

private:
    std::vector<std::string> stems_;
    std::vector<uint32_t> hashes_;
};

}  // namespace qs
