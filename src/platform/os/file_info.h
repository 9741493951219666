// What the platform tells of a file: its attributes, sizes and times, as listings and attribute queries give them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/error.h"
#include "platform/os/local_time.h"

struct stat;

namespace qs::os {

namespace file_attribute {
inline constexpr uint32_t read_only = 0x01;
inline constexpr uint32_t hidden = 0x02;
inline constexpr uint32_t system = 0x04;
inline constexpr uint32_t folder = 0x10;
inline constexpr uint32_t archive = 0x20;
inline constexpr uint32_t normal = 0x80;
inline constexpr uint32_t temporary = 0x100;
}  // namespace file_attribute

struct FileInfo {
    uint32_t attributes = 0;
    FileTime created;
    FileTime accessed;
    FileTime written;
    uint64_t size = 0;
};

// Read-only is the host's lack of a write permission, hidden a name that begins with a dot, archive every file.
FileInfo file_info_of(const struct stat& status, std::string_view name);

// The attributes of a file or folder.
Result<uint32_t> file_attributes(std::string_view path);

// Only read-only can be changed; the other attributes are the host's to give.
Error set_file_attributes(std::string_view path, uint32_t attributes);

}  // namespace qs::os
