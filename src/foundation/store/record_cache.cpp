/*
 * Holds the cached records in 1024 buckets of one entry each; records that share a bucket are
 * chained behind it through an overflow table. Entries are named by 16-bit index, 0 meaning none.
 * A record is looked up first, added when that misses, and pushed on the least-recently-used chain
 * once it may be dropped; when the tables are full, entries go from the oldest end of that chain.
 * Removing a bucket's entry moves its successor into the bucket, so an index or pointer kept
 * across a removal may name another record and the record must be found again.
 */
#include "foundation/store/record_cache.h"

#include <algorithm>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/store/record_errors.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

constexpr uint16_t first_overflow_index = cache_bucket_count + 1;
constexpr uint32_t overflow_largest_capacity = cache_overflow_limit_bytes / cache_entry_stored_size;

struct RecordCache {
    bool ready = false;
    std::vector<CacheEntry> buckets;
    std::vector<CacheEntry> overflow;  // its size is the counted capacity
    uint32_t overflow_handed_out = 0;  // entries ever taken; those past it were never used
    uint32_t overflow_in_use = 0;
    uint16_t free_overflow = 0;
    uint16_t oldest = 0;
    uint16_t newest = 0;
    int32_t chain_count = 0;
    int32_t limit = lru_default_limit;
    int64_t bytes = 0;
    CacheMemoryPartner partner;
};

RecordCache& cache() {
    static RecordCache state;
    return state;
}

// Slot 2, number 1000 gives 64 + 1000 = 1064, and 1064 % 1024 + 1 is bucket 41. Slot 18 gives 1088
// + 1000 = 2088, which is bucket 41 again.
uint16_t bucket_of(RecordId id) {
    // Taken on 16-bit values, which 1024 divides: records of slots 16 apart share their buckets.
    const auto mixed = static_cast<uint16_t>((record_slot(id) - 1) * 64 + record_number(id));
    return static_cast<uint16_t>(mixed % cache_bucket_count + 1);
}

bool is_discarded(const CacheEntry& entry) { return entry.block != MemHandle::none && mem_is_discarded(entry.block); }

// Drops the first chain entry from the oldest end that answers the test; whether one was.
template <typename Test>
bool drop_oldest_where(Test test) {
    for (uint16_t index = cache().oldest; index != 0; index = rm_cache_entry(index)->newer) {
        if (test(*rm_cache_entry(index))) {
            // The loop ends with the drop, because the drop may have moved another entry and left
            // this index stale.
            rm_cache_drop(index);
            return true;
        }
    }
    return false;
}

// Clears the entry and threads it on the free list through `next`, where rm_cache_new_overflow
// takes it up first. It must be out of its bucket's list by now, since clearing it loses the link
// to the entries behind it.
void free_overflow_entry(uint16_t index) {
    RecordCache& c = cache();
    CacheEntry& entry = *rm_cache_entry(index);
    entry = CacheEntry{};
    entry.next = c.free_overflow;
    c.free_overflow = index;
    --c.overflow_in_use;
}

// Removes the entry; when a bucket's successor moved into the bucket, the index that it left.
uint16_t remove_entry(uint16_t index) {
    RecordCache& c = cache();
    // The entry leaves the chain before anything is copied, so that a successor which was its
    // chain neighbour no longer names it in `newer` or `older`.
    rm_lru_unlink(index);
    CacheEntry& entry = *rm_cache_entry(index);
    if (index >= first_overflow_index) {
        // Entries have no backward link, so the predecessor is found by walking from the bucket.
        // This needs the entry's record to be still set.
        for (uint16_t at = bucket_of(entry.record);; at = rm_cache_entry(at)->next) {
            CacheEntry& previous = *rm_cache_entry(at);
            if (previous.next == index) {
                previous.next = entry.next;
                break;
            }
            if (previous.next == 0) break;
        }
        free_overflow_entry(index);
        return 0;
    }
    const uint16_t successor = entry.next;
    if (successor == 0) {
        entry = CacheEntry{};
        return 0;
    }
    // A bucket must hold the head of its list, so the successor is copied into it and its chain
    // neighbours are turned to the new index. With 41 followed by 1025, removing 41 puts 1025's
    // record in 41, frees 1025 and returns 1025.
    entry = *rm_cache_entry(successor);
    if (entry.on_chain) {
        if (entry.newer != 0) rm_cache_entry(entry.newer)->older = index;
        if (entry.older != 0) rm_cache_entry(entry.older)->newer = index;
        if (c.newest == successor) c.newest = index;
        if (c.oldest == successor) c.oldest = index;
    }
    free_overflow_entry(successor);
    return successor;
}

}  // namespace

