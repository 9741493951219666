/*
 * Runs the plug-in session from the player's start to its end. boa_init opens it, registers the
 * built-in classes and the add-on folders, and sends the start notices; boa_term sends the stop
 * notices and closes it. In between, the folder beside a piece can be registered and released
 * again. The session and the hooks share one file-wide state, so boa_init has to run before the
 * functions that register or notify, and the piece hook must be set before the piece folder is
 * asked for.
 */
#include "plugins/plugin_host.h"

#include <array>
#include <cstring>

#include "foundation/messages/alerts.h"
#include "foundation/messages/string_table.h"
#include "platform/os/case_blind.h"
#include "platform/os/windows_paths.h"
#include "plugins/player_classes.h"
#include "plugins/registry_cache.h"

namespace qs {
namespace {

namespace string_id {
inline constexpr StringId addon_folder{7867};
inline constexpr StringId cache_file{7868};
}  // namespace string_id
inline constexpr AlertNumber duplicate_addons_alert{23};
// Shared by adding, removing and scanning, so that a removal or a notice reaches as deep as the
// registration did.
inline constexpr int32_t folder_depth = 5;
// Answers for a folder that has no path at the moment or whose path is too long.
inline constexpr BoaResult no_path = static_cast<BoaResult>(-1);

struct HostState {
    // Null while no session is open; boa_init refuses to run unless it is null, and boa_term does
    // nothing if it is.
    PluginSession* session = nullptr;
    PluginHostHooks hooks;
};
HostState state;

// Built on first use, because it calls functions of other files whose globals may not be set up
// earlier. The order here is also the order of the records in builtin_class_info.
const std::array<const PlayerClass*, 4>& player_classes() {
    static const std::array<const PlayerClass*, 4> classes{&plg_player_class(), &plg_context_class(),
                                                           &plg_stream_class(), &plg_notice_class()};
    return classes;
}

const PlayerClass* find_class(const BoaGuid* class_id) {
    if (class_id == nullptr) return nullptr;
    for (const PlayerClass* each : player_classes())
        if (plg_guid_equal(*each->id, *class_id)) return each;
    return nullptr;
}

// --- the built-in module's entry points

BoaResult builtin_class_object(const BoaGuid*, const BoaGuid*, void** out) {
    // Refuses every class: the built-in ones are not made through class objects but from the size
    // and functions that builtin_class_form gives, with builtin_interface supplying their
    // interfaces.
    if (out != nullptr) *out = nullptr;
    return PLG_E_NO_CLASS;
}

BoaResult builtin_interface(BoaPluginInstance* instance, const BoaGuid* class_id, const BoaGuid* iid, void** out) {
    if (out == nullptr || iid == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    // An unknown class and an interface that the class does not offer end in the same answer, with
    // the output null.
    if (const PlayerClass* served = find_class(class_id)) {
        for (const PlayerInterface& offered : served->interfaces)
            if (plg_guid_equal(*offered.iid, *iid)) return offered.make(instance, out);
    }
    return PLG_E_NO_INTERFACE;
}

BoaResult builtin_class_form(const BoaGuid* class_id, uint32_t* size, BoaInstanceFunction* init,
                             BoaInstanceFunction* finalize) {
    const PlayerClass* served = find_class(class_id);
    if (served == nullptr) return PLG_E_NO_CLASS;
    // Each output is optional, so a caller may ask for just one of the three.
    if (size != nullptr) *size = served->instance_size;
    if (init != nullptr) *init = served->init;
    if (finalize != nullptr) *finalize = served->finalize;
    return PLG_OK;
}

// Counts interface objects still alive, since their operations would be gone after an unload.
BoaResult builtin_can_unload() { return plg_live_interface_objects() != 0 ? PLG_E_CANNOT_UNLOAD : PLG_OK; }

BoaResult builtin_class_info(IBoaAllocator* allocator, BoaClassInfo** out) {
    if (allocator == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    size_t count = 0;
    // One record per interface plus one for the class factory id, so a class with 4 interfaces
    // takes 5. The filling loop below must add exactly as many, or it would run past the block.
    for (const PlayerClass* each : player_classes()) count += 1 + each->interfaces.size();
    auto* list = static_cast<BoaClassInfo*>(
        allocator->vtbl->Alloc(allocator, static_cast<uint32_t>((count + 1) * sizeof(BoaClassInfo))));
    // On success the list belongs to the caller, to be freed with the allocator passed in. It ends
    // with an empty record, as no count is returned.
    if (list == nullptr) return PLG_E_OUT_OF_MEMORY;
    BoaClassInfo* record = list;
    const auto add = [&](const BoaGuid& class_id, const BoaGuid& iid) {
        *record++ = BoaClassInfo{class_id, 1, iid, 1};
    };
    for (const PlayerClass* each : player_classes()) {
        add(*each->id, IID_IClassFactory);
        for (const PlayerInterface& offered : each->interfaces) add(*each->id, *offered.iid);
    }
    *record = BoaClassInfo{};
    *out = list;
    return PLG_OK;
}

// --- folders

std::string folder_of(std::string_view path) {
    // "C:\Shows\piece.x" gives "C:\Shows", and a path without a backslash gives an empty text. The
    // separator is dropped, so the folder name appended by boa_folder_path has to bring its own.
    const size_t slash = path.find_last_of('\\');
    return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash));
}

BoaResult fits(std::string path, std::string& out) {
    // The terminator counts too, so the longest path accepted is one character shorter than
    // addon_path_size.
    if (path.size() + 1 > addon_path_size) return no_path;
    out = std::move(path);
    return PLG_OK;
}

// --- start and stop notices

BoaResult notify_registration(IBoaDict*, const char*, uint32_t, uint32_t, uint32_t, IBoaDict*, IBoaDict* registration,
                              const BoaGuid* class_id, const BoaGuid* interface_id, void* user) {
    // Called for each registration of a scanned folder; user points to the flag in
    // boa_notify_classes. Each way out returns PLG_OK, so a class that cannot be made or fails its
    // notice is passed over without a report.
    const bool starting = *static_cast<const bool*>(user);
    const BoaGuid& wanted = starting ? IID_IBoaStartupNotify : IID_IBoaShutdownNotify;
    if (interface_id == nullptr || class_id == nullptr || !plg_guid_equal(*interface_id, wanted)) return PLG_OK;
    void* object = nullptr;
    IBoaCache* cache = plg_get_cache(state.session);
    // The cache is asked first; a new instance is created from the class id only when it supplies
    // none. Both ways give a reference that is released after the notice.
    const bool made = cache != nullptr && cache->vtbl->GetInstance(cache, registration, &wanted, &object) == PLG_OK;
    if (cache != nullptr) cache->vtbl->Release(cache);
    if (!made || object == nullptr) {
        object = nullptr;
        if (plg_create_instance(state.session, *class_id, wanted, &object) != PLG_OK) object = nullptr;
    }
    if (auto* notice = static_cast<IBoaNotify*>(object)) {
        (void)notice->vtbl->Notify(notice);
        notice->vtbl->Release(notice);
    }
    return PLG_OK;
}

}  // namespace

// Replaces all hooks at once. Single hooks may be left unset, so users test each before calling
// it.
void boa_set_hooks(PluginHostHooks hooks) { state.hooks = std::move(hooks); }
const PluginHostHooks& boa_hooks() { return state.hooks; }

EntryPoints boa_builtin_entries() {
    return {builtin_class_object, builtin_interface, builtin_class_form, builtin_can_unload, builtin_class_info};
}

PluginSession* boa_get_session() { return state.session; }

BoaResult boa_folder_path(std::string& out, int32_t kind) {
    // Cleared first, so the output is empty after a failure, including a kind that is not one of
    // the four.
    out.clear();
    switch (static_cast<AddonFolder>(kind)) {
        case AddonFolder::program: {
            const Result<std::string> program = os::program_path();
            if (!program) return static_cast<BoaResult>(program.error());
            return fits(folder_of(*program) + std::string(res_string(string_id::addon_folder)), out);
        }
        case AddonFolder::shared: {
            if (state.session == nullptr) return PLG_E_BAD_STATE;
            std::array<char, addon_path_size> buffer{};
            if (const BoaResult result = plg_get_shared_folder(state.session, buffer.data(), buffer.size(), true);
                result != PLG_OK)
                return result;
            out = buffer.data();
            return PLG_OK;
        }
        case AddonFolder::piece: {
            const std::string piece = state.hooks.piece_path ? state.hooks.piece_path() : std::string{};
            // A missing hook and an empty piece path are treated alike: there is no piece folder
            // then.
            if (piece.empty()) return no_path;
            return fits(folder_of(piece) + std::string(res_string(string_id::addon_folder)), out);
        }
        case AddonFolder::cache_file: {
            const std::string windows = os::windows_folder();
            if (windows.empty()) return no_path;
            return fits(windows + std::string(res_string(string_id::cache_file)), out);
        }
    }
    return no_path;
}

BoaResult boa_init() {
    if (state.session != nullptr) return PLG_E_BAD_STATE;
    std::string cache_path;
    // The cache file is optional: without a path for it the session is created with null instead,
    // and the start goes on.
    const bool has_cache = boa_folder_path(cache_path, static_cast<int32_t>(AddonFolder::cache_file)) == PLG_OK;
    if (const BoaResult result =
            plg_session_create(nullptr, has_cache ? cache_path.c_str() : nullptr, CLSID_BoaPlayer, &state.session);
        result != PLG_OK)
        return result;
    // Classes and folders are added between the begin and end calls. An error from here on leaves
    // the session open, and boa_term will still close it.
    if (const BoaResult result = plg_begin_registration(state.session); result != PLG_OK) return result;
    if (plg_register_builtin(state.session, boa_builtin_entries()) == PLG_OK) {
        // Reached only if the built-in classes were registered. A folder without a path is
        // skipped, and a failure to add one does not stop the start.
        for (const AddonFolder folder : {AddonFolder::program, AddonFolder::shared}) {
            std::string path;
            if (boa_folder_path(path, static_cast<int32_t>(folder)) == PLG_OK)
                (void)plg_add_folder(state.session, path, folder_depth);
        }
    }
    if (const BoaResult result = plg_end_registration(state.session, nullptr, nullptr); result != PLG_OK) return result;
    (void)boa_notify_classes(addon_mask::player, true);
    boa_report_duplicates();
    return PLG_OK;
}

void boa_term() {
    if (state.session == nullptr) return;
    (void)boa_notify_classes(addon_mask::player, false);
    // Closed after the stop notices, which need the session to find or create the classes they
    // call.
    plg_session_close(&state.session);
    // A context a plug-in never released would otherwise hold its window's DC past the windows' end.
    plg_release_all_dcs();
}

void boa_report_duplicates() {
    if (plg_has_duplicates(state.session) == PLG_E_DUPLICATES) (void)msg_alert(duplicate_addons_alert);
}

// Scans the folders chosen by the mask in a fixed order: piece, shared, program. A folder without
// a path is skipped and a scan's result is ignored, so PLG_OK says that the cache was available,
// not that a class was found.
BoaResult boa_enum_classes(BoaScanCallback callback, void* user, uint32_t mask) {
    IBoaCache* cache = plg_get_cache(state.session);
    if (cache == nullptr) return PLG_E_BAD_STATE;
    static constexpr std::array<std::pair<uint32_t, AddonFolder>, 3> walk{{
        {addon_mask::piece, AddonFolder::piece},
        {addon_mask::shared, AddonFolder::shared},
        {addon_mask::program, AddonFolder::program},
    }};
    for (const auto& [bit, folder] : walk) {
        std::string path;
        if ((mask & bit) == 0 || boa_folder_path(path, static_cast<int32_t>(folder)) != PLG_OK) continue;
        (void)cache->vtbl->ScanFolder(cache, path.c_str(), folder_depth, callback, user);
    }
    cache->vtbl->Release(cache);
    return PLG_OK;
}

BoaResult boa_notify_classes(uint32_t mask, bool starting) {
    // The callback gets the address of this function's parameter, valid only until the function
    // returns, so it must not be kept.
    return boa_enum_classes(notify_registration, &starting, mask);
}

// Tells whether the piece has a folder of its own. When the piece lies beside the program, both
// paths come out the same; treating it as new would register the program's add-ons twice and
// remove them when the piece closes.
bool boa_piece_folder_is_new(std::string* path) {
    std::string piece;
    if (boa_folder_path(piece, static_cast<int32_t>(AddonFolder::piece)) != PLG_OK) return false;
    for (const AddonFolder other : {AddonFolder::program, AddonFolder::shared}) {
        std::string other_path;
        if (boa_folder_path(other_path, static_cast<int32_t>(other)) == PLG_OK &&
            os::equal_case_blind(piece, other_path))
            return false;
    }
    if (path != nullptr) *path = std::move(piece);
    return true;
}

BoaResult boa_register_piece_folder(bool& registered) {
    registered = false;
    std::string folder;
    if (!boa_piece_folder_is_new(&folder)) return PLG_OK;
    // Says that the piece has its own folder and registration was attempted; whether it worked is
    // for the result to tell.
    registered = true;
    if (const BoaResult result = plg_begin_registration(state.session); result != PLG_OK) return result;
    const BoaResult added = plg_add_folder(state.session, folder, folder_depth);
    (void)plg_end_registration(state.session, nullptr, nullptr);
    // Sent after the registration has ended, and only if the folder was added.
    if (added == PLG_OK) (void)boa_notify_classes(addon_mask::piece, true);
    return added;
}

BoaResult boa_release_piece_folder() {
    std::string folder;
    // The folder is worked out afresh from the piece hook, so this must run while the hook still
    // gives the closing piece's path.
    if (!boa_piece_folder_is_new(&folder)) return PLG_OK;
    // The piece folder's classes hear of the closing while they are still registered.
    (void)boa_notify_classes(addon_mask::piece, false);
    if (const BoaResult result = plg_begin_registration(state.session); result != PLG_OK) return result;
    const BoaResult removed = plg_remove_folder(state.session, folder, folder_depth);
    (void)plg_end_registration(state.session, nullptr, nullptr);
    return removed;
}

}  // namespace qs
