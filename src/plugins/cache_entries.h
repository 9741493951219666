// Reading the registry cache's tree: the list under a key of an entry, a visit of each entry of such a list, and
// the typed values that entries keep.
#pragma once

#include <vector>

#include "platform/os/local_time.h"
#include "plugins/cache_keys.h"
#include "plugins/dictionaries.h"
#include "plugins/plugin_modules.h"

namespace qs {

inline DictList* list_of(const Dictionary& dict, const char* key) { return DictList::of(dict.object(key)); }

template <typename Visit>
BoaResult each(const Dictionary& dict, const char* key, Visit visit) {
    DictList* list = list_of(dict, key);
    if (list == nullptr) return PLG_OK;
    const auto items = list->items();  // a visit may change the list
    for (Dictionary* item : items)
        if (const BoaResult result = visit(*item); result != PLG_OK) return result;
    return PLG_OK;
}

inline os::FileTime date_of(const Dictionary& file) {
    uint64_t ticks = 0;
    (void)file.get(BOA_TYPE_UINT64, &ticks, sizeof ticks, cache_key::date);
    return {ticks};
}

inline BoaGuid guid_of(const Dictionary& dict, const char* key) {
    BoaGuid guid{};
    (void)dict.get(BOA_TYPE_GUID, &guid, sizeof guid, key);
    return guid;
}

inline PluginModule* module_of(const Dictionary& addon) { return PluginModule::of(addon.object(cache_key::module)); }

template <typename Visit>
BoaResult each_addon(DictList& folders, Visit visit) {
    for (Dictionary* folder : std::vector<Dictionary*>(folders.items())) {
        const BoaResult result = each(*folder, cache_key::file_list, [&](Dictionary& file) {
            return each(file, cache_key::addon_list, [&](Dictionary& addon) { return visit(file, addon); });
        });
        if (result != PLG_OK) return result;
    }
    return PLG_OK;
}

}  // namespace qs
