#include "plugins/registry_cache.h"

#include <cstring>
#include <new>

#include "platform/os/case_blind.h"
#include "platform/os/codepage.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "plugins/cache_entries.h"
#include "plugins/cache_file.h"
#include "plugins/cache_keys.h"
#include "plugins/folder_walk.h"
#include "plugins/plugin_session.h"

namespace qs {
namespace {

constexpr size_t file_name_limit = 256;
constexpr BoaResult no_file_name = 0xFFFFFFFF;  // the built-in module's file entry has none
constexpr int32_t folder_capacity = 1;
constexpr int32_t file_capacity = 6;
constexpr int32_t addon_capacity = 4;
constexpr int32_t registration_capacity = 6;

std::string upper(std::string_view path) { return os::to_upper(path); }

// The list under a key, made on first use.
DictList* list_made(Dictionary& dict, const char* key) {
    if (DictList* list = list_of(dict, key)) return list;
    DictList* list = DictList::create();
    if (list == nullptr) return nullptr;
    const BoaResult stored = dict.put_object(BOA_TYPE_OBJECT, key, list);
    list->release();
    return stored == PLG_OK ? list : nullptr;
}

bool ends_with_plugin_extension(std::string_view path) {
    constexpr std::string_view extension = ".x32";
    return path.size() >= extension.size() &&
           os::equal_case_blind(path.substr(path.size() - extension.size()), extension);
}

}  // namespace

RegistryCache::RegistryCache(PluginSession& session) : session_(&session) { vtbl = &registry_cache_operations; }

RegistryCache* RegistryCache::create(PluginSession& session) {
    auto* cache = new (std::nothrow) RegistryCache(session);
    if (cache == nullptr) return nullptr;
    cache->folders_ = DictList::create();
    if (cache->folders_ == nullptr) {
        delete cache;
        return nullptr;
    }
    return cache;
}

uint32_t RegistryCache::release() {
    if (--references_ != 0) return references_;
    free_tree();
    folders_->release();
    delete this;
    return 0;
}

void RegistryCache::free_tree() {
    for (Dictionary* folder : std::vector<Dictionary*>(folders_->items())) {
        (void)each(*folder, cache_key::file_list, [&](Dictionary& file) {
            clear_file(file);
            return PLG_OK;
        });
        folder->clear();
    }
    folders_->clear();
}

void RegistryCache::clear_file(Dictionary& file) {
    (void)each(file, cache_key::addon_list, [](Dictionary& addon) {
        (void)each(addon, cache_key::registration_list, [](Dictionary& registration) {
            registration.drop_objects();
            return PLG_OK;
        });
        if (DictList* registrations = list_of(addon, cache_key::registration_list)) registrations->clear();
        if (PluginModule* module = module_of(addon)) module->set_addon(nullptr);
        addon.drop_objects();
        return PLG_OK;
    });
    if (DictList* addons = list_of(file, cache_key::addon_list)) addons->clear();
    file.clear();
}

BoaResult RegistryCache::file_path(const Dictionary& file, std::string& path) const {
    const DictEntry* name = file.find(cache_key::file_name);
    if (name != nullptr && name->size > file_name_limit) return PLG_E_BAD_SIZE;
    const std::string file_name = file.string(cache_key::file_name);
    if (file_name.empty()) return no_file_name;
    const Dictionary* folder = folder_of_file(file);
    std::string folder_path = folder == nullptr ? std::string() : folder->string(cache_key::folder_path);
    if (folder_path.size() + 1 > symbol_name_limit) folder_path.clear();
    if (folder_path.size() + file_name.size() + 1 > symbol_name_limit) return PLG_E_BAD_SIZE;
    path = folder_path + file_name;
    return PLG_OK;
}

Dictionary* RegistryCache::folder_of_file(const Dictionary& file) const {
    for (Dictionary* folder : folders_->items()) {
        if (DictList* files = list_of(*folder, cache_key::file_list)) {
            for (Dictionary* known : files->items())
                if (known == &file) return folder;
        }
    }
    return nullptr;
}

BoaResult RegistryCache::read_file(const char* path) {
    free_tree();
    auto file = os::open_file(path, {.read = true, .disposition = os::Disposition::open_existing});
    if (!file) return PLG_E_IO;
    Bytes bytes;
    const auto size = os::file_size(*file);
    if (size && *size > 0) {
        bytes.resize(static_cast<size_t>(*size));
        const auto read = os::read_file(*file, bytes);
        if (!read || *read != bytes.size()) bytes.clear();
    }
    (void)os::close_file(*file);
    const BoaResult result = decode_cache_tree(bytes, session_->symbols, *folders_);
    if (result != PLG_OK) free_tree();
    return result;
}

BoaResult RegistryCache::write_file(const char* path) {
    (void)each_addon(*folders_, [](Dictionary&, Dictionary& addon) {
        if (PluginModule* module = module_of(addon)) (void)module->save_class_info(addon);
        return PLG_OK;
    });
    const Bytes bytes = encode_cache_tree(*folders_, session_->symbols);
    (void)os::delete_file(path);
    auto file = os::open_file(path, {.write = true, .disposition = os::Disposition::create_new});
    if (!file) return static_cast<BoaResult>(file.error());
    const auto written = os::write_file(*file, bytes);
    const bool closed = !failed(os::close_file(*file));
    if (!written || *written != bytes.size() || !closed) {
        (void)os::delete_file(path);
        return PLG_E_IO;
    }
    return PLG_OK;
}

BoaResult RegistryCache::rebuild_index() {
    index_ = std::make_unique<SymbolTable>();
    indexed_.clear();
    for (Dictionary* folder : folders_->items()) {
        (void)each(*folder, cache_key::file_list, [&](Dictionary& file) {
            std::string path;
            if (file_path(file, path) != PLG_OK) path.clear();
            if (SymbolTable::Symbol* symbol = index_->intern(upper(path))) {
                indexed_.push_back(&file);
                symbol->tag = static_cast<uint32_t>(indexed_.size());
            }
            return PLG_OK;
        });
    }
    return PLG_OK;
}

namespace {

BoaResult set_file_keys(Dictionary& file, std::string_view path, os::FileTime time, uint32_t os_type) {
    const std::string name(path.substr(path.rfind('\\') + 1));
    BoaResult result = file.put(BOA_TYPE_STRING, name.c_str(), 0, cache_key::file_name);
    if (result == PLG_OK) result = file.put(BOA_TYPE_UINT64, &time.ticks, sizeof time.ticks, cache_key::date);
    if (result == PLG_OK) result = file.put(BOA_TYPE_INT32, &os_type, sizeof os_type, cache_key::os_type);
    return result;
}

}  // namespace

BoaResult RegistryCache::add_or_update_file(const char* path, os::FileTime time, uint32_t os_type, Dictionary** out) {
    if (!index_) return PLG_E_BAD_STATE;
    const std::string given = path == nullptr ? std::string() : std::string(path);
    const std::string key = upper(given);
    if (key.size() + 1 > symbol_name_limit) return PLG_E_BAD_SIZE;
    Dictionary* file = nullptr;
    if (SymbolTable::Symbol* known = index_->find_name(key); known != nullptr && known->tag != 0) {
        file = indexed_[known->tag - 1];
        if (path != nullptr && date_of(*file).ticks < time.ticks) {
            // Changed since it was registered: everything it registered goes, and it is new again.
            clear_file(*file);
            if (const BoaResult result = set_file_keys(*file, given, time, os_type); result != PLG_OK) return result;
        }
    } else {
        const std::string folder_path = given.substr(0, given.rfind('\\') + 1);
        Dictionary* folder = nullptr;
        for (Dictionary* known_folder : folders_->items())
            if (known_folder->string(cache_key::folder_path) == folder_path) folder = known_folder;
        if (folder == nullptr) {
            folder = Dictionary::create(session_->symbols, folder_capacity);
            if (folder == nullptr) return PLG_E_OUT_OF_MEMORY;
            const BoaResult result = folder->put(BOA_TYPE_BLOB, folder_path.c_str(),
                                                 static_cast<uint32_t>(folder_path.size() + 1), cache_key::folder_path);
            if (result == PLG_OK) folders_->push(folder);
            folder->release();
            if (result != PLG_OK) return result;
        }
        DictList* files = list_made(*folder, cache_key::file_list);
        file = Dictionary::create(session_->symbols, file_capacity);
        if (files == nullptr || file == nullptr) {
            if (file != nullptr) file->release();
            return PLG_E_OUT_OF_MEMORY;
        }
        files->push(file);
        file->release();
        if (path != nullptr) {
            if (const BoaResult result = set_file_keys(*file, given, time, os_type); result != PLG_OK) return result;
        }
        SymbolTable::Symbol* symbol = index_->intern(key);
        if (symbol == nullptr) return PLG_E_OUT_OF_MEMORY;
        indexed_.push_back(file);
        symbol->tag = static_cast<uint32_t>(indexed_.size());
    }
    if (const BoaResult result = file->put_byte(cache_key::keep_in_cache, 1); result != PLG_OK) return result;
    if (out != nullptr) *out = file;
    return PLG_OK;
}

BoaResult RegistryCache::remove_file(const char* path) {
    if (!index_) return PLG_E_BAD_STATE;
    if (path == nullptr) return PLG_E_NOT_FOUND;
    const std::string key = upper(path);
    SymbolTable::Symbol* known = index_->find_name(key);
    if (known == nullptr || known->tag == 0) return PLG_E_NOT_FOUND;
    Dictionary* file = std::exchange(indexed_[known->tag - 1], nullptr);
    (void)index_->remove(key);
    if (file == nullptr) return PLG_E_NOT_FOUND;
    if (Dictionary* folder = folder_of_file(*file)) {
        clear_file(*file);
        (void)list_of(*folder, cache_key::file_list)->remove(file);
    }
    return PLG_OK;
}

BoaResult RegistryCache::add_addon(Dictionary& file, IBoaUnknown* module, Dictionary** out) {
    DictList* addons = list_made(file, cache_key::addon_list);
    Dictionary* addon = Dictionary::create(session_->symbols, addon_capacity);
    if (addons == nullptr || addon == nullptr) {
        if (addon != nullptr) addon->release();
        return PLG_E_OUT_OF_MEMORY;
    }
    addons->push(addon);
    addon->release();
    if (module != nullptr) {
        PluginModule::of(module)->set_addon(addon);
        if (const BoaResult result = addon->put_object(BOA_TYPE_OBJECT, cache_key::module, module); result != PLG_OK)
            return result;
    }
    if (out != nullptr) *out = addon;
    return PLG_OK;
}

BoaResult RegistryCache::register_new() {
    index_.reset();
    indexed_.clear();
    for (Dictionary* folder : std::vector<Dictionary*>(folders_->items())) {
        DictList* files = list_of(*folder, cache_key::file_list);
        if (files == nullptr) continue;
        for (Dictionary* file : std::vector<Dictionary*>(files->items())) {
            if (!file->byte_set(cache_key::keep_in_cache)) {
                clear_file(*file);
                (void)files->remove(file);
                continue;
            }
            std::string path;
            const bool has_path = file_path(*file, path) == PLG_OK;
            if (!file->byte_set(cache_key::addons_added)) {
                if (has_path && ends_with_plugin_extension(path)) {
                    if (const BoaResult result = add_addon(*file, nullptr, nullptr); result != PLG_OK) return result;
                }
                if (const BoaResult result = file->put_byte(cache_key::addons_added, 1); result != PLG_OK)
                    return result;
            }
            const BoaResult result = each(*file, cache_key::addon_list, [&](Dictionary& addon) {
                if (has_path && module_of(addon) == nullptr) {
                    PluginModule* module = PluginModule::for_file(session_->module_context(), path);
                    if (module == nullptr) return PLG_E_OUT_OF_MEMORY;
                    plg_add_module(*session_, module);
                    module->set_addon(&addon);
                    if (const BoaResult stored = addon.put_object(BOA_TYPE_OBJECT, cache_key::module, module);
                        stored != PLG_OK)
                        return stored;
                }
                DictList* registrations = list_of(addon, cache_key::registration_list);
                if (addon.byte_set(cache_key::always_register) && !addon.byte_set(cache_key::registered_this_run) &&
                    registrations != nullptr)
                    registrations->clear();
                const bool none = registrations == nullptr || registrations->items().empty();
                return addon.put_byte(cache_key::needs_registration, none ? 1 : 0);
            });
            if (result != PLG_OK) return result;
        }
    }
    return PLG_OK;
}

BoaResult RegistryCache::call_register(Dictionary* addon, const BoaGuid& class_id) {
    if (addon == nullptr || !addon->byte_set(cache_key::needs_registration)) return PLG_OK;
    void* object = nullptr;
    const BoaResult created = plg_create_instance(session_, class_id, IID_IBoaRegister, &object);
    if (created != PLG_OK) return created;
    auto* registrar = static_cast<IBoaRegister*>(object);
    const BoaResult registered = registrar->vtbl->Register(registrar, this, addon);
    registrar->vtbl->Release(registrar);
    if (registered != PLG_OK) {
        if (DictList* registrations = list_of(*addon, cache_key::registration_list)) registrations->clear();
    } else {
        (void)addon->put_byte(cache_key::registered_this_run, 1);
    }
    return PLG_OK;
}

BoaResult RegistryCache::apply_load_options() {
    return each_addon(*folders_, [](Dictionary&, Dictionary& addon) {
        PluginModule* module = module_of(addon);
        if (module == nullptr) return PLG_OK;
        return each(addon, cache_key::registration_list, [&](Dictionary& registration) {
            if (plg_guid_equal(guid_of(registration, cache_key::interface_id), IID_IBoaLoadControl)) {
                int32_t options = 0;
                (void)registration.get(BOA_TYPE_INT32, &options, sizeof options, BOA_KEY_LOAD_OPTIONS);
                module->set_load_options(static_cast<uint32_t>(options));
            }
            return PLG_OK;
        });
    });
}

BoaResult RegistryCache::add_registration(Dictionary* addon, const BoaGuid& class_id, const BoaGuid& iid,
                                          Dictionary** out) {
    if (out != nullptr) *out = nullptr;
    if (addon == nullptr || module_of(*addon) == nullptr) return PLG_E_INVALID_ARG;
    DictList* registrations = list_made(*addon, cache_key::registration_list);
    Dictionary* registration = Dictionary::create(session_->symbols, registration_capacity);
    if (registrations == nullptr || registration == nullptr) {
        if (registration != nullptr) registration->release();
        return PLG_E_OUT_OF_MEMORY;
    }
    BoaResult result = registration->put(BOA_TYPE_GUID, &class_id, sizeof class_id, cache_key::class_id);
    if (result == PLG_OK) result = registration->put(BOA_TYPE_GUID, &iid, sizeof iid, cache_key::interface_id);
    if (result == PLG_OK) registrations->push(registration);
    registration->release();
    if (result == PLG_OK && out != nullptr) *out = registration;
    return result;
}

BoaResult RegistryCache::create_from_registration(Dictionary& registration, const BoaGuid* iid, void** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    const BoaGuid wanted = iid != nullptr ? *iid : guid_of(registration, cache_key::interface_id);
    void* object = nullptr;
    if (const BoaResult result =
            plg_create_instance(session_, guid_of(registration, cache_key::class_id), wanted, &object);
        result != PLG_OK)
        return result;
    auto* unknown = static_cast<IBoaUnknown*>(object);
    void* init = nullptr;
    if (unknown->vtbl->QueryInterface(unknown, &IID_IBoaInitFromDict, &init) == PLG_OK && init != nullptr) {
        auto* from_dict = static_cast<IBoaInitFromDict*>(init);
        const BoaResult result = from_dict->vtbl->InitFromDict(from_dict, &registration);
        from_dict->vtbl->Release(from_dict);
        if (result != PLG_OK) {
            unknown->vtbl->Release(unknown);
            return result;
        }
    }
    *out = object;
    return PLG_OK;
}

BoaResult RegistryCache::get_instance(Dictionary& registration, const BoaGuid* iid, void** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    const BoaGuid wanted = iid != nullptr ? *iid : guid_of(registration, cache_key::interface_id);
    if (IBoaUnknown* saved = registration.object(cache_key::saved_instance))
        return saved->vtbl->QueryInterface(saved, &wanted, out);
    void* object = nullptr;
    if (const BoaResult result = create_from_registration(registration, &wanted, &object); result != PLG_OK)
        return result;
    auto* created = static_cast<IBoaUnknown*>(object);
    void* identity = nullptr;
    if (created->vtbl->QueryInterface(created, &IID_IUnknown, &identity) == PLG_OK && identity != nullptr) {
        (void)registration.put_object(BOA_TYPE_OBJECT, cache_key::saved_instance, static_cast<IBoaUnknown*>(identity));
        plg_release(identity);
    }
    *out = object;
    return PLG_OK;
}

BoaResult RegistryCache::scan_folder(const char* folder, int32_t depth, BoaScanCallback callback, void* user) {
    if (folder == nullptr || callback == nullptr) return PLG_E_INVALID_ARG;
    (void)rebuild_index();
    const BoaResult result = plg_walk_folder(folder, depth, [&](const std::string& path, os::FileTime) -> BoaResult {
        SymbolTable::Symbol* known = index_->find_name(upper(path));
        Dictionary* file = known == nullptr || known->tag == 0 ? nullptr : indexed_[known->tag - 1];
        if (file == nullptr) return PLG_E_NOT_FOUND;
        const os::FileTime date = date_of(*file);
        int32_t os_type = 0;
        (void)file->get(BOA_TYPE_INT32, &os_type, sizeof os_type, cache_key::os_type);
        return each(*file, cache_key::addon_list, [&](Dictionary& addon) {
            return each(addon, cache_key::registration_list, [&](Dictionary& registration) {
                const BoaGuid class_id = guid_of(registration, cache_key::class_id);
                const BoaGuid iid = guid_of(registration, cache_key::interface_id);
                return callback(file, path.c_str(), date.low(), date.high(), static_cast<uint32_t>(os_type), &addon,
                                &registration, &class_id, &iid, user);
            });
        });
    });
    index_.reset();
    indexed_.clear();
    return result;
}

}  // namespace qs
