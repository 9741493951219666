/*
 * Serves records from maps in memory and registers itself as the record source while it lives.
 * load copies a record into a block and counts each time it is handed out; release counts back and
 * frees the block with the last. write and remove touch only the stored bytes, so a block already
 * held keeps the contents it was loaded with.
 */
#include "support/piece_records.h"

namespace qs::test {

PieceRecords::PieceRecords() { nd_set_records(this); }

PieceRecords::~PieceRecords() {
    // Blocks still counted out are freed too, so no handle may be used after this.
    for (auto& [key, loaded] : loaded_) mem_free(loaded.block);
    // A source installed later by someone else stays in place.
    if (nd_records() == this) nd_set_records(nullptr);
}

size_t PieceRecords::held() const {
    size_t count = 0;
    for (const auto& [key, loaded] : loaded_) count += static_cast<size_t>(loaded.count);
    return count;
}

MemHandle PieceRecords::load(WorldNumber world, RecordNumber number) {
    const auto file = files_.find(world);
    if (file == files_.end()) return MemHandle::none;
    const auto record = file->second.find(number);
    if (record == file->second.end()) return MemHandle::none;
    ++loads_;
    // The first load makes an entry with count 0. Two loads and one release leave count 1 and the
    // block alive.
    Loaded& loaded = loaded_[{world, number}];
    // Like the record cache, a record that is held already is handed out again.
    if (loaded.count == 0) loaded.block = mem_alloc_copy(record->second);
    if (loaded.block == MemHandle::none) return MemHandle::none;
    ++loaded.count;
    return loaded.block;
}

void PieceRecords::release(WorldNumber world, RecordNumber number) {
    const auto at = loaded_.find({world, number});
    if (at == loaded_.end() || at->second.count == 0) return;
    if (--at->second.count == 0) {
        mem_free(at->second.block);
        loaded_.erase(at);
    }
}

Error PieceRecords::write(WorldNumber world, RecordNumber number, ByteSpan contents) {
    // Refused attempts count as well, and remove adds to the same counter.
    ++writes_;
    if (read_only_) return Error::access_denied;
    files_[world][number] = copy_of(contents);
    return Error::none;
}

Error PieceRecords::remove(WorldNumber world, RecordNumber number) {
    ++writes_;
    if (read_only_) return Error::access_denied;
    files_[world].erase(number);
    return Error::none;
}

uint32_t PieceRecords::size(WorldNumber world, RecordNumber number) {
    const auto file = files_.find(world);
    if (file == files_.end()) return 0;
    const auto record = file->second.find(number);
    return record == file->second.end() ? 0 : static_cast<uint32_t>(record->second.size());
}

// Blocks loaded from this world stay valid until they are released.
void PieceRecords::close_file(WorldNumber world) { files_.erase(world); }

}  // namespace qs::test
