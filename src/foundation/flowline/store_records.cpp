#include "foundation/flowline/store_records.h"

#include <cstring>

#include "foundation/store/record_api.h"
#include "foundation/store/record_files.h"

namespace qs {

MemHandle StoreRecords::load(WorldNumber world, RecordNumber number) { return rm_load(record_id(world, number)); }

void StoreRecords::release(WorldNumber world, RecordNumber number) { rm_release(record_id(world, number)); }

Error StoreRecords::write(WorldNumber world, RecordNumber number, ByteSpan contents) {
    const RecordId id = record_id(world, number);
    // A record that someone holds keeps its block, which the cache would otherwise free under the holder: the
    // contents go into it (a world writing back its own block copies nothing) and the block is written as it is.
    if (const MemHandle held = rm_peek(id); held != MemHandle::none) {
        const MemLock lock{held};
        if (!lock || lock.size() < contents.size()) return Error::out_of_memory;
        if (lock.data() != contents.data()) std::memmove(lock.data(), contents.data(), contents.size());
        return rm_write(id, held, static_cast<int32_t>(contents.size()));
    }
    const MemHandle block = mem_alloc_copy(contents);
    if (block == MemHandle::none) return Error::out_of_memory;
    if (const Error error = rm_write(id, block, static_cast<int32_t>(contents.size())); failed(error)) {
        mem_free(block);
        return error;
    }
    // The cache owns the block now, and leaves the record locked once for the writer.
    rm_release(id);
    return Error::none;
}

Error StoreRecords::remove(WorldNumber world, RecordNumber number) {
    rm_delete(record_id(world, number));
    return rm_get_last_error();
}

uint32_t StoreRecords::size(WorldNumber world, RecordNumber number) {
    const int32_t size = rm_get_size(record_id(world, number));
    return size > 0 ? static_cast<uint32_t>(size) : 0;
}

void StoreRecords::close_file(WorldNumber world) { (void)rm_close_file(world); }

}  // namespace qs
