// The long and the short names of a path's components, as the file system holds them. Where the platform keeps no
// short name for a file, its short name is its long one.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace qs {

enum class NameForm { long_names, short_names };

// The last component of `path` in the wanted form, looked up in the file system: "." and ".." stay as they are,
// and a component that is not there (or is a pattern) is file_not_found.
Result<std::string> fsp_convert_name(std::string_view path, NameForm form);

// A path with each of its components in the wanted form. With `has_folder`, the path must begin with a drive or a
// network root, every folder in it must be there (else the path comes back unchanged), and a missing name is kept as
// given; without, the text is a single name looked up in the current folder. Unless `refresh`, a result that
// differs from the path only in letter case is not taken, so a path keeps the case in which it was given.
// Never fails: what cannot be converted comes back as it was.
std::string fsp_convert_names(std::string_view path, bool has_folder, NameForm form, bool refresh);

}  // namespace qs
