/*
 * Wraps the global memory functions and a replaceable message handler as plain functions, gathers
 * them in one constant table and writes the table's address into a module's exported pointer. A
 * module can call into the host only after bind_module_host has succeeded for it.
 */
#include "platform/os/module_host.h"

#include "platform/os/memory.h"
#include "quillscape/function_library.h"

namespace qs::os {
namespace {

// Modules see blocks as the plain 32-bit ids they pass back and forth.
MemHandle block_of(QsBlock block) { return static_cast<MemHandle>(block); }

QsBlock host_block_alloc(uint32_t flags, uint32_t size) {
    // The table takes flags before size, global_alloc the reverse; only the low 16 flag bits are
    // kept.
    return static_cast<QsBlock>(global_alloc(size, static_cast<uint16_t>(flags)));
}
void* host_block_lock(QsBlock block) { return global_lock(block_of(block)); }
uint32_t host_block_unlock(QsBlock block) { return global_unlock(block_of(block)); }
uint32_t host_block_size(QsBlock block) { return global_size(block_of(block)); }
void host_block_free(QsBlock block) { global_free(block_of(block)); }

ModuleMessageHandler message_handler;

intptr_t host_send_message(uint32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // Calling an empty std::function would throw, so messages get 0 until a handler is set.
    return message_handler ? message_handler(window, message, wparam, lparam) : 0;
}

constexpr QsHost host{
    .size = sizeof(QsHost),
    .block_alloc = host_block_alloc,
    .block_lock = host_block_lock,
    .block_unlock = host_block_unlock,
    .block_size = host_block_size,
    .block_free = host_block_free,
    .send_message = host_send_message,
};

}  // namespace

void set_module_message_handler(ModuleMessageHandler handler) { message_handler = std::move(handler); }

bool bind_module_host(ModuleId module) {
    // The symbol's address is that of the module's pointer variable, hence the double pointer.
    auto* slot = static_cast<const QsHost**>(module_symbol(module, QS_HOST_SYMBOL));
    if (slot == nullptr) return false;
    *slot = &host;
    return true;
}

}  // namespace qs::os
