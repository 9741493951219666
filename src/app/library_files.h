// Finding the files a piece names (its libraries above all) by the search path, the piece's folder and the
// standard places, and the library hooks of the flowline that open a library's store or ask the user where it is.
#pragma once

#include <optional>

#include "foundation/files/file_spec.h"

namespace qs {

// Looks for the file by the running piece's search path, then in the piece's folder, then in the standard places,
// and at last as named. Found in the piece's folder, `file` itself takes that folder and `found` stays empty;
// elsewhere `found` names it. False when it is nowhere.
bool opn_find_file(FileSpec& file, std::optional<FileSpec>& found);

// The search path as calculations see it: the piece's own, then the settings' for the piece and for all pieces.
std::string opn_search_path();

// Gives the flowline the hooks by which libraries are found and opened.
void app_install_library_hooks();

}  // namespace qs
