#include "foundation/files/file_spec.h"

#include <algorithm>
#include <limits>

#include "foundation/memory/memory.h"
#include "platform/os/integers.h"
#include "platform/os/volumes.h"
#include "platform/os/windows_paths.h"

namespace qs {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

constexpr std::string_view separators = "\\/";

}  // namespace

MemoryFileRef::~MemoryFileRef() { mem_free(data_); }

void MemoryFileRef::Clear() { SetData(MemHandle::none, 0, 0); }

void MemoryFileRef::SetData(MemHandle data, int32_t length, int32_t allocation) {
    if (data_ != data) mem_free(data_);
    data_ = data;
    length_ = length;
    allocation_ = allocation;
}

Error MemoryFileRef::CopyFrom(const MemoryFileRef& other) {
    if (this == &other) return Error::none;
    MemHandle copy = MemHandle::none;
    if (other.data_ != MemHandle::none) {
        copy = mem_dup(other.data_);
        if (copy == MemHandle::none) return Error::out_of_memory;
    }
    SetData(copy, other.length_, other.allocation_);
    return Error::none;
}

void FileSpec::Clear() {
    text_.clear();
    parts_ = 0;
    drive_root_length_ = folder_end_ = name_offset_ = name_length_ = 0;
    user_value_ = 0;
}

Error FileSpec::Parse(std::string_view text) {
    Clear();
    std::string_view folder;
    std::string_view name = text;
    if (const size_t last = text.find_last_of(separators); last != std::string_view::npos) {
        folder = text.substr(0, last + 1);
        name = text.substr(last + 1);
        parts_ |= folder_part;
        if (text.size() >= 2 && text[1] == ':') {
            parts_ |= drive_part;
            drive_root_length_ = 2;
        }
    } else if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // Whatever stands before a colon elsewhere than after a drive letter is dropped.
        if (colon == 1) {
            parts_ |= drive_part;
            drive_root_length_ = 2;
            folder = text.substr(0, 2);
        }
        name = text.substr(colon + 1);
    }
    folder_end_ = folder.size();
    if (!name.empty()) {
        parts_ |= name_part;
        name_offset_ = folder_end_;
        name_length_ = name.size();
        if (name.find('.') != std::string_view::npos) parts_ |= extension_part;
    }
    text_.assign(folder).append(name);
    return Error::none;
}

void FileSpec::CopyFrom(const FileSpec& other) {
    const int32_t user_value = user_value_;
    *this = other;
    user_value_ = user_value;
}

Result<std::string> FileSpec::GetPath() const {
    if (text_.empty()) return Error::file_not_found;
    return text_;
}

Result<std::string> FileSpec::GetFolder() const {
    if (!HasFolder()) return Error::file_not_found;
    return text_.substr(0, folder_end_);
}

Result<std::string> FileSpec::GetRoot() const {
    if (HasDrive()) return text_.substr(0, 1) + ":\\";
    auto folder = GetFolder();
    if (!folder) return folder;
    return folder->substr(0, RootLength());
}

Result<std::string> FileSpec::GetName() const {
    if (!HasName()) return Error::file_not_found;
    return text_.substr(name_offset_, name_length_);
}

Result<std::string> FileSpec::GetBaseName() const {
    auto name = GetName();
    if (!name) return name;
    return name->substr(0, name->rfind('.'));
}

Result<std::string> FileSpec::GetExtension() const {
    auto name = GetName();
    if (!name) return name;
    const size_t dot = name->rfind('.');
    return dot == std::string::npos ? std::string{} : name->substr(dot + 1);
}

Error FileSpec::SetFolder(std::string_view folder) {
    std::string wanted{folder.substr(0, max_path)};
    // An empty text stays empty, and so takes the folder away.
    if (!wanted.empty() && !is_separator(wanted.back())) wanted += '\\';
    FileSpec parsed;
    (void)parsed.Parse(wanted);
    const std::string part = parsed.text_.substr(0, parsed.folder_end_);
    set_bits(parts_, drive_part, parsed.HasDrive());
    drive_root_length_ = parsed.drive_root_length_;
    set_bits(parts_, folder_part, !part.empty());
    text_.replace(0, folder_end_, part);
    if (HasName()) name_offset_ = name_offset_ - folder_end_ + part.size();
    folder_end_ = part.size();
    return Error::none;
}

Error FileSpec::SetName(std::string_view name) {
    FileSpec parsed;
    (void)parsed.Parse(name);
    const std::string wanted = parsed.GetName().value_or(std::string{});
    if (!HasName()) {
        name_offset_ = HasFolder() ? folder_end_ : HasDrive() ? drive_root_length_ : 0;
        name_length_ = 0;
    }
    text_.replace(name_offset_, name_length_, wanted);
    name_length_ = wanted.size();
    set_bits(parts_, name_part, !wanted.empty());
    set_bits(parts_, extension_part, wanted.find('.') != std::string::npos);
    return Error::none;
}

Error FileSpec::MakeAbsolute(const FileSpec& other) {
    if (!HasFolder()) return Error::none;
    const std::string_view text = text_;
    const bool rooted = (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) ||
                        (text.size() >= 2 && text[0] == ':' && is_separator(text[1])) ||
                        (text.size() >= 2 && text[1] == ':');
    if (rooted) return Error::none;
    auto base = other.GetFolder();
    if (!base) return base.error();
    const std::string own = text_.substr(0, folder_end_);
    if (!is_separator(own[0])) return SetFolder(*base + own);
    if (!other.HasDrive()) return Error::none;
    return SetFolder(base->substr(0, 2) + own);
}

size_t FileSpec::RootLength() const {
    if (HasDrive()) return 0;
    const std::string_view text = text_;
    if (text.size() < 2 || !is_separator(text[0]) || !is_separator(text[1])) return 0;
    const size_t server_end = text.find_first_of(separators, 2);
    if (server_end == std::string_view::npos || server_end == 2) return 0;
    const size_t share_end = text.find_first_of(separators, server_end + 1);
    if (share_end == std::string_view::npos || share_end == server_end + 1) return 0;
    return share_end + 1;
}

bool FileSpec::NameFitsVolume() const {
    if (!HasName()) return true;
    const auto volume = os::volume_information(GetRoot().value_or(std::string{}));
    return volume && name_length_ <= volume->max_component_length;
}

Result<DiskFree> FileSpec::GetDiskFree() const {
    std::string root;
    if (HasFolder()) {
        root = GetRoot().value_or(std::string{});
    } else {
        FileSpec system;
        (void)system.SetFolder(os::system_folder());
        root = system.GetRoot().value_or(std::string{});
    }
    const auto space = os::disk_free_space(root);
    if (!space) return Error::file_not_found;
    return DiskFree{space->free_clusters, space->sectors_per_cluster, space->bytes_per_sector};
}

int32_t fsp_get_free_space(const FileSpec& spec) {
    const auto free = spec.GetDiskFree();
    if (!free) return 0;
    const double bytes = static_cast<double>(free->free_clusters) * free->sectors_per_cluster * free->bytes_per_sector;
    constexpr auto largest = std::numeric_limits<int32_t>::max();
    return bytes > largest ? largest : static_cast<int32_t>(bytes);
}

bool fsp_name_fits_volume(const FileSpec& spec) { return spec.NameFitsVolume(); }

}  // namespace qs
