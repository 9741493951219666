// A plug-in module (one per Addon, or the player's built-in one) with its five entry points, loaded only when its
// code is needed; the class table that says which module serves a class for an interface; and the instances the
// library builds for classes in class form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/modules.h"
#include "plugins/dictionaries.h"

namespace qs {

struct EntryPoints {
    BoaGetClassObject class_object = nullptr;
    BoaGetInterface interface = nullptr;
    BoaGetClassForm class_form = nullptr;
    BoaCanUnloadNow can_unload = nullptr;
    BoaGetClassInfo class_info = nullptr;
};

class ClassTable;

struct ModuleContext {
    IBoaAllocator* allocator = nullptr;
    IBoaCallback* callback = nullptr;
    ClassTable* const* class_table = nullptr;  // the session's, null until a pass has ended
};

class PluginModule : public IBoaUnknown {
public:
    // A module for a plug-in file (nothing is loaded yet) or one built from the player's own entry points.
    static PluginModule* for_file(const ModuleContext& context, std::string path);
    static PluginModule* builtin(const ModuleContext& context, const EntryPoints& entries);
    static PluginModule* of(IBoaUnknown* object) { return static_cast<PluginModule*>(object); }

    uint32_t add_ref() { return ++references_; }
    uint32_t release();

    [[nodiscard]] BoaResult load();
    [[nodiscard]] BoaResult is_loaded() const;
    void unload() { locked_ = false; }
    [[nodiscard]] BoaResult can_unload_now() const;
    [[nodiscard]] BoaResult get_class_form(const BoaGuid& class_id, uint32_t* size, BoaInstanceFunction* init,
                                           BoaInstanceFunction* finalize);
    [[nodiscard]] BoaResult get_class_object(const BoaGuid& class_id, const BoaGuid& iid, void** out);
    [[nodiscard]] BoaResult get_interface(BoaPluginInstance* instance, const BoaGuid& class_id, const BoaGuid& iid,
                                          void** out);
    void lock() { ++locks_; }
    void unlock() { --locks_; }
    // The class list, from the Addon's cached copy or else from the module itself; ends with the zero record.
    [[nodiscard]] BoaResult get_class_info(const BoaClassInfo** out);
    [[nodiscard]] BoaResult save_class_info(Dictionary& addon) const;
    ClassTable* class_table() const { return *context_.class_table; }
    bool has_file() const { return is_file_; }
    const std::string& path() const { return path_; }
    Dictionary* addon() const { return addon_; }
    void set_addon(Dictionary* addon) { addon_ = addon; }
    PluginModule* next = nullptr;  // the session's module list
    void set_load_options(uint32_t options);
    const ModuleContext& context() const { return context_; }

private:
    explicit PluginModule(const ModuleContext& context);

    ModuleContext context_;
    uint32_t references_ = 1;
    bool is_file_ = false;
    std::string path_;
    os::ModuleId library_ = os::ModuleId::none;
    bool locked_ = false;
    EntryPoints entries_;
    int32_t locks_ = 0;
    Dictionary* addon_ = nullptr;  // not counted: the Addon holds the module
    std::vector<BoaClassInfo> classes_;
    bool has_classes_ = false;
    uint32_t load_options_ = 0;
};

// (class, interface) → the module that serves it, with the winning record.
class ClassTable {
public:
    struct Entry {
        BoaClassInfo record;
        PluginModule* module;
    };
    struct Found {
        const Entry* entry;
        BoaGuid class_id;  // PLG_ANY_CLASS when the interface is offered to every class
    };

    // Files a module's record by version and second number; true when it met a duplicate.
    bool insert(const BoaClassInfo& record, PluginModule* module);
    std::optional<Found> find(const BoaGuid& class_id, const BoaGuid& iid) const;

    template <typename Visit>
    void for_each(Visit visit) const {
        for (const auto& bucket : buckets_)
            for (const auto& entry : bucket) visit(entry);
    }

private:
    static constexpr size_t bucket_count = 1021;
    static size_t bucket_of(const BoaGuid& class_id, const BoaGuid& iid);
    std::vector<Entry> buckets_[bucket_count];  // each in chain order, newest first
};

// An instance of a class in class form, made through the module that serves the class.
[[nodiscard]] BoaResult plg_create_class_form_instance(PluginModule& module, const BoaGuid& class_id, uint32_t size,
                                                       BoaInstanceFunction init, BoaInstanceFunction finalize,
                                                       const BoaGuid& iid, void** out);

}  // namespace qs
