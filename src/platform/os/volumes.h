// What the platform tells of a drive's volume: its type, name and limits, and its free space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/drives.h"
#include "platform/os/error.h"

namespace qs::os {

namespace volume_flag {
inline constexpr uint32_t case_preserved_names = 0x02;
}

struct VolumeInformation {
    std::string name;
    uint32_t serial = 0;
    uint32_t max_component_length = 0;
    uint32_t flags = 0;
    std::string file_system;
};

struct DiskFreeSpace {
    uint32_t sectors_per_cluster = 0;
    uint32_t bytes_per_sector = 0;
    uint32_t free_clusters = 0;
    uint32_t total_clusters = 0;
};

// Each takes the root of a drive ("C:\"), or any path on it; an empty text means the current drive.
DriveType drive_type(std::string_view root);
Result<VolumeInformation> volume_information(std::string_view root);
Result<DiskFreeSpace> disk_free_space(std::string_view root);

}  // namespace qs::os
