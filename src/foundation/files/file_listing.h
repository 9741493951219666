// The one listing of a folder that the file layer holds at a time: started with a pattern, then handed out entry by
// entry as file references, "." and ".." and folders among them.
#pragma once

#include "foundation/files/file_spec.h"

namespace qs {

// Lists the spec's folder with its name as the pattern, "*.*" when it has none.
Error fs_find_first(const FileSpec& spec);
// Lists the spec's folder with the pattern: file_error::no_such_file when nothing matches.
Error fs_find_first_pattern(const FileSpec& spec, std::string_view pattern);

// The next entry as the listing folder with the entry's name, and whether it is a folder; false when the listing is
// exhausted, which also ends it.
bool fs_find_next(FileSpec& entry, bool& is_folder);

}  // namespace qs
