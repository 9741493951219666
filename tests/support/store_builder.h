// Stores made for tests, written out field by field rather than through the player's own codecs: pieces, libraries
// and user records of every store version, with dense directories, behind a program image or on their own. The
// piece builder writes its worlds through this.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/os/bytes.h"

namespace qs::test {

struct StoredRecord {
    uint16_t number = 0;
    Bytes bytes;
};

struct StoreImage {
    std::string_view type = "WPCR";
    // The format level; the one that the type expects when none is given.
    std::optional<int32_t> level;
    int32_t program_version = 22;
    int32_t version = 4;  // 2, 3 or 4
    // Entry n - 1 describes record n; the records must then be numbered from 1 without gaps.
    bool dense = false;
    // Empty directory room beyond the entries, in entries.
    int32_t spare_entries = 0;
    std::vector<StoredRecord> records;
    // Bytes before the signature block: a program image. One that begins with "MZ" gets the block offset at 0x20;
    // one that begins as ELF gets the trailer that names the block after the store.
    Bytes program;
};

Bytes build_store(const StoreImage& image);

// The records of a piece builder, or of any map of numbers to bytes, for a store image.
std::vector<StoredRecord> stored_records(const std::map<uint16_t, Bytes>& records);

// A program image of the given size for each kind of executable, with no store named in it.
Bytes windows_program(size_t size);
Bytes elf_program(size_t size);

}  // namespace qs::test
