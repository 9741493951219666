/*
 * Keeps one table for the whole process, with a slot for each letter A to Z and the letter of the
 * current drive. Lookups and changes reach it through ready_table, so the first of them sets it up
 * from default_home unless use_home has already run. Mounting only fills a slot; C:'s host folder
 * is made later, when ready_drive or home_drive_fault asks for it. Pointers and references handed
 * out point into the table, so a later use_home, mount_drive or unmount_drive can change or end
 * what they refer to.
 */
#include "platform/os/drives.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qs::os {
namespace {

struct DriveSlot {
    std::optional<Drive> drive;
    std::string current_folder;
};

struct DriveTable {
    bool set_up = false;
    std::string home;
    std::array<DriveSlot, 26> slots;
    char current = home_drive;
};

DriveTable& table() {
    static DriveTable drives;
    return drives;
}

// use_home works on table() directly: calling this function before set_up is true would recurse
// without end.
DriveTable& ready_table() {
    DriveTable& drives = table();
    if (!drives.set_up) use_home(default_home());
    return drives;
}

// Either case gives 0 to 25, so 'c' and 'C' both give 2; anything else, such as '1', gives
// nothing.
std::optional<size_t> slot_of(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return static_cast<size_t>(letter - 'A');
}

char letter_of(size_t slot) { return static_cast<char>('A' + slot); }

std::string root_of(char letter) { return std::string{letter} + ":\\"; }

// The length check keeps "/" whole, while "/data/c//" becomes "/data/c".
std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Which drive the host's working folder is on, and where on it: the folder under C: when it lies in C:'s host
// folder, else on Z:. Names that the Windows character set cannot hold leave the drive at its root.
void take_working_folder(DriveTable& drives) {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (error) return;
    const std::string host = working.string();
    // C:'s slot is read without a check, so use_home must mount the drive before it calls this.
    const std::string& c_folder = drives.slots[*slot_of(home_drive)].drive->host_folder;
    char letter = host_root_drive;
    std::string rest = host;
    // The added slash keeps siblings out: with C: in "/q/c", the folder "/q/c2" goes to Z:.
    if (host == c_folder || host.starts_with(c_folder + "/")) {
        letter = home_drive;
        rest = host.substr(c_folder.size());
    }
    std::string folder = root_of(letter);
    for (char c : rest) {
        // Returning here leaves the table untouched, so the current drive is still C: at its root.
        if (static_cast<unsigned char>(c) >= 0x80) return;
        if (c == '/') {
            // For "/q/c/LESSONS" the rest is "/LESSONS"; its first slash adds nothing because
            // "C:\" already ends in one, which gives "C:\LESSONS".
            if (folder.back() != '\\') folder += '\\';
        } else {
            folder += c;
        }
    }
    // Three characters are a bare root such as "Z:\", which must keep its backslash.
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    drives.current = letter;
    drives.slots[*slot_of(letter)].current_folder = folder;
}

}  // namespace

std::string default_home() {
    // A variable that is set but empty counts as unset here and below.
    if (const char* home = std::getenv("QUILLSCAPE_HOME"); home && *home) return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string{data} + "/quillscape";
    const char* user = std::getenv("HOME");
    return std::string{user && *user ? user : "/tmp"} + "/.local/share/quillscape";
}

void use_home(std::string host_home) {
    DriveTable& drives = table();
    drives = DriveTable{};
    drives.set_up = true;
    drives.home = without_trailing_slashes(std::move(host_home));
    drives.slots[*slot_of(home_drive)].drive = Drive{.host_folder = drives.home + "/c", .label = "QUILLSCAPE"};
    drives.slots[*slot_of(host_root_drive)].drive = Drive{.host_folder = "/", .label = "HOST"};
    take_working_folder(drives);
}

const std::string& home() { return ready_table().home; }

void mount_drive(char letter, Drive drive) {
    const auto slot = slot_of(letter);
    if (!slot) return;
    drive.host_folder = without_trailing_slashes(std::move(drive.host_folder));
    // Replacing the whole slot also drops the old current folder, so a newly mounted drive starts
    // at its root.
    ready_table().slots[*slot] = DriveSlot{.drive = std::move(drive)};
}

void unmount_drive(char letter) {
    const auto slot = slot_of(letter);
    if (slot) ready_table().slots[*slot] = DriveSlot{};
}

const Drive* find_drive(char letter) {
    const auto slot = slot_of(letter);
    if (!slot) return nullptr;
    const auto& drive = ready_table().slots[*slot].drive;
    return drive ? &*drive : nullptr;
}

Result<const Drive*> ready_drive(char letter) {
    const Drive* drive = find_drive(letter);
    if (!drive) return Error::path_not_found;
    if (!drive->ready) return Error::not_ready;
    if (*slot_of(letter) == *slot_of(home_drive)) {
        std::error_code ignored;
        // A failure is not reported here; home_drive_fault repeats the step and gives the reason.
        std::filesystem::create_directories(drive->host_folder, ignored);
    }
    return drive;
}

std::optional<std::string> home_drive_fault() {
    const Drive* drive = find_drive(home_drive);
    if (!drive) return std::string{"no home is set"};
    std::error_code error;
    std::filesystem::create_directories(drive->host_folder, error);
    if (error) return error.message();
    if (::access(drive->host_folder.c_str(), W_OK) != 0) return std::string{std::strerror(errno)};
    return std::nullopt;
}

char current_drive() { return ready_table().current; }

std::string current_folder_of(char letter) {
    const auto slot = slot_of(letter);
    if (!slot || !ready_table().slots[*slot].drive) return {};
    const std::string& folder = ready_table().slots[*slot].current_folder;
    return folder.empty() ? root_of(letter_of(*slot)) : folder;
}

// The text is stored as given, without a look at the host. For a letter without a drive it stays
// unseen, and mounting one discards it.
void set_current_folder_of(char letter, std::string folder) {
    if (const auto slot = slot_of(letter)) ready_table().slots[*slot].current_folder = std::move(folder);
}

void set_current_drive(char letter) {
    if (const auto slot = slot_of(letter)) ready_table().current = letter_of(*slot);
}

}  // namespace qs::os
