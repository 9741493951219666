// The registry cache as plug-ins see it: the IBoaCache table, whose functions check what a plug-in hands in and
// call on the cache.
#include "plugins/registry_cache.h"

#include <cstring>

#include "plugins/cache_entries.h"
#include "plugins/cache_keys.h"

namespace qs {
namespace {

RegistryCache* cache_of(IBoaCache* self) { return RegistryCache::of(self); }

BoaResult cache_query(IBoaCache* self, const BoaGuid* iid, void** out) {
    return plg_query_self(self, iid, out, IID_IBoaCache, cache_of(self));
}
uint32_t cache_add_ref(IBoaCache* self) { return cache_of(self)->add_ref(); }
uint32_t cache_release(IBoaCache* self) { return cache_of(self)->release(); }

BoaResult cache_enum_files(IBoaCache* self, BoaFileCallback callback, void* user) {
    if (callback == nullptr) return PLG_E_INVALID_ARG;
    RegistryCache& cache = *cache_of(self);
    for (Dictionary* folder : std::vector<Dictionary*>(cache.folders().items())) {
        const BoaResult result = each(*folder, cache_key::file_list, [&](Dictionary& file) {
            std::string path;
            if (cache.file_path(file, path) != PLG_OK) return callback(&file, nullptr, 0, 0, 0, user);
            const os::FileTime date = date_of(file);
            int32_t os_type = 0;
            (void)file.get(BOA_TYPE_INT32, &os_type, sizeof os_type, cache_key::os_type);
            return callback(&file, path.c_str(), date.low(), date.high(), static_cast<uint32_t>(os_type), user);
        });
        if (result != PLG_OK) return result;
    }
    return PLG_OK;
}
BoaResult cache_enum_addons(IBoaCache* self, BoaAddonCallback callback, void* user) {
    if (callback == nullptr) return PLG_E_INVALID_ARG;
    return each_addon(cache_of(self)->folders(),
                      [&](Dictionary&, Dictionary& addon) { return callback(&addon, user); });
}
BoaResult cache_enum_registrations(IBoaCache* self, BoaRegistrationCallback callback, void* user) {
    if (callback == nullptr) return PLG_E_INVALID_ARG;
    return each_addon(cache_of(self)->folders(), [&](Dictionary&, Dictionary& addon) {
        return each(addon, cache_key::registration_list, [&](Dictionary& registration) {
            const BoaGuid class_id = guid_of(registration, cache_key::class_id);
            const BoaGuid iid = guid_of(registration, cache_key::interface_id);
            return callback(&registration, &class_id, &iid, user);
        });
    });
}
BoaResult cache_set_always_call_register(IBoaCache*, IBoaDict* addon) {
    if (addon == nullptr || module_of(*Dictionary::of(addon)) == nullptr) return PLG_E_INVALID_ARG;
    return Dictionary::of(addon)->put_byte(cache_key::always_register, 1);
}
BoaResult cache_add_registration(IBoaCache* self, IBoaDict* addon, const BoaGuid* class_id, const BoaGuid* iid,
                                 IBoaDict** out) {
    if (class_id == nullptr || iid == nullptr) return PLG_E_INVALID_ARG;
    Dictionary* registration = nullptr;
    const BoaResult result = cache_of(self)->add_registration(addon == nullptr ? nullptr : Dictionary::of(addon),
                                                              *class_id, *iid, &registration);
    if (out != nullptr) *out = registration;
    return result;
}
BoaResult cache_get_instance(IBoaCache* self, IBoaDict* registration, const BoaGuid* iid, void** out) {
    if (registration == nullptr) return PLG_E_INVALID_ARG;
    return cache_of(self)->get_instance(*Dictionary::of(registration), iid, out);
}
BoaResult cache_create_from_registration(IBoaCache* self, IBoaDict* registration, const BoaGuid* iid, void** out) {
    if (registration == nullptr) return PLG_E_INVALID_ARG;
    return cache_of(self)->create_from_registration(*Dictionary::of(registration), iid, out);
}
BoaResult cache_scan_folder(IBoaCache* self, const char* folder, int32_t depth, BoaScanCallback callback, void* user) {
    return cache_of(self)->scan_folder(folder, depth, callback, user);
}
BoaResult cache_get_file_path(IBoaCache* self, IBoaDict* file, char* buffer, uint32_t size) {
    if (file == nullptr || buffer == nullptr) return PLG_E_INVALID_ARG;
    RegistryCache& cache = *cache_of(self);
    bool in_tree = false;
    for (Dictionary* folder : cache.folders().items()) {
        (void)each(*folder, cache_key::file_list, [&](Dictionary& known) {
            in_tree = in_tree || &known == Dictionary::of(file);
            return PLG_OK;
        });
    }
    if (!in_tree) return PLG_E_INVALID_ARG;
    std::string path;
    if (const BoaResult result = cache.file_path(*Dictionary::of(file), path); result != PLG_OK) return result;
    if (path.size() + 1 > size) return PLG_E_BAD_SIZE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return PLG_OK;
}
BoaResult cache_read_file(IBoaCache* self, const char* path, void*) { return cache_of(self)->read_file(path); }
BoaResult cache_write_file(IBoaCache* self, const char* path, void*) { return cache_of(self)->write_file(path); }
BoaResult cache_rebuild_index(IBoaCache* self) { return cache_of(self)->rebuild_index(); }
BoaResult cache_add_or_update_file(IBoaCache* self, const char* path, uint32_t low, uint32_t high, uint32_t os_type,
                                   IBoaDict** out) {
    Dictionary* file = nullptr;
    const BoaResult result =
        cache_of(self)->add_or_update_file(path, os::FileTime::from_words(low, high), os_type, &file);
    if (out != nullptr) *out = file;
    return result;
}
BoaResult cache_remove_file(IBoaCache* self, const char* path) { return cache_of(self)->remove_file(path); }
BoaResult cache_add_addon(IBoaCache* self, IBoaDict* file, IBoaUnknown* module, IBoaDict** out) {
    if (file == nullptr) return PLG_E_INVALID_ARG;
    Dictionary* addon = nullptr;
    const BoaResult result = cache_of(self)->add_addon(*Dictionary::of(file), module, &addon);
    if (out != nullptr) *out = addon;
    return result;
}
BoaResult cache_register_new(IBoaCache* self, void*) { return cache_of(self)->register_new(); }
BoaResult cache_call_register(IBoaCache* self, IBoaDict* addon, const BoaGuid* class_id) {
    if (class_id == nullptr) return PLG_E_INVALID_ARG;
    return cache_of(self)->call_register(addon == nullptr ? nullptr : Dictionary::of(addon), *class_id);
}
BoaResult cache_apply_load_options(IBoaCache* self) { return cache_of(self)->apply_load_options(); }

}  // namespace

const IBoaCacheVtbl registry_cache_operations{cache_query,
                                              cache_add_ref,
                                              cache_release,
                                              cache_enum_files,
                                              cache_enum_addons,
                                              cache_enum_registrations,
                                              cache_set_always_call_register,
                                              cache_add_registration,
                                              cache_get_instance,
                                              cache_create_from_registration,
                                              cache_scan_folder,
                                              cache_get_file_path,
                                              cache_read_file,
                                              cache_write_file,
                                              cache_rebuild_index,
                                              cache_add_or_update_file,
                                              cache_remove_file,
                                              cache_add_addon,
                                              cache_register_new,
                                              cache_call_register,
                                              cache_apply_load_options};

}  // namespace qs
