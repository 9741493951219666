/*
 * Finds where a store's signature block starts and reads, checks or writes it there.
 * rm_check_signature drives the work: it picks the block offset by mode, derives the store base
 * from it, and hands the block to rm_rw_signature. For reading and rewriting, the offset comes
 * from the file's own leading bytes, and 0 stands for a file with no embedded store. For
 * appending, it is the current end of the file.
 */
#include "foundation/store/store_locator.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "foundation/messages/fatal_error.h"
#include "foundation/messages/resource_text.h"
#include "foundation/store/record_errors.h"
#include "platform/os/resources.h"

namespace qs {
namespace {

// Has to reach past the word at 0x20, so no less than 36 bytes.
constexpr size_t stamp_probe_size = 64;
constexpr std::string_view windows_program_mark = "MZ";
constexpr std::string_view elf_mark =
    "\x7F"
    "ELF";

// The version word lives in the program's resources, where a build that lacks it is broken.
constexpr std::string_view version_resource = "records/program_version.txt";
constexpr std::string_view version_word_id = "1";
constexpr int32_t version_fatal_line = 557;

// Reads the last 8 bytes and accepts the offset only if the mark follows it and it points inside
// the file; any failure gives 0.
int32_t trailer_offset(FileHandle file) {
    const int32_t length = fs_get_size(file);
    if (length < program_trailer_size) return 0;
    std::array<uint8_t, program_trailer_size> trailer{};
    if (fs_read(file, trailer, SeekMethod::from_start, length - program_trailer_size) != program_trailer_size) {
        return 0;
    }
    ByteReader in{trailer};
    const int32_t offset = in.i32();
    return in.u32() == program_trailer_mark && offset > 0 && offset < length ? offset : 0;
}

}  // namespace

int32_t rm_get_stamp_offset(FileHandle file) {
    std::array<uint8_t, stamp_probe_size> head{};
    // A file shorter than the probe counts as no program, so its block is looked for at 0.
    if (fs_read(file, head, SeekMethod::from_start, 0) != static_cast<int32_t>(head.size())) return 0;
    const std::string_view text = text_of(head);
    if (text.starts_with(windows_program_mark)) {
        ByteReader in{head, windows_program_stamp_offset};
        // Returned as stored, even when negative; rm_check_signature does the range check.
        return in.i32();
    }
    return text.starts_with(elf_mark) ? trailer_offset(file) : 0;
}

int32_t rm_get_stamp_offset(const FileSpec& spec) {
    const Result<FileHandle> file = fs_open(spec, fs_mode::read_only);
    if (!file) return 0;
    const int32_t offset = rm_get_stamp_offset(*file);
    (void)fs_close(*file);
    return offset;
}

int32_t rm_get_program_version() {
    // Looked up once, on the first call, and kept for the life of the process, a failed lookup
    // included.
    static const std::optional<int32_t> version = []() -> std::optional<int32_t> {
        for (const ResourceLine& line : parse_resource_lines(os::find_resource(version_resource)).lines) {
            if (line.word == version_word_id) return static_cast<int32_t>(std::strtol(line.text.c_str(), nullptr, 10));
        }
        return std::nullopt;
    }();
    if (!version) err_fatal("%s, %d", "version", version_fatal_line);
    return *version;
}

// When reading, `fields` brings in the wanted type code and is overwritten only after every check
// has passed. When writing, `expected_level` is not used.
Error rm_rw_signature(LocatorMode mode, FileHandle file, int32_t block_offset, SignatureFields& fields,
                      int32_t expected_level) {
    if (mode != LocatorMode::read) {
        ByteWriter out;
        StoreSignature{.type_code = fields.type_code, .program_version = fields.program_version, .level = fields.level}
            .encode(out);
        const ByteSpan bytes = out.view();
        const int32_t written = fs_write(file, bytes, SeekMethod::from_start, block_offset);
        if (written < 0) return fs_get_last_error();
        // A short write without an error code is taken as a full disk.
        return written == static_cast<int32_t>(bytes.size()) ? Error::none : record_error::disk_full;
    }
    std::array<uint8_t, StoreSignature::used_size> bytes{};
    if (fs_read(file, bytes, SeekMethod::from_start, block_offset) != static_cast<int32_t>(bytes.size())) {
        return record_error::damaged;
    }
    ByteReader in{bytes};
    const std::optional<StoreSignature> signature = StoreSignature::decode(in);
    if (!signature) {
        // The older format's text can never pass the complement test, since ASCII bytes have the
        // top bit clear and their complements have it set. Its mark is therefore looked for only
        // after decoding fails.
        return text_of(bytes).starts_with(cross_platform_mark) ? record_error::cross_platform_too_old
                                                               : record_error::damaged;
    }
    // Type comes before level, because the expected level depends on the type.
    if (signature->type_code != fields.type_code) return record_error::wrong_type;
    if (const Error level = rm_compare_level(signature->level, expected_level); failed(level)) return level;
    fields = {signature->type_code, signature->program_version, signature->level};
    return Error::none;
}

Error rm_check_signature(LocatorMode mode, FileHandle file, int32_t& base, uint32_t type_code, int32_t& level) {
    const int32_t expected = expected_level(type_code);
    int32_t block_offset = 0;
    if (mode == LocatorMode::append) {
        // Taken before anything is written, so the new block starts exactly at the old end: a
        // 1000-byte file gets its block at 1000 and its base at 1032.
        block_offset = fs_get_size(file);
        if (block_offset < 0) return fs_get_last_error();
    } else {
        block_offset = rm_get_stamp_offset(file);
    }
    // Leaves room for the signature and header, 32 + 74 = 106 bytes, so that adding them to the
    // offset cannot overflow.
    if (block_offset < 0 ||
        block_offset > std::numeric_limits<int32_t>::max() - int32_t{StoreSignature::size} - StoreHeader::size) {
        return record_error::damaged;
    }
    // Set before the signature is checked, so `base` may have changed even when an error is
    // returned; `level` changes only on success.
    base = block_offset + static_cast<int32_t>(StoreSignature::size);
    SignatureFields fields{.type_code = type_code, .program_version = rm_get_program_version(), .level = expected};
    if (const Error error = rm_rw_signature(mode, file, block_offset, fields, expected); failed(error)) return error;
    level = fields.level;
    return Error::none;
}

}  // namespace qs
