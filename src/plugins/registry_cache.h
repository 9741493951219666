// The registry cache: which folders were scanned, which files they hold with their times, the Addons each file
// carries and what each Addon registered. Read from and written to the cache file, updated by registration passes.
#pragma once

#include <memory>
#include <string>

#include "platform/os/local_time.h"
#include "plugins/dictionaries.h"

namespace qs {

struct PluginSession;

// The table of functions through which plug-ins reach the cache (registry_cache_interface.cpp).
extern const IBoaCacheVtbl registry_cache_operations;

class RegistryCache : public IBoaCache {
public:
    static RegistryCache* create(PluginSession& session);
    static RegistryCache* of(IBoaCache* cache) { return static_cast<RegistryCache*>(cache); }

    uint32_t add_ref() { return ++references_; }
    uint32_t release();

    [[nodiscard]] BoaResult read_file(const char* path);
    [[nodiscard]] BoaResult write_file(const char* path);
    [[nodiscard]] BoaResult rebuild_index();
    [[nodiscard]] BoaResult add_or_update_file(const char* path, os::FileTime time, uint32_t os_type, Dictionary** out);
    [[nodiscard]] BoaResult remove_file(const char* path);
    [[nodiscard]] BoaResult add_addon(Dictionary& file, IBoaUnknown* module, Dictionary** out);
    [[nodiscard]] BoaResult register_new();
    [[nodiscard]] BoaResult call_register(Dictionary* addon, const BoaGuid& class_id);
    [[nodiscard]] BoaResult apply_load_options();
    [[nodiscard]] BoaResult add_registration(Dictionary* addon, const BoaGuid& class_id, const BoaGuid& iid,
                                             Dictionary** out);
    [[nodiscard]] BoaResult scan_folder(const char* folder, int32_t depth, BoaScanCallback callback, void* user);
    [[nodiscard]] BoaResult get_instance(Dictionary& registration, const BoaGuid* iid, void** out);
    [[nodiscard]] BoaResult create_from_registration(Dictionary& registration, const BoaGuid* iid, void** out);
    [[nodiscard]] BoaResult file_path(const Dictionary& file, std::string& path) const;

    DictList& folders() { return *folders_; }
    PluginSession& session() { return *session_; }

private:
    explicit RegistryCache(PluginSession& session);
    void free_tree();
    void clear_file(Dictionary& file);
    Dictionary* folder_of_file(const Dictionary& file) const;

    PluginSession* session_;
    uint32_t references_ = 1;
    DictList* folders_ = nullptr;
    std::unique_ptr<SymbolTable> index_;  // upper-cased full paths → file entries, during a pass
    std::vector<Dictionary*> indexed_;    // the index's tags
};

}  // namespace qs
