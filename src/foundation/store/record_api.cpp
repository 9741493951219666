#include "foundation/store/record_api.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "foundation/store/free_space.h"
#include "foundation/store/record_directory.h"
#include "foundation/store/record_errors.h"
#include "platform/os/memory.h"

namespace qs {
namespace {

Error noted(Error error) { return rm_set_last_error(error); }

bool usable_block(MemHandle block) { return block != MemHandle::none && !mem_is_discarded(block); }

// Makes room under the budget that the records share with the bitmap cache: released records go first, from the
// oldest, until half the excess is freed; the bitmap cache is asked for what remains.
void relieve_memory_pressure(int32_t length) {
    const int32_t budget = mem_budget();
    if (budget == 0) return;  // no budget was taken
    int64_t excess = rm_partner_held_bytes() + rm_get_cache_bytes() + length - budget;
    if (excess <= 0) return;
    const int64_t before = rm_get_cache_bytes();
    (void)rm_lru_purge(0, 0, false, excess / 2);
    excess -= before - rm_get_cache_bytes();
    rm_partner_free_bytes(excess);
}

MemHandle allocate_record_block(int32_t length) {
    for (;;) {
        const MemHandle block = os::global_alloc(static_cast<uint32_t>(length), mem_flag::movable);
        if (block != MemHandle::none) return block;
        if (rm_lru_purge(1, 0, false, 0) == 0) return MemHandle::none;
    }
}

// A dense directory is never checked whole when the store opens; each record's extent is checked as it loads.
bool extent_inside(const RecordFileSlot& slot, const DirectoryEntry& entry) {
    return entry.offset >= 0 && entry.length >= 0 && int64_t{entry.offset} + entry.length <= slot.used_end;
}

Error rm_write_record(RecordId id, MemHandle block, int32_t length, PlaceMode mode) {
    RecordFileSlot& slot = *rm_open_slot(record_slot(id));
    if (slot.header.dense()) return record_error::dense_directory;
    DirectoryEntry entry;
    const bool added_here = !rm_dir_lookup(id, entry);
    if (added_here) {
        entry = DirectoryEntry{.number = record_number(id)};
        if (const Error error = rm_dir_add(id, entry); failed(error)) return error;
    }
    const MemLock bytes{block};
    if (const Error error = rm_place_record(slot, id, bytes.bytes(), length, mode, entry); failed(error)) {
        if (added_here) rm_dir_remove(slot.number, id);
        return error;
    }
    return rm_dir_add(id, entry);
}

}  // namespace

bool rm_init() { return rm_cache_init(); }

int32_t rm_get_size(RecordId id) {
    DirectoryEntry entry;
    return rm_dir_lookup(id, entry) ? entry.length : 0;
}

MemHandle rm_load(RecordId id) {
    (void)rm_set_last_error(Error::none);
    const RecordFileSlot* slot = rm_open_slot(record_slot(id));
    if (!slot) return MemHandle::none;
    if (const uint16_t index = rm_cache_find(id)) {
        rm_lru_unlink(index);
        CacheEntry& entry = *rm_cache_entry(index);
        if (usable_block(entry.block)) {
            if (entry.lock_count == 0 && !entry.modified) (void)mem_set_discardable(entry.block, false);
            ++entry.lock_count;
            return entry.block;
        }
        if (entry.lock_count > 0 || entry.modified || entry.reserved) return MemHandle::none;
        rm_cache_drop(index);
    }
    DirectoryEntry entry;
    if (!rm_dir_lookup(id, entry)) return MemHandle::none;
    if (!extent_inside(*slot, entry)) {
        (void)noted(record_error::damaged);
        return MemHandle::none;
    }
    relieve_memory_pressure(entry.length);
    const MemHandle block = allocate_record_block(entry.length);
    if (block == MemHandle::none) {
        (void)noted(record_error::out_of_memory);
        return MemHandle::none;
    }
    if (entry.length > 0) {
        const MemLock bytes{block};
        if (const Error error = rm_read_at(*slot, bytes.bytes(), entry.offset); failed(error)) {
            mem_free(block);
            (void)noted(error);
            return MemHandle::none;
        }
    }
    const uint16_t index = rm_cache_add(id);
    if (index == 0) {
        mem_free(block);
        if (!failed(rm_get_last_error())) (void)noted(record_error::out_of_memory);
        return MemHandle::none;
    }
    CacheEntry& cached = *rm_cache_entry(index);
    cached.block = block;
    cached.lock_count = 1;
    cached.length = entry.length;
    rm_add_cache_bytes(entry.length);
    return block;
}

void rm_release(RecordId id, bool all) {
    if (static_cast<int32_t>(id) < 0x10000) return;
    const uint16_t index = rm_cache_find(id);
    CacheEntry* entry = rm_cache_entry(index);
    if (!entry || entry->lock_count == 0) return;
    entry->lock_count = all ? 0 : entry->lock_count - 1;
    if (entry->lock_count > 0 || entry->modified) return;
    (void)mem_set_discardable(entry->block, true);
    if (!entry->reserved) rm_lru_push(index);
}

MemHandle rm_load_detached(RecordId id) {
    const MemHandle block = rm_load(id);
    if (block == MemHandle::none) return MemHandle::none;
    const uint16_t index = rm_cache_find(id);
    CacheEntry& entry = *rm_cache_entry(index);
    if (entry.lock_count > 1 || entry.modified) {
        const MemHandle copy = mem_dup(block);
        rm_release(id);
        if (copy == MemHandle::none) (void)noted(record_error::out_of_memory);
        return copy;
    }
    rm_add_cache_bytes(-entry.length);
    entry.block = MemHandle::none;
    rm_cache_remove(index);
    return block;
}

Error rm_write(RecordId id, MemHandle block, int32_t length) {
    (void)rm_set_last_error(Error::none);
    if (block == MemHandle::none) {
        rm_delete(id);
        return Error::none;
    }
    RecordFileSlot* slot = rm_open_slot(record_slot(id));
    if (mem_is_discarded(block) || !slot || record_number(id) == 0) {
        // Ignored, yet handed over all the same: the writer counts on the cache to free it.
        mem_free(block);
        return Error::none;
    }
    if (length < 0) return noted(Error::invalid_parameter);
    (void)mem_set_discardable(block, false);
    int64_t previous_length = 0;
    if (const uint16_t index = rm_cache_find(id)) {
        CacheEntry& entry = *rm_cache_entry(index);
        const bool was_on_chain = entry.on_chain;
        const uint32_t locks = entry.lock_count;
        rm_lru_unlink(index);
        entry.lock_count = std::max<uint32_t>(entry.lock_count, 1);
        const MemHandle old_block = std::exchange(entry.block, block);
        if (const Error error = rm_write_record(id, block, length, PlaceMode::write); failed(error)) {
            // The record keeps its contents; the block stays the caller's.
            CacheEntry& kept = *rm_cache_entry(rm_cache_find(id));
            kept.block = old_block;
            kept.lock_count = locks;
            if (was_on_chain) rm_lru_push(rm_cache_find(id));
            return noted(error);
        }
        if (old_block != block) mem_free(old_block);
        CacheEntry& written = *rm_cache_entry(rm_cache_find(id));
        previous_length = written.length;
        written.length = length;
    } else {
        const uint16_t added = rm_cache_add(id);
        if (added == 0) return noted(failed(rm_get_last_error()) ? rm_get_last_error() : record_error::out_of_memory);
        CacheEntry& entry = *rm_cache_entry(added);
        entry.block = block;
        entry.lock_count = 1;
        if (const Error error = rm_write_record(id, block, length, PlaceMode::write); failed(error)) {
            CacheEntry& failed_entry = *rm_cache_entry(rm_cache_find(id));
            failed_entry.block = MemHandle::none;
            rm_cache_remove(rm_cache_find(id));
            return noted(error);
        }
        rm_cache_entry(rm_cache_find(id))->length = length;
    }
    rm_add_cache_bytes(length - previous_length);
    slot->modified = true;
    return Error::none;
}

bool rm_resize(RecordId id, int32_t length) {
    RecordFileSlot* slot = rm_open_slot(record_slot(id));
    if (!slot || record_number(id) == 0 || length < 0) return false;
    if (length == 0) return true;
    const uint16_t cached = rm_cache_find(id);
    const int64_t previous_length = cached ? rm_cache_entry(cached)->length : 0;
    if (const Error error = rm_write_record(id, MemHandle::none, length, PlaceMode::reserve); failed(error)) {
        (void)noted(error);
        return false;
    }
    rm_cache_entry(rm_cache_find(id))->length = length;
    rm_add_cache_bytes(length - previous_length);
    slot->modified = true;
    return true;
}

void rm_delete(RecordId id) {
    (void)rm_set_last_error(Error::none);
    RecordFileSlot* slot = rm_open_slot(record_slot(id));
    DirectoryEntry entry;
    if (!slot || !rm_dir_lookup(id, entry)) return;
    if (const uint16_t index = rm_cache_find(id)) rm_cache_drop(index);
    // A dense directory takes no changes: its records stay in the file.
    if (slot->header.dense()) return;
    if (entry.placed_here()) rm_free_extent(*slot, entry.offset, entry.length);
    rm_dir_remove(slot->number, id);
    slot->modified = true;
}

RecordId rm_new_record(RecordId hint) {
    const int slot = record_slot(hint);
    const RecordId none_found = record_id(slot, 0);
    const uint16_t number = rm_find_free_number(hint);
    if (number == 0) return none_found;
    const RecordId id = record_id(slot, number);
    const MemHandle block = os::global_alloc(0, mem_flag::movable);
    if (block == MemHandle::none) return none_found;
    if (failed(rm_write(id, block, 0))) {
        mem_free(block);
        return none_found;
    }
    rm_release(id);
    return id;
}

MemHandle rm_peek(RecordId id) {
    const CacheEntry* entry = rm_cache_entry(rm_cache_find(id));
    return entry && entry->lock_count > 0 && usable_block(entry->block) ? entry->block : MemHandle::none;
}

bool rm_swap_cached(RecordId id, MemHandle block) {
    CacheEntry* entry = rm_cache_entry(rm_cache_find(id));
    if (!entry || entry->lock_count != 1) return false;
    entry->block = block;
    return true;
}

uint32_t rm_lock_count(RecordId id) {
    const CacheEntry* entry = rm_cache_entry(rm_cache_find(id));
    return entry ? entry->lock_count : 0;
}

}  // namespace qs
