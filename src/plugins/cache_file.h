// The registry cache file: a tag, the key names with their numbers, then the tree of folders, files, Addons and
// registrations as nested dictionaries. Run-time keys and live objects are never written.
#pragma once

#include "platform/os/bytes.h"
#include "plugins/dictionaries.h"

namespace qs {

inline constexpr std::string_view cache_file_tag = "BoaCacheWin32_32";

// The folder list as file bytes; renumbers every key symbol 1, 2, ... in table order.
Bytes encode_cache_tree(const DictList& folders, SymbolTable& keys);

// Fills the empty folder list from file bytes; a damaged file gives PLG_E_IO or PLG_E_END_OF_DATA and leaves
// what it read for the caller to clear.
BoaResult decode_cache_tree(ByteSpan file, SymbolTable& keys, DictList& folders);

}  // namespace qs
