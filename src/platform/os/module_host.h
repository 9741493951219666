// What the player offers the modules it loads: the table of its services that include/quillscape/ describes,
// handed to a module that asks for it by exporting a pointer under QS_HOST_SYMBOL.
#pragma once

#include "platform/os/modules.h"

namespace qs::os {

// Sets the module's host pointer, when it exports one; whether it did.
bool bind_module_host(ModuleId module);

}  // namespace qs::os
