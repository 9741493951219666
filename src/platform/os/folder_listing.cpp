/*
 * Takes a whole listing at once and then steps through it in memory. find_first splits the pattern
 * into folder and name parts, resolves the folder, keeps the host entries that name_matches
 * accepts and sorts them; find_next just moves an index. A listing is handed out only when it has
 * an entry, so current() is valid from the start.
 */
#include "platform/os/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/os/codepage.h"
#include "platform/os/last_error.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

// Greedy, going back only to the last star: time in proportion to the name times the pattern, whatever the pattern.
bool matches_from(std::string_view name, std::string_view pattern) {
    // `star` is the last star seen and `resume` the place in the name where its run ends. For
    // "aab" against "*ab", the star first takes nothing, 'b' then fails against "a", so the star
    // takes the first 'a' and the rest matches.
    size_t at = 0;
    size_t wanted = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (at < name.size()) {
        // The star is tested before the literal comparison, so a '*' within the name cannot use it
        // up as an ordinary character.
        if (wanted < pattern.size() && pattern[wanted] == '*') {
            star = wanted++;
            resume = at;
        } else if (wanted < pattern.size() &&
                   (pattern[wanted] == '?' || upper_of(pattern[wanted]) == upper_of(name[at]))) {
            ++wanted;
            ++at;
        } else if (star != std::string_view::npos) {
            wanted = star + 1;
            at = ++resume;
        } else {
            return false;
        }
    }
    // At the end of the name a ? stands for nothing.
    while (wanted < pattern.size() && (pattern[wanted] == '*' || pattern[wanted] == '?')) ++wanted;
    return wanted == pattern.size();
}

// Where the folder part of a pattern ends: after its last separator, or after "X:".
size_t pattern_start(std::string_view pattern) {
    // For "C:\dir\*.txt" the name part starts at 7, for "c:*.txt" at 2 and for "*.txt" at 0.
    const size_t separator = pattern.find_last_of("\\/");
    if (separator != std::string_view::npos) return separator + 1;
    return pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
}

}  // namespace

bool name_matches(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || matches_from(name, pattern)) return true;
    // "read*.*" needs a dot and so fails on "readme" above; without its ".*" it is "read*", which
    // matches.
    return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
           matches_from(name, pattern.substr(0, pattern.size() - 2));
}

Result<FolderListing> FolderListing::find_first(std::string_view pattern) {
    const size_t start = pattern_start(pattern);
    std::string folder_text{pattern.substr(0, start)};
    if (folder_text.empty()) folder_text = current_folder();
    // "X:" without a separator means that drive's own current folder, asked for by number with A
    // as 1, so "c:" asks for 3. "C:\" has three characters and is left as it is.
    if (folder_text.size() == 2 && folder_text[1] == ':') {
        const auto own = current_folder(upper_of(folder_text[0]) - 'A' + 1);
        if (!own) return noted(Error::path_not_found);
        folder_text = *own;
    }
    const std::string_view wanted = pattern.substr(start);
    const auto folder = resolve(folder_text);
    if (!folder) return noted(folder.error());
    struct stat status;
    if (!folder->exists || ::stat(folder->host.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return noted(Error::path_not_found);
    }
    FolderListing listing;
    // A pattern that ends in a separator has no name part; nothing is read then and the answer is
    // file_not_found.
    DIR* host_listing = wanted.empty() ? nullptr : ::opendir(folder->host.c_str());
    const ScopeExit close_listing{[&] {
        if (host_listing) ::closedir(host_listing);
    }};
    while (const dirent* entry = host_listing ? ::readdir(host_listing) : nullptr) {
        const std::string_view host_name = entry->d_name;
        if (is_root(folder->windows) && (host_name == "." || host_name == "..")) continue;
        std::string name = ansi_from_utf8(host_name);
        if (!name_matches(name, wanted)) continue;
        std::string host = folder->host;
        if (host.back() != '/') host += '/';
        // The path is built from the host's own bytes, not the converted name, which may not lead
        // back to the same file. An entry that cannot be examined, such as a dangling link, is
        // left out.
        if (::stat(host.append(host_name).c_str(), &status) != 0) continue;
        FileInfo info = file_info_of(status, name);
        listing.entries_.push_back({.name = std::move(name), .short_name = {}, .info = info});
    }
    if (listing.entries_.empty()) return noted(Error::file_not_found);
    std::sort(listing.entries_.begin(), listing.entries_.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return to_upper(a.name) < to_upper(b.name); });
    return listing;
}

Error FolderListing::find_next() {
    // At the end the index stays on the last entry, so current() remains valid after
    // no_more_files.
    if (at_ + 1 >= entries_.size()) return noted(Error::no_more_files);
    ++at_;
    return Error::none;
}

}  // namespace qs::os
