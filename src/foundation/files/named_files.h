// What the player asks and does of a file by its name before, or instead of, opening it: whether it is there, its
// size, making, deleting and renaming it, its folders, its drive, and whether another player has it open.
// Names that do not fit their volume are refused with file_error::name_invalid_on_volume.
#pragma once

#include <cstdint>

#include "foundation/files/file_spec.h"
#include "platform/os/drives.h"

namespace qs {

// A listing of the exact path finds it: a file or a folder, never a bare drive root.
bool fs_exists(const FileSpec& spec);
// -1 when it cannot be opened for reading.
[[nodiscard]] int32_t fs_get_size_of(const FileSpec& spec);

// Makes the file, or empties an existing one, after making every missing folder on its way. A memory-based file gets
// a fresh block of its allocation size and length 0.
Error fs_create_file(FileRef& file);
// Deletes a file, or an empty folder. A memory-based file is left alone.
Error fs_delete(const FileRef& file);
// Renames or moves; an existing target is never replaced.
Error fs_rename(const FileSpec& from, const FileSpec& to);
// Puts a file of the same drive in the target's place in one step (see os::replace_file).
Error fs_replace(const FileSpec& from, const FileSpec& to);
// Makes every missing folder of the spec's folder part.
Error fs_make_folders(const FileSpec& spec);

bool fs_volume_ready(const FileSpec& spec);
// Whether a scratch file cannot be made in the spec's root for want of access, write protection or a locked drive.
bool fs_is_write_protected(const FileSpec& spec);
// On a removable drive only: not ready, write-protected, then the folders and the file when asked for.
Error fs_check_removable(const FileSpec& spec, bool make_folders, bool create);
// The drive type of the spec's root; unknown when it has none.
os::DriveType fs_get_drive_type(const FileSpec& spec);

// What the caller means to do with the file it asks about.
enum class FileIntent : int { read = 0, user_records = 1, write = 2 };

// sharing_violation when a player (this one too) has the file open for writing, or open at all while the caller
// means more than reading; else none.
Error fs_in_use_elsewhere(const FileSpec& spec, FileIntent intent);

// The record store clears the user value of every path it opens.
void fs_clear_spec_value(FileRef& file);

}  // namespace qs