void rm_set_memory_partner(CacheMemoryPartner partner) { cache().partner = std::move(partner); }

bool rm_cache_init() {
    rm_cache_term();
    RecordCache& c = cache();
    c.buckets.assign(cache_bucket_count, CacheEntry{});
    c.overflow.reserve(cache_overflow_step);
    c.ready = true;
    return true;
}

void rm_cache_term() {
    RecordCache& c = cache();
    for (const CacheEntry& entry : c.buckets) mem_free(entry.block);
    for (const CacheEntry& entry : c.overflow) mem_free(entry.block);
    // The partner outlives the reset. Since rm_cache_init starts by calling this method, a partner
    // set before it stays in force.
    CacheMemoryPartner partner = std::move(c.partner);
    c = RecordCache{};
    c.partner = std::move(partner);
}

// Answers nullptr for 0, for an index past its table and before rm_cache_init. A pointer to an
// overflow entry goes stale when rm_cache_new_overflow enlarges the table.
CacheEntry* rm_cache_entry(uint16_t index) {
    RecordCache& c = cache();
    if (index == 0) return nullptr;
    if (index < first_overflow_index) return index <= c.buckets.size() ? &c.buckets[index - 1] : nullptr;
    const size_t at = index - first_overflow_index;
    return at < c.overflow.size() ? &c.overflow[at] : nullptr;
}

uint16_t rm_cache_find(RecordId id) {
    if (!cache().ready || id == RecordId::none) return 0;
    for (uint16_t index = bucket_of(id); index != 0;) {
        const CacheEntry& entry = *rm_cache_entry(index);
        if (entry.record == id) return index;
        index = entry.next;
    }
    return 0;
}

uint16_t rm_cache_new_overflow() {
    RecordCache& c = cache();
    if (c.free_overflow != 0) {
        const uint16_t index = c.free_overflow;
        c.free_overflow = rm_cache_entry(index)->next;
        *rm_cache_entry(index) = CacheEntry{};
        ++c.overflow_in_use;
        return index;
    }
    // Reached with the free list empty: entries never used are taken in order, and the table grows
    // by a step only when those run out too. The new entry is in no bucket list yet; rm_cache_add
    // links it.
    if (c.overflow_handed_out == c.overflow.size()) {
        const size_t grown = c.overflow.size() + cache_overflow_step;
        if (grown > overflow_largest_capacity) {
            (void)rm_set_last_error(record_error::too_many_records);
            return 0;
        }
        c.overflow.resize(grown);
    }
    ++c.overflow_in_use;
    return static_cast<uint16_t>(first_overflow_index + c.overflow_handed_out++);
}

uint32_t rm_cache_overflow_in_use() { return cache().overflow_in_use; }

