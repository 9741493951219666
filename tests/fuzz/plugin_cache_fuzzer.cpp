// Any bytes as the plug-in registry cache file: a file that is read whole writes back as bytes that read the same.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    SymbolTable keys;
    DictList* folders = DictList::create();
    if (decode_cache_tree({data, length}, keys, *folders) == PLG_OK) {
        const Bytes written = encode_cache_tree(*folders, keys);
        SymbolTable again_keys;
        DictList* again = DictList::create();
        if (decode_cache_tree(written, again_keys, *again) != PLG_OK) std::abort();
        if (encode_cache_tree(*again, again_keys) != written) std::abort();
        clear(*again);
        again->release();
    }
    clear(*folders);
    folders->release();
    return 0;
}
