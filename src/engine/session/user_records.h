// The user-record store: one record file per piece and user, open as slot 23 while a session runs, holding the
// session record (chunk 1) and the chunks in which the execution modules keep state larger than their saved blocks.
// A module keeps a chunk's number in its block and reads and writes the chunk whole, or item by item as a tagged
// group. Every access that leaves a record-store error shows alert 55, once a session.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/containers/tagged_group.h"
#include "foundation/files/file_spec.h"
#include "foundation/store/record_files.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// A record of the user-record store; none is 0, which no chunk ever is.
enum class ChunkNumber : uint16_t { none = 0 };
inline constexpr ChunkNumber session_chunk{1};

// The slot that the store is open in.
inline constexpr int records_slot = 23;
// A store needs room to grow: a volume with less free than this refuses it.
inline constexpr int64_t records_min_free_bytes = 10240;

namespace records_error {
// The volume did not say how much room it has.
inline constexpr Error no_free_space_answer{1223};
}  // namespace records_error

// Opens the store on the file, made when it is missing; without a file the store lives only in memory. A file that
// is no store of user records is replaced by a new one; any other failure keeps it and gives its error:
// session_error::records_in_use when another player has it open, disk_full or no_free_space_answer when the volume
// has too little room.
[[nodiscard]] Error ex_rec_open_store(const FileSpec* file);
void ex_rec_close_store();
// Commits the store to its file.
[[nodiscard]] Error ex_rec_save_store();
bool ex_rec_store_open();
// The records world: records_slot while the store is open, else 0.
int ex_rec_world();

// A new chunk: the first free record number from 2 on; none when the store is closed or full.
ChunkNumber ex_rec_new_chunk();

// A chunk loaded and locked for reading; empty when the store is closed or the chunk cannot be loaded.
class [[nodiscard]] LoadedChunk {
public:
    LoadedChunk() = default;
    explicit LoadedChunk(RecordId id);
    LoadedChunk(LoadedChunk&& other) noexcept;
    LoadedChunk& operator=(LoadedChunk&& other) noexcept;
    ~LoadedChunk();

    explicit operator bool() const { return id_ != RecordId::none; }
    ByteSpan bytes() const;
    MemHandle block() const { return lock_.handle(); }

private:
    void release();

    RecordId id_ = RecordId::none;
    MemLock lock_;
};

LoadedChunk ex_rec_read_chunk(ChunkNumber chunk);
// A copy of the chunk's bytes; none when it cannot be loaded.
std::optional<Bytes> ex_rec_read_chunk_bytes(ChunkNumber chunk);
// A copy of a chunk that a saved block names, for resuming. A chunk that the store lacks, or holds damaged, means
// the block was not saved with this store: session_error::size_mismatch, so that a fresh session begins. Any other
// failure (memory, the file's own errors) is the store's error. Nothing is shown: the resume's result says it all.
Result<Bytes> ex_rec_read_saved_chunk(ChunkNumber chunk);
// Replaces the chunk's contents. The store takes the block, also on failure.
[[nodiscard]] Error ex_rec_write_chunk(ChunkNumber chunk, MemHandle block, int32_t size);
[[nodiscard]] Error ex_rec_write_chunk(ChunkNumber chunk, ByteSpan bytes);
// Takes the chunk out of the store.
void ex_rec_delete_chunk(ChunkNumber chunk);

// The chunk taken as a tagged group. The bytes copied into the buffer, the rest zeroed (0 when the item is absent).
size_t ex_rec_get_field(ChunkNumber chunk, uint16_t tag, MutableByteSpan buffer);
// Adds or replaces an item; empty data deletes it.
[[nodiscard]] Error ex_rec_set_field(ChunkNumber chunk, uint16_t tag, ByteSpan data);

// An item of a chunk, the chunk held loaded until the guard goes.
class [[nodiscard]] LockedField {
public:
    LockedField() = default;
    LockedField(LoadedChunk chunk, GroupItem item) : chunk_(std::move(chunk)), item_(item) {}

    explicit operator bool() const { return static_cast<bool>(chunk_); }
    ByteSpan data() const { return chunk_ ? chunk_.bytes().subspan(item_.data_offset(), item_.length) : ByteSpan{}; }

private:
    LoadedChunk chunk_;
    GroupItem item_;
};
LockedField ex_rec_lock_field(ChunkNumber chunk, uint16_t tag);

// Visits the chunk's items in order (see mg_for_each); a chunk that the visitor changed is written back. The tag at
// which the visitor stopped, else 0.
uint16_t ex_rec_enum_fields(ChunkNumber chunk, const GroupVisitor& visit);

}  // namespace qs
