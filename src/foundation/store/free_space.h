// The free space of a writable store: the holes between used extents, kept in best-fit order, the growth of the
// file in cluster-sized steps, and the placing of records, which reuses the file only where the store on disk does
// not point.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/store/record_files.h"

namespace qs {

void rm_holes_init(RecordFileSlot& slot);
// Every gap between the header, the directory, the records, the extra extent and the end of used space.
void rm_build_holes(RecordFileSlot& slot, Hole extra_used);
// The offset of the best-fitting hole, whose remainder stays free; 0 when none fits.
int32_t rm_take_hole(RecordFileSlot& slot, int32_t length);
// Gives an extent back, merged with the holes that touch it.
void rm_free_extent(RecordFileSlot& slot, int32_t offset, int32_t length);
void rm_remove_hole(RecordFileSlot& slot, size_t index);
// Gives back the hole that reaches the end of used space.
void rm_trim_tail(RecordFileSlot& slot);
Error rm_extend(RecordFileSlot& slot, int32_t count);

enum class PlaceMode : int { write = 0, reserve = 1, write_now = 2 };

// Chooses the record's place and updates its entry; `record` names the cache entry that takes the new flags (none
// for the directory). Writing now needs the bytes; the other modes leave them in the cache.
Error rm_place_record(RecordFileSlot& slot, std::optional<RecordId> record, ByteSpan bytes, int32_t length,
                      PlaceMode mode, DirectoryEntry& entry);

}  // namespace qs