// Makes no search for an existing entry, so the record must not be cached already. The new entry
// has no block and a length of 0, and the byte total is unchanged.
uint16_t rm_cache_add(RecordId id) {
    RecordCache& c = cache();
    if (!c.ready) {
        (void)rm_set_last_error(record_error::out_of_memory);
        return 0;
    }
    for (;;) {
        const uint16_t bucket = bucket_of(id);
        CacheEntry& head = *rm_cache_entry(bucket);
        if (head.record == RecordId::none) {
            head = CacheEntry{.record = id};
            return bucket;
        }
        if (const uint16_t index = rm_cache_new_overflow()) {
            CacheEntry& entry = *rm_cache_entry(index);
            entry.record = id;
            // The new entry goes directly behind the head, which keeps its place, so indexes held
            // for the bucket's other records stay valid.
            CacheEntry& bucket_head = *rm_cache_entry(bucket);
            entry.next = bucket_head.next;
            bucket_head.next = index;
            return index;
        }
        // Discarded records go first, as their contents are lost anyway; failing that, the oldest
        // one goes. One drop may free neither this bucket nor an overflow entry, hence the loop.
        // It gives up when the chain is empty, with the error set by rm_cache_new_overflow.
        if (!drop_oldest_where(is_discarded) && !drop_oldest_where([](const CacheEntry&) { return true; })) {
            return 0;
        }
    }
}

// Neither frees the block nor lowers the byte total; rm_cache_drop does both before it calls this.
void rm_cache_remove(uint16_t index) { (void)remove_entry(index); }

void rm_cache_drop(uint16_t index) {
    CacheEntry& entry = *rm_cache_entry(index);
    mem_free(entry.block);
    // The length is read before the removal, which clears the entry or overwrites it with its
    // successor.
    cache().bytes -= entry.length;
    rm_cache_remove(index);
}

void rm_lru_unlink(uint16_t index) {
    RecordCache& c = cache();
    CacheEntry& entry = *rm_cache_entry(index);
    if (!entry.on_chain) return;
    // A neighbour of 0 means that the entry was at that end of the chain, so the end itself is
    // moved instead.
    if (entry.newer != 0) {
        rm_cache_entry(entry.newer)->older = entry.older;
    } else {
        c.newest = entry.older;
    }
    if (entry.older != 0) {
        rm_cache_entry(entry.older)->newer = entry.newer;
    } else {
        c.oldest = entry.newer;
    }
    entry.newer = entry.older = 0;
    entry.on_chain = false;
    --c.chain_count;
}

// The entry must not be on the chain already, or it would be linked and counted twice.
void rm_lru_push(uint16_t index) {
    RecordCache& c = cache();
    const RecordId record = rm_cache_entry(index)->record;
    // The test comes before the new entry is counted: at a limit of 500, a push onto 500 entries
    // drops nothing and leaves 501, and the next push drops one and leaves 501 again.
    if (c.chain_count > c.limit) {
        // Dropping may move the entry into its bucket.
        rm_cache_drop(c.oldest);
        index = rm_cache_find(record);
    }
    CacheEntry& entry = *rm_cache_entry(index);
    entry.older = c.newest;
    entry.newer = 0;
    entry.on_chain = true;
    if (c.newest != 0) rm_cache_entry(c.newest)->newer = index;
    c.newest = index;
    if (c.oldest == 0) c.oldest = index;
    ++c.chain_count;
}

int32_t rm_lru_purge(int32_t count, int slot, bool discarded_only, int64_t goal) {
    int32_t dropped = 0;
    int64_t freed = 0;
    uint16_t index = cache().oldest;
    // The goal is tested between drops, so the last one may overshoot it: for a goal of 1000 and
    // lengths of 600, two entries go and 1200 bytes are freed.
    while (index != 0 && (count == 0 || dropped < count) && (goal == 0 || freed < goal)) {
        const CacheEntry& entry = *rm_cache_entry(index);
        // Saved now because removing the entry clears its links.
        uint16_t newer = entry.newer;
        const bool skip = entry.block == MemHandle::none || (slot != 0 && record_slot(entry.record) != slot) ||
                          (discarded_only && !mem_is_discarded(entry.block));
        if (!skip) {
            freed += entry.length;
            mem_free(entry.block);
            cache().bytes -= entry.length;
            // When the entry due next was the one moved into this bucket, it now goes by this
            // index; its old index is a free entry.
            if (remove_entry(index) == newer) newer = index;
            ++dropped;
        }
        index = newer;
    }
    return dropped;
}

