// Arbitrary bytes opened as a store: as a player's piece, every record loads or is refused; as user records, a
// store that opens takes a changed record, flushes, and reopens with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/files/file_spec.h"
#include "foundation/files/open_files.h"
#include "foundation/memory/memory.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_directory.h"
#include "foundation/store/record_files.h"
#include "foundation/store/store_locator.h"

namespace qs {
namespace {

constexpr int piece_slot = 1;
constexpr int records_slot = 23;

// Works on a copy, so what a store writes reaches neither the caller's bytes nor the other pass.
// Both lengths start as the input's size.
MemoryFileRef memory_file(ByteSpan bytes) {
    const auto length = static_cast<int32_t>(bytes.size());
    return MemoryFileRef{mem_alloc_copy(bytes), length, length};
}

Error open(MemoryFileRef& file, int slot, uint16_t options, uint32_t type) {
    return rm_open_file(
        {.file = &file, .slot = slot, .options = options, .locator = rm_check_signature, .type_code = type});
}

void load_every_record(int slot) {
    // The ids are gathered first and loaded afterwards, so no record is loaded while the directory
    // is still being walked.
    std::vector<RecordId> records;
    rm_dir_walk(slot, [&](RecordId id, const DirectoryEntry&) {
        records.push_back(id);
        return true;
    });
    for (const RecordId id : records) {
        const MemHandle block = rm_load(id);
        // A refused record is fine and holds nothing to release; one that loads must have exactly
        // the size its directory reports, and each load is paired with a release.
        if (block == MemHandle::none) continue;
        if (mem_size(block) != static_cast<uint32_t>(rm_get_size(id))) std::abort();
        rm_release(id);
    }
}

void as_piece(ByteSpan bytes) {
    MemoryFileRef file = memory_file(bytes);
    // The same bytes are tried under both type codes in one slot, which is why a store that opened
    // is closed before the next attempt.
    for (const uint32_t type : {store_type::piece, store_type::user_records}) {
        if (failed(open(file, piece_slot, rm_option::player_store, type))) continue;
        load_every_record(piece_slot);
        (void)rm_close_file(piece_slot);
    }
}

void as_user_records(ByteSpan bytes) {
    MemoryFileRef file = memory_file(bytes);
    if (failed(open(file, records_slot, rm_option::writable, store_type::user_records))) return;
    load_every_record(records_slot);
    // A record number of 0 in the result means that no record could be made; it is tested before
    // the write and again before reopening.
    const RecordId changed = rm_new_record(record_id(records_slot, 2));
    constexpr std::string_view text = "changed";
    const MemHandle block = mem_alloc_copy(bytes_of(text));
    // A successful write hands the block to the store, so it is released through the record id;
    // otherwise it still belongs to this function and is freed here.
    if (record_number(changed) != 0 && !failed(rm_write(changed, block, static_cast<int32_t>(text.size())))) {
        rm_release(changed);
    } else {
        mem_free(block);
    }
    // The result is only judged after closing, so a failed flush does not leave the slot open for
    // the next input.
    const Error flushed = rm_flush(records_slot);
    const int32_t length = rm_slot(records_slot)->committed_end;
    (void)rm_close_file(records_slot);
    if (failed(flushed) || record_number(changed) == 0) return;
    // The file's new length lives in the open-file table, which forgets it on closing.
    MemoryFileRef written{mem_dup(file.data()), length, length};
    // Reopened in the same slot because the id in changed includes the slot number; the size asked
    // for next must be the 7 bytes of the text.
    if (failed(open(written, records_slot, rm_option::player_store, store_type::user_records))) std::abort();
    if (rm_get_size(changed) != static_cast<int32_t>(text.size())) std::abort();
    load_every_record(records_slot);
    (void)rm_close_file(records_slot);
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set up once per process, files before records. A failure is remembered too, and every later
    // input then returns at once.
    static const bool ready = qs::fs_init() && qs::rm_init();
    if (!ready) return 0;
    const qs::ByteSpan bytes{data, size};
    qs::as_piece(bytes);
    qs::as_user_records(bytes);
    return 0;
}
