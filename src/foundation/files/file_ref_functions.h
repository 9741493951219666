// The file-reference functions the rest of the player calls. A handle is a FileSpec from the provider's pool, a
// memory-based reference where said, or a FileRefSet. A null handle gives null_file_reference where a code is
// answered, 0 or false where a number or a yes/no is, and does nothing otherwise. Texts go into the caller's buffer
// cut to its size - 1 characters and ended by a NUL; a part that is missing leaves the buffer empty.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/files/file_ref_set.h"
#include "foundation/files/file_spec.h"
#include "foundation/files/spec_provider.h"
#include "platform/os/error.h"
#include "platform/os/handles.h"

namespace qs {

// Made at start-up (false when out of memory, and start-up fails) and destroyed at shutdown.
bool fsp_create_provider();
void fsp_destroy_provider();

FileSpec* fsp_new();
// Each hands out a new spec even when setting it fails; out_of_memory when there is none to hand out.
Error fsp_new_from_path(std::string_view path, FileSpec*& spec);
Error fsp_new_from_folder(std::string_view folder, FileSpec*& spec);
Error fsp_new_from_ref_set(FileRefSet* set, FileSpec*& spec, bool& converted);
Error fsp_set_from_ref_set(FileRefSet* set, FileSpec* spec, bool& converted);

FileRefSet* fsp_new_ref_set();
// A set read from stored bytes; null when the bytes do not make one.
FileRefSet* fsp_ref_set_from_handle(MemHandle bytes, int32_t length);
void fsp_free_ref_set(FileRefSet* set);

// A copy of a path or a memory-based reference; null on failure.
FileRef* fsp_dup(const FileRef* reference);
// Copies a path reference into a path reference, a memory-based one into a memory-based one; nothing else.
void fsp_copy(FileRef* destination, const FileRef* source);
void fsp_free(FileRef* reference);

// Puts back a prepared text whose parts lie where the reference has them already (a text that does not fit them is
// parsed instead).
Error fsp_assign_text(FileSpec* spec, std::string_view text);
Error fsp_set_folder(FileSpec* spec, std::string_view folder);
Error fsp_set_folder_handle(FileSpec* spec, MemHandle folder);
Error fsp_get_folder(const FileSpec* spec, std::span<char> buffer);
// A new block of FileSpec::folder_block_size bytes holding the folder; its size in `size`.
Error fsp_get_folder_handle(const FileSpec* spec, MemHandle& block, int32_t& size);
Error fsp_get_root(const FileSpec* spec, std::span<char> buffer);
Error fsp_set_name(FileSpec* spec, std::string_view name);
Error fsp_get_name(const FileSpec* spec, std::span<char> buffer);
Error fsp_get_base_name(const FileSpec* spec, std::span<char> buffer);
// The whole path; file_not_found for a null spec or an empty path.
Error fsp_get_path(const FileSpec* spec, std::span<char> buffer);
// The drive-letter form with short names, wherever a name goes to outside code; file_not_found for a null spec.
Error fsp_get_short_path(const FileSpec* spec, std::span<char> buffer);

// Up to three characters of an extension and a NUL in a word, first character lowest.
uint32_t fsp_pack_ext(uint32_t& word, std::string_view extension);
Error fsp_set_ext_code(FileSpec* spec, uint32_t packed);
// At most three characters of the extension.
Error fsp_get_ext_code(const FileSpec* spec, std::span<char, 4> buffer);
// File types are not kept on this platform: changes nothing.
Error fsp_set_file_type(FileSpec* spec, uint32_t type);

void fsp_set_user_value(FileSpec* spec, int32_t value);
int32_t fsp_root_length(const FileSpec* spec);
bool fsp_has_drive(const FileSpec* spec);
int32_t fsp_get_free_space(const FileSpec* spec);
int32_t fsp_get_cluster_size(const FileSpec* spec);
// The file layer refuses a name that does not fit (name_invalid_on_volume).
bool fsp_name_fits_volume(const FileSpec* spec);
void fsp_to_long_names(FileSpec* spec);

// In one of the display modes; a mode above display_mode::last writes nothing.
Error fsp_get_display_name(const FileRef* reference, std::span<char> buffer, int mode);
// For memory-based references only: null_file_reference for anything else.
Error fsp_set_memory_data(FileRef* reference, MemHandle data, int32_t length, int32_t allocation);
Error fsp_get_memory_data(const FileRef* reference, MemHandle& data, int32_t& length, int32_t& allocation);
bool fsp_is_memory_file(const FileRef* reference);

// False when either is null or memory-based.
bool fsp_equal(const FileRef* a, const FileRef* b);
// With a null second reference, whether the first lacks the part; false when the first is null or either is
// memory-based.
bool fsp_same_folder(const FileRef* a, const FileRef* b);
bool fsp_same_name(const FileRef* a, const FileRef* b);
bool fsp_same_extension(const FileRef* a, const FileRef* b);

// Drives mapped since the list was read are seen at the next conversion: the main window calls this whenever it
// is activated.
void fsp_mark_network_stale();

}  // namespace qs
