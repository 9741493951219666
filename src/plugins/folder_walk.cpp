/*
 * Lists one folder or pattern, hands each file to the callback, and calls itself on subfolders
 * while depth remains, passing back the first result other than PLG_OK.
 */
#include "plugins/folder_walk.h"

#include "platform/os/folder_listing.h"

namespace qs {
namespace {
constexpr uint32_t folder_attribute = 0x10;
}

BoaResult plg_walk_folder(std::string_view path, int32_t depth, const FoundFile& found) {
    const bool whole_folder = path.ends_with('\\');
    const std::string pattern = whole_folder ? std::string(path) + "*.*" : std::string(path);
    auto listing = os::FolderListing::find_first(pattern);
    if (!listing) return PLG_OK;
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the folder is then empty.
    const std::string folder = whole_folder ? std::string(path) : std::string(path.substr(0, path.rfind('\\') + 1));
    do {
        const os::FoundEntry& entry = listing->current();
        if (entry.name == "." || entry.name == "..") continue;
        const std::string full = folder + entry.name;
        BoaResult result = PLG_OK;
        if ((entry.info.attributes & folder_attribute) == 0) {
            result = found(full, entry.info.written);
        } else if (depth > 0) {
            // The added backslash makes the nested call list everything, so a pattern filters the
            // first level only.
            result = plg_walk_folder(full + "\\", depth - 1, found);
        }
        if (result != PLG_OK) return result;
    } while (!failed(listing->find_next()));
    return PLG_OK;
}

}  // namespace qs
