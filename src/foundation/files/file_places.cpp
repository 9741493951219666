/*
 * Resolves well-known folders through the os layer and looks for a spec's name in candidate
 * folders. The two lookups share found_in, which puts a candidate folder into a copy of the spec
 * and asks fs_exists, so the caller's spec stays unchanged. They stop at the first hit, which
 * makes the order of the folders the order of preference.
 */
#include "foundation/files/file_places.h"

#include <string>
#include <vector>

#include "foundation/files/named_files.h"
#include "platform/os/windows_paths.h"

namespace qs {
namespace {

std::optional<FileSpec> found_in(const FileSpec& spec, std::string_view folder) {
    FileSpec copy;
    copy.CopyFrom(spec);
    (void)copy.SetFolder(folder);
    if (!fs_exists(copy)) return std::nullopt;
    return copy;
}

}  // namespace

Error fs_get_current_folder(int drive, FileSpec& spec) {
    std::string folder = os::current_folder(drive).value_or(std::string{});
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return spec.SetFolder(folder);
}

Error fs_set_current_folder(const FileSpec& spec) {
    const auto folder = spec.GetFolder();
    if (!folder) return folder.error();
    return os::set_current_folder(*folder);
}

Result<FileSpec> fs_program_path() {
    const auto path = os::program_path();
    if (!path) return path.error();
    return FileSpec{*path};
}

Result<FileSpec> fs_program_folder() {
    auto program = fs_program_path();
    if (program) (void)program->SetName("");
    return program;
}

std::optional<FileSpec> fs_search_folders(const FileSpec& spec, std::string_view folders, const FileSpec* piece) {
    while (!folders.empty()) {
        const size_t end = folders.find(';');
        const std::string_view folder = folders.substr(0, end);
        // The list is shortened before the folder is looked at, so the continue below still makes
        // progress: "A;;B" gives A, an empty part that is skipped, then B.
        folders = end == std::string_view::npos ? std::string_view{} : folders.substr(end + 1);
        if (folder.empty()) continue;
        if (auto found = found_in(spec, folder)) {
            if (piece) (void)found->MakeAbsolute(*piece);
            return found;
        }
    }
    return std::nullopt;
}

std::optional<FileSpec> fs_locate_file(const FileSpec& spec, const FileSpec* piece) {
    std::vector<std::string> folders;
    if (piece) {
        if (auto folder = piece->GetFolder()) folders.push_back(*folder);
    }
    // A place whose folder cannot be had is left out, and the search goes on with the others.
    if (auto program = fs_program_folder()) {
        if (auto folder = program->GetFolder()) folders.push_back(*folder);
    }
    folders.push_back(os::windows_folder());
    folders.push_back(os::system_folder());
    for (const std::string& folder : folders) {
        if (auto found = found_in(spec, folder)) return found;
    }
    return std::nullopt;
}

}  // namespace qs
