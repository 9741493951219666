/*
 * Sorts a path into a kind by asking the system whether it exists and is a folder, and only then
 * looking at its extension. The string table's piece extensions are tried before the fixed table,
 * so they win over an equal entry there.
 */
#include "foundation/files/file_kinds.h"

#include <string>
#include <string_view>

#include "foundation/files/file_errors.h"
#include "platform/os/codepage.h"
#include "platform/os/file_info.h"
#include "platform/os/last_error.h"

namespace qs {
namespace {

// Extensions must be upper case and no longer than extension_letters, because the lookup
// upper-cases and cuts the file's own before comparing.
struct KindByExtension {
    std::string_view extension;
    FileKind kind;
};

// Tried in order, after the extensions of the player's own pieces; the first match gives the kind.
constexpr KindByExtension kinds_by_extension[] = {
    {"MOD", FileKind::module},
    {"PCM", FileKind::sound},
    {"WAV", FileKind::sound},
    {"AIF", FileKind::sound},
    {"MVE", FileKind::movie},
    {"AVI", FileKind::movie},
    {"MOV", FileKind::movie},
    {"DIR", FileKind::movie},
    {"FLC", FileKind::movie},
    {"FLI", FileKind::movie},
    {"CEL", FileKind::movie},
    {"MPG", FileKind::movie},
    {"UCD", FileKind::external_code},
    {"U32", FileKind::external_code},
    {"DLL", FileKind::external_code},
    {"TXT", FileKind::text},
    {"BAT", FileKind::program},
    {"COM", FileKind::program},
    {"EXE", FileKind::program},
    {"PIF", FileKind::program},
    {"QPL", FileKind::library},
    {"Q3L", FileKind::library},
    {"QPR", FileKind::packaged_library},
};

constexpr size_t extension_letters = 3;

}  // namespace

FileKind fs_get_file_kind(const FileSpec& spec) {
    if (!spec.NameFitsVolume()) {
        // Only this refusal sets the last error here; the other none results do not set it
        // themselves.
        os::set_last_error(file_error::name_invalid_on_volume);
        return FileKind::none;
    }
    const std::string& path = spec.GetText();
    if (path.size() == 3 && path[2] == '\\') return FileKind::none;
    const auto attributes = os::file_attributes(path);
    if (!attributes) return FileKind::none;
    // Tested before the extension, so a folder named clips.mov is a folder and not a movie.
    if ((*attributes & os::file_attribute::folder) != 0) return FileKind::folder;
    const std::string extension =
        os::to_upper(spec.GetExtension().value_or(std::string{}).substr(0, extension_letters));
    // The file's extension is already cut to three letters, so a longer one in the string table
    // would never match.
    if (extension == os::to_upper(res_string(piece_extension_string))) return FileKind::piece;
    if (extension == os::to_upper(res_string(packaged_piece_extension_string))) return FileKind::packaged_piece;
    for (const auto& [known, kind] : kinds_by_extension) {
        if (extension == known) return kind;
    }
    return FileKind::other;
}

}  // namespace qs
