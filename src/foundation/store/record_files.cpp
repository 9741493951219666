/*
 * Opens, reads, flushes, copies and closes record stores, each held in a slot of one static table.
 * Opening finds the store inside its file through a locator, checks the header and loads the
 * directory; records themselves are not read then. Changes gather in the record cache and the slot
 * until a flush writes records, directory and header in that order, so that the header on disk
 * never names data that is not there yet. Closing does not flush: it drops the slot's cached
 * records and cuts the file back to the last committed end.
 */
#include "foundation/store/record_files.h"

#include <algorithm>
#include <array>
#include <limits>

#include "foundation/files/named_files.h"
#include "foundation/memory/memory.h"
#include "foundation/store/free_space.h"
#include "foundation/store/record_cache.h"
#include "foundation/store/record_directory.h"
#include "foundation/store/record_errors.h"
#include "foundation/store/store_locator.h"
#include "platform/os/case_blind.h"
#include "platform/os/scope.h"

namespace qs {
namespace {

constexpr int32_t largest_granule = 4096;
constexpr uint32_t copy_buffer_wish = 256 * 1024;
constexpr uint32_t copy_buffer_least = 512;
constexpr std::string_view program_extension = "EXE";

struct RecordStore {
    std::array<RecordFileSlot, rm_slot_count> slots;
    Error last_error = Error::none;
};

RecordStore& store() {
    static RecordStore state;
    return state;
}

// Remembers failures only, so a later success does not wipe an earlier error; rm_open_file clears
// it explicitly.
Error noted(Error error) {
    if (failed(error)) store().last_error = error;
    return error;
}

bool is_program_file(const FileSpec& spec) {
    const Result<std::string> extension = spec.GetExtension();
    return extension && os::equal_case_blind(*extension, program_extension);
}

// The volume's cluster size, capped at 4096: 4 sectors of 512 bytes give 2048, while 64 of them
// give 32,768 and so 4096. Without a path, for a memory file or when the volume cannot be asked,
// it is 4096.
int32_t granule_of(const FileSpec* spec, FileHandle file) {
    if (!spec || file.tag == file_tag::memory) return largest_granule;
    const Result<DiskFree> volume = spec->GetDiskFree();
    if (!volume) return largest_granule;
    const uint64_t cluster = uint64_t{volume->sectors_per_cluster} * volume->bytes_per_sector;
    return cluster == 0 ? largest_granule : static_cast<int32_t>(std::min<uint64_t>(cluster, largest_granule));
}

Error write_file_at(FileHandle file, ByteSpan bytes, int64_t offset) {
    // File positions are 32-bit, so a write that would end past 2,147,483,647 is refused as a full
    // disk before a byte is written.
    if (offset < 0 || offset + static_cast<int64_t>(bytes.size()) > std::numeric_limits<int32_t>::max()) {
        return record_error::disk_full;
    }
    const int32_t written = fs_write(file, bytes, SeekMethod::from_start, static_cast<int32_t>(offset));
    if (written < 0) return fs_get_last_error();
    return written == static_cast<int32_t>(bytes.size()) ? Error::none : record_error::disk_full;
}

Error write_header(FileHandle file, const StoreHeader& header, int32_t base) {
    ByteWriter out;
    header.encode(out);
    return write_file_at(file, out.view(), base);
}

Error write_modified_records(RecordFileSlot& slot) {
    // The ids are collected before the loop, because rm_lru_push may drop a record and move others
    // to new indexes. Each is therefore found afresh.
    std::vector<RecordId> modified;
    rm_cache_walk(slot.number, [&](uint16_t, const CacheEntry& entry) {
        if (entry.modified) modified.push_back(entry.record);
        return true;
    });
    for (const RecordId id : modified) {
        CacheEntry& cached = *rm_cache_entry(rm_cache_find(id));
        DirectoryEntry entry;
        // A modified record without a directory entry, or with an empty one, has nothing to write
        // but is still marked clean below.
        if (rm_dir_lookup(id, entry) && entry.length > 0) {
            const MemLock block{cached.block};
            // The block and the directory may disagree on the length; the smaller one keeps the
            // write inside both.
            const size_t count = std::min<size_t>(block.size(), static_cast<size_t>(entry.length));
            if (const Error error = rm_write_at(slot, block.bytes().first(count), entry.offset); failed(error)) {
                // Records written before the failure are already clean, and this one stays
                // modified. As slot.modified is still set, the next flush carries on from here.
                return error;
            }
        }
        cached.modified = false;
        // A clean record may now be released like any other: unpinned, its block the platform's to discard.
        if (cached.lock_count == 0 && !cached.reserved) {
            (void)mem_set_discardable(cached.block, true);
            // Comes last in the pass, since `cached` may name another record after the push. The
            // index is looked up again for the same reason.
            rm_lru_push(rm_cache_find(id));
        }
    }
    return Error::none;
}

// Writes over the place the directory already has, so it must only be used when that place was
// assigned since the last commit; rm_flush tests the offset for this.
Error write_directory(RecordFileSlot& slot) {
    const Bytes bytes = encode_directory(slot.directory, slot.header.directory_size, slot.header.dense());
    return rm_write_at(slot, bytes, slot.directory_place.offset);
}

// After a commit the store on disk is the store in memory: what it no longer names is free.
void settle_after_commit(RecordFileSlot& slot) {
    rm_build_holes(slot, {});
    for (DirectoryEntry& entry : slot.directory) entry.flags = 0;
    // Clean records that nobody has locked leave the cache here, including those that
    // write_modified_records has just put on the chain.
    rm_cache_drop_slot(slot.number, true);
    // The next flush gives the directory a new place, so that the one on disk stays whole until then.
    slot.directory_place = {};
}

// Copies one record to `position`, from its cached block if that is still there, as it may hold
// changes the file lacks, and otherwise from the file.
Error copy_record(const RecordFileSlot& slot, DirectoryEntry& entry, FileHandle target, int64_t position,
                  MutableByteSpan buffer) {
    // A record that is not cached gives index 0, for which rm_cache_entry answers nullptr.
    const uint16_t index = rm_cache_find(record_id(slot.number, entry.number));
    const CacheEntry* cached = rm_cache_entry(index);
    if (cached && cached->block != MemHandle::none && !mem_is_discarded(cached->block)) {
        const MemLock block{cached->block};
        const size_t count = std::min<size_t>(block.size(), static_cast<size_t>(entry.length));
        // A block shorter than the entry shortens the copied entry, and rm_save_copy advances by
        // this length, so the copy has no gap.
        entry.length = static_cast<int32_t>(count);
        return write_file_at(target, block.bytes().first(count), position);
    }
    // With a buffer of 262,144 bytes, a record of 600,000 goes in pieces of 262,144, 262,144 and
    // 75,712.
    for (int32_t done = 0; done < entry.length;) {
        const auto count = static_cast<size_t>(std::min<int64_t>(entry.length - done, buffer.size()));
        if (const Error error = rm_read_at(slot, buffer.first(count), entry.offset + done); failed(error)) return error;
        if (const Error error = write_file_at(target, buffer.first(count), position + done); failed(error)) {
            return error;
        }
        done += static_cast<int32_t>(count);
    }
    return Error::none;
}

}  // namespace

RecordFileSlot* rm_slot(int slot) { return valid_slot(slot) ? &store().slots[slot - rm_first_slot] : nullptr; }

// Answers nullptr for a closed slot as well as for an invalid number, which gives the methods
// below a single test for both.
RecordFileSlot* rm_open_slot(int slot) {
    RecordFileSlot* found = rm_slot(slot);
    return found && found->open ? found : nullptr;
}

Error rm_get_last_error() { return store().last_error; }

Error rm_set_last_error(Error error) { return store().last_error = error; }

Error rm_open_file(const RecordFileOpen& request) {
    (void)rm_set_last_error(Error::none);
    if (!request.file) return noted(Error::invalid_parameter);
    FileRef& file = *request.file;
    // The kind is checked first because the cast itself checks nothing. Other kinds of reference
    // go on without a path.
    const auto* spec = file.GetKind() == FileRefKind::windows_path ? static_cast<const FileSpec*>(&file) : nullptr;
    fs_clear_spec_value(file);
    const bool writable = (request.options & rm_option::writable) != 0;
    const bool program = spec && is_program_file(*spec);
    // Program files are opened for reading even when writing was asked for, and the writable
    // option is taken out below so that the slot becomes read-only too.
    const int mode = program ? fs_mode::read_only : writable ? fs_mode::read_write : fs_mode::read;
    Result<FileHandle> opened = fs_open(file, mode);
    bool created = false;
    // Only a file that is not there is made: making one empties whatever stands in its place.
    if (writable && !program && !opened &&
        (opened.error() == Error::file_not_found || opened.error() == Error::path_not_found)) {
        if (const Error error = fs_create_file(file); failed(error)) return noted(error);
        created = true;
        opened = fs_open(file, mode);
    }
    if (!opened) return noted(opened.error());
    const uint16_t options = program ? request.options & ~rm_option::writable : request.options;
    const Error error =
        rm_open_handle(spec, *opened, request.slot, options, request.locator, request.type_code, request.accept_empty);
    // rm_open_handle does not close the handle when it fails, so that is done here, and a file
    // this call created is deleted again. On success the slot keeps the handle until it is closed.
    if (failed(error)) {
        (void)fs_close(*opened);
        if (created) (void)fs_delete(file);
    }
    return noted(error);
}

Error rm_open_handle(const FileSpec* spec, FileHandle file, int slot_number, uint16_t options, RecordLocator locator,
                     uint32_t type_code, bool accept_empty) {
    // The slot is reset without going through rm_close_file, so a store that is open in it must be
    // closed first.
    RecordFileSlot* slot = rm_slot(slot_number);
    if (!slot) return noted(record_error::out_of_memory);
    *slot = RecordFileSlot{};
    if (!locator) locator = rm_check_signature;
    const int32_t length = fs_get_size(file);
    if (length < 0) return noted(fs_get_last_error());
    slot->granule = granule_of(spec, file);
    if (os::FileTime time; fs_get_file_time(file, time)) slot->file_time = time;
    int32_t base = 0;
    int32_t level = 0;
    const Error located = locator(LocatorMode::read, file, base, type_code, level);
    // An empty file has nothing for the locator to find; with accept_empty its failure is
    // tolerated and the store starts right behind the signature's room.
    const bool fresh = length == 0 && accept_empty;
    if (failed(located) && !fresh) {
        *slot = RecordFileSlot{};
        return noted(located);
    }
    slot->read_only = (options & rm_option::writable) == 0;
    slot->player_store = (options & rm_option::player_store) != 0;
    slot->file = file;
    if (spec) slot->spec.emplace().CopyFrom(*spec);
    slot->number = static_cast<int16_t>(slot_number);
    slot->locator = std::move(locator);
    slot->type_code = type_code;
    slot->base = failed(located) ? static_cast<int32_t>(StoreSignature::size) : base;
    slot->level = failed(located) ? expected_level(type_code) : level;
    // Set before the header is read or made, since both rm_read_header and rm_new_store go through
    // rm_open_slot and would find a closed slot otherwise.
    slot->open = true;
    Error error = Error::none;
    if (length > 0) {
        error = rm_read_header(slot_number);
    } else if (slot->read_only) {
        // An empty file cannot be turned into a store without the right to write.
        error = record_error::damaged;
    } else {
        rm_new_store(slot_number);
    }
    if (failed(error)) *slot = RecordFileSlot{};
    return noted(error);
}

// Makes a store with no file and no locator. rm_flush returns without doing anything for it;
// rm_save_copy can still write it out, using rm_check_signature in the locator's place.
Error rm_open_memory_store(int slot_number, uint32_t type_code) {
    RecordFileSlot* slot = rm_slot(slot_number);
    if (!slot) return noted(record_error::out_of_memory);
    *slot = RecordFileSlot{};
    slot->number = static_cast<int16_t>(slot_number);
    slot->type_code = type_code;
    slot->level = expected_level(type_code);
    slot->base = static_cast<int32_t>(StoreSignature::size);
    slot->granule = largest_granule;
    slot->open = true;
    rm_new_store(slot_number);
    return Error::none;
}

void rm_new_store(int slot_number) {
    RecordFileSlot* slot = rm_open_slot(slot_number);
    if (!slot) return;
    slot->header = StoreHeader{};
    // Marks even an empty store for writing, so that the first flush gives a new file its header.
    slot->modified = true;
    slot->directory.clear();
    slot->directory_place = {};
    slot->last_lookup_number = 0;
    rm_holes_init(*slot);
    slot->used_end = slot->base + StoreHeader::size;
}

Error rm_read_header(int slot_number) {
    RecordFileSlot* found = rm_open_slot(slot_number);
    if (!found) return record_error::out_of_memory;
    RecordFileSlot& slot = *found;
    std::array<uint8_t, StoreHeader::size> bytes{};
    if (const Error error = rm_read_at(slot, bytes, slot.base); failed(error)) return error;
    ByteReader in{bytes};
    StoreHeader header = StoreHeader::decode(in);
    if (header.version < store_version::oldest) return record_error::too_old;
    if (header.version > store_version::current) return record_error::too_new;

    const bool current = header.version == store_version::current;
    // Stores of the current version name the directory's offset. In older ones it follows the data
    // directly, so the offset is computed and must end exactly at used_end.
    const int64_t directory_offset =
        current ? header.directory_offset : int64_t{slot.base} + header.data_size + StoreHeader::size;
    if (current ? header.used_end < int64_t{header.directory_offset} + header.directory_size
                : header.used_end != int64_t{header.directory_size} + directory_offset) {
        return record_error::damaged;
    }
    if (header.must_be_zero != 0) return record_error::damaged;
    if (header.used_end > fs_get_size(slot.file)) return record_error::damaged;
    // The counts are the file's word only: each must at least fit the store it describes.
    const int64_t entry_size =
        header.version == store_version::oldest ? DirectoryEntry::version_2_size : DirectoryEntry::size;
    // The products and sums are taken in 64 bits, so that large counts from the file cannot wrap
    // round and pass the test.
    if (header.directory_size < 0 || header.entry_count < 0 || directory_offset < slot.base ||
        header.used_end < int64_t{slot.base} + StoreHeader::size ||
        (!header.dense() && header.entry_count * entry_size > header.directory_size)) {
        return record_error::damaged;
    }

    // The tests above keep the directory inside used_end and that inside the file, so this
    // allocation is limited by the file's length.
    Bytes stored(static_cast<size_t>(header.directory_size));
    if (const Error error = rm_read_at(slot, stored, static_cast<int32_t>(directory_offset)); failed(error)) {
        return error;
    }
    // A dense directory's count follows from its size, capped at 65,535, the highest number that
    // 16 bits can name.
    const int32_t count = header.dense()
                              ? static_cast<int32_t>(std::min<int64_t>(header.directory_size / entry_size, 0xFFFF))
                              : header.entry_count;
    auto entries =
        decode_directory(stored, count, {.version = header.version, .base = slot.base, .dense = header.dense()});
    if (!entries) return record_error::damaged;
    // A dense directory's extents are checked record by record, as each is loaded.
    if (!header.dense()) {
        for (const DirectoryEntry& entry : *entries) {
            if (entry.offset < 0 || entry.length < 0 || int64_t{entry.offset} + entry.length > header.used_end) {
                return record_error::damaged;
            }
        }
    }

    // Taken before the header is changed below, so that it still describes the extent on disk.
    const Hole old_place{static_cast<int32_t>(directory_offset), header.directory_size};
    if (!current) {
        header.version = store_version::current;
        // Entries of older stores may have another size on disk; from here the directory is
        // counted at the current entry size.
        header.directory_size = count * DirectoryEntry::size;
    }
    header.directory_offset = 0;
    slot.header = header;
    slot.directory = std::move(*entries);
    slot.directory_place = {};
    slot.used_end = header.used_end;
    slot.committed_end = header.used_end;
    // A store that will not be written needs neither holes nor a new place for its directory.
    if (!slot.writes_file()) return Error::none;
    rm_holes_init(slot);
    rm_build_holes(slot, old_place);
    // The directory moves at once, so that no change is ever written over the one the header on disk names.
    return rm_dir_write(slot, slot.header.directory_size);
}

// Drops modified records too, so rm_flush must come first if they are to be kept.
Error rm_close_file(int slot_number) {
    RecordFileSlot* slot = rm_open_slot(slot_number);
    if (!slot) return Error::none;
    rm_cache_drop_slot(slot_number, false);
    Error error = Error::none;
    if (slot->writes_file()) {
        // Cuts off what was placed since the last commit: a store committed at 10,000 bytes that
        // grew to 12,000 without a flush goes back to 10,000.
        if (fs_set_size(slot->file, slot->committed_end) < 0) error = fs_get_last_error();
        // A file in which no flush wrote a header gets back the time it had when opened, since its
        // contents have not changed for the user.
        if (!slot->written && slot->file_time) (void)fs_set_file_time(slot->file, *slot->file_time);
    }
    if (slot->has_file()) (void)fs_close(slot->file);
    *slot = RecordFileSlot{};
    return error;
}

// Ignores errors and leaves file times alone, unlike rm_close_file. The cache is released last,
// and rm_cache_init must run before records can be added again.
void rm_close_all() {
    for (RecordFileSlot& slot : store().slots) {
        if (!slot.open) continue;
        rm_cache_drop_slot(slot.number, false);
        if (slot.writes_file()) (void)fs_set_size(slot.file, slot.committed_end);
        if (slot.has_file()) (void)fs_close(slot.file);
        slot = RecordFileSlot{};
    }
    rm_cache_term();
}

Error rm_flush(int slot_number) {
    RecordFileSlot* found = rm_open_slot(slot_number);
    // A store without a file keeps its records pinned in memory; there is nothing to write them to.
    if (!found || found->read_only || !found->modified || !found->has_file()) return Error::none;
    RecordFileSlot& slot = *found;
    int32_t base = 0;
    int32_t level = 0;
    if (const Error error = slot.locator(LocatorMode::rewrite, slot.file, base, slot.type_code, level); failed(error)) {
        return noted(error);
    }
    slot.header.version = store_version::current;
    if (const Error error = write_modified_records(slot); failed(error)) return noted(error);
    if (slot.header.directory_size != 0) {
        // An offset of 0 means that the directory has had no place since the last commit, so
        // rm_dir_write finds one; otherwise the place is already new and can be written over.
        const Error error =
            slot.directory_place.offset != 0 ? write_directory(slot) : rm_dir_write(slot, slot.header.directory_size);
        if (failed(error)) return noted(error);
    }
    // Must follow the directory's write, which may move used_end; the header's sums below are
    // taken from the trimmed end.
    rm_trim_tail(slot);
    StoreHeader& header = slot.header;
    header.used_end = slot.used_end;
    // What lies between header and used_end, less the directory. If that is 8,000 bytes with 500
    // free, record_bytes becomes 7,500.
    header.data_size = slot.used_end - (slot.base + header.directory_size + StoreHeader::size);
    header.record_bytes = header.data_size - header.free_bytes;
    header.directory_offset = slot.directory_place.offset;
    if (!header.dense()) header.entry_count = static_cast<int32_t>(slot.directory.size());

    // The records and the directory reach the disk before the header that names them, so that a flush cut off
    // anywhere leaves the old store or the new one.
    if (const Error error = fs_flush(slot.file); failed(error)) return noted(error);
    // From here the header on disk may name the new end: closing must not cut the file below it.
    slot.committed_end = std::max(slot.committed_end, slot.used_end);
    if (const Error error = write_header(slot.file, header, slot.base); failed(error)) return noted(error);
    slot.written = true;
    if (const Error error = fs_flush(slot.file); failed(error)) return noted(error);
    // Cleared only after the second flush succeeded, so a failure before this makes the next call
    // write again.
    slot.modified = false;
    settle_after_commit(slot);
    return Error::none;
}

// Writes a compact copy and leaves the slot as it is, since it works on copies of directory and
// header; changes not flushed yet go into the copy from the cache. On failure the target is left
// half written for the caller to deal with.
Error rm_save_copy(int slot_number, FileHandle target) {
    const RecordFileSlot* slot = rm_open_slot(slot_number);
    if (!slot) return noted(Error::invalid_handle);
    std::vector<DirectoryEntry> directory = slot->directory;
    StoreHeader header = slot->header;
    int32_t base = 0;
    int32_t level = 0;
    const RecordLocator locator = slot->locator ? slot->locator : RecordLocator{rm_check_signature};
    if (const Error error = locator(LocatorMode::append, target, base, slot->type_code, level); failed(error)) {
        return noted(error);
    }
    // Takes up the header's room ahead of the records. Its values are still those of the source
    // and are replaced by the second write at the end.
    if (const Error error = write_header(target, header, base); failed(error)) return noted(error);
    const MemHandle buffer = mem_alloc_between(copy_buffer_least, copy_buffer_wish);
    if (buffer == MemHandle::none) return noted(record_error::out_of_memory);
    // Declared before the lock, so that on leaving the method the lock is released first and the
    // block freed after it.
    const ScopeExit free_buffer{[&] { mem_free(buffer); }};
    const MemLock transfer{buffer};

    int64_t position = int64_t{base} + StoreHeader::size;
    for (DirectoryEntry& entry : directory) {
        entry.flags = 0;
        if (entry.length <= 0) {
            entry.offset = 0;
            entry.length = 0;
            continue;
        }
        if (const Error error = copy_record(*slot, entry, target, position, transfer.bytes()); failed(error)) {
            return noted(error);
        }
        // Fits in 32 bits, because write_file_at has already refused positions beyond that range.
        entry.offset = static_cast<int32_t>(position);
        position += entry.length;
    }
    // Keeps the spare room of the source's directory, but never less than its entries need.
    const int32_t directory_size =
        std::max<int32_t>(header.directory_size, static_cast<int32_t>(directory.size()) * DirectoryEntry::size);
    if (const Error error =
            write_file_at(target, encode_directory(directory, directory_size, header.dense()), position);
        failed(error)) {
        return noted(error);
    }
    header.version = store_version::current;
    header.directory_size = directory_size;
    header.directory_offset = static_cast<int32_t>(position);
    position += directory_size;
    if (position > std::numeric_limits<int32_t>::max()) return noted(record_error::disk_full);
    header.used_end = static_cast<int32_t>(position);
    header.data_size = header.used_end - directory_size - base - StoreHeader::size;
    // The records were laid end to end, so the whole data area is records and nothing is free.
    header.record_bytes = header.data_size;
    header.free_bytes = 0;
    if (!header.dense()) header.entry_count = static_cast<int32_t>(directory.size());
    if (const Error error = write_header(target, header, base); failed(error)) return noted(error);
    return noted(fs_flush(target));
}

// The slot still owns the handle; callers must not close it. A closed slot gives an empty handle.
FileHandle rm_get_file_handle(int slot) {
    const RecordFileSlot* found = rm_open_slot(slot);
    return found ? found->file : FileHandle{};
}

bool rm_is_read_only(int slot) {
    const RecordFileSlot* found = rm_open_slot(slot);
    return found && found->read_only;
}

int32_t rm_get_used_end(int slot) {
    const RecordFileSlot* found = rm_open_slot(slot);
    return found ? found->used_end : -1;
}

int32_t rm_get_disk_free(int slot) {
    const RecordFileSlot* found = rm_open_slot(slot);
    return found && found->has_file() ? fs_get_free_space_open(found->file) : -1;
}

// Compares the path texts without regard to case, so another spelling of the same file's path does
// not match. A store opened without a path is never found.
int rm_is_open_here(int slot, const FileSpec& asked) {
    const RecordFileSlot* found = rm_open_slot(slot);
    if (!found || !found->spec || !os::equal_case_blind(found->spec->GetText(), asked.GetText())) {
        return open_here::not_here;
    }
    return found->read_only ? open_here::read_only : open_here::writable;
}

Error rm_read_at(const RecordFileSlot& slot, MutableByteSpan buffer, int32_t offset) {
    // Succeeds even without a file, which lets a directory of size 0 be read like any other.
    if (buffer.empty()) return Error::none;
    if (!slot.has_file() || offset < 0) return record_error::short_read;
    const int32_t read = fs_read(slot.file, buffer, SeekMethod::from_start, offset);
    if (read < 0) {
        const Error error = fs_get_last_error();
        return failed(error) ? error : record_error::short_read;
    }
    // A partial read counts as a failure, so a buffer is either filled completely or not to be
    // used.
    return read == static_cast<int32_t>(buffer.size()) ? Error::none : record_error::short_read;
}

Error rm_write_at(const RecordFileSlot& slot, ByteSpan bytes, int32_t offset) {
    if (bytes.empty()) return Error::none;
    // A store in memory has no file to take the bytes, which is reported as a full disk.
    if (!slot.has_file()) return record_error::disk_full;
    return write_file_at(slot.file, bytes, offset);
}

}  // namespace qs
