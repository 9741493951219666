/*
 * Makes the counted objects through which a class instance's interfaces are called, and serves
 * their three common operations. Queries are passed to the instance, and each reference taken or
 * given back on an object is mirrored on its instance. A global count follows how many objects
 * exist.
 */
#include "plugins/interface_objects.h"

#include "plugins/dictionaries.h"

namespace qs {
namespace {

uint32_t live_objects = 0;

InterfaceObject* object_of(IBoaUnknown* self) { return reinterpret_cast<InterfaceObject*>(self); }
IBoaUnknown* unknown_of(BoaPluginInstance* instance) { return reinterpret_cast<IBoaUnknown*>(instance); }

}  // namespace

// The object holds its instance once for itself and once for each of its own references, so that an instance
// outlives every object made on it.
BoaResult plg_make_interface_object(BoaPluginInstance* outer, const void* vtbl, void** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    IBoaAllocator* allocator = outer->allocator;
    auto* object = static_cast<InterfaceObject*>(allocator->vtbl->Alloc(allocator, sizeof(InterfaceObject)));
    if (object == nullptr) return PLG_E_OUT_OF_MEMORY;
    object->vtbl = vtbl;
    object->outer = outer;
    object->references = 1;
    unknown_of(outer)->vtbl->AddRef(unknown_of(outer));
    unknown_of(outer)->vtbl->AddRef(unknown_of(outer));
    ++live_objects;
    *out = object;
    return PLG_OK;
}

uint32_t plg_live_interface_objects() { return live_objects; }

BoaResult plg_object_query(IBoaUnknown* self, const BoaGuid* iid, void** out) {
    IBoaUnknown* outer = unknown_of(object_of(self)->outer);
    return outer->vtbl->QueryInterface(outer, iid, out);
}

uint32_t plg_object_add_ref(IBoaUnknown* self) {
    InterfaceObject* object = object_of(self);
    unknown_of(object->outer)->vtbl->AddRef(unknown_of(object->outer));
    return ++object->references;
}

uint32_t plg_object_release(IBoaUnknown* self) {
    InterfaceObject* object = object_of(self);
    IBoaUnknown* outer = unknown_of(object->outer);
    const uint32_t left = --object->references;
    if (left == 0) {
        IBoaAllocator* allocator = object->outer->allocator;
        // The allocator is reached through the instance, so the object is freed before the
        // releases below, which may end the instance.
        allocator->vtbl->Free(allocator, object);
        --live_objects;
        outer->vtbl->Release(outer);
    }
    // Pairs with the AddRef made for this reference; the release in the branch gives back the
    // object's extra one. Making and releasing an object once is two of each.
    outer->vtbl->Release(outer);
    return left;
}

}  // namespace qs
