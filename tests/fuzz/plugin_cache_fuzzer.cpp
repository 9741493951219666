// Any bytes as the plug-in registry cache file: a file that is read whole writes back as bytes that read the same
// tree. (Not the same bytes: a key read in is put at the head of its hash bucket, so keys that share a bucket swap
// their numbers each time the file is read and written again.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "plugins/cache_file.h"

namespace {

using namespace qs;

void clear(DictList& folders) {
    for (Dictionary* folder : folders.items()) folder->clear();
    folders.clear();
}

bool same_list(const DictList& a, const DictList& b);

bool same_dictionary(const Dictionary& a, const Dictionary& b) {
    if (a.entries().size() != b.entries().size()) return false;
    for (size_t i = 0; i < a.entries().size(); ++i) {
        const DictEntry& left = a.entries()[i];
        const DictEntry& right = b.entries()[i];
        if (left.key->name != right.key->name || left.type != right.type || left.size != right.size) return false;
        if (left.type == BOA_TYPE_DICT) {
            if (!same_dictionary(*Dictionary::of(reinterpret_cast<IBoaDict*>(left.object)),
                                 *Dictionary::of(reinterpret_cast<IBoaDict*>(right.object))))
                return false;
        } else if (left.type == BOA_TYPE_OBJECT) {
            if (!same_list(*DictList::of(left.object), *DictList::of(right.object))) return false;
        } else if (left.value != right.value) {
            return false;
        }
    }
    return true;
}

bool same_list(const DictList& a, const DictList& b) {
    if (a.items().size() != b.items().size()) return false;
    for (size_t i = 0; i < a.items().size(); ++i) {
        if (!same_dictionary(*a.items()[i], *b.items()[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    SymbolTable keys;
    DictList* folders = DictList::create();
    if (decode_cache_tree({data, length}, keys, *folders) == PLG_OK) {
        const Bytes written = encode_cache_tree(*folders, keys);
        SymbolTable again_keys;
        DictList* again = DictList::create();
        if (decode_cache_tree(written, again_keys, *again) != PLG_OK) std::abort();
        const Bytes rewritten = encode_cache_tree(*again, again_keys);
        SymbolTable last_keys;
        DictList* last = DictList::create();
        if (rewritten.size() != written.size() || decode_cache_tree(rewritten, last_keys, *last) != PLG_OK ||
            !same_list(*again, *last))
            std::abort();
        clear(*last);
        last->release();
        clear(*again);
        again->release();
    }
    clear(*folders);
    folders->release();
    return 0;
}
