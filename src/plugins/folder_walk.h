// Finding plug-in files: every file of a folder, and of its folders to a depth, in the listing's sorted order.
// Shortcuts are symbolic links here, so the listing already reports what they point at.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/os/local_time.h"
#include "quillscape/plugins.h"

namespace qs {

using FoundFile = std::function<BoaResult(const std::string& path, os::FileTime written)>;

// A path ending in a backslash is a folder to list whole; any other is a pattern. A non-zero answer of the
// callback ends the walk with it.
BoaResult plg_walk_folder(std::string_view path, int32_t depth, const FoundFile& found);

}  // namespace qs
