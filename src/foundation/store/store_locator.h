// Where a store's signature block lies in its file, and the block itself: at 0 in a store file of its own, after
// the program image in a program file that carries a course, at the end of a file that a copy is appended to.
#pragma once

#include <cstdint>

#include "foundation/files/file_spec.h"
#include "foundation/files/open_files.h"
#include "foundation/store/record_files.h"

namespace qs {

// A program file for Windows names its appended store in the word at 0x20 of its header.
inline constexpr uint32_t windows_program_stamp_offset = 0x20;
// Ours, being ELF, carry a trailer at their very end: the i32 block offset, then these letters.
inline constexpr uint32_t program_trailer_mark = four_cc("QPWP");
inline constexpr int32_t program_trailer_size = 8;

// The block offset of a store appended to a program file; 0 when the file is none or carries none.
int32_t rm_get_stamp_offset(FileHandle file);
int32_t rm_get_stamp_offset(const FileSpec& spec);

// The version word of this program, written into every signature.
int32_t rm_get_program_version();

struct SignatureFields {
    uint32_t type_code = 0;
    int32_t program_version = 0;
    int32_t level = 0;
};
// Reads (mode read) or writes (the other modes) the signature at the block offset; on reading, the fields found.
Error rm_rw_signature(LocatorMode mode, FileHandle file, int32_t block_offset, SignatureFields& fields,
                      int32_t expected_level);

// The player's own locator.
Error rm_check_signature(LocatorMode mode, FileHandle file, int32_t& base, uint32_t type_code, int32_t& level);

}  // namespace qs
