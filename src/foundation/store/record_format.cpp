/*
 * Converts the signature, header and directory of a store between raw bytes and structs, field by
 * field in a fixed order, so each encoder and decoder pair must change together. The signature and
 * directory decoders return nullopt for bytes that fail their checks, while the header is decoded
 * without judging its values. Level comparison and the lookup in offset-indexed tables stand apart
 * from these codecs.
 */
#include "foundation/store/record_format.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "foundation/store/record_errors.h"
#include "platform/os/integers.h"

namespace qs {

// Levels fall as formats get newer: with -5 expected, -4 is too old and -6 too new. Zero or above
// is too old whatever is expected.
Error rm_compare_level(int32_t stored, int32_t expected) {
    if (stored >= 0 || stored > expected) return record_error::too_old;
    if (stored < expected) return record_error::too_new;
    return Error::none;
}

void StoreSignature::encode(ByteWriter& out) const {
    out.u32(type_code).u32(~type_code).i32(program_version).i32(level);
    out.zeros(size - used_size);
}

std::optional<StoreSignature> StoreSignature::decode(ByteReader& in) {
    StoreSignature signature;
    signature.type_code = in.u32();
    const uint32_t complement = in.u32();
    signature.program_version = in.i32();
    signature.level = in.i32();
    if (!in.ok() || complement != ~signature.type_code) return std::nullopt;
    return signature;
}

void StoreHeader::encode(ByteWriter& out) const {
    out.i32(version).i32(used_end).i32(data_size).i32(directory_size).i32(entry_count).i32(directory_offset);
    out.i32(free_bytes).i32(record_bytes).i32(must_be_zero);
    // Nine words, then 18 + 2 + 18 bytes, make the 74 of StoreHeader::size; decode skips the same
    // gaps.
    out.zeros(18).u16(flags).zeros(18);
}

StoreHeader StoreHeader::decode(ByteReader& in) {
    StoreHeader header;
    header.version = in.i32();
    header.used_end = in.i32();
    header.data_size = in.i32();
    header.directory_size = in.i32();
    header.entry_count = in.i32();
    header.directory_offset = in.i32();
    header.free_bytes = in.i32();
    header.record_bytes = in.i32();
    header.must_be_zero = in.i32();
    in.skip(18);
    header.flags = in.u16();
    in.skip(18);
    return header;
}

std::optional<std::vector<DirectoryEntry>> decode_directory(ByteSpan bytes, int32_t count, DirectoryForm form) {
    const int64_t entry_size =
        form.version == store_version::oldest ? DirectoryEntry::version_2_size : DirectoryEntry::size;
    // The product is 64-bit: 0x10000000 entries of 16 bytes would wrap to 0 in 32 bits and pass.
    if (count < 0 || count * entry_size > static_cast<int64_t>(bytes.size())) return std::nullopt;
    ByteReader in{bytes};
    std::vector<DirectoryEntry> entries(static_cast<size_t>(count));
    for (DirectoryEntry& entry : entries) {
        entry.number = in.u16();
        if (form.version == store_version::oldest) {
            // Offsets of the oldest version count from the signature block.
            entry.offset = wrap32(int64_t{in.i32()} + form.base - StoreSignature::size);
        } else {
            in.skip(6);
            entry.offset = in.i32();
        }
        entry.length = in.i32();
    }
    if (!in.ok()) return std::nullopt;
    // Position replaces whatever number was stored, as the dense form writes 0 there.
    if (form.dense) {
        for (size_t n = 0; n < entries.size(); ++n) entries[n].number = static_cast<uint16_t>(n + 1);
    }
    return entries;
}

Bytes encode_directory(std::span<const DirectoryEntry> entries, int32_t capacity, bool dense) {
    ByteWriter out;
    for (const DirectoryEntry& entry : entries) {
        out.u16(dense ? 0 : entry.number).zeros(6).i32(entry.offset).i32(entry.length);
    }
    // A negative capacity cast to size_t would become a huge length, hence the clamp to 0.
    out.pad_to(static_cast<size_t>(std::max(capacity, 0)));
    return out.take();
}

// Element 2 is bounded by the words at bytes 8 and 12, so the last element also needs an offset
// after it.
MemHandle rm_get_table_item(MemHandle table, int32_t n) {
    const MemLock lock{table};
    if (!lock || n < 0) return MemHandle::none;
    ByteReader in{lock.bytes(), static_cast<size_t>(n) * 4};
    const int32_t start = in.i32();
    const int32_t end = in.i32();
    if (!in.ok() || start < 0 || end <= start || static_cast<uint32_t>(end) > lock.size()) return MemHandle::none;
    return mem_alloc_copy(lock.bytes().subspan(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

}  // namespace qs
