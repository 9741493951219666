// The record API that every reader and writer of a piece uses. A load locks the record's block in the cache and is
// paired with a release; a write hands the cache a block, which it owns and keeps pinned until a flush writes it.
// Failures leave the record layer's last error (rm_get_last_error) for callers that get none.
#pragma once

#include <cstdint>

#include "foundation/store/record_cache.h"
#include "foundation/store/record_files.h"
#include "platform/os/handles.h"

namespace qs {

// Makes the cache's tables; false when out of memory.
bool rm_init();

// The record's length; 0 when it has no entry.
int32_t rm_get_size(RecordId id);

// The record's block, locked once more; none on failure with the last error set (none when there is no record).
[[nodiscard]] MemHandle rm_load(RecordId id);
// One lock less, or all of them.
void rm_release(RecordId id, bool all = false);
// A block the caller owns: taken out of the cache, or a copy when others hold the record or it is modified.
[[nodiscard]] MemHandle rm_load_detached(RecordId id);

// The record takes the block, which the cache then owns; no block deletes the record. The record is left locked
// once, at least, for the caller to release. On a failure the record keeps its contents and the block stays the
// caller's; a write to a closed slot or to record 0 is ignored, and the block freed.
Error rm_write(RecordId id, MemHandle block, int32_t length);
// Reserves room for the length in the file without writing; whether it did.
[[nodiscard]] bool rm_resize(RecordId id, int32_t length);
void rm_delete(RecordId id);
// A new empty record at the first free number at or after the hint; the slot alone (number 0) when there is none.
[[nodiscard]] RecordId rm_new_record(RecordId hint);

// The cached block when the record is loaded and locked; never loads.
MemHandle rm_peek(RecordId id);
// Replaces the cached block of a record that is locked exactly once; whether it did.
bool rm_swap_cached(RecordId id, MemHandle block);

// The cache's lock count of a record; 0 when it is not cached.
uint32_t rm_lock_count(RecordId id);

}  // namespace qs
