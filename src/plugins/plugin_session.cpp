/*
 * Runs a plug-in session from creation to closing and finds the shared plug-in folder. A
 * registration pass is opened, folders and the built-in module are put into the cache, and closing
 * the pass rebuilds the class table, makes the host object and runs the registrars. Instances can
 * be asked for by class once that table exists, and they come from the module whose factory record
 * won. The session owns the module list, table, cache and callback, and closing it takes them down
 * in an order that keeps module code mapped while objects may still need it.
 */
#include "plugins/plugin_session.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/os/file_info.h"
#include "platform/os/file_names.h"
#include "platform/os/registry.h"
#include "platform/os/scope.h"
#include "platform/os/volumes.h"
#include "plugins/cache_keys.h"
#include "plugins/folder_walk.h"
#include "plugins/pool_allocator.h"
#include "plugins/registry_cache.h"

namespace qs {
namespace {

// --- the callback object plug-ins reach the player through

struct SessionCallback : IBoaCallback {
    // Not counted: the session owns the callback and releases it before it goes itself.
    PluginSession* session = nullptr;
    // Counted through set_host. Null until check_host_class has made the object, and again from
    // the start of closing.
    IBoaUnknown* host = nullptr;
    uint32_t references = 1;

    // The new object is counted before the old one is released, so setting the same object again
    // cannot destroy it. Null just drops the current one.
    void set_host(IBoaUnknown* object) {
        if (object != nullptr) object->vtbl->AddRef(object);
        plg_release(std::exchange(host, object));
    }
};

SessionCallback* callback_of(IBoaCallback* self) { return static_cast<SessionCallback*>(self); }

// The callback answers for itself and passes other interfaces on to the host object, so plug-ins
// reach the player's services through this one pointer.
BoaResult callback_query(IBoaCallback* self, const BoaGuid* iid, void** out) {
    if (out == nullptr || iid == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    SessionCallback& callback = *callback_of(self);
    if (plg_guid_equal(*iid, IID_IUnknown) || plg_guid_equal(*iid, IID_IBoaCallback)) {
        ++callback.references;
        *out = self;
        return PLG_OK;
    }
    // Before there is a host object, all other interfaces are refused, the allocator too.
    if (callback.host == nullptr) return PLG_E_NO_INTERFACE;
    const BoaResult result = callback.host->vtbl->QueryInterface(callback.host, iid, out);
    // An allocator offered by the host object goes first; the session's own stands in when the
    // host has none. The reference added is the caller's.
    if (result != PLG_OK && plg_guid_equal(*iid, IID_IBoaAllocator)) {
        IBoaAllocator* allocator = callback.session->allocator;
        allocator->vtbl->AddRef(allocator);
        *out = allocator;
        return PLG_OK;
    }
    return result;
}
uint32_t callback_add_ref(IBoaCallback* self) { return ++callback_of(self)->references; }
uint32_t callback_release(IBoaCallback* self) {
    SessionCallback* callback = callback_of(self);
    if (--callback->references != 0) return callback->references;
    // The callback's reference on the host object would otherwise outlive it.
    callback->set_host(nullptr);
    delete callback;
    return 0;
}
BoaResult callback_create_instance(IBoaCallback* self, const BoaGuid* class_id, const BoaGuid* iid, void** out) {
    if (class_id == nullptr || iid == nullptr) return PLG_E_INVALID_ARG;
    return plg_create_instance(callback_of(self)->session, *class_id, *iid, out);
}
IBoaCache* callback_get_cache(IBoaCallback* self) { return plg_get_cache(callback_of(self)->session); }
// Hands the code back unchanged and clears the caller's pointer on a failure, so a plug-in can
// wrap a return in it.
BoaResult callback_check_result(IBoaCallback*, BoaResult code, void** out) {
    if (code != PLG_OK && out != nullptr) *out = nullptr;
    return code;
}
BoaResult callback_reserved(IBoaCallback*, void*, void*) { return PLG_OK; }

// Filled by position, so the order has to follow the fields of IBoaCallbackVtbl.
constexpr IBoaCallbackVtbl callback_operations{callback_query,           callback_add_ref,   callback_release,
                                               callback_create_instance, callback_get_cache, callback_check_result,
                                               callback_reserved};

// The cast holds because plg_session_create stores a SessionCallback there.
SessionCallback& host_callback(PluginSession& session) { return *static_cast<SessionCallback*>(session.callback); }

// Does nothing without a progress object, so callers need not check. Steps without a known total
// are sent as 0 of 0.
void step_progress(PluginSession& session, int32_t done, int32_t total) {
    if (session.progress != nullptr) (void)session.progress->vtbl->Step(session.progress, done, total);
}

// Creates through the module that serves the class: in class form when the module says so, else through its
// factory, which learns the callback object when it can.
BoaResult create_through(PluginSession& session, PluginModule& module, const BoaGuid& class_id, const BoaGuid& iid,
                         void** out) {
    uint32_t size = 0;
    BoaInstanceFunction init = nullptr;
    BoaInstanceFunction finalize = nullptr;
    // Every failure leads on to the factory below, so the result the caller sees then is the
    // factory's.
    if (module.get_class_form(class_id, &size, &init, &finalize) == PLG_OK) {
        // Keeps can_unload_now() from agreeing while the class's init and finalize functions may
        // run. The instance's own module reference takes over after that.
        module.lock();
        const ScopeExit unlock{[&] { module.unlock(); }};
        return plg_create_class_form_instance(module, class_id, size, init, finalize, iid, out);
    }
    void* object = nullptr;
    if (const BoaResult result = module.get_class_object(class_id, IID_IClassFactory, &object); result != PLG_OK)
        return result;
    // A module may report success and still give no object; the factory calls below need one.
    if (object == nullptr) return PLG_E_NO_CLASS;
    auto* factory = static_cast<IBoaClassFactory*>(object);
    const ScopeExit release_factory{[&] { factory->vtbl->Release(factory); }};
    void* ours = nullptr;
    // A factory that knows the extended interface gets the session's callback along with the
    // request. A plain one is asked without it.
    if (factory->vtbl->QueryInterface(factory, &IID_IBoaClassFactory, &ours) == PLG_OK && ours != nullptr) {
        auto* extended = static_cast<IBoaClassFactory*>(ours);
        const BoaResult result = extended->vtbl->CreateWithCallback(extended, nullptr, &iid, out, session.callback);
        extended->vtbl->Release(extended);
        return result;
    }
    return factory->vtbl->CreateInstance(factory, nullptr, &iid, out);
}

// Walks by the address of the link, so the head of the list needs no special case. The module is
// unlinked before its release, which may delete it and its next pointer.
void release_modules(PluginSession& session, bool only_without_addon) {
    PluginModule** link = &session.modules;
    while (PluginModule* module = *link) {
        if (only_without_addon && module->addon() != nullptr) {
            link = &module->next;
            continue;
        }
        *link = module->next;
        module->release();
    }
}

// Adding and removing share one walk and differ in the cache call made for each file. Both need an
// open pass.
BoaResult walk_into_cache(PluginSession* session, std::string_view folder, int32_t depth, bool adding) {
    if (session == nullptr || !session->pass_open) return PLG_E_BAD_STATE;
    return plg_walk_folder(folder, depth, [&](const std::string& path, os::FileTime written) -> BoaResult {
        if (session->cache == nullptr) return PLG_E_BAD_STATE;
        step_progress(*session, 0, 0);
        if (adding) return session->cache->add_or_update_file(path.c_str(), written, 0, nullptr);
        return session->cache->remove_file(path.c_str());
    });
}

}  // namespace

// Takes over the reference the module was created with; release_modules gives it back. The newest
// module stands first, which matters for ties in rebuild_class_table.
void plg_add_module(PluginSession& session, PluginModule* module) {
    module->next = session.modules;
    session.modules = module;
}

BoaResult plg_session_create(IBoaAllocator* allocator, const char* cache_path, const BoaGuid& host_class,
                             PluginSession** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    // Given or made here, the allocator ends up with one reference held for the session, and every
    // failing path below has to give it back.
    if (allocator == nullptr) {
        allocator = plg_create_pool_allocator(session_pool);
        if (allocator == nullptr) return PLG_E_OUT_OF_MEMORY;
    } else {
        allocator->vtbl->AddRef(allocator);
    }
    // The wildcard cannot name a host: plg_create_instance refuses classes found under it, so no
    // pass could end well.
    if (plg_guid_equal(host_class, PLG_ANY_CLASS)) {
        allocator->vtbl->Release(allocator);
        return PLG_E_NO_CLASS;
    }
    auto* session = new (std::nothrow) PluginSession;
    auto* callback = new (std::nothrow) SessionCallback;
    // Either of the two may have been made; deleting the null one has no effect.
    if (session == nullptr || callback == nullptr) {
        delete session;
        delete callback;
        allocator->vtbl->Release(allocator);
        return PLG_E_OUT_OF_MEMORY;
    }
    session->allocator = allocator;
    session->host_class = host_class;
    callback->vtbl = &callback_operations;
    callback->session = session;
    session->callback = callback;
    // Without a path the name stays empty, and the cache is then neither read at the first pass
    // nor written at closing.
    if (cache_path != nullptr) session->cache_path = cache_path;
    session->cache = RegistryCache::create(*session);
    if (session->cache == nullptr) {
        // Closing needs the callback and the allocator in place, which is why the cache is made
        // last. It skips a null cache and an empty module list.
        plg_session_close(&session);
        return PLG_E_OUT_OF_MEMORY;
    }
    *out = session;
    return PLG_OK;
}

// Accepts a null pointer or an already closed session. The caller's pointer is cleared before
// anything is released.
void plg_session_close(PluginSession** pointer) {
    if (pointer == nullptr || *pointer == nullptr) return;
    PluginSession* session = std::exchange(*pointer, nullptr);
    // Left over when a pass failed or was not ended. It is an instance from the built-in module,
    // so it goes while that module is still there.
    plg_release(std::exchange(session->progress, nullptr));
    // The cache is written while the modules and their class lists still exist; a failure to write
    // does not stop the closing.
    if (!session->cache_path.empty() && session->cache != nullptr)
        (void)session->cache->write_file(session->cache_path.c_str());
    // The host object and saved instances may live in modules: they go before the modules do.
    host_callback(*session).set_host(nullptr);
    // The session owns its cache and callback: references a plug-in kept end with it.
    if (RegistryCache* cache = std::exchange(session->cache, nullptr)) {
        // Releases until the count is zero, so pointers got from plg_get_cache are dead after the
        // session closes, even if they were not released.
        while (cache->release() != 0) {
        }
    }
    // The table holds bare module pointers, so it goes before the modules.
    delete std::exchange(session->class_table, nullptr);
    release_modules(*session, false);
    IBoaCallback* callback = std::exchange(session->callback, nullptr);
    // The callback outlasts the modules, since code that runs while they are released may still
    // call it.
    while (callback->vtbl->Release(callback) != 0) {
    }
    // Read out first because the session is deleted before its allocator is released.
    IBoaAllocator* allocator = session->allocator;
    delete session;
    allocator->vtbl->Release(allocator);
}

// A second call before plg_end_registration is refused, as passes do not nest.
BoaResult plg_begin_registration(PluginSession* session) {
    if (session == nullptr || session->pass_open) return PLG_E_BAD_STATE;
    session->pass_open = true;
    // The cache file is read once in a session; later passes work on what is already in memory.
    if (!session->cache_loaded) {
        // A missing or damaged file only means that every plug-in file is examined again.
        if (!session->cache_path.empty()) (void)session->cache->read_file(session->cache_path.c_str());
        session->cache_loaded = true;
    }
    return session->cache->rebuild_index();
}

BoaResult plg_add_folder(PluginSession* session, std::string_view folder, int32_t depth) {
    return walk_into_cache(session, folder, depth, true);
}

BoaResult plg_remove_folder(PluginSession* session, std::string_view folder, int32_t depth) {
    return walk_into_cache(session, folder, depth, false);
}

// Has to be called within an open pass. The built-in module is filed under a file entry without a
// path or time, as there is no file whose changes could be watched.
BoaResult plg_register_builtin(PluginSession* session, const EntryPoints& entries) {
    if (session == nullptr || !session->pass_open || session->cache == nullptr) return PLG_E_BAD_STATE;
    Dictionary* file = nullptr;
    if (const BoaResult result = session->cache->add_or_update_file(nullptr, {}, 0, &file); result != PLG_OK)
        return result;
    PluginModule* module = PluginModule::builtin(session->module_context(), entries);
    if (module == nullptr) return PLG_E_OUT_OF_MEMORY;
    // Put into the session's list before add_addon, so the list already owns the module if that
    // call fails.
    plg_add_module(*session, module);
    if (const BoaResult result = session->cache->add_addon(*file, module, nullptr); result != PLG_OK) return result;
    // Progress is shown until a first pass has succeeded. A progress object kept from a failed
    // pass is used again instead of making a second one.
    if (!session->registered_once && session->progress == nullptr) {
        void* progress = nullptr;
        // Goes straight to the module because plg_create_instance needs the class table, which the
        // first pass builds at its end. Failure is no error: the pass just runs without progress.
        if (create_through(*session, *module, session->host_class, IID_IBoaProgress, &progress) == PLG_OK &&
            progress != nullptr) {
            session->progress = static_cast<IBoaProgress*>(progress);
            (void)session->progress->vtbl->Start(session->progress, 0);
        }
    }
    step_progress(*session, 0, 0);
    return PLG_OK;
}

namespace {

// Starts from an empty table in every pass, so classes of removed Addons vanish and the duplicates
// mark tells about the last pass alone. If memory runs out the table stays null, and
// plg_create_instance answers PLG_E_BAD_STATE.
BoaResult rebuild_class_table(PluginSession& session) {
    session.duplicates_found = false;
    delete std::exchange(session.class_table, nullptr);
    session.class_table = new (std::nothrow) ClassTable;
    if (session.class_table == nullptr) return PLG_E_OUT_OF_MEMORY;
    // Newest modules come first and ClassTable::insert lets the later of two equal records win, so
    // on a tie the module added earlier serves the class.
    for (PluginModule* module = session.modules; module != nullptr; module = module->next) {
        step_progress(session, 0, 0);
        const BoaClassInfo* classes = nullptr;
        // A plug-in that cannot tell its classes is left out of the table and does not fail the
        // pass.
        if (module->addon() == nullptr || module->get_class_info(&classes) != PLG_OK) continue;
        for (const BoaClassInfo* record = classes;; ++record) {
            static constexpr BoaGuid zero{};
            // get_class_info makes sure that this closing record is there, so the loop needs no
            // count.
            if (plg_guid_equal(record->class_id, zero) && plg_guid_equal(record->interface_id, zero)) break;
            if (session.class_table->insert(*record, module)) session.duplicates_found = true;
        }
    }
    return PLG_OK;
}

// The host object is an instance of the host class, which must also lend plug-ins its memory blocks.
BoaResult check_host_class(PluginSession& session) {
    SessionCallback& callback = host_callback(session);
    // The old host object comes from an earlier table and goes first. If the new one cannot be
    // made, the callback is left without a host.
    callback.set_host(nullptr);
    void* host = nullptr;
    if (const BoaResult result = plg_create_instance(&session, session.host_class, IID_IUnknown, &host);
        result != PLG_OK)
        return result;
    callback.set_host(static_cast<IBoaUnknown*>(host));
    // set_host has counted its own reference, so the one from creation is given back.
    plg_release(host);
    void* memory = nullptr;
    // The instance is made just to see that the class serves the interface, then released.
    // Whatever went wrong is reported as PLG_E_HOST_CLASS.
    if (plg_create_instance(&session, session.host_class, IID_IBoaHandleMem, &memory) != PLG_OK)
        return PLG_E_HOST_CLASS;
    plg_release(memory);
    return PLG_OK;
}

// Calls each class that the table lists for IID_IBoaRegister. They are gathered first, which gives
// the total for the progress steps: three of them show 0, 1 and 2 of 3. The first failure ends the
// calls and the pass.
BoaResult call_registrations(PluginSession& session) {
    std::vector<ClassTable::Entry> registrars;
    session.class_table->for_each([&](const ClassTable::Entry& entry) {
        if (plg_guid_equal(entry.record.interface_id, IID_IBoaRegister)) registrars.push_back(entry);
    });
    const auto total = static_cast<int32_t>(registrars.size());
    int32_t done = 0;
    for (const ClassTable::Entry& entry : registrars) {
        step_progress(session, done++, total);
        if (const BoaResult result = session.cache->call_register(entry.module->addon(), entry.record.class_id);
            result != PLG_OK)
            return result;
    }
    return PLG_OK;
}

}  // namespace

BoaResult plg_end_registration(PluginSession* session, BoaAddonCallback each_module, void* user) {
    if (session == nullptr || !session->pass_open) return PLG_E_BAD_STATE;
    // Closed before the work starts, so after a failure a new pass can be opened with
    // plg_begin_registration.
    session->pass_open = false;
    if (const BoaResult result = session->cache->register_new(); result != PLG_OK) return result;
    // Modules that no Addon stands behind go before the table is built, so it does not point to
    // them.
    release_modules(*session, true);
    if (const BoaResult result = rebuild_class_table(*session); result != PLG_OK) return result;
    // Needs the new table to find the class, and comes before the registrars so that they can
    // reach the host through the callback.
    if (const BoaResult result = check_host_class(*session); result != PLG_OK) return result;
    if (const BoaResult result = call_registrations(*session); result != PLG_OK) return result;
    if (const BoaResult result = session->cache->apply_load_options(); result != PLG_OK) return result;
    // A result other than PLG_OK from the callback ends the pass early, with the table already in
    // use.
    if (each_module != nullptr) {
        for (PluginModule* module = session->modules; module != nullptr; module = module->next)
            if (const BoaResult result = each_module(module->addon(), user); result != PLG_OK) return result;
    }
    // Reached when every step has succeeded. After a failure the progress object stays in the
    // session, for the next pass or for closing to release.
    session->registered_once = true;
    if (IBoaProgress* progress = std::exchange(session->progress, nullptr)) {
        (void)progress->vtbl->End(progress);
        progress->vtbl->Release(progress);
    }
    return PLG_OK;
}

// The caller's pointer is cleared before any check, so it is null on the early errors too.
BoaResult plg_create_instance(PluginSession* session, const BoaGuid& class_id, const BoaGuid& iid, void** out) {
    if (out != nullptr) *out = nullptr;
    if (session == nullptr || session->class_table == nullptr) return PLG_E_BAD_STATE;
    if (out == nullptr) return PLG_E_INVALID_ARG;
    // A class can be created when it has a factory record of its own, even if it is then made in
    // class form. A factory offered to every class does not count, since it names no class to
    // make.
    const auto found = session->class_table->find(class_id, IID_IClassFactory);
    if (!found || plg_guid_equal(found->class_id, PLG_ANY_CLASS)) return PLG_E_NO_CLASS;
    return create_through(*session, *found->entry->module, class_id, iid, out);
}

// The caller gets a counted reference to release. It must not be used after plg_session_close,
// which ends the cache whatever the count.
IBoaCache* plg_get_cache(PluginSession* session) {
    if (session == nullptr || session->cache == nullptr) return nullptr;
    session->cache->add_ref();
    return session->cache;
}

BoaResult plg_has_duplicates(const PluginSession* session) {
    return session != nullptr && session->duplicates_found ? PLG_E_DUPLICATES : PLG_OK;
}

// --- the shared plug-in folder

namespace {

constexpr std::string_view plugin_key = "Software\\Brightmoor\\BOA";
constexpr std::string_view shared_value = "SharedAddonsDir";
constexpr std::string_view version_key = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view common_files_value = "CommonFilesDir";
// The longest name in 8.3 form: eight characters, the dot and three more. A volume that allows
// longer components keeps long names.
constexpr uint32_t short_name_length = 12;
constexpr size_t deepest_folder = 256;

// Judges by the first character as a drive letter, so "C:" and "C:\\Addons" both ask about "C:\\".
// An empty path or a volume that cannot be read counts as short names.
bool keeps_long_names(std::string_view path) {
    if (path.empty()) return false;
    const std::string root = std::string(1, path[0]) + ":\\";
    const auto volume = os::volume_information(root);
    return volume && volume->max_component_length > short_name_length;
}

std::optional<std::string> string_value(os::RegistryKey root, std::string_view key, std::string_view name) {
    auto opened = os::registry_open_key(root, key);
    if (!opened) return std::nullopt;
    auto value = os::registry_query_value(*opened, name);
    (void)os::registry_close_key(*opened);
    // A value of another type is treated like a missing one, so the caller falls back to its
    // default.
    if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    return std::get<std::string>(*value);
}

// The common files folder, recorded in the registry when it was not there yet.
Result<std::string> common_files_folder() {
    // Opening is tried first, and the key is created when that fails.
    auto key = os::registry_open_key(os::RegistryKey::local_machine, version_key);
    if (!key) key = os::registry_create_key(os::RegistryKey::local_machine, version_key);
    if (!key) return key.error();
    const ScopeExit close{[&] { (void)os::registry_close_key(*key); }};
    if (auto value = os::registry_query_value(*key, common_files_value);
        value && std::holds_alternative<std::string>(*value))
        return std::get<std::string>(*value);
    const std::string made =
        std::string("C:") + (keeps_long_names("C:") ? "\\Program Files\\Common Files" : "\\Progra~1\\Common~1");
    // A default that cannot be recorded is an error here, unlike the shared folder's value in
    // plg_get_shared_folder, where storing may fail unnoticed.
    if (const Error stored = os::registry_set_value(*key, common_files_value, made); failed(stored)) return stored;
    return made;
}

// Carries the system error number over unchanged, so callers can get codes that are not PLG_E
// ones.
BoaResult registry_failure(Error error) { return static_cast<BoaResult>(error); }

// Every folder of the path from its root down, made when asked.
BoaResult ensure_folders(const std::string& path, bool create) {
    size_t levels = 0;
    // For "C:\\Sounds\\New" it checks "C:\\", "C:\\Sounds\\" and then the whole path. A closing
    // backslash ends the walk without an empty last step, and the level count bounds the loop for
    // very deep paths.
    for (size_t end = path.find('\\'); levels++ < deepest_folder; end = path.find('\\', end + 1)) {
        const std::string folder = path.substr(0, end == std::string::npos ? path.size() : end + 1);
        const auto attributes = os::file_attributes(folder);
        if (!attributes) {
            // Parents are made before their children because a folder is created one level at a
            // time. Without create, the first missing level is the answer.
            if (!create || failed(os::create_folder(folder))) return PLG_E_NOT_FOUND;
        }
        if (end == std::string::npos || end + 1 >= path.size()) break;
    }
    return PLG_OK;
}

}  // namespace

// A recorded folder is used as it stands; otherwise one is built below the common files folder and
// recorded. The result ends with a backslash, and the buffer is written to on success alone.
BoaResult plg_get_shared_folder(PluginSession* session, char* buffer, uint32_t size, bool create) {
    if (session == nullptr || buffer == nullptr || size == 0) return PLG_E_INVALID_ARG;
    std::string path;
    if (auto shared = string_value(os::RegistryKey::local_machine, plugin_key, shared_value)) {
        path = *shared;
    } else {
        auto common = common_files_folder();
        if (!common) return registry_failure(common.error());
        path = *common;
        if (!path.ends_with('\\')) path += '\\';
        path += keeps_long_names(path) ? "Brightmoor\\Addons" : "Bright~1\\Addons";
        // Recorded so that later calls find the same folder. A failure to store it is ignored,
        // since the path can be built again.
        if (auto key = os::registry_create_key(os::RegistryKey::local_machine, plugin_key)) {
            (void)os::registry_set_value(*key, shared_value, path);
            (void)os::registry_close_key(*key);
        }
    }
    // A recorded path with a blank cannot exist on a volume with short names, so it is replaced by
    // the fixed short path on the same drive letter.
    if (path.find(' ') != std::string::npos && !keeps_long_names(path))
        path = path.substr(0, 1) + ":\\Progra~1\\Common~1\\Bright~1\\Addons";
    if (const BoaResult result = ensure_folders(path, create); result != PLG_OK) return result;
    if (!path.ends_with('\\')) path += '\\';
    // The buffer's true size decides, whichever value the path came from.
    if (path.size() + 1 > size) return PLG_E_BAD_SIZE;
    // Copies the terminator too: a path of 30 characters needs a buffer of at least 31.
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return PLG_OK;
}

}  // namespace qs
