#include "foundation/files/named_files.h"

#include <string>

#include "foundation/files/file_errors.h"
#include "foundation/files/open_files.h"
#include "foundation/memory/memory.h"
#include "platform/os/file_info.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/os/folder_listing.h"
#include "platform/os/last_error.h"
#include "platform/os/scope.h"
#include "platform/os/volumes.h"
#include "platform/os/windows_paths.h"

namespace qs {
namespace {

bool fits(const FileSpec& spec) {
    if (spec.NameFitsVolume()) return true;
    os::set_last_error(file_error::name_invalid_on_volume);
    return false;
}

bool is_folder(std::string_view path) {
    const auto attributes = os::file_attributes(path);
    return attributes && (*attributes & os::file_attribute::folder) != 0;
}

// The scratch file's numbers; a name that is taken moves on to the next.
constexpr uint16_t scratch_numbers[] = {1, 2, 3};
constexpr std::string_view scratch_prefix = "untit";

bool is_protection(Error error) {
    return error == Error::access_denied || error == Error::write_protected ||
           error == file_error::disk_write_protected;
}

}  // namespace

bool fs_exists(const FileSpec& spec) {
    if (!fits(spec)) return false;
    return bool{os::FolderListing::find_first(spec.GetText())};
}

int32_t fs_get_size_of(const FileSpec& spec) {
    const auto file = fs_open(spec, fs_mode::read_only);
    if (!file) return -1;
    const ScopeExit close_file{[&] { (void)fs_close(*file); }};
    return fs_get_size(*file);
}

Error fs_create_file(FileRef& file) {
    if (file.GetKind() == FileRefKind::memory) {
        auto& memory = static_cast<MemoryFileRef&>(file);
        const MemHandle block = mem_alloc(static_cast<uint32_t>(std::max(memory.allocation(), 0)), mem_flag::movable);
        if (block == MemHandle::none) return os::noted(file_error::memory_file_cannot_grow);
        memory.SetData(block, 0, memory.allocation());
        return Error::none;
    }
    const auto& spec = static_cast<const FileSpec&>(file);
    if (!fits(spec)) return file_error::name_invalid_on_volume;
    if (const Error error = fs_make_folders(spec); failed(error)) return error;
    const auto created =
        os::open_file(spec.GetText(),
                      {.read = true, .write = true, .share_read = true, .disposition = os::Disposition::create_always});
    if (!created) return created.error();
    return os::close_file(*created);
}

Error fs_delete(const FileRef& file) {
    if (file.GetKind() == FileRefKind::memory) return Error::none;
    const auto& spec = static_cast<const FileSpec&>(file);
    if (!fits(spec)) return file_error::name_invalid_on_volume;
    const Error error = os::delete_file(spec.GetText());
    if (failed(error) && is_folder(spec.GetText())) return os::remove_folder(spec.GetText());
    return error;
}

Error fs_rename(const FileSpec& from, const FileSpec& to) {
    if (!fits(from) || !fits(to)) return file_error::name_invalid_on_volume;
    return os::move_file(from.GetText(), to.GetText());
}

Error fs_replace(const FileSpec& from, const FileSpec& to) {
    if (!fits(from) || !fits(to)) return file_error::name_invalid_on_volume;
    return os::replace_file(from.GetText(), to.GetText());
}

// Every level is made, not only the first that is missing, so that a file can be made in the folder afterwards.
Error fs_make_folders(const FileSpec& spec) {
    if (!fs_volume_ready(spec)) return os::noted(file_error::volume_not_ready);
    const auto folder = spec.GetFolder();
    if (!folder) return Error::none;
    const size_t start = spec.HasDrive() ? 0 : spec.RootLength();
    for (size_t at = std::max<size_t>(start, 1); at < folder->size(); ++at) {
        const char before = (*folder)[at - 1];
        if (((*folder)[at] != '\\' && (*folder)[at] != '/') || before == ':' || before == '.') continue;
        const std::string level = folder->substr(0, at);
        if (os::file_attributes(level)) continue;
        if (const Error error = os::create_folder(level); failed(error)) return error;
    }
    return Error::none;
}

bool fs_volume_ready(const FileSpec& spec) { return bool{spec.GetDiskFree()}; }

bool fs_is_write_protected(const FileSpec& spec) {
    const auto root = spec.GetRoot();
    if (!root || root->empty()) return false;
    Error last = Error::none;
    for (const uint16_t number : scratch_numbers) {
        const auto scratch =
            os::open_file(os::temp_file_name(*root, scratch_prefix, number),
                          {.write = true, .disposition = os::Disposition::create_new, .delete_on_close = true});
        if (scratch) {
            (void)os::close_file(*scratch);
            return false;
        }
        last = scratch.error();
        if (last != Error::file_exists) break;
    }
    return is_protection(last);
}

Error fs_check_removable(const FileSpec& spec, bool make_folders, bool create) {
    if (fs_get_drive_type(spec) != os::DriveType::removable) return Error::none;
    if (!fs_volume_ready(spec)) return os::noted(file_error::volume_not_ready);
    if (fs_is_write_protected(spec)) return os::noted(file_error::disk_write_protected);
    if (make_folders) {
        if (const Error error = fs_make_folders(spec); failed(error)) return error;
    }
    if (create) {
        FileSpec file;
        file.CopyFrom(spec);
        return fs_create_file(file);
    }
    return Error::none;
}

os::DriveType fs_get_drive_type(const FileSpec& spec) {
    const auto root = spec.GetRoot();
    if (!root || root->empty()) return os::DriveType::unknown;
    return os::drive_type(*root);
}

Error fs_in_use_elsewhere(const FileSpec& spec, FileIntent intent) {
    if (!fits(spec)) return file_error::name_invalid_on_volume;
    const auto use = os::file_use(spec.GetText());
    if (!use) return Error::none;
    const bool in_use = *use == os::FileUse::writing || (*use == os::FileUse::reading && intent != FileIntent::read);
    return in_use ? Error::sharing_violation : Error::none;
}

void fs_clear_spec_value(FileRef& file) {
    if (file.GetKind() == FileRefKind::windows_path) static_cast<FileSpec&>(file).SetUserValue(0);
}

}  // namespace qs
