// Where files are: the current folders, the program's own file, and looking for a name in a list of folders or in
// the standard ones. The running piece's reference is passed in by whoever knows it (null when no piece is open).
#pragma once

#include <optional>
#include <string_view>

#include "foundation/files/file_spec.h"

namespace qs {

// The spec's folder becomes the drive's current folder with a back-slash at its end (0 the current drive, 1 A:,
// 2 B: ...); it is emptied when the drive cannot be asked.
Error fs_get_current_folder(int drive, FileSpec& spec);
Error fs_set_current_folder(const FileSpec& spec);

Result<FileSpec> fs_program_path();
Result<FileSpec> fs_program_folder();

// The spec's name in the first folder of a ';'-separated list that holds it, made absolute against the running
// piece's folder.
std::optional<FileSpec> fs_search_folders(const FileSpec& spec, std::string_view folders, const FileSpec* piece);

// The spec's name in the running piece's folder, the program's folder, the Windows folder or its system folder,
// the first that holds it.
std::optional<FileSpec> fs_locate_file(const FileSpec& spec, const FileSpec* piece);

}  // namespace qs
