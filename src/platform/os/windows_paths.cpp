/*
 * Turns the paths that pieces use into full Windows paths and those into host files, and host
 * paths back into Windows ones. full_path works on text and the current folders alone; resolve
 * starts from its result and walks the host folders one component at a time, matching each name
 * first exactly and then without case. The case-blind step goes through one shared, locked cache
 * of folder listings. The current folder functions and the Windows, system and temporary folders
 * are built on these two.
 */
#include "platform/os/windows_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/os/case_blind.h"
#include "platform/os/codepage.h"
#include "platform/os/scope.h"

namespace qs::os {
namespace {

constexpr std::string_view windows_folder_name = "WINDOWS";
constexpr std::string_view system_folder_name = "SYSTEM32";
constexpr std::string_view temp_folder_name = "TEMP";

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char drive_of(std::string_view full) { return full[0]; }

// Splits at either kind of separator and skips empty parts, so "\A\\B\" gives A and B. The loop
// runs one step past the end to take the last part. The parts are views into the text, which must
// outlive them.
std::vector<std::string_view> components_of(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || is_separator(text[i])) {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Windows drops the dots and spaces that end a component, so "notes.txt." and "notes.txt " name notes.txt.
std::string_view trimmed(std::string_view component) {
    // These two have a meaning of their own, and trimming would leave nothing of them.
    if (component == "." || component == "..") return component;
    while (!component.empty() && (component.back() == '.' || component.back() == ' ')) component.remove_suffix(1);
    return component;
}

bool is_directory(const std::string& host) {
    struct stat status;
    return ::stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists(const std::string& host) {
    struct stat status;
    return ::stat(host.c_str(), &status) == 0;
}

std::string joined(const std::string& folder, std::string_view name) {
    std::string host = folder;
    if (host.back() != '/') host += '/';
    return host.append(name);
}

// The names of the folders last listed, kept while a folder's modification time stays what it was when it was
// listed: a name missing in the exact spelling (WIN.INI, looked up at every read of a setting) then costs no listing.
// A listing made in the same clock tick as the folder's last change is not kept, since a change later in that tick
// would leave the time as it was.
class FolderListings {
public:
    // Gives the host's spelling of a name, or nothing when the folder cannot be read or has no
    // such name. A kept listing answers only if the folder's modification time is unchanged;
    // otherwise the folder is read again.
    std::optional<std::string> find(const std::string& folder, std::string_view windows_name) {
        struct stat status;
        if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
        const std::scoped_lock lock{mutex_};
        const auto kept = std::ranges::find(listings_, folder, &Listing::folder);
        if (kept != listings_.end() && same_time(kept->modified, status.st_mtim)) return kept->best(windows_name);
        // Read before the listing starts and from the coarse clock, which moves in ticks. A change
        // made while the folder is being read then gets a later time than the one stored, and the
        // listing is not used again.
        timespec listed{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &listed);
        Listing listing{folder, status.st_mtim, {}};
        DIR* entries = ::opendir(folder.c_str());
        if (!entries) return std::nullopt;
        const ScopeExit close_entries{[&] { ::closedir(entries); }};
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") listing.names.emplace_back(ansi_from_utf8(name), name);
        }
        // Looked up before the listing is moved into the cache.
        std::optional<std::string> best = listing.best(windows_name);
        // The outdated listing goes first, which keeps one per folder, and before the other
        // changes to the vector, which would make this iterator invalid.
        if (kept != listings_.end()) listings_.erase(kept);
        if (earlier(status.st_mtim, listed)) {
            // With eight folders kept, the one listed longest ago makes room; being used does not
            // move a listing back.
            if (listings_.size() == kept_folders) listings_.erase(listings_.begin());
            listings_.push_back(std::move(listing));
        }
        return best;
    }

private:
    static constexpr size_t kept_folders = 8;
    struct Listing {
        std::string folder;
        timespec modified;
        std::vector<std::pair<std::string, std::string>> names;  // as the piece spells it, as the host does

        std::optional<std::string> best(std::string_view windows_name) const {
            const std::string* best = nullptr;
            for (const auto& [ansi, host] : names) {
                // Among names that differ only in case the smallest in byte order wins, so the
                // answer does not depend on the order of readdir: README.TXT is taken before
                // readme.txt.
                if (equal_case_blind(ansi, windows_name) && (!best || host < *best)) best = &host;
            }
            return best ? std::optional<std::string>{*best} : std::nullopt;
        }
    };
    static bool same_time(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
    static bool earlier(const timespec& a, const timespec& b) {
        return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
    }

    std::mutex mutex_;
    std::vector<Listing> listings_;
};

// The name in a host folder that a Windows name stands for: the same bytes when they are there, else the first, in
// sorted order, that differs only in case.
std::optional<std::string> find_in_folder(const std::string& folder, std::string_view windows_name) {
    // The common case costs one stat and no listing, and needs no lock.
    const std::string exact = utf8_from_ansi(windows_name);
    if (exists(joined(folder, exact))) return exact;
    static FolderListings listings;
    return listings.find(folder, windows_name);
}

// Three characters are a bare root such as "C:\", so a WINDOWS folder deeper down or on another
// drive does not count.
bool is_windows_folder(std::string_view full_prefix, std::string_view component) {
    return upper_of(full_prefix[0]) == home_drive && full_prefix.size() == 3 &&
           equal_case_blind(component, windows_folder_name);
}

std::string made_folder(std::string path) {
    std::error_code ignored;
    // resolve accepts only a missing last component, so the parent folder must have been made
    // first. Errors are dropped, and the path is returned whether or not the folder could be made.
    if (auto host = resolve(path); host && !host->exists) std::filesystem::create_directories(host->host, ignored);
    return path;
}

}  // namespace

// Starts from a list of components, empty for a rooted path or else those of the current folder,
// and applies the path's own components to it. With C:\LESSONS current on C:, "c:..\one.txt"
// starts as LESSONS, loses it to "..", gains one.txt and ends as "C:\one.txt".
Result<std::string> full_path(std::string_view path) {
    if (path.empty()) return Error::path_not_found;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) return Error::bad_network_path;
    char letter = current_drive();
    std::string start;
    if (path.size() >= 2 && path[1] == ':') {
        if (!is_letter(path[0])) return Error::invalid_name;
        letter = upper_of(path[0]);
        path.remove_prefix(2);
        start = path.empty() || !is_separator(path[0]) ? current_folder_of(letter) : std::string{};
    } else if (!is_separator(path[0])) {
        start = current_folder_of(letter);
    }
    std::vector<std::string_view> parts;
    // Skips the letter and colon. The parts point into start, which therefore lives until the path
    // is put together.
    if (!start.empty()) parts = components_of(std::string_view{start}.substr(2));
    for (std::string_view component : components_of(path)) {
        component = trimmed(component);
        // A component of dots alone, such as "...", is empty once trimmed and is skipped like a
        // single dot.
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            // At the root there is nothing left to remove, so "C:\..\A" is "C:\A".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(component);
    }
    // The braces make a text of these two characters; parentheses would mean a count and a
    // character.
    std::string full{letter, ':'};
    for (std::string_view part : parts) full.append("\\").append(part);
    if (parts.empty()) full += '\\';
    // The longest path let through has 259 characters.
    if (full.size() >= max_path) return Error::filename_too_long;
    return full;
}

// Expects a full path. A last back-slash at index 2 is the root's own and is kept: "C:\one.txt"
// gives "C:\", but "C:\A\one.txt" gives "C:\A".
std::string_view folder_of(std::string_view full) {
    const size_t last = full.rfind('\\');
    return last == 2 ? full.substr(0, 3) : full.substr(0, last);
}

std::string_view name_of(std::string_view full) { return full.substr(full.rfind('\\') + 1); }

bool is_root(std::string_view full) { return full.size() == 3; }

bool is_valid_name(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, characters above 0x7F would be negative where char is signed and would
        // pass for control characters.
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view{"<>:\"|?*/\\"}.find(c) != std::string_view::npos;
    });
}

