// The jump stack: the return points of jumps between pieces, the newest on top. Each entry names the piece to
// return to, the user-record file its session was saved to, and the variables to carry back. The stack is also
// what the RESUME file holds, byte for byte, so that a later run can pick up a chain of jumps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/file_spec.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

struct JumpStackEntry {
    FileSpec piece;
    FileSpec records;
    std::optional<std::string> names;  // the variables to carry, as the author listed them
};

// The stored form: a tagged group with the count as item 1 and entry n as item 100 + n, itself a tagged group of
// the piece (item 1) and the records file (item 2) as stored file references and the names (item 3, with its NUL).
struct JumpStack {
    std::vector<JumpStackEntry> entries;  // the top last

    // None when the bytes are no stack, or name an entry that is not there.
    static std::optional<JumpStack> decode(ByteSpan stored);
    // None when an entry does not fit in an item.
    std::optional<Bytes> encode() const;
};

// False when the entry cannot be stored (alert 28 tells so).
// A file as the jump records store it, a file reference set; and back, none for a reference that names no file.
Bytes jmp_stored_reference(const FileSpec& spec);
std::optional<FileSpec> jmp_read_reference(ByteSpan stored);

bool jmp_stk_push(const FileSpec& piece, const FileSpec& records, const std::optional<std::string>& names);
std::optional<JumpStackEntry> jmp_stk_pop();
bool jmp_stk_is_empty();
size_t jmp_stk_depth();
// Writes the stack to the file, or deletes it when the write comes out short.
Error jmp_stk_save_file(const FileSpec& file);
// Takes the file's stack in place of the one held; false when the file holds none.
bool jmp_stk_load_file(const FileSpec& file);
// The stack a file holds, none when it holds none.
std::optional<JumpStack> jmp_stk_read_file(const FileSpec& file);
// The piece the file's top entry names.
std::optional<FileSpec> jmp_stk_peek_file(const FileSpec& file);
// The held stack, replaced as a whole (a failed resume puts the old one back).
const JumpStack& jmp_stk_current();
void jmp_stk_replace(JumpStack stack);
void jmp_stk_free();

// The file reference named "RESUME" with the extension "QP0", in the reference's folder.
Error jmp_crs_resume_name(FileSpec& file);

}  // namespace qs
