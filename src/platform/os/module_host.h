// What the player offers the modules it loads: the table of its services that include/quillscape/ describes,
// handed to a module that asks for it by exporting a pointer under QS_HOST_SYMBOL.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/os/modules.h"

namespace qs::os {

// Sets the module's host pointer, when it exports one; whether it did.
bool bind_module_host(ModuleId module);

// What a module's send_message reaches: the player's own messages, which only the modules it loaded can send.
using ModuleMessageHandler =
    std::function<intptr_t(uint32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam)>;
void set_module_message_handler(ModuleMessageHandler handler);

}  // namespace qs::os
