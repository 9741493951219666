// The interface objects of the player's own classes: a table of operations over an instance of the class, which
// each object holds while it lives. QueryInterface goes to the instance; the class's data follows its header.
#pragma once

#include <cstdint>
#include <new>
#include <span>

#include "quillscape/plugins.h"

namespace qs {

struct InterfaceObject {
    const void* vtbl;
    BoaPluginInstance* outer;
    uint32_t references;
};

// Makes an object for the interface whose table is `vtbl`; it holds the outer instance until its last release.
[[nodiscard]] BoaResult plg_make_interface_object(BoaPluginInstance* outer, const void* vtbl, void** out);
// How many objects of the player's classes exist; modules can unload the player's classes only when none do.
uint32_t plg_live_interface_objects();

// The three operations every table begins with. The player itself reaches any object through IBoaUnknown
// (plg_query, plg_add_ref, plg_release), so these take that type whatever table holds them.
BoaResult plg_object_query(IBoaUnknown* self, const BoaGuid* iid, void** out);
uint32_t plg_object_add_ref(IBoaUnknown* self);
uint32_t plg_object_release(IBoaUnknown* self);

inline BoaPluginInstance* plg_outer_of(const void* self) { return static_cast<const InterfaceObject*>(self)->outer; }

// A class's data sits after the instance header, aligned for anything it holds.
inline constexpr uint32_t instance_header_size =
    (sizeof(BoaPluginInstance) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
template <typename Data>
constexpr uint32_t plg_instance_size() {
    return instance_header_size + sizeof(Data);
}
template <typename Data>
Data& plg_class_data(BoaPluginInstance* instance) {
    return *std::launder(reinterpret_cast<Data*>(reinterpret_cast<uint8_t*>(instance) + instance_header_size));
}
template <typename Data>
Data& plg_class_data_of(const void* self) {
    return plg_class_data<Data>(plg_outer_of(self));
}
// Init and finalize of a class whose data is `Data`: the data is constructed in the memory the library allocated.
template <typename Data>
BoaResult plg_construct_data(BoaPluginInstance* instance) {
    new (reinterpret_cast<uint8_t*>(instance) + instance_header_size) Data{};
    return PLG_OK;
}
template <typename Data>
BoaResult plg_destroy_data(BoaPluginInstance* instance) {
    plg_class_data<Data>(instance).~Data();
    return PLG_OK;
}

// The same three in the place of a table for the interface `Self`, whose slots are typed for it.
#define PLG_OBJECT_SLOTS(Self)                                                         \
    reinterpret_cast<BoaResult (*)(Self*, const BoaGuid*, void**)>(&plg_object_query), \
        reinterpret_cast<uint32_t (*)(Self*)>(&plg_object_add_ref),                    \
        reinterpret_cast<uint32_t (*)(Self*)>(&plg_object_release)

// The maker of the interface whose table is `Operations`.
template <auto Operations>
BoaResult plg_make_object(BoaPluginInstance* outer, void** out) {
    return plg_make_interface_object(outer, Operations, out);
}

using InterfaceMaker = BoaResult (*)(BoaPluginInstance* outer, void** out);
struct PlayerInterface {
    const BoaGuid* iid;
    InterfaceMaker make;
};
// One of the player's classes as the built-in module serves it.
struct PlayerClass {
    const BoaGuid* id;
    uint32_t instance_size;
    BoaInstanceFunction init;
    BoaInstanceFunction finalize;
    std::span<const PlayerInterface> interfaces;
};

}  // namespace qs
