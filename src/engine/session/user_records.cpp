/*
 * Holds the one store of user records, in a file or in memory, and gives the session code access
 * to its chunks. Opening closes the store before it, and the open flag decides whether chunks can
 * be reached at all. Reads go through LoadedChunk, which keeps the record loaded and locked while
 * it lives; field changes are made on a detached group that is then written back whole. Store
 * errors met while chunks are read or changed are reported to the learner, except by
 * ex_rec_read_saved_chunk, which hands them to its caller.
 */
#include "engine/session/user_records.h"

#include <utility>

#include "engine/session/engine_alerts.h"
#include "engine/session/module_protocol.h"
#include "foundation/files/named_files.h"
#include "foundation/memory/memory.h"
#include "foundation/messages/error_text.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_errors.h"
#include "foundation/store/record_format.h"
#include "foundation/store/store_locator.h"

namespace qs {

namespace {

struct StoreState {
    bool open = false;
};
StoreState store_state;

// A chunk number is the record number within the store's slot.
RecordId chunk_id(ChunkNumber chunk) { return record_id(records_slot, static_cast<uint16_t>(chunk)); }

bool usable(ChunkNumber chunk) { return store_state.open && chunk != ChunkNumber::none; }

// Every access ends here: a record-store error left by it is the learner's to know of, once.
void report_access_error() {
    const Error error = rm_get_last_error();
    if (failed(error)) ex_report_error_once(engine_alert::records_problem, err_os_text(static_cast<int32_t>(error)));
}

// A file that holds no store of user records, or a damaged one, is not worth keeping; one that could not be read
// for any other reason may hold a learner's progress and stays as it is.
bool is_format_error(Error error) {
    return error == record_error::damaged || error == record_error::wrong_type || error == record_error::too_old ||
           error == record_error::too_new || error == record_error::short_read ||
           error == record_error::cross_platform_too_old;
}

Error check_room(const FileSpec& file) {
    const Result<DiskFree> free = file.GetDiskFree();
    if (!free) return records_error::no_free_space_answer;
    // Multiplied in 64 bits: 2000000 clusters of 8 sectors of 512 bytes are 8192000000 bytes, more
    // than 32 bits hold. Exactly the minimum is enough room.
    const int64_t bytes = int64_t{free->free_clusters} * free->sectors_per_cluster * free->bytes_per_sector;
    return bytes < records_min_free_bytes ? Error::disk_full : Error::none;
}

Error open_on(const FileSpec& file) {
    // The open call takes a pointer to a spec it may change, so it gets a copy and the caller's
    // stays as it was.
    FileSpec opened;
    opened.CopyFrom(file);
    return rm_open_file({.file = &opened,
                         .slot = records_slot,
                         .options = rm_option::writable,
                         .locator = rm_check_signature,
                         .type_code = store_type::user_records,
                         .accept_empty = true});
}

// The chunk as a block of the caller's, for changing and writing back; an empty group when the chunk is empty.
MemHandle detached_group(ChunkNumber chunk) {
    // MemHandle::none means that the load failed or that no new group could be made; an empty
    // chunk gives a group that can be filled. The caller must write or free what it gets.
    const MemHandle block = rm_load_detached(chunk_id(chunk));
    if (block == MemHandle::none) return MemHandle::none;
    if (mem_size(block) == 0 || mg_size(MemLock{block}.bytes()) == 0) {
        mem_free(block);
        return mg_new();
    }
    return block;
}

}  // namespace

Error ex_rec_open_store(const FileSpec* file) {
    // Both stores would use the same slot, so the former one has to go first, even if this open
    // then fails.
    ex_rec_close_store();
    Error error = Error::none;
    if (file == nullptr) {
        error = rm_open_memory_store(records_slot, store_type::user_records);
    } else if (failed(fs_in_use_elsewhere(*file, FileIntent::user_records))) {
        error = session_error::records_in_use;
    } else if (error = check_room(*file); !failed(error)) {
        error = open_on(*file);
        // Only a file with a format error is deleted and opened again, and only once; the result
        // of the second try stands.
        if (is_format_error(error)) {
            (void)fs_delete(*file);
            error = open_on(*file);
        }
    }
    store_state.open = !failed(error);
    return error;
}

void ex_rec_close_store() {
    // The flag is cleared as it is read, so closing twice, or closing a store that never opened,
    // does nothing.
    if (!std::exchange(store_state.open, false)) return;
    (void)rm_close_file(records_slot);
}

Error ex_rec_save_store() {
    if (!store_state.open) return Error::none;
    return rm_flush(records_slot);
}

bool ex_rec_store_open() { return store_state.open; }

int ex_rec_world() { return store_state.open ? records_slot : 0; }

ChunkNumber ex_rec_new_chunk() {
    if (!store_state.open) return ChunkNumber::none;
    (void)rm_set_last_error(Error::none);
    // The last error was cleared just before, so that what is reported after this call is its own
    // and not left over from an earlier one.
    const RecordId id = rm_new_record(record_id(records_slot, 2));
    report_access_error();
    return ChunkNumber{record_number(id)};
}

// When the load fails, id_ stays none, so there is nothing to release, and the store's last error
// is left for the caller to read.
LoadedChunk::LoadedChunk(RecordId id) {
    const MemHandle block = rm_load(id);
    if (block == MemHandle::none) return;
    id_ = id;
    lock_ = MemLock{block};
}

// The source is left with no id, so its destructor does not release the record a second time.
LoadedChunk::LoadedChunk(LoadedChunk&& other) noexcept
    : id_(std::exchange(other.id_, RecordId::none)), lock_(std::move(other.lock_)) {}

LoadedChunk& LoadedChunk::operator=(LoadedChunk&& other) noexcept {
    // Assigning to itself would otherwise release the very record it is meant to keep.
    if (this != &other) {
        release();
        id_ = std::exchange(other.id_, RecordId::none);
        lock_ = std::move(other.lock_);
    }
    return *this;
}

LoadedChunk::~LoadedChunk() { release(); }

void LoadedChunk::release() {
    // Unlocked before the record is released, because afterwards the store may do as it likes with
    // the block. The id is cleared too, so a second call does nothing.
    lock_.release();
    if (id_ != RecordId::none) rm_release(std::exchange(id_, RecordId::none));
}

ByteSpan LoadedChunk::bytes() const { return lock_.bytes(); }

LoadedChunk ex_rec_read_chunk(ChunkNumber chunk) {
    if (!usable(chunk)) return {};
    LoadedChunk loaded{chunk_id(chunk)};
    report_access_error();
    return loaded;
}

// Copies the bytes out, so they stay valid after the record is released at the end of this call,
// and even after the store is closed.
std::optional<Bytes> ex_rec_read_chunk_bytes(ChunkNumber chunk) {
    const LoadedChunk loaded = ex_rec_read_chunk(chunk);
    if (!loaded) return std::nullopt;
    const ByteSpan bytes = loaded.bytes();
    return Bytes(bytes.begin(), bytes.end());
}

Result<Bytes> ex_rec_read_saved_chunk(ChunkNumber chunk) {
    if (!usable(chunk)) return session_error::size_mismatch;
    const LoadedChunk loaded{chunk_id(chunk)};
    if (loaded) {
        const ByteSpan bytes = loaded.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }
    // Nothing is reported here. The error is taken and cleared, lest a later access report it as
    // its own.
    const Error error = rm_get_last_error();
    (void)rm_set_last_error(Error::none);
    // A chunk that is missing without an error, or that has a damaged format, counts as a saved
    // state that does not fit; another error, such as a failed read, is returned as it is.
    return !failed(error) || is_format_error(error) ? session_error::size_mismatch : error;
}

// Takes over the block in every case: it is freed when the chunk is refused or the write fails,
// and belongs to the store otherwise. The caller must not free it after either result.
Error ex_rec_write_chunk(ChunkNumber chunk, MemHandle block, int32_t size) {
    if (!usable(chunk)) {
        mem_free(block);
        return Error::invalid_parameter;
    }
    const RecordId id = chunk_id(chunk);
    const Error error = rm_write(id, block, size);
    if (failed(error)) {
        mem_free(block);
    } else {
        rm_release(id);
    }
    report_access_error();
    return error;
}

Error ex_rec_write_chunk(ChunkNumber chunk, ByteSpan bytes) {
    const MemHandle block = mem_alloc_copy(bytes);
    if (block == MemHandle::none) return Error::out_of_memory;
    return ex_rec_write_chunk(chunk, block, static_cast<int32_t>(bytes.size()));
}

void ex_rec_delete_chunk(ChunkNumber chunk) {
    if (!usable(chunk)) return;
    (void)rm_set_last_error(Error::none);
    rm_delete(chunk_id(chunk));
    report_access_error();
}

size_t ex_rec_get_field(ChunkNumber chunk, uint16_t tag, MutableByteSpan buffer) {
    const LoadedChunk loaded = ex_rec_read_chunk(chunk);
    return mg_get(loaded.bytes(), tag, buffer);
}

Error ex_rec_set_field(ChunkNumber chunk, uint16_t tag, ByteSpan data) {
    // Tested here as well, before a group is loaded, so that a closed store is neither read nor
    // reported.
    if (!usable(chunk)) return Error::invalid_parameter;
    const MemHandle group = detached_group(chunk);
    if (group == MemHandle::none) {
        report_access_error();
        // A load that failed without leaving an error is answered as a missing record.
        return failed(rm_get_last_error()) ? rm_get_last_error() : record_error::missing_record;
    }
    if (!mg_set(group, tag, data)) {
        mg_free(group);
        return Error::out_of_memory;
    }
    return ex_rec_write_chunk(chunk, group, static_cast<int32_t>(mg_size(MemLock{group}.bytes())));
}

LockedField ex_rec_lock_field(ChunkNumber chunk, uint16_t tag) {
    LoadedChunk loaded = ex_rec_read_chunk(chunk);
    const std::optional<GroupItem> item = mg_find(loaded.bytes(), tag);
    if (!item) return {};
    // The loaded chunk moves into the field, so the bytes stay locked for as long as the caller
    // keeps it; the item only tells where they lie.
    return {std::move(loaded), *item};
}

// The visitor works on a detached group, so its changes reach the chunk only after the walk, and
// only if it marked one. Whoever needs the new bytes, as ex_session_save does for the kernel
// block, must read them after this returns.
uint16_t ex_rec_enum_fields(ChunkNumber chunk, const GroupVisitor& visit) {
    if (!usable(chunk)) return 0;
    const MemHandle group = detached_group(chunk);
    if (group == MemHandle::none) {
        report_access_error();
        return 0;
    }
    const GroupWalk walk = mg_for_each(group, visit);
    // The write takes the group over; an unchanged one is still this function's to free.
    if (walk.changed) {
        (void)ex_rec_write_chunk(chunk, group, static_cast<int32_t>(mg_size(MemLock{group}.bytes())));
    } else {
        mg_free(group);
    }
    return walk.stopped_at;
}

}  // namespace qs
