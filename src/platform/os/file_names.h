// What is done to files and folders by name: delete, move, copy, make and remove folders, temporary names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace qs::os {

// A file, not a folder (access_denied); read-only files and files open without shared deletion stay.
Error delete_file(std::string_view path);

// Renames or moves a file or folder. An existing target is never replaced (already_exists), unless it is the same
// file under another case, which then takes the new spelling. Files move between drives by copying.
Error move_file(std::string_view from, std::string_view to);

// Puts a file in the place of another on the same drive in one step, so that the target's name names the old file
// or the new one at every moment, also when the player is killed; the change of names is then made durable. A
// target that an opener holds against deletion, or a folder, stays (sharing_violation, access_denied).
Error replace_file(std::string_view from, std::string_view to);

// The same step by host path, for files already resolved and the player's own files outside the drives.
Error replace_host_file(const std::string& from, const std::string& to);

// Copies content, read-only attribute and write time; with `fail_if_exists` an existing target gives file_exists.
Error copy_file(std::string_view from, std::string_view to, bool fail_if_exists);

Error create_folder(std::string_view path);
Error remove_folder(std::string_view path);

// The platform's rule for temporary names: the folder, the first three characters of the prefix, the unique number
// in hexadecimal (its low 16 bits) and ".TMP".
std::string temp_file_name(std::string_view folder, std::string_view prefix, uint16_t unique);

// Makes a new empty file under the first free such name, starting from a number taken from the clock.
Result<std::string> create_temp_file(std::string_view folder, std::string_view prefix);

}  // namespace qs::os
