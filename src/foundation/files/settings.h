// The player's machine-wide settings: one profile file, "Q35W.INI" in the Windows folder. Every section and key the
// player reads or writes is named below with its default and the room its value is read into; a missing or
// unreadable file reads as its defaults, and the first write that finds no file tries once to make it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/files/file_spec.h"

namespace qs {

struct TextSetting {
    std::string_view section;
    std::string_view key;
    std::string_view fallback;
    size_t size;  // of the value's buffer, its NUL included
};

struct NumberSetting {
    std::string_view section;
    std::string_view key;
    uint16_t fallback;
};

inline constexpr size_t path_setting_size = 261;

namespace setting {
// QuickTime stays off when this is "no", in any case.
inline constexpr TextSetting quicktime{"Options", "QuickTime", "", 16};
// The error log is on when this begins with Y, T or 1, in any case.
inline constexpr TextSetting show_errors{"Debug", "ShowErrors", "", 20};
// Valid from 2 to 32 buffers of 1024 to 65535 bytes; when either is out of range, both take their defaults.
inline constexpr NumberSetting sound_buffer_count{"SoundBuffers", "buffer.count", 8};
inline constexpr NumberSetting sound_buffer_size{"SoundBuffers", "buffer.size", 16384};
// The folders the file dialogs start in, by the kind of file.
inline constexpr TextSetting courses_folder{"Directory", "Courses", "", path_setting_size};
inline constexpr TextSetting packages_folder{"Directory", "Packages", "", path_setting_size};
inline constexpr TextSetting libraries_folder{"Directory", "Libraries", "", path_setting_size};
inline constexpr TextSetting movies_folder{"Directory", "Movies", "", path_setting_size};
// Also looked up first in a section of the piece's own (see ini_records_location and ini_search_paths).
inline constexpr TextSetting records_location{"Directory", "RecordsLocation", "", path_setting_size};
inline constexpr TextSetting search_path{"Directory", "SearchPath", "", path_setting_size};
// The video device setup. The port's field holds 5 characters, so its default reads as "Prin".
inline constexpr TextSetting video_port{"Video", "Port", "Printer Port", 5};
inline constexpr TextSetting video_player{"Video", "Player", "None", 22};
inline constexpr TextSetting video_overlay{"Video", "Overlay", "None", 22};
inline constexpr TextSetting video_player_driver{"Video", "PlayerDriver32", "", 64};
inline constexpr TextSetting video_overlay_driver{"Video", "OverlayDriver32", "", 64};
}  // namespace setting

// The records folder that the player makes below the Windows folder when no setting names one.
inline constexpr std::string_view default_records_folder = "Q3W_DATA\\";

// Start-up: finds the file in the Windows folder and notes whether it can be read.
void ini_open();
// Shutdown: the file is forgotten until the next ini_open.
void ini_close();

// The value as the platform's profile functions read it, or the default when there is no file.
std::string ini_get_string(std::string_view section, std::string_view key, std::string_view fallback, size_t size);
std::string ini_get_string(const TextSetting& setting);
int32_t ini_get_int(std::string_view section, std::string_view key, uint16_t fallback);
int32_t ini_get_int(const NumberSetting& setting);

// False when there is still no file to write to, or the write failed.
bool ini_put_string(std::string_view section, std::string_view key, std::string_view value);
bool ini_put_string(const TextSetting& setting, std::string_view value);

// The sound output's buffers: both settings, or both defaults when either is out of range.
struct SoundBufferSettings {
    int32_t count;
    int32_t size;
};
SoundBufferSettings ini_sound_buffers();

// RecordsLocation of the section named after the piece's file without its extension, else of "Directory"; empty
// when neither is set.
std::string ini_records_location(std::string_view piece_file_name);

// SearchPath of the section named after the piece's whole file name, and of "Directory".
struct PieceSearchPaths {
    std::string piece;
    std::string directory;
};
PieceSearchPaths ini_search_paths(std::string_view piece_file_name);

// Put a file reference into the program's folder (where the player's executable lies), the Windows folder or the
// system folder, keeping its name.
void ini_set_program_folder(FileSpec& spec);
void ini_set_windows_folder(FileSpec& spec);
void ini_set_system_folder(FileSpec& spec);

// The settings file's full Windows path, and the player's executable's.
std::string ini_file_path();
std::string ini_program_path();

}  // namespace qs
