// The word index of a running search: asks an icon's stored word set whether the icon's texts can hold every word
// of a query, so that only icons that may hold them have their texts loaded and searched. The sets come from the
// piece's text index, or from the loader given at opening.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "foundation/flowline/node_record.h"
#include "platform/os/bytes.h"
#include "presentation/search/icon_index.h"
#include "presentation/search/query_words.h"
#include "presentation/search/word_set.h"

namespace qs {

enum class WordIndexAnswer : int8_t {
    absent = -1,  // some word of the query is certainly not in the icon's texts
    unknown = 0,  // the icon has no stored set: search its texts
    maybe = 1,    // every word may be there
    // The query has no word that the index could look up (empty, or only punctuation and wildcards): the index
    // says nothing, and the texts must be matched.
    no_words = 2,
};

// An icon's element of the text index, or nullopt when it has none.
using WordSetLoader = std::function<std::optional<Bytes>(IconId icon)>;

class WordIndexContext {
public:
    WordIndexContext() : loader_(srch_load_word_set) {}
    explicit WordIndexContext(WordSetLoader loader) : loader_(std::move(loader)) {}

    WordIndexAnswer may_contain(IconId icon, std::string_view query);

private:
    const WordSet* set_of(IconId icon);

    WordSetLoader loader_;
    std::optional<IconId> loaded_icon_;
    std::optional<WordSet> set_;
    QueryWords query_;
};

}  // namespace qs
