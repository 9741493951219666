// A store's directory in memory: finding a record's entry, adding, changing and removing entries in signed number
// order, free record numbers, and giving the directory a place in the file.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/store/record_files.h"

namespace qs {

// Whether the record has an entry; the entry is copied out.
bool rm_dir_lookup(RecordId id, DirectoryEntry& entry);
// The entry's index, or the complement of the index where the number would go.
int32_t rm_dir_search(RecordFileSlot& slot, uint16_t number);
// Adds the entry, or overwrites the record's entry; dense_directory in a dense directory.
Error rm_dir_add(RecordId id, const DirectoryEntry& entry);
// Nothing in a dense directory.
void rm_dir_remove(int slot, RecordId id);
// Places the directory with room for `size` bytes and writes it at once.
Error rm_dir_write(RecordFileSlot& slot, int32_t size);
// Visits the entries first to last while the callback answers true.
void rm_dir_walk(int slot, const std::function<bool(RecordId, const DirectoryEntry&)>& visit);
// The first number without an entry at or after the hint (at or before it for hints 0x8000 and above); 0 when there
// is none, the store is closed or its directory dense.
uint16_t rm_find_free_number(RecordId hint);

}  // namespace qs
