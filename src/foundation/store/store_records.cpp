/*
 * Turns a world and record number into one record id and hands the request to the rm_ functions
 * once the world has passed as a valid slot. For an invalid slot, load gives no handle, size gives
 * 0, write and remove report missing_record, and the rest do nothing. Only write has steps of its
 * own, because the bytes must be in a memory block before rm_write takes them.
 */
#include "foundation/store/store_records.h"

#include "foundation/memory/memory.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_errors.h"

namespace qs {
namespace {

RecordId id_of(WorldNumber world, RecordNumber number) { return record_id(world, number); }

}  // namespace

MemHandle StoreRecords::load(WorldNumber world, RecordNumber number) {
    if (!valid_slot(world)) return MemHandle::none;
    return rm_load(id_of(world, number));
}

void StoreRecords::release(WorldNumber world, RecordNumber number) {
    if (valid_slot(world)) rm_release(id_of(world, number));
}

Error StoreRecords::write(WorldNumber world, RecordNumber number, ByteSpan contents) {
    // Stricter than the other methods: the slot must also be open, and record number 0 is refused.
    if (!valid_slot(world) || !rm_open_slot(world) || number == 0) return record_error::missing_record;
    const RecordId id = id_of(world, number);
    // Read before rm_write changes the locking; 0 means that nobody held the record when the write
    // began.
    const uint32_t held = rm_lock_count(id);
    MemHandle block = rm_peek(id);
    // The contents may lie in the very block they replace.
    const Bytes replaced = block != MemHandle::none ? copy_of(MemLock{block}.bytes()) : Bytes{};
    if (block != MemHandle::none) {
        if (mem_put_at_large(block, copy_of(contents), 0) == MemHandle::none) return record_error::out_of_memory;
    } else {
        block = mem_alloc_copy(contents);
        if (block == MemHandle::none) return record_error::out_of_memory;
    }
    const Error error = rm_write(id, block, static_cast<int32_t>(contents.size()));
    if (failed(error)) {
        // Holders keep using this block after a failed write, so it gets its former bytes back
        // instead of being freed.
        if (held == 0) {
            mem_free(block);
        } else {
            (void)mem_put_at_large(block, replaced, 0);
        }
        return error;
    }
    // A write leaves the record locked once for the writer; a record that others hold keeps just their locks.
    if (held == 0) rm_release(id);
    return Error::none;
}

Error StoreRecords::remove(WorldNumber world, RecordNumber number) {
    if (!valid_slot(world)) return record_error::missing_record;
    rm_delete(id_of(world, number));
    return Error::none;
}

uint32_t StoreRecords::size(WorldNumber world, RecordNumber number) {
    if (!valid_slot(world)) return 0;
    return static_cast<uint32_t>(rm_get_size(id_of(world, number)));
}

void StoreRecords::close_file(WorldNumber world) {
    if (valid_slot(world)) (void)rm_close_file(world);
}

}  // namespace qs
