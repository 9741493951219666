// The player's home folder: $QUILLSCAPE_HOME, else $XDG_DATA_HOME/quillscape, else ~/.local/share/quillscape. It
// holds the registry and c/, drive C: with the Windows folder.
#pragma once

#include <filesystem>

namespace qs::os {

std::filesystem::path quillscape_home();

}  // namespace qs::os
