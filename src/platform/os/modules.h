// Loadable modules: ELF shared objects for this machine, built against include/quillscape/, loaded by Windows path.
// Like the system it stands in for, the layer keeps the reason of the last failure for callers that only see a
// null module.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/os/error.h"

namespace qs::os {

enum class ModuleId : uint32_t { none };

// none when the file is a shared object this process can load; file_not_found, access_denied, or
// bad_exe_format for anything else (a Windows image among them).
[[nodiscard]] Error check_module_image(std::string_view path);

// The module, counted once more when it is loaded already; a failure also becomes the last module error
// (mod_not_found when the object itself is refused, for a missing library it needs, say).
Result<ModuleId> load_module(std::string_view path);

// The address of an exported symbol; null, with proc_not_found as the last module error, when there is none.
void* module_symbol(ModuleId module, std::string_view name);

// Counts the module once less and unloads it at zero.
[[nodiscard]] Error free_module(ModuleId module);

Error last_module_error();

}  // namespace qs::os
