// The drive letters that pieces see and the host folders behind them. C: is the player's own folder under its home,
// holding the Windows folder; Z: is the host's root. Tests mount further drives to play floppies and CDs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace qs::os {

// The values of the platform's drive-type query.
enum class DriveType : uint32_t {
    unknown = 0,
    no_root = 1,
    removable = 2,
    fixed = 3,
    remote = 4,
    cd_rom = 5,
    ram_disk = 6,
};

struct Drive {
    std::string host_folder;  // UTF-8, absolute, without a trailing slash except for the host's root
    DriveType type = DriveType::fixed;
    bool ready = true;  // false: "no disk in the drive"
    bool write_protected = false;
    std::string label;    // the volume name, Windows-1252
    uint32_t serial = 0;  // the volume's serial number; 0 takes one from the host's file system
    uint32_t max_component_length = 255;
    std::optional<uint64_t> free_bytes;  // what the volume reports free; nothing asks the host
};

inline constexpr char home_drive = 'C';
inline constexpr char host_root_drive = 'Z';

// $QUILLSCAPE_HOME, else $XDG_DATA_HOME/quillscape, else ~/.local/share/quillscape.
std::string default_home();

// Puts drive C: in `host_home`/c and Z: on the host's root, unmounts every other drive and forgets the current
// folders. Until it is called, the first use of a drive calls it with default_home().
void use_home(std::string host_home);
const std::string& home();

// Adds or replaces a drive; the letter is taken in either case.
void mount_drive(char letter, Drive drive);
void unmount_drive(char letter);

// The drive of a letter in either case, or nothing.
const Drive* find_drive(char letter);

// The drive of a path's letter when it is ready; makes C:'s host folder on demand.
Result<const Drive*> ready_drive(char letter);

// Why drive C:'s host folder cannot be made or written, in the host's words; nothing when it can.
std::optional<std::string> home_drive_fault();

// The drive that a path without a letter is on, and each drive's current folder as a full path ("C:\LESSONS", "Z:\").
// At first they come from the host's working folder.
char current_drive();
std::string current_folder_of(char letter);  // the root when the drive was never given a folder; "" for no drive
void set_current_folder_of(char letter, std::string folder);
void set_current_drive(char letter);

}  // namespace qs::os
