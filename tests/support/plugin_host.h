// The player's side of the plug-in tests: a built-in module whose host class lends memory blocks, as the player's
// does, and a session on a scratch drive with the sample plug-in's counters at hand.
#pragma once

#include <cstring>

#include "plugins/plugin_session.h"
#include "quillscape/plugins.h"

namespace qs::test {

// The one class id that class_object below accepts.
PLG_DEFINE_GUID(test_host_class, 0x48000001u);
PLG_DEFINE_GUID(sample_registrar, 0x53000001u);
PLG_DEFINE_GUID(sample_form, 0x53000002u);
PLG_DEFINE_GUID(sample_service, 0x53000003u);

namespace host_module {

// Compares contents, so two copies of an id at different addresses match.
inline bool same(const BoaGuid* a, const BoaGuid* b) { return std::memcmp(a, b, sizeof *a) == 0; }

// Hands out the object itself for either known interface. On refusal the result is set to null, so
// the caller is not left with an old pointer.
inline BoaResult host_query(IBoaUnknown* self, const BoaGuid* iid, void** out) {
    if (same(iid, &IID_IUnknown) || same(iid, &IID_IBoaHandleMem)) {
        *out = self;
        return PLG_OK;
    }
    *out = nullptr;
    return PLG_E_NO_INTERFACE;
}
// The objects here are static, so nothing is counted: this one function fills both counting places
// of the table, and giving a reference back destroys nothing.
inline uint32_t unowned(IBoaUnknown*) { return 1; }
inline constexpr IBoaUnknownVtbl host_operations{host_query, unowned, unowned};
inline IBoaUnknown host_object{&host_operations};

inline BoaResult factory_query(IBoaClassFactory* self, const BoaGuid* iid, void** out) {
    *out = same(iid, &IID_IUnknown) || same(iid, &IID_IClassFactory) ? self : nullptr;
    return *out != nullptr ? PLG_OK : PLG_E_NO_INTERFACE;
}
inline uint32_t factory_count(IBoaClassFactory*) { return 1; }
// Each creation answers with the same host_object, so state or identity is shared between
// "instances". The outer object is ignored, and an unknown interface is refused by host_query.
inline BoaResult factory_create(IBoaClassFactory*, IBoaUnknown*, const BoaGuid* iid, void** out) {
    return host_query(&host_object, iid, out);
}
inline BoaResult factory_lock(IBoaClassFactory*, int32_t) { return PLG_OK; }
inline constexpr IBoaClassFactoryVtbl factory_operations{factory_query,  factory_count, factory_count,
                                                         factory_create, factory_lock,  nullptr};
inline IBoaClassFactory factory{&factory_operations};

// First step on the way to the host object: this gives the factory, whose factory_create then
// passes the request on to host_query.
inline BoaResult class_object(const BoaGuid* class_id, const BoaGuid* iid, void** out) {
    if (!same(class_id, &test_host_class)) return PLG_E_NO_CLASS;
    return factory_query(&factory, iid, out);
}
inline BoaResult no_class_form(const BoaGuid*, uint32_t*, BoaInstanceFunction*, BoaInstanceFunction*) {
    return PLG_E_NO_CLASS;
}
// The list comes from the caller's allocator and is handed over; the module keeps no pointer to
// it.
inline BoaResult class_info(IBoaAllocator* allocator, BoaClassInfo** out) {
    auto* list = static_cast<BoaClassInfo*>(allocator->vtbl->Alloc(allocator, 2 * sizeof(BoaClassInfo)));
    list[0].class_id = test_host_class;
    list[0].interface_id = IID_IClassFactory;
    *out = list;
    return PLG_OK;
}

}  // namespace host_module

// The null places are entry points that this module does not offer.
inline EntryPoints host_entries() {
    return {host_module::class_object, nullptr, host_module::no_class_form, nullptr, host_module::class_info};
}

}  // namespace qs::test
