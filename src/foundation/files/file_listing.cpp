/*
 * Walks a folder one entry at a time over a single listing kept in a function's static variable.
 * Either start function fills it with the folder, the pattern and a search already standing on its
 * first match; fs_find_next then hands out that match and steps on. Starting again replaces a
 * running listing, so two walks cannot be interleaved.
 */
#include "foundation/files/file_listing.h"

#include <optional>

#include "foundation/files/file_errors.h"
#include "platform/os/file_info.h"
#include "platform/os/folder_listing.h"
#include "platform/os/last_error.h"

namespace qs {
namespace {

struct Listing {
    FileSpec folder;
    std::optional<os::FolderListing> search;
    bool exhausted = false;
};

std::optional<Listing>& the_listing() {
    static std::optional<Listing> listing;
    return listing;
}

constexpr std::string_view everything = "*.*";

}  // namespace

Error fs_find_first(const FileSpec& spec) {
    const auto name = spec.GetName();
    return fs_find_first_pattern(spec, name ? std::string_view{*name} : everything);
}

Error fs_find_first_pattern(const FileSpec& spec, std::string_view pattern) {
    // Tested before the listing is touched, so a refused name leaves a running listing as it was.
    if (!spec.NameFitsVolume()) return os::noted(file_error::name_invalid_on_volume);
    std::optional<Listing>& listing = the_listing();
    if (!listing) listing.emplace();
    listing->folder.CopyFrom(spec);
    (void)listing->folder.SetName(pattern);
    listing->exhausted = false;
    auto search = os::FolderListing::find_first(listing->folder.GetText());
    if (!search) {
        listing.reset();
        return file_error::no_such_file;
    }
    listing->search.emplace(std::move(*search));
    return Error::none;
}

bool fs_find_next(FileSpec& entry, bool& is_folder) {
    std::optional<Listing>& listing = the_listing();
    if (!listing || !listing->search || listing->exhausted) {
        listing.reset();
        return false;
    }
    const os::FoundEntry& found = listing->search->current();
    entry.CopyFrom(listing->folder);
    (void)entry.SetName(found.name);
    is_folder = (found.info.attributes & os::file_attribute::folder) != 0;
    // The entry is copied out before this step moves the search past it. With matches a and b, the
    // second call returns b, fails to step and drops the search, and the third returns false.
    if (failed(listing->search->find_next())) {
        listing->search.reset();
        listing->exhausted = true;
    }
    return true;
}

}  // namespace qs
