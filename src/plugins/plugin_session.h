// The plug-in library's session: registration passes that scan folders for plug-in files, the player's built-in
// module, the class table built at the end of each pass, instances by class and interface, the registry cache
// (kept in its file between runs) and the machine's shared plug-in folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "plugins/dictionaries.h"
#include "plugins/plugin_modules.h"

namespace qs {

class RegistryCache;

struct PluginSession {
    IBoaAllocator* allocator = nullptr;
    IBoaCallback* callback = nullptr;
    RegistryCache* cache = nullptr;
    BoaGuid host_class{};
    ClassTable* class_table = nullptr;
    std::string cache_path;  // empty: no cache file is read or written
    SymbolTable symbols;
    PluginModule* modules = nullptr;
    IBoaProgress* progress = nullptr;
    bool registered_once = false;
    bool cache_loaded = false;
    bool pass_open = false;
    bool duplicates_found = false;

    ModuleContext module_context() const { return {allocator, callback, &class_table}; }
};

[[nodiscard]] BoaResult plg_session_create(IBoaAllocator* allocator, const char* cache_path, const BoaGuid& host_class,
                                           PluginSession** out);
void plg_session_close(PluginSession** pointer);
[[nodiscard]] BoaResult plg_begin_registration(PluginSession* session);
[[nodiscard]] BoaResult plg_add_folder(PluginSession* session, std::string_view folder, int32_t depth);
[[nodiscard]] BoaResult plg_remove_folder(PluginSession* session, std::string_view folder, int32_t depth);
[[nodiscard]] BoaResult plg_register_builtin(PluginSession* session, const EntryPoints& entries);
[[nodiscard]] BoaResult plg_end_registration(PluginSession* session, BoaAddonCallback each_module, void* user);
[[nodiscard]] BoaResult plg_create_instance(PluginSession* session, const BoaGuid& class_id, const BoaGuid& iid,
                                            void** out);
// Counted once more; null when there is none.
IBoaCache* plg_get_cache(PluginSession* session);
// The shared plug-in folder ending in a backslash; PLG_E_BAD_SIZE when it does not fit the buffer.
[[nodiscard]] BoaResult plg_get_shared_folder(PluginSession* session, char* buffer, uint32_t size, bool create);
[[nodiscard]] BoaResult plg_has_duplicates(const PluginSession* session);

// Puts a module at the head of the session's list; the list holds the reference given.
void plg_add_module(PluginSession& session, PluginModule* module);

}  // namespace qs
