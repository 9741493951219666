// The bytes of a record file: the signature block that names the kind of store and its format level, the store
// header, and the record directory in its three stored forms. Each has one codec here; nothing else knows an offset.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/error.h"
#include "platform/os/handles.h"

namespace qs {

// Four ASCII letters in file order, read as one little-endian word.
constexpr uint32_t four_cc(std::string_view letters) {
    return uint32_t{static_cast<uint8_t>(letters[0])} | uint32_t{static_cast<uint8_t>(letters[1])} << 8 |
           uint32_t{static_cast<uint8_t>(letters[2])} << 16 | uint32_t{static_cast<uint8_t>(letters[3])} << 24;
}

namespace store_type {
inline constexpr uint32_t piece = four_cc("WPCR");
inline constexpr uint32_t library = four_cc("WPLI");
inline constexpr uint32_t user_records = four_cc("WSTU");
}  // namespace store_type

// Levels count down: a more negative level is newer.
namespace store_level {
inline constexpr int32_t user_records = -4;
inline constexpr int32_t pieces = -5;
}  // namespace store_level

constexpr int32_t expected_level(uint32_t type_code) {
    return type_code == store_type::user_records ? store_level::user_records : store_level::pieces;
}

// 0 when the stored level is the expected one; too_old or too_new otherwise.
Error rm_compare_level(int32_t stored, int32_t expected);

struct StoreSignature {
    static constexpr size_t size = 32;
    // What is read of it, and written.
    static constexpr size_t used_size = 16;

    uint32_t type_code = 0;
    int32_t program_version = 0;
    int32_t level = 0;

    void encode(ByteWriter& out) const;
    // none when the complement does not match the type code; the caller tells why from the bytes.
    static std::optional<StoreSignature> decode(ByteReader& in);
};

// The first eight bytes of a file of the older cross-platform format.
inline constexpr std::string_view cross_platform_mark = "Copyrigh";

namespace store_version {
inline constexpr int32_t oldest = 2;
// Directories of 16-byte entries after the records.
inline constexpr int32_t sixteen_byte_entries = 3;
// A directory anywhere, named by its offset; the only version written.
inline constexpr int32_t current = 4;
}  // namespace store_version

namespace store_flag {
// Entry n - 1 describes record n, and the numbers are not stored.
inline constexpr uint16_t dense_directory = 0x0001;
}  // namespace store_flag

struct StoreHeader {
    static constexpr int32_t size = 74;

    int32_t version = store_version::current;
    int32_t used_end = 0;          // file offset
    int32_t data_size = 0;         // used space after the header and the directory
    int32_t directory_size = 0;    // capacity of the directory in bytes
    int32_t entry_count = 0;       // directory entries in use
    int32_t directory_offset = 0;  // file offset, version 4 only
    int32_t free_bytes = 0;        // gaps between used extents
    int32_t record_bytes = 0;      // data size - free bytes
    int32_t must_be_zero = 0;
    uint16_t flags = 0;

    bool dense() const { return (flags & store_flag::dense_directory) != 0; }

    void encode(ByteWriter& out) const;
    static StoreHeader decode(ByteReader& in);
};

namespace directory_flag {
// The record was placed in the file during this open, so its old extent may be reused.
inline constexpr uint16_t placed_here = 0x0001;
}  // namespace directory_flag

struct DirectoryEntry {
    static constexpr int32_t size = 16;
    static constexpr int32_t version_2_size = 10;

    uint16_t number = 0;
    uint16_t flags = 0;  // meaningful only in memory
    int32_t offset = 0;  // file offset
    int32_t length = 0;

    bool placed_here() const { return (flags & directory_flag::placed_here) != 0; }
    friend bool operator==(const DirectoryEntry&, const DirectoryEntry&) = default;
};

// Stored directories are ordered by the number taken as signed, so 0x8000 comes first.
constexpr bool directory_order(uint16_t a, uint16_t b) { return static_cast<int16_t>(a) < static_cast<int16_t>(b); }

// The directory of a store of any version, as the store holds it in memory: 16-byte entries with file offsets.
// `base` is the store base of the file, for the offsets of version 2, which count from the signature block.
// In-memory flags are cleared. A dense directory is read whole, its numbers implied by position.
struct DirectoryForm {
    int32_t version = store_version::current;
    int32_t base = 0;
    bool dense = false;
};
std::optional<std::vector<DirectoryEntry>> decode_directory(ByteSpan bytes, int32_t count, DirectoryForm form);

// The current form, `capacity` bytes: the entries, then zeros.
Bytes encode_directory(std::span<const DirectoryEntry> entries, int32_t capacity, bool dense);

// Element n of an offset-indexed table: a run of i32 offsets, element n being the bytes from offset n to offset
// n + 1. A new block, or none when the element is empty or lies outside the table.
MemHandle rm_get_table_item(MemHandle table, int32_t n);

}  // namespace qs
