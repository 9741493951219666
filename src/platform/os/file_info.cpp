/*
 * Translates the host's stat data into Windows attributes, sizes and times, and turns the
 * read-only attribute back into host permissions. Both path functions resolve the Windows path
 * first and then ask the host about the file found, so a missing file gives file_not_found before
 * anything is changed.
 */
#include "platform/os/file_info.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/os/host_errors.h"
#include "platform/os/last_error.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

// Times before 1601 cannot be said as file times; they read as 0.
FileTime file_time_of(const struct timespec& time) {
    if (time.tv_sec < -static_cast<int64_t>(file_time_of_unix_epoch / file_ticks_per_second)) return {};
    return file_time_from_unix(time.tv_sec, static_cast<uint32_t>(time.tv_nsec));
}

constexpr mode_t write_permissions = S_IWUSR | S_IWGRP | S_IWOTH;

}  // namespace

FileInfo file_info_of(const struct stat& status, std::string_view name) {
    FileInfo info;
    if (S_ISDIR(status.st_mode)) {
        info.attributes = file_attribute::folder;
    } else {
        info.attributes = file_attribute::archive;
        info.size = static_cast<uint64_t>(status.st_size);
    }
    // Only the owner's write bit counts: a file with mode 0464 is read-only although its group may
    // write.
    if ((status.st_mode & S_IWUSR) == 0) info.attributes |= file_attribute::read_only;
    // The length test leaves out "." and the comparison leaves out "..", so neither folder entry
    // is hidden.
    if (name.size() > 1 && name[0] == '.' && name != "..") info.attributes |= file_attribute::hidden;
    // The host keeps no time of making; the time of the last change of content stands in for it.
    info.created = file_time_of(status.st_mtim);
    info.accessed = file_time_of(status.st_atim);
    info.written = file_time_of(status.st_mtim);
    return info;
}

Result<uint32_t> file_attributes(std::string_view path) {
    const auto file = resolve(path);
    if (!file) return noted(file.error());
    struct stat status;
    if (!file->exists || ::stat(file->host.c_str(), &status) != 0) return noted(Error::file_not_found);
    return file_info_of(status, name_of(file->windows)).attributes;
}

Error set_file_attributes(std::string_view path, uint32_t attributes) {
    const auto file = resolve(path);
    if (!file) return noted(file.error());
    struct stat status;
    if (!file->exists || ::stat(file->host.c_str(), &status) != 0) return noted(Error::file_not_found);
    if (file->drive->write_protected) return noted(Error::write_protected);
    // Setting read-only clears all three write bits, but lifting it gives back only the owner's:
    // 0666 becomes 0444, then 0644.
    const mode_t mode =
        (attributes & file_attribute::read_only) != 0 ? status.st_mode & ~write_permissions : status.st_mode | S_IWUSR;
    // st_mode also holds the file type; the mask leaves just the permission bits that chmod takes.
    if (::chmod(file->host.c_str(), mode & 07777) != 0) return noted(error_of_errno(errno));
    return Error::none;
}

}  // namespace qs::os
