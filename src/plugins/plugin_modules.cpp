/*
 * Runs plug-in modules from first use to unloading, decides which module serves a class, and
 * builds instances for classes in class form. A request for a class form, class object or
 * interface goes through load(), which maps a plug-in file's library and fills the entry points on
 * first use. The class lists read from modules feed ClassTable, and instance_query later asks that
 * table which module answers for an interface. Module, instance and library lives are tied by
 * counts: an instance holds a reference on its module, and the module's last reference frees the
 * library.
 */
#include "plugins/plugin_modules.h"

#include <cstring>
#include <new>

#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"
#include "plugins/cache_keys.h"

namespace qs {
namespace {

// A module object is passed around as an IBoaUnknown for its reference count alone, so a query is
// refused for every interface, IUnknown included.
BoaResult module_query(IBoaUnknown*, const BoaGuid*, void** out) {
    if (out != nullptr) *out = nullptr;
    return PLG_E_NO_INTERFACE;
}
uint32_t module_add_ref(IBoaUnknown* self) { return PluginModule::of(self)->add_ref(); }
uint32_t module_release(IBoaUnknown* self) { return PluginModule::of(self)->release(); }
constexpr IBoaUnknownVtbl module_operations{module_query, module_add_ref, module_release};

constexpr uint32_t never_unload = BOA_NEVER_UNLOAD;
constexpr uint32_t load_at_registration = BOA_LOAD_AT_REGISTRATION;

// Both IDs must be zero. A record with one zero ID is an ordinary one and does not end a list.
bool is_zero_record(const BoaClassInfo& record) {
    static constexpr BoaGuid zero{};
    return plg_guid_equal(record.class_id, zero) && plg_guid_equal(record.interface_id, zero);
}

}  // namespace

PluginModule::PluginModule(const ModuleContext& context) : context_(context) { vtbl = &module_operations; }

// Returns null when memory runs out. Otherwise the caller owns the one reference the module starts
// with; a wrong path shows up later, when load() runs.
PluginModule* PluginModule::for_file(const ModuleContext& context, std::string path) {
    auto* module = new (std::nothrow) PluginModule(context);
    if (module == nullptr) return nullptr;
    module->is_file_ = true;
    module->path_ = std::move(path);
    return module;
}

PluginModule* PluginModule::builtin(const ModuleContext& context, const EntryPoints& entries) {
    auto* module = new (std::nothrow) PluginModule(context);
    if (module != nullptr) module->entries_ = entries;
    return module;
}

// Returns the references left. At zero the library is unmapped and the module deleted, so neither
// the pointer nor code or data inside the library may be used afterwards.
uint32_t PluginModule::release() {
    if (--references_ != 0) return references_;
    load_options_ = 0;
    locked_ = false;
    if (library_ != os::ModuleId::none) (void)os::free_module(library_);
    delete this;
    return 0;
}

// Can be called before every use: a built-in module answers at once, and a file module whose entry
// points are filled does no lookup again. After a failed attempt the next call tries again.
BoaResult PluginModule::load() {
    if (!is_file_) return PLG_OK;
    if (library_ == os::ModuleId::none) {
        // A plug-in finds the files it brings beside it from its own folder while it loads.
        const std::string saved = os::current_folder();
        (void)os::set_current_folder(os::folder_of(path_));
        // Restores the folder on the failing return as well; the current folder belongs to the
        // whole process, so a changed one would be felt outside this module.
        const ScopeExit restore{[&] { (void)os::set_current_folder(saved); }};
        auto library = os::load_module(path_);
        if (!library) return PLG_E_LOAD_FAILED;
        library_ = *library;
    }
    // Set before the exports are checked, so a library that lacks one still counts as loaded in
    // is_loaded() and stays mapped until the last release. After unload(), which just clears this
    // flag, load() sets it again without mapping anything.
    locked_ = true;
    // The entry points are stored together at the end, so a filled class_info means that all five
    // are there.
    if (entries_.class_info != nullptr) return PLG_OK;
    // Every export must be there, looked up in their order; the first missing one is the answer.
    EntryPoints found;
    // The position in this array is what ties an address to its entry point below; a change of
    // order here needs the same change in the five casts.
    void* const addresses[] = {
        os::module_symbol(library_, PLG_EXPORT_GET_CLASS_OBJECT), os::module_symbol(library_, PLG_EXPORT_GET_INTERFACE),
        os::module_symbol(library_, PLG_EXPORT_GET_CLASS_FORM), os::module_symbol(library_, PLG_EXPORT_CAN_UNLOAD_NOW),
        os::module_symbol(library_, PLG_EXPORT_GET_CLASS_INFO)};
    for (void* address : addresses)
        if (address == nullptr) return PLG_E_NO_EXPORT;
    found.class_object = reinterpret_cast<BoaGetClassObject>(addresses[0]);
    found.interface = reinterpret_cast<BoaGetInterface>(addresses[1]);
    found.class_form = reinterpret_cast<BoaGetClassForm>(addresses[2]);
    found.can_unload = reinterpret_cast<BoaCanUnloadNow>(addresses[3]);
    found.class_info = reinterpret_cast<BoaGetClassInfo>(addresses[4]);
    entries_ = found;
    return PLG_OK;
}

// A built-in module counts as loaded from the start. A file module needs both its library and the
// mark that load() sets and unload() clears.
BoaResult PluginModule::is_loaded() const {
    return !is_file_ || (library_ != os::ModuleId::none && locked_) ? PLG_OK : PLG_E_NOT_LOADED;
}

// Held locks refuse first. A file that was not loaded has nothing to keep, so it agrees; otherwise
// the never-unload option refuses, and without that option the module's own entry point decides. A
// module lacking that entry point stays.
BoaResult PluginModule::can_unload_now() const {
    if (locks_ >= 1) return PLG_E_CANNOT_UNLOAD;
    if (is_file_ && library_ == os::ModuleId::none) return PLG_OK;
    if ((load_options_ & never_unload) == 0 && entries_.can_unload != nullptr) return entries_.can_unload();
    return PLG_E_CANNOT_UNLOAD;
}

// Any result but PLG_OK, a failed load included, leaves create_through to try the class's factory
// instead.
BoaResult PluginModule::get_class_form(const BoaGuid& class_id, uint32_t* size, BoaInstanceFunction* init,
                                       BoaInstanceFunction* finalize) {
    if (const BoaResult result = load(); result != PLG_OK) return result;
    if (entries_.class_form == nullptr) return PLG_E_NOT_LOADED;
    return entries_.class_form(&class_id, size, init, finalize);
}

BoaResult PluginModule::get_class_object(const BoaGuid& class_id, const BoaGuid& iid, void** out) {
    if (const BoaResult result = load(); result != PLG_OK) return result;
    if (entries_.class_object == nullptr) return PLG_E_NOT_LOADED;
    return entries_.class_object(&class_id, &iid, out);
}

BoaResult PluginModule::get_interface(BoaPluginInstance* instance, const BoaGuid& class_id, const BoaGuid& iid,
                                      void** out) {
    if (const BoaResult result = load(); result != PLG_OK) return result;
    if (entries_.interface == nullptr) return PLG_E_NOT_LOADED;
    return entries_.interface(instance, &class_id, &iid, out);
}

// The list is read once and then kept, so the pointer handed out stays good as long as the module
// lives. Callers walk it up to the zero record; no count is given.
BoaResult PluginModule::get_class_info(const BoaClassInfo** out) {
    if (!has_classes_) {
        const DictEntry* cached = addon_ == nullptr ? nullptr : addon_->find(cache_key::class_info);
        if (cached != nullptr && cached->type == BOA_TYPE_BLOB) {
            // Whole records alone are taken: a blob of two and a half records gives two, and the
            // rest is dropped.
            classes_.resize(cached->value.size() / sizeof(BoaClassInfo));
            std::memcpy(static_cast<void*>(classes_.data()), cached->value.data(),
                        classes_.size() * sizeof(BoaClassInfo));
            (void)addon_->remove(cache_key::class_info);
        } else {
            // Without a usable cached blob the module has to be loaded to tell its classes; this
            // is the costly path that the cache saves.
            if (const BoaResult result = load(); result != PLG_OK) return result;
            if (entries_.class_info == nullptr) return PLG_E_NOT_LOADED;
            BoaClassInfo* list = nullptr;
            if (const BoaResult result = entries_.class_info(context_.allocator, &list); result != PLG_OK)
                return result;
            if (list == nullptr) return PLG_E_NOT_FOUND;
            // The module's list has no length, so its closing zero record is what stops the loop.
            // That record is copied too, before the test, and becomes the end of the kept list.
            for (const BoaClassInfo* record = list;; ++record) {
                classes_.push_back(*record);
                if (is_zero_record(*record)) break;
            }
            // The list was made with the allocator passed to the entry point, so it goes back to
            // the same one.
            context_.allocator->vtbl->Free(context_.allocator, list);
        }
        // A cached list always ends with its zero record, whatever the file held.
        if (classes_.empty() || !is_zero_record(classes_.back())) classes_.push_back(BoaClassInfo{});
        has_classes_ = true;
    }
    *out = classes_.data();
    return PLG_OK;
}

// Stores the list, zero record included, under the key that get_class_info takes it from. Reading
// removes the blob from the Addon, so it has to be put back here to be there for a later session.
BoaResult PluginModule::save_class_info(Dictionary& addon) const {
    if (!has_classes_) return PLG_E_OUT_OF_MEMORY;
    return addon.put(BOA_TYPE_BLOB, classes_.data(), static_cast<uint32_t>(classes_.size() * sizeof(BoaClassInfo)),
                     cache_key::class_info);
}

// The result of an early load is dropped: a module that fails here is tried again, and its error
// reported, when a class of it is needed.
void PluginModule::set_load_options(uint32_t options) {
    load_options_ = options;
    if ((options & load_at_registration) != 0) (void)load();
}

// --- the class table

size_t ClassTable::bucket_of(const BoaGuid& class_id, const BoaGuid& iid) {
    // Adds the first four bytes of both IDs, wrapping on overflow, and takes the remainder: 1000
    // and 50 make 1050, which lands in bucket 29 of 1021. One class's interfaces are thus spread
    // over different buckets.
    uint32_t a = 0, b = 0;
    std::memcpy(&a, class_id.bytes, 4);
    std::memcpy(&b, iid.bytes, 4);
    return (a + b) % bucket_count;
}

// Keeps one rule for lookups: all records of a class that carry a version carry the same one. With
// version 2 in the table, a record of version 3 clears out every version 2 record of that class,
// and one of version 1 is turned away. Records of version 0 take no part in this.
bool ClassTable::insert(const BoaClassInfo& record, PluginModule* module) {
    bool duplicate = false;
    if (record.version != 0) {
        // Versions of a class replace each other whatever their interfaces: the highest stays alone.
        for (auto& bucket : buckets_) {
            for (auto at = bucket.begin(); at != bucket.end();) {
                const BoaClassInfo& known = at->record;
                if (known.version == 0 || !plg_guid_equal(known.class_id, record.class_id)) {
                    ++at;
                } else if (known.version > record.version) {
                    // Nothing has been erased by now: the known versions of a class are equal, so
                    // one that is higher means that none was lower.
                    return false;
                } else if (known.version < record.version) {
                    at = bucket.erase(at);
                } else {
                    // Two modules may share a class at one version by serving different
                    // interfaces. It is a duplicate when both bring its factory with the same
                    // second number.
                    if (plg_guid_equal(known.interface_id, IID_IClassFactory) &&
                        plg_guid_equal(record.interface_id, IID_IClassFactory) &&
                        known.second_number == record.second_number)
                        duplicate = true;
                    ++at;
                }
            }
        }
    }
    auto& bucket = buckets_[bucket_of(record.class_id, record.interface_id)];
    for (auto& entry : bucket) {
        if (!plg_guid_equal(entry.record.class_id, record.class_id) ||
            !plg_guid_equal(entry.record.interface_id, record.interface_id))
            continue;
        // A higher number of either kind is enough for the known record to stay.
        if (entry.record.version > record.version || entry.record.second_number > record.second_number)
            return duplicate;
        if (entry.record.version == record.version && record.version != 0 &&
            entry.record.second_number == record.second_number && record.second_number != 0)
            duplicate = true;
        // On a full tie the later record takes the place, so the order in which modules are
        // inserted decides between equal copies.
        entry = Entry{record, module};
        return duplicate;
    }
    bucket.insert(bucket.begin(), Entry{record, module});
    return duplicate;
}

// An exact match goes before an interface offered to every class. The entry points into the table
// and is good until the next insert or the table's deletion.
std::optional<ClassTable::Found> ClassTable::find(const BoaGuid& class_id, const BoaGuid& iid) const {
    for (const auto& entry : buckets_[bucket_of(class_id, iid)]) {
        if (plg_guid_equal(entry.record.class_id, class_id) && plg_guid_equal(entry.record.interface_id, iid))
            return Found{&entry, class_id};
    }
    for (const auto& entry : buckets_[bucket_of(PLG_ANY_CLASS, iid)]) {
        if (plg_guid_equal(entry.record.class_id, PLG_ANY_CLASS) && plg_guid_equal(entry.record.interface_id, iid))
            return Found{&entry, PLG_ANY_CLASS};
    }
    return std::nullopt;
}

// --- instances in class form

namespace {

// The class's data follows the header; a copy of the class ID follows the data.
BoaPluginInstance* instance_of(IBoaUnknown* self) { return reinterpret_cast<BoaPluginInstance*>(self); }

// Without the extra reference, a finalizer that takes and releases its own instance would bring
// the count to zero again and start a second release inside the first.
void run_finalize(BoaPluginInstance* instance, BoaInstanceFunction finalize) {
    ++instance->references;  // the instance stays whole while its finalizer runs
    (void)finalize(instance);
    --instance->references;
}

// IUnknown is answered here, so an instance shows one identity whichever module serves its other
// interfaces. For those, the serving module gets the instance and is expected to count the
// reference it hands out.
BoaResult instance_query(IBoaUnknown* self, const BoaGuid* iid, void** out) {
    if (out == nullptr || iid == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    BoaPluginInstance* instance = instance_of(self);
    if (plg_guid_equal(*iid, IID_IUnknown)) {
        ++instance->references;
        *out = instance;
        return PLG_OK;
    }
    PluginModule* own = PluginModule::of(instance->module);
    PluginModule* server = own;
    BoaGuid class_id = *instance->class_id;
    // Until the first table is built, as when the progress object is made during the first pass,
    // the instance's own module answers. Later another module may serve the interface, and it is
    // given the class ID its record was filed under, which can be PLG_ANY_CLASS.
    if (const ClassTable* table = own->class_table()) {
        const auto found = table->find(class_id, *iid);
        if (!found) return PLG_E_NO_INTERFACE;
        server = found->entry->module;
        class_id = found->class_id;
    }
    return server->get_interface(instance, class_id, *iid, out);
}

uint32_t instance_add_ref(IBoaUnknown* self) { return ++instance_of(self)->references; }

uint32_t instance_release(IBoaUnknown* self) {
    BoaPluginInstance* instance = instance_of(self);
    if (--instance->references != 0) return instance->references;
    // The module, and below it the allocator, are read out of the instance while its memory is
    // still there.
    PluginModule* module = PluginModule::of(instance->module);
    uint32_t size = 0;
    BoaInstanceFunction init = nullptr;
    BoaInstanceFunction finalize = nullptr;
    // The finalizer is not kept in the instance, so the module is asked for it again. If that
    // fails, the memory is still freed, without finalizing.
    if (module->get_class_form(*instance->class_id, &size, &init, &finalize) == PLG_OK && finalize != nullptr) {
        // The lock makes can_unload_now() refuse while the finalizer's code runs.
        module->lock();
        run_finalize(instance, finalize);
        module->unlock();
    }
    IBoaAllocator* allocator = instance->allocator;
    // Comes after the finalizer because this may be the last reference and unmap its code. The
    // instance's memory belongs to the allocator, so it can still be freed afterwards.
    module->release();
    allocator->vtbl->Free(allocator, instance);
    return 0;
}

constexpr IBoaUnknownVtbl instance_operations{instance_query, instance_add_ref, instance_release};

}  // namespace

BoaResult plg_create_class_form_instance(PluginModule& module, const BoaGuid& class_id, uint32_t size,
                                         BoaInstanceFunction init, BoaInstanceFunction finalize, const BoaGuid& iid,
                                         void** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    // The size counts the header, so it cannot be smaller than that. The upper limit leaves room
    // for rounding and for the class ID, keeping the sum below 0x7FFFFFFF.
    if (size < sizeof(BoaPluginInstance) || size > 0x7FFFFFFF - sizeof(BoaGuid) - 8) return PLG_E_INVALID_ARG;
    IBoaAllocator* allocator = module.context().allocator;
    // Rounds up to a multiple of eight so that the class ID behind the data is aligned: 41 becomes
    // 48, and 48 stays 48.
    const uint32_t data_end = (size + 7) & ~7u;
    auto* memory = static_cast<uint8_t*>(allocator->vtbl->Alloc(allocator, data_end + sizeof(BoaGuid)));
    if (memory == nullptr) return PLG_E_OUT_OF_MEMORY;
    // One module reference for each instance, given back in instance_release or on the failing
    // path below.
    module.add_ref();
    auto* stored_class = reinterpret_cast<BoaGuid*>(memory + data_end);
    *stored_class = class_id;
    auto* instance = reinterpret_cast<BoaPluginInstance*>(memory);
    // The header has to be complete before init runs, since init may already use the instance as
    // an object. The class's own data after it is not cleared here.
    instance->vtbl = &instance_operations;
    instance->module = &module;
    instance->callback = module.context().callback;
    instance->allocator = allocator;
    instance->class_id = stored_class;
    instance->references = 1;
    BoaResult result = init == nullptr ? PLG_OK : init(instance);
    if (result == PLG_OK) {
        // For IUnknown the count goes from 1 to 2 here and back to 1 with the release below. If
        // the query fails, the first reference is still the only one this function made.
        result = instance_query(reinterpret_cast<IBoaUnknown*>(instance), &iid, out);
        if (result == PLG_OK) {
            // What was asked for holds the instance now; the reference of its making goes.
            instance_release(reinterpret_cast<IBoaUnknown*>(instance));
            return PLG_OK;
        }
    }
    // Also runs when init itself failed, so a finalizer must cope with an instance that is only
    // partly set up. The memory is then freed directly, whatever the count says.
    if (finalize != nullptr) run_finalize(instance, finalize);
    module.release();
    allocator->vtbl->Free(allocator, memory);
    return result;
}

}  // namespace qs
