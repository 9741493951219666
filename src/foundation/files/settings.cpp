/*
 * Reads and writes the player's settings through the platform's profile functions, around one
 * static state: the file reference found readable and a note that creation was tried. The readers
 * ask the profile function while that reference is there and otherwise answer from the fallback.
 * ini_put_string can fill in the reference itself, so reads after it go to the new file. The state
 * has no lock, so calls must not overlap between threads.
 */
#include "foundation/files/settings.h"

#include <optional>

#include "foundation/files/named_files.h"
#include "platform/os/files.h"
#include "platform/os/profile.h"
#include "platform/os/windows_paths.h"

namespace qs {
namespace {

constexpr std::string_view settings_file_name = "Q35W.INI";

struct Settings {
    std::optional<FileSpec> file;  // present while the file is known to be there
    bool creation_tried = false;
};

Settings& settings() {
    static Settings state;
    return state;
}

bool opens_for_reading(const FileSpec& spec) {
    const auto file = os::open_file(spec.GetText(), {.read = true, .share_read = true, .share_write = true});
    if (!file) return false;
    (void)os::close_file(*file);
    return true;
}

// Cuts at the last dot, so "TEST.ONE.EXE" gives "TEST.ONE". The name must come without folders,
// since a dot in a folder's name would count too.
std::string_view without_extension(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

void ini_open() {
    // Starting from an empty state also gives ini_put_string its one try at creation back.
    settings() = {};
    FileSpec file{ini_file_path()};
    if (opens_for_reading(file)) settings().file = std::move(file);
}

void ini_close() { settings() = {}; }

std::string ini_get_string(std::string_view section, std::string_view key, std::string_view fallback, size_t size) {
    if (const auto& file = settings().file) return os::profile_string(file->GetText(), section, key, fallback, size);
    // Cut as a buffer of `size` characters with its NUL would hold it: size 5 leaves 4 characters.
    // Size 0 is tested first because size - 1 would wrap to a huge length.
    return std::string{fallback.substr(0, size > 0 ? size - 1 : 0)};
}

std::string ini_get_string(const TextSetting& setting) {
    return ini_get_string(setting.section, setting.key, setting.fallback, setting.size);
}

int32_t ini_get_int(std::string_view section, std::string_view key, uint16_t fallback) {
    if (const auto& file = settings().file) return os::profile_int(file->GetText(), section, key, fallback);
    return fallback;
}

int32_t ini_get_int(const NumberSetting& setting) {
    return ini_get_int(setting.section, setting.key, setting.fallback);
}

bool ini_put_string(std::string_view section, std::string_view key, std::string_view value) {
    Settings& state = settings();
    if (!state.file && !state.creation_tried) {
        // Noted before the try, so that a folder that refuses the file is not asked again at each
        // write.
        state.creation_tried = true;
        FileSpec file{ini_file_path()};
        // The file may have appeared since ini_open; one that can be read is taken as it is and
        // not created over.
        if (opens_for_reading(file) || !failed(fs_create_file(file))) state.file = std::move(file);
    }
    if (!state.file) return false;
    return !failed(os::write_profile_string(state.file->GetText(), section, key, value));
}

bool ini_put_string(const TextSetting& setting, std::string_view value) {
    return ini_put_string(setting.section, setting.key, value);
}

SoundBufferSettings ini_sound_buffers() {
    constexpr int32_t fewest = 2, most = 32, smallest = 1024, largest = 65535;
    const SoundBufferSettings read{ini_get_int(setting::sound_buffer_count), ini_get_int(setting::sound_buffer_size)};
    // A count of 4 with a size of 512 gives 8 and 16384: the good count is dropped along with the
    // bad size.
    if (read.count < fewest || read.count > most || read.size < smallest || read.size > largest) {
        return {setting::sound_buffer_count.fallback, setting::sound_buffer_size.fallback};
    }
    return read;
}

std::string ini_records_location(std::string_view piece_file_name) {
    const TextSetting& setting = setting::records_location;
    std::string own = ini_get_string(without_extension(piece_file_name), setting.key, "", setting.size);
    // An own value that is present but empty counts as not set.
    return !own.empty() ? own : ini_get_string(setting);
}

PieceSearchPaths ini_search_paths(std::string_view piece_file_name) {
    const TextSetting& setting = setting::search_path;
    return {ini_get_string(piece_file_name, setting.key, "", setting.size), ini_get_string(setting)};
}

std::string ini_program_path() { return os::program_path().value_or(std::string{}); }

void ini_set_program_folder(FileSpec& spec) {
    // Keeps the last back-slash: "C:\QS\P.EXE" has it at 5, so 6 characters stay. With no
    // back-slash, npos + 1 is 0 and the folder is empty.
    const std::string program = ini_program_path();
    (void)spec.SetFolder(std::string_view{program}.substr(0, program.rfind('\\') + 1));
}

void ini_set_windows_folder(FileSpec& spec) { (void)spec.SetFolder(os::windows_folder()); }

void ini_set_system_folder(FileSpec& spec) { (void)spec.SetFolder(os::system_folder()); }

std::string ini_file_path() { return os::windows_folder() + "\\" + std::string{settings_file_name}; }

}  // namespace qs