std::string current_folder() { return current_folder_of(current_drive()); }

Result<std::string> current_folder(int drive_number) {
    if (drive_number == 0) return current_folder();
    // The range is checked before the number is made a letter: 3 becomes 'C', and 27 would go past
    // 'Z'.
    if (drive_number < 1 || drive_number > 26 || !find_drive(static_cast<char>('A' + drive_number - 1))) {
        return Error::invalid_drive;
    }
    return current_folder_of(static_cast<char>('A' + drive_number - 1));
}

Error set_current_folder(std::string_view path) {
    auto host = resolve(path);
    if (!host) return host.error();
    if (!host->exists) return Error::file_not_found;
    if (!is_directory(host->host)) return Error::not_a_folder;
    // Nothing changes until every check has passed. The folder is stored as the host spells it,
    // and its drive becomes the current one too.
    const char letter = drive_of(host->windows);
    set_current_folder_of(letter, host->windows);
    set_current_drive(letter);
    return Error::none;
}

Result<HostFile> resolve(std::string_view path) {
    auto full = full_path(path);
    if (!full) return full.error();
    auto drive = ready_drive(drive_of(*full));
    if (!drive) return drive.error();
    // Begins as the drive's root, which counts as existing; a path without components returns just
    // this.
    HostFile file{.windows = full->substr(0, 3), .host = (*drive)->host_folder, .drive = *drive, .exists = true};
    const auto parts = components_of(std::string_view{*full}.substr(3));
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (!is_valid_name(parts[i])) return Error::invalid_name;
        // At this point file.host is still the component before this one, so a file in the middle
        // of a path is caught here. The drive's own folder is not tested.
        if (i > 0 && !is_directory(file.host)) return Error::path_not_found;
        auto name = find_in_folder(file.host, parts[i]);
        // file.windows does not hold this component yet, so it is the bare root when the first
        // component is looked at.
        if (!name && is_windows_folder(file.windows, parts[i])) {
            name = std::string{windows_folder_name};
            std::error_code ignored;
            std::filesystem::create_directory(joined(file.host, *name), ignored);
        }
        // Only the last component may be missing; it keeps the spelling of the path, while those
        // found take the host's.
        if (!name && !last) return Error::path_not_found;
        file.exists = name.has_value();
        // The root already ends in a back-slash.
        if (file.windows.size() > 3) file.windows += '\\';
        file.windows += name ? ansi_from_utf8(*name) : std::string{parts[i]};
        file.host = joined(file.host, name ? *name : utf8_from_ansi(parts[i]));
    }
    return file;
}

