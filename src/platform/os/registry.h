// A small registry: keys under the four roots, holding named string and double-word values. It is kept as one
// profile-like file, "registry" in the player's home folder, with a section for every key that holds values, so
// that every player on the machine sees the same values. Key and value names match without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/os/error.h"

namespace qs::os {

// The roots keep their Windows values; other keys are opened ones.
enum class RegistryKey : uint32_t {
    none = 0,
    classes_root = 0x80000000,
    current_user = 0x80000001,
    local_machine = 0x80000002,
    users = 0x80000003,
};

// A string or a double word; what the Windows side calls REG_SZ and REG_DWORD.
using RegistryValue = std::variant<std::string, uint32_t>;

// The host file that holds the registry, in the player's home folder.
std::string registry_file();

// An existing key below `parent` (an empty path is the parent itself), or file_not_found.
Result<RegistryKey> registry_open_key(RegistryKey parent, std::string_view path);

// The key, made with every missing key above it.
Result<RegistryKey> registry_create_key(RegistryKey parent, std::string_view path);

// Closing a root does nothing.
[[nodiscard]] Error registry_close_key(RegistryKey key);

// The value, or file_not_found; an empty name is the key's default value.
Result<RegistryValue> registry_query_value(RegistryKey key, std::string_view name);

[[nodiscard]] Error registry_set_value(RegistryKey key, std::string_view name, const RegistryValue& value);

}  // namespace qs::os
