/*
 * Lays out a store file from a StoreImage: the program, a signature, a header, then directory and
 * records in the order the version calls for. build_store works out sizes and offsets first,
 * because the header and the directory name positions of parts written later, then fills directory
 * and data side by side and joins them. The other functions make its inputs, records and minimal
 * programs.
 */
#include "support/store_builder.h"

#include <algorithm>

namespace qs::test {
namespace {

constexpr size_t signature_size = 32;
constexpr size_t header_size = 74;

// The letters become a number because the signature also holds their complement; the text needs at
// least four.
uint32_t letters(std::string_view text) {
    ByteReader in{bytes_of(text)};
    return in.u32();
}

// Numbers sort as signed values, so 0xFFFF counts as -1 and comes before 0. Dense records keep the
// order given, since their entries are written with number 0 and only the position tells them
// apart.
std::vector<StoredRecord> in_directory_order(std::vector<StoredRecord> records, bool dense) {
    if (!dense) {
        std::sort(records.begin(), records.end(), [](const StoredRecord& a, const StoredRecord& b) {
            return static_cast<int16_t>(a.number) < static_cast<int16_t>(b.number);
        });
    }
    return records;
}

}  // namespace

Bytes build_store(const StoreImage& image) {
    const std::vector<StoredRecord> records = in_directory_order(image.records, image.dense);
    const auto block = static_cast<int32_t>(image.program.size());
    const int32_t base = block + static_cast<int32_t>(signature_size);
    const int32_t entry_size = image.version == 2 ? 10 : 16;
    const auto count = static_cast<int32_t>(records.size());
    // Spare entries take up room here but are left out of the count in the header.
    const int32_t directory_size = (count + image.spare_entries) * entry_size;
    int32_t data_size = 0;
    for (const StoredRecord& record : records) data_size += static_cast<int32_t>(record.bytes.size());

    // Version 4 keeps its directory right after the header, as packaged pieces do; the older ones after the records.
    const bool directory_first = image.version == 4;
    // With a 64-byte program, version 4 and records of 10 and 6 bytes, base is 96 and the
    // directory starts at 170. It takes 32 bytes, so the records lie at 202 and 212 and the store
    // ends at 218.
    const int32_t after_header = base + static_cast<int32_t>(header_size);
    const int32_t directory_offset = directory_first ? after_header : after_header + data_size;
    int32_t record_offset = directory_first ? after_header + directory_size : after_header;
    const int32_t used_end = after_header + directory_size + data_size;
    const int32_t level = image.level.value_or(image.type == "WSTU" ? -4 : -5);

    ByteWriter out{image.program, image.program.size()};
    const uint32_t type = letters(image.type);
    // These fields add up to signature_size, and the next three lines to header_size (16 + 20 + 38
    // = 74). The offsets above rest on both, so a field added here must change the constant too.
    out.u32(type).u32(~type).i32(image.program_version).i32(level).zeros(16);
    out.i32(image.version).i32(used_end).i32(data_size).i32(directory_size);
    out.i32(count).i32(image.version == 4 ? directory_offset : 0).i32(0).i32(data_size).i32(0);
    out.zeros(18).u16(image.dense ? 1 : 0).zeros(18);

    ByteWriter directory;
    ByteWriter data;
    for (const StoredRecord& record : records) {
        const auto length = static_cast<int32_t>(record.bytes.size());
        const uint16_t number = image.dense ? 0 : record.number;
        // Version 2 has 10-byte entries with offsets from the start of the signature; the others
        // have 16-byte entries with offsets from the start of the file. After a 64-byte program, a
        // first record at 170 is stored as 106 in version 2.
        if (image.version == 2) {
            directory.u16(number).i32(record_offset - block).i32(length);
        } else {
            directory.u16(number).zeros(6).i32(record_offset).i32(length);
        }
        data.bytes(record.bytes);
        record_offset += length;
    }
    directory.zeros(static_cast<size_t>(image.spare_entries) * static_cast<size_t>(entry_size));
    if (directory_first) {
        out.bytes(directory.view()).bytes(data.view());
    } else {
        out.bytes(data.view()).bytes(directory.view());
    }

    Bytes file = out.take();
    const std::string_view head = text_of(file).substr(0, 4);
    if (head.starts_with("MZ")) {
        // A program of this kind carries the store's start within itself, at 0x20, so it must be
        // long enough to hold that field.
        ByteWriter patch{std::move(file), 0x20};
        patch.i32(block);
        file = patch.take();
    } else if (head ==
               "\x7F"
               "ELF") {
        // Here the store's start goes into a trailer behind everything else, which used_end does
        // not include.
        const size_t end = file.size();
        ByteWriter trailer{std::move(file), end};
        trailer.i32(block).text("QPWP");
        file = trailer.take();
    }
    return file;
}

// Records come out in ascending unsigned order. In a dense store gaps between the numbers are
// lost, as only positions count there.
std::vector<StoredRecord> stored_records(const std::map<uint16_t, Bytes>& records) {
    std::vector<StoredRecord> stored;
    stored.reserve(records.size());
    for (const auto& [number, bytes] : records) stored.push_back({number, bytes});
    return stored;
}

Bytes windows_program(size_t size) {
    ByteWriter out;
    // At least 64 bytes, which leaves room for the field that build_store fills in at 0x20.
    out.text("MZ").pad_to(std::max<size_t>(size, 64));
    return out.take();
}

Bytes elf_program(size_t size) {
    ByteWriter out;
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    out.text(
           "\x7F"
           "ELF")
        .u8(1)
        .pad_to(std::max<size_t>(size, 64));
    return out.take();
}

}  // namespace qs::test