Result<std::string> windows_path_of_host(std::string_view host) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path{host}, error);
    if (error) return Error::path_not_found;
    const std::string normal = absolute.lexically_normal().string();
    const std::string& c_folder = find_drive(home_drive)->host_folder;
    char letter = host_root_drive;
    std::string_view rest = normal;
    // The added "/" keeps a folder that merely starts with the same letters out: with C: at
    // /data/c, the path /data/c2/a.txt does not match and goes to the host root drive.
    if (normal == c_folder || normal.starts_with(c_folder + "/")) {
        letter = home_drive;
        rest.remove_prefix(c_folder.size());
    }
    // A name the character set cannot hold could not be opened again by the path it would get.
    const std::string windows = ansi_from_utf8(rest);
    // The way to the character set and back must give the same bytes.
    if (utf8_from_ansi(windows) != rest) return Error::invalid_name;
    std::string path{letter, ':'};
    for (std::string_view part : components_of(windows)) path.append("\\").append(part);
    // No components were left, so this is the root of the drive.
    if (path.size() == 2) path += '\\';
    if (path.size() >= max_path) return Error::filename_too_long;
    return path;
}

std::string windows_folder() { return made_folder(std::string{home_drive} + ":\\" + std::string{windows_folder_name}); }

// Calling windows_folder first makes the parent, without which resolve would refuse the path.
std::string system_folder() { return made_folder(windows_folder() + "\\" + std::string{system_folder_name}); }

std::string temp_folder() { return made_folder(windows_folder() + "\\" + std::string{temp_folder_name}) + "\\"; }

Result<std::string> program_path() {
    std::error_code error;
    // The link leads to the running program whatever the working folder and the command line say.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return Error::file_not_found;
    return windows_path_of_host(program.string());
}

}  // namespace qs::os
