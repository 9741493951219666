// The open record files: 25 numbered slots, each a store of a piece, a library or the user records. Opening checks
// the store and loads its directory; a writable store keeps its file exactly as it was until a flush commits the
// records, the directory and, last, the header. Slot numbers are world numbers: 1 the running piece, 23 the user
// records, the others libraries.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/files/file_spec.h"
#include "foundation/files/open_files.h"
#include "foundation/store/record_format.h"
#include "platform/os/error.h"
#include "platform/os/file_info.h"

namespace qs {

// slot << 16 | record number; record number 0 is never a record.
enum class RecordId : int32_t { none = 0 };

inline constexpr int rm_first_slot = 1;
inline constexpr int rm_slot_count = 25;

constexpr RecordId record_id(int slot, uint16_t number) { return RecordId{slot << 16 | number}; }
constexpr int record_slot(RecordId id) { return static_cast<int32_t>(id) >> 16; }
constexpr uint16_t record_number(RecordId id) { return static_cast<uint16_t>(static_cast<int32_t>(id)); }
constexpr bool valid_slot(int slot) { return slot >= rm_first_slot && slot <= rm_slot_count; }

// What the locator is asked to do with the signature block.
enum class LocatorMode : int { read = 0, rewrite = 1, append = 2 };

// Finds (or writes) the signature block of a store of the given type in an open file: 0, the store base and the
// stored level; or a code.
using RecordLocator =
    std::function<Error(LocatorMode mode, FileHandle file, int32_t& base, uint32_t type_code, int32_t& level)>;

struct Hole {
    int32_t offset = 0;
    int32_t length = 0;
    friend bool operator==(const Hole&, const Hole&) = default;
};

struct RecordFileSlot {
    bool open = false;
    bool read_only = false;
    bool modified = false;      // since the last flush
    bool written = false;       // by a flush: the file keeps its new last-write time
    bool player_store = false;  // opened read-only for the player's pieces and libraries
    int16_t number = 0;
    FileHandle file;  // handle 0: a store that lives only in memory
    std::optional<FileSpec> spec;
    int32_t committed_end = 0;  // the length the file is given when it is closed
    int32_t used_end = 0;       // grows as records are placed
    uint16_t last_lookup_number = 0;
    size_t last_lookup_index = 0;
    StoreHeader header;  // its directory offset is kept in `directory_place`
    std::vector<DirectoryEntry> directory;
    DirectoryEntry directory_place;  // where the directory lies now; offset 0 while it has no place
    int32_t base = 0;
    RecordLocator locator;
    uint32_t type_code = 0;
    int32_t level = 0;
    bool has_holes = false;
    std::vector<Hole> holes;  // by length, then offset
    int32_t granule = 0;
    std::optional<os::FileTime> file_time;

    bool has_file() const { return file.handle != 0; }
    // Whether placing a record may write to the file.
    bool writes_file() const { return open && !read_only && has_file(); }
};

// The slot, or null for a number outside 1..25.
RecordFileSlot* rm_slot(int slot);
// The slot when it is open.
RecordFileSlot* rm_open_slot(int slot);

namespace rm_option {
// Opened for writing; the file is made when it is missing.
inline constexpr uint16_t writable = 0x0001;
// A piece or library of the player, read-only.
inline constexpr uint16_t player_store = 0x0002;
}  // namespace rm_option

struct RecordFileOpen {
    FileRef* file = nullptr;
    int slot = 0;
    uint16_t options = 0;
    RecordLocator locator;
    uint32_t type_code = 0;
    // An empty file becomes a new store.
    bool accept_empty = false;
};

// The last error of the record layer: set by opening, loading and the writers, read after a null result.
Error rm_get_last_error();
Error rm_set_last_error(Error error);

Error rm_open_file(const RecordFileOpen& request);
Error rm_open_handle(const FileSpec* spec, FileHandle file, int slot, uint16_t options, RecordLocator locator,
                     uint32_t type_code, bool accept_empty);
// A writable store with no file (the user records of a session that keeps none): its records stay pinned in
// memory, and a flush has nothing to do.
Error rm_open_memory_store(int slot, uint32_t type_code);
void rm_new_store(int slot);
Error rm_read_header(int slot);

Error rm_close_file(int slot);
void rm_close_all();

// Commits a modified writable store where it lies; nothing compacts a store in place.
Error rm_flush(int slot);
// Writes a compact copy of the store at the end of another open file.
Error rm_save_copy(int slot, FileHandle target);

FileHandle rm_get_file_handle(int slot);
bool rm_is_read_only(int slot);
int32_t rm_get_used_end(int slot);
int32_t rm_get_disk_free(int slot);

namespace open_here {
inline constexpr int read_only = 0;
inline constexpr int writable = 1;
inline constexpr int not_here = 2;
}  // namespace open_here
// Whether this player has the file open in the slot, for the question other players ask before writing to it.
int rm_is_open_here(int slot, const FileSpec& asked);

// Absolute reads and writes of a store's file: none when the whole count was moved.
Error rm_read_at(const RecordFileSlot& slot, MutableByteSpan buffer, int32_t offset);
Error rm_write_at(const RecordFileSlot& slot, ByteSpan bytes, int32_t offset);

}  // namespace qs
