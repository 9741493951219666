// The record cache: one table for the records of all 25 slots, with the released ones on a least-recently-used
// chain whose blocks the platform may discard. Entries are named by a 16-bit index: 1 to 1024 are the buckets,
// 1025 and up the overflow entries, of which there are at most 4,000.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/store/record_files.h"
#include "platform/os/handles.h"

namespace qs {

inline constexpr uint16_t cache_bucket_count = 1024;
inline constexpr uint16_t cache_overflow_step = 100;
// The overflow table's block may not pass this size, which holds 4,094 entries; growing by 100 stops at 4,000.
inline constexpr uint32_t cache_overflow_limit_bytes = 65'504;
inline constexpr uint32_t cache_entry_stored_size = 16;
inline constexpr int32_t lru_default_limit = 500;
inline constexpr int32_t lru_largest_limit = 1000;

struct CacheEntry {
    RecordId record = RecordId::none;  // none: a free entry
    MemHandle block = MemHandle::none;
    bool modified = false;  // to be written by the next flush; pinned in memory
    bool reserved = false;  // room was reserved in the file, no bytes written
    bool on_chain = false;
    uint32_t lock_count = 0;
    int32_t length = 0;  // the directory length, as the cache's byte total counts it
    uint16_t next = 0;   // the bucket's next entry; for a free overflow entry, the next free one
    uint16_t newer = 0;
    uint16_t older = 0;
};

// What else weighs on the memory budget that the records share: the bitmap cache, which the floors above fill in.
struct CacheMemoryPartner {
    std::function<int32_t()> held_bytes;
    std::function<void(int32_t)> free_bytes;
};
void rm_set_memory_partner(CacheMemoryPartner partner);
int64_t rm_partner_held_bytes();
void rm_partner_free_bytes(int64_t count);

bool rm_cache_init();
void rm_cache_term();

uint16_t rm_cache_find(RecordId id);
CacheEntry* rm_cache_entry(uint16_t index);
// A new entry for the record, dropping released records when the tables are full; 0 with the last error set when
// none can be had.
uint16_t rm_cache_add(RecordId id);
void rm_cache_remove(uint16_t index);
uint16_t rm_cache_new_overflow();
uint32_t rm_cache_overflow_in_use();

void rm_lru_unlink(uint16_t index);
// Puts a released record at the newest end, first dropping the oldest when the chain is over its limit.
void rm_lru_push(uint16_t index);
// Frees the entry's block and the entry; the byte total drops by its length.
void rm_cache_drop(uint16_t index);

// Drops from the oldest end: `count` entries (0: all), of one slot or of any (0), only discarded ones when asked,
// until `goal` bytes went (0: no goal). The number dropped.
int32_t rm_lru_purge(int32_t count, int slot, bool discarded_only, int64_t goal);
// Visits the chain from the newest end while the callback answers true; the number visited.
int32_t rm_lru_walk(const std::function<bool(uint16_t, const CacheEntry&)>& visit);
int64_t rm_lru_bytes();
int64_t rm_get_cache_bytes();
void rm_add_cache_bytes(int64_t delta);
// Every used entry of a slot (0: of all slots): the overflow entries first, then the buckets.
void rm_cache_walk(int slot, const std::function<bool(uint16_t, const CacheEntry&)>& visit);

void rm_set_lru_limit(int32_t limit);
int32_t rm_purge_discarded();
// The memory hook: non-zero when anything was freed.
int32_t rm_compact_cache();
// Drops a record that sits on the chain; whether it did.
bool rm_discard(RecordId id);
// Drops every record of the slot; flushing drops only the released ones that are not modified.
void rm_cache_drop_slot(int slot, bool released_only);

}  // namespace qs
