// Listings of a folder's entries that match a pattern of * and ?, in the platform's manner: case-blind, "*.*" for
// everything, "." and ".." in every folder but a root, names in the order of their upper-case forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/file_info.h"

namespace qs::os {

struct FoundEntry {
    std::string name;
    std::string short_name;  // empty: short names are the long ones on this platform
    FileInfo info;
};

class FolderListing {
public:
    // Lists the folder of `pattern` (the current folder when it names none) with its last component as the pattern:
    // path_not_found when the folder is not there, file_not_found when nothing matches.
    static Result<FolderListing> find_first(std::string_view pattern);

    const FoundEntry& current() const { return entries_[at_]; }

    // Moves to the next entry; no_more_files after the last.
    Error find_next();

private:
    FolderListing() = default;

    std::vector<FoundEntry> entries_;
    size_t at_ = 0;
};

// Whether a name matches a pattern: * any run of characters, ? any one character or none at the end of the name,
// letter case ignored; a pattern that ends in ".*" also matches the name without an extension.
bool name_matches(std::string_view name, std::string_view pattern);

}  // namespace qs::os
