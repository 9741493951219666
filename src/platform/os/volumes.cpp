/*
 * Answers questions about a drive's volume by turning a path into a drive letter, the letter into
 * a drive, and asking statvfs about the host folder behind it. Values set on the drive itself, its
 * serial number and free space, win over what the host reports. The two functions that return a
 * Result pass their errors through noted, while drive_type answers no_root instead.
 */
#include "platform/os/volumes.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/os/host_errors.h"
#include "platform/os/last_error.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

constexpr uint32_t bytes_per_sector = 512;
constexpr uint64_t largest_cluster = 64 * 1024;

// The path need not exist: full_path works on the text, and its result begins with the drive
// letter.
Result<char> drive_letter(std::string_view root) {
    if (root.empty()) return current_drive();
    const auto full = full_path(root);
    if (!full) return full.error();
    return (*full)[0];
}

std::string_view file_system_of(DriveType type) {
    switch (type) {
        case DriveType::cd_rom: return "CDFS";
        case DriveType::removable: return "FAT";
        default: return "NTFS";
    }
}

uint32_t clusters(uint64_t bytes, uint64_t cluster) {
    // Rounds down to whole clusters and stops at the largest 32-bit count, so a huge disk does not
    // wrap round to a small one.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes / cluster, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

DriveType drive_type(std::string_view root) {
    const auto letter = drive_letter(root);
    const Drive* drive = letter ? find_drive(*letter) : nullptr;
    return drive ? drive->type : DriveType::no_root;
}

Result<VolumeInformation> volume_information(std::string_view root) {
    const auto letter = drive_letter(root);
    if (!letter) return noted(letter.error());
    const auto drive = ready_drive(*letter);
    if (!drive) return noted(drive.error());
    VolumeInformation volume{
        .name = (*drive)->label,
        .serial = (*drive)->serial,
        .max_component_length = (*drive)->max_component_length,
        .flags = volume_flag::case_preserved_names,
        .file_system = std::string{file_system_of((*drive)->type)},
    };
    struct statvfs status;
    // A serial of 0 means that the drive sets none; if statvfs fails as well it stays 0 and the
    // call still succeeds.
    if (volume.serial == 0 && ::statvfs((*drive)->host_folder.c_str(), &status) == 0) {
        volume.serial = static_cast<uint32_t>(status.f_fsid);
    }
    return volume;
}

Result<DiskFreeSpace> disk_free_space(std::string_view root) {
    const auto letter = drive_letter(root);
    if (!letter) return noted(letter.error());
    const auto drive = ready_drive(*letter);
    if (!drive) return noted(drive.error());
    struct statvfs status;
    if (::statvfs((*drive)->host_folder.c_str(), &status) != 0)
        return noted(error_of_errno(errno, Error::path_not_found));
    const uint64_t block = status.f_frsize ? status.f_frsize : status.f_bsize;
    // The reported cluster stays between 512 bytes and 64 KB. A host block of 1 MB is given as
    // 65536 bytes, or 128 sectors; the byte totals still use the real block, so only the cluster
    // counts grow.
    const uint64_t cluster = std::clamp<uint64_t>(block, bytes_per_sector, largest_cluster);
    const uint64_t free_bytes = (*drive)->free_bytes.value_or(uint64_t{status.f_bavail} * block);
    return DiskFreeSpace{
        .sectors_per_cluster = static_cast<uint32_t>(cluster / bytes_per_sector),
        .bytes_per_sector = bytes_per_sector,
        .free_clusters = clusters(free_bytes, cluster),
        .total_clusters = clusters(uint64_t{status.f_blocks} * block, cluster),
    };
}

}  // namespace qs::os
