/*
 * Answers whether an icon's stored word set rules out a query, keeping the last icon's decoded set
 * so that several queries on one icon load it once.
 */
#include "presentation/search/word_index.h"

#include <algorithm>

namespace qs {

const WordSet* WordIndexContext::set_of(IconId icon) {
    if (loaded_icon_ != icon) {
        set_.reset();
        // A failed load is remembered too: set_ stays empty and the loader is not asked again for
        // the same icon.
        loaded_icon_ = icon;
        if (const std::optional<Bytes> element = loader_(icon)) set_ = WordSet::decode(*element);
    }
    return set_ ? &*set_ : nullptr;
}

WordIndexAnswer WordIndexContext::may_contain(IconId icon, std::string_view query) {
    const WordSet* set = set_of(icon);
    if (set == nullptr) return WordIndexAnswer::unknown;
    if (!query_.prepare(query)) return WordIndexAnswer::no_words;

    const std::vector<uint32_t>& hashes = query_.hashes();
    const bool all_there =
        std::all_of(hashes.begin(), hashes.end(), [set](uint32_t hash) { return set->may_contain(hash); });
    return all_there ? WordIndexAnswer::maybe : WordIndexAnswer::absent;
}

}  // namespace qs