// The callback must not remove entries, as the link to the next one is read from this index after
// it returns.
int32_t rm_lru_walk(const std::function<bool(uint16_t, const CacheEntry&)>& visit) {
    int32_t visited = 0;
    for (uint16_t index = cache().newest; index != 0; index = rm_cache_entry(index)->older) {
        ++visited;
        if (!visit(index, *rm_cache_entry(index))) break;
    }
    return visited;
}

int64_t rm_lru_bytes() {
    int64_t total = 0;
    for (uint16_t index = cache().newest; index != 0; index = rm_cache_entry(index)->older) {
        total += rm_cache_entry(index)->length;
    }
    return total;
}

int64_t rm_get_cache_bytes() { return cache().bytes; }
// Adding an entry counts nothing, so whoever sets its length must add the same amount here;
// rm_cache_drop and rm_lru_purge subtract the length again.
void rm_add_cache_bytes(int64_t delta) { cache().bytes += delta; }

// The callback must not add or remove entries: the table may be reallocated, and a moved entry
// could be missed or seen twice.
void rm_cache_walk(int slot, const std::function<bool(uint16_t, const CacheEntry&)>& visit) {
    RecordCache& c = cache();
    const auto visit_table = [&](std::vector<CacheEntry>& table, uint16_t first) {
        for (size_t at = 0; at < table.size(); ++at) {
            const CacheEntry& entry = table[at];
            if (entry.record == RecordId::none || (slot != 0 && record_slot(entry.record) != slot)) continue;
            if (!visit(static_cast<uint16_t>(first + at), entry)) return false;
        }
        return true;
    };
    if (visit_table(c.overflow, first_overflow_index)) (void)visit_table(c.buckets, 1);
}

void rm_set_lru_limit(int32_t limit) {
    RecordCache& c = cache();
    c.limit = std::clamp(limit, 0, lru_largest_limit);
    while (c.chain_count > c.limit) rm_cache_drop(c.oldest);
}

int32_t rm_purge_discarded() { return rm_lru_purge(0, 0, true, 0); }

int32_t rm_compact_cache() {
    const int32_t purged = rm_purge_discarded();
    // One more record goes from the oldest end even when discarded ones were found, so a call
    // gives up a live block if the chain has one.
    return purged + rm_lru_purge(1, 0, false, 0);
}

bool rm_discard(RecordId id) {
    const uint16_t index = rm_cache_find(id);
    if (index == 0 || !rm_cache_entry(index)->on_chain) return false;
    rm_cache_drop(index);
    return true;
}

void rm_cache_drop_slot(int slot, bool released_only) {
    // The records are collected first and each is found again before its drop, since an earlier
    // drop may have moved it to another index.
    std::vector<RecordId> doomed;
    rm_cache_walk(slot, [&](uint16_t, const CacheEntry& entry) {
        if (!released_only || (entry.lock_count == 0 && !entry.modified)) doomed.push_back(entry.record);
        return true;
    });
    for (const RecordId id : doomed) {
        if (const uint16_t index = rm_cache_find(id)) rm_cache_drop(index);
    }
}

int64_t rm_partner_held_bytes() {
    const CacheMemoryPartner& partner = cache().partner;
    return partner.held_bytes ? partner.held_bytes() : 0;
}

void rm_partner_free_bytes(int64_t count) {
    const CacheMemoryPartner& partner = cache().partner;
    // An unset callback makes this a no-op, and counts above the 32-bit range are cut to its
    // maximum.
    if (partner.free_bytes && count > 0) partner.free_bytes(saturate<int32_t>(count));
}

}  // namespace qs
