// The player class: the host object that plug-ins reach through their callback object. Its interfaces lend
// memory blocks behind small handles, tell what player this is and give the presentation window's context; its
// utilities (player_values.cpp) convert the values and symbols that plug-ins exchange with the player.
#include <algorithm>
#include <limits>

#include "foundation/memory/memory.h"
#include "foundation/messages/string_table.h"
#include "platform/os/memory.h"
#include "platform/os/windows_paths.h"
#include "plugins/player_classes.h"
#include "plugins/player_values.h"
#include "plugins/plugin_host.h"
#include "presentation/stage/screen_update.h"

namespace qs {
namespace {

// --- IBoaHandleMem

struct HandleEntry {
    // An entry is free exactly while its block is none; entry_of relies on this to refuse handles
    // that were disposed of.
    MemHandle block = MemHandle::none;
    uint32_t size = 0;  // of a free entry: the index of the next free one, 0 for none
};

// The table grows by this many entries; it is one resizable block, so it stays within what a block may be
// resized to, which is why the 8,192 entries of its limit are never reached and at most 8,160 handles exist.
inline constexpr uint32_t handle_table_step = 32;
inline constexpr uint32_t handle_table_limit = 8192;

// The free entries form a queue threaded through their size fields. new_handle takes from
// first_free and mem_dispose_handle appends at last_free, so a disposed handle is handed out again
// after the entries that were free before it.
struct PlayerData {
    std::vector<HandleEntry> handles;  // index + 1 is the handle
    // Both ends of the queue are handles rather than indices, and both are 0 while no entry is
    // free.
    uint16_t first_free = 0;
    uint16_t last_free = 0;
    // Reaches the table's size when the queue is empty, which is new_handle's sign to grow the
    // table.
    uint16_t in_use = 0;
};

PlayerData& player_of(const void* self) { return plg_class_data_of<PlayerData>(self); }

// Turns a plug-in's number into its entry: handle 1 is index 0. Handle 0, a number past the table
// and a handle whose entry is free give null, so the callers need no checks of their own. The
// pointer must not be kept across a growth of the table, which may move the entries.
HandleEntry* entry_of(PlayerData& data, BoaHandle handle) {
    if (handle == 0 || handle > data.handles.size()) return nullptr;
    HandleEntry& entry = data.handles[handle - 1];
    return entry.block == MemHandle::none ? nullptr : &entry;
}

// May run only while the queue is empty, because it overwrites both ends. The first call takes the
// table from 0 to 32 entries: entry 1 links to 2 and so on up to 31, which links to 32. Entry 32
// keeps size 0 as the end of the queue, first_free becomes 1 and last_free 32.
bool grow_handle_table(PlayerData& data) {
    const auto capacity = static_cast<uint32_t>(data.handles.size());
    if (capacity >= handle_table_limit) return false;
    if ((capacity + handle_table_step) * sizeof(HandleEntry) > mem_resize_limit + 0u) return false;
    data.handles.resize(capacity + handle_table_step);
    for (uint32_t index = capacity + 1; index < capacity + handle_table_step; ++index)
        data.handles[index - 1].size = index + 1;
    data.first_free = static_cast<uint16_t>(capacity + 1);
    data.last_free = static_cast<uint16_t>(capacity + handle_table_step);
    return true;
}

BoaHandle new_handle(PlayerData& data, uint32_t size, uint16_t flags) {
    // A failed growth needs no test here, since first_free then stays 0 and the next line answers
    // with handle 0.
    if (data.in_use == data.handles.size()) (void)grow_handle_table(data);
    if (data.first_free == 0) return 0;
    // The block is obtained before the entry leaves the queue, so a failed allocation loses no
    // handle.
    const MemHandle block = os::global_alloc(size, flags);
    if (block == MemHandle::none) return 0;
    const BoaHandle handle = data.first_free;
    HandleEntry& entry = data.handles[handle - 1];
    // The size field still holds the next free handle here, and must be read before the assignment
    // below replaces it with the block's size.
    data.first_free = static_cast<uint16_t>(entry.size);
    // mem_dispose_handle tells an empty queue by last_free. Left standing, it would make the next
    // disposal write its link into an entry that is in use, over that block's size.
    if (data.first_free == 0) data.last_free = 0;
    entry = {block, size};
    ++data.in_use;
    return handle;
}

BoaHandle mem_new_handle(IBoaHandleMem* self, uint32_t size) {
    return new_handle(player_of(self), size, os::memory_flag::movable);
}
BoaHandle mem_new_handle_clear(IBoaHandleMem* self, uint32_t size) {
    return new_handle(player_of(self), size, os::memory_flag::movable | os::memory_flag::zero_init);
}
void mem_dispose_handle(IBoaHandleMem* self, BoaHandle handle) {
    PlayerData& data = player_of(self);
    HandleEntry* entry = entry_of(data, handle);
    if (entry == nullptr) return;
    os::global_free(entry->block);
    *entry = {};
    // The cleared entry has size 0 and so can end the queue. With 5 and then 9 free, disposing of
    // 3 writes 3 into entry 9 and leaves 5, 9, 3; with nothing free, 3 becomes the head as well.
    if (data.last_free == 0) {
        data.first_free = static_cast<uint16_t>(handle);
    } else {
        data.handles[data.last_free - 1].size = handle;
    }
    data.last_free = static_cast<uint16_t>(handle);
    --data.in_use;
}
uint32_t mem_get_handle_size(IBoaHandleMem* self, BoaHandle handle) {
    const HandleEntry* entry = entry_of(player_of(self), handle);
    // The size last asked for, as recorded in the table. A zero-sized block and an unknown handle
    // both answer 0.
    return entry == nullptr ? 0 : entry->size;
}
int32_t mem_set_handle_size(IBoaHandleMem* self, BoaHandle handle, uint32_t size) {
    HandleEntry* entry = entry_of(player_of(self), handle);
    if (entry == nullptr || !os::global_resize(entry->block, size, os::memory_flag::movable)) return 0;
    // Recorded only once the resize has worked, so that after a failure the table still gives the
    // old size.
    entry->size = size;
    return 1;
}
void* mem_lock_handle(IBoaHandleMem* self, BoaHandle handle) {
    const HandleEntry* entry = entry_of(player_of(self), handle);
    return entry == nullptr ? nullptr : os::global_lock(entry->block);
}
void mem_unlock_handle(IBoaHandleMem* self, BoaHandle handle) {
    if (const HandleEntry* entry = entry_of(player_of(self), handle)) (void)os::global_unlock(entry->block);
}
// The figure is capped, not truncated, to 32 bits: 5 GB free is reported as 4,294,967,295 and not
// as the 1 GB its low bits would give.
uint32_t mem_available(IBoaHandleMem*) {
    return static_cast<uint32_t>(
        std::min<uint64_t>(os::memory_status().free_page_file, std::numeric_limits<uint32_t>::max()));
}

const IBoaHandleMemVtbl handle_mem_operations{PLG_OBJECT_SLOTS(IBoaHandleMem),
                                              mem_new_handle,
                                              mem_new_handle_clear,
                                              mem_dispose_handle,
                                              mem_get_handle_size,
                                              mem_set_handle_size,
                                              mem_lock_handle,
                                              mem_unlock_handle,
                                              mem_available};

// --- IBoaInfo

namespace string_id {
inline constexpr StringId version_number{1};
inline constexpr StringId version_format{2};
inline constexpr StringId word_size{7810};
inline constexpr StringId player_kind{7895};
}  // namespace string_id
inline constexpr int32_t last_info_selector = BOA_INFO_VERSION;

// The text cut to the buffer, as plug-ins are given texts.
std::string info_text(int32_t selector) {
    switch (selector) {
        case BOA_INFO_PLAYER_KIND: return std::string(res_string(string_id::player_kind));
        case BOA_INFO_PROGRAM_PATH: {
            // A path that cannot be found becomes an empty text, which info_get reports as
            // PLG_E_BAD_STATE.
            const Result<std::string> program = os::program_path();
            return program ? *program : std::string{};
        }
        case BOA_INFO_PRODUCT_NAME: return std::string(res_string(product_name_string));
        case BOA_INFO_VERSION: {
            // The version format is "%s (%s)": the number, then the word size.
            std::string text(res_string(string_id::version_format));
            // Each pass fills the first placeholder still left, so the order of this list decides
            // which part goes where: "%s (%s)" becomes "N (%s)" and then "N (W)". A part without a
            // placeholder is dropped.
            for (const StringId part : {string_id::version_number, string_id::word_size}) {
                const size_t at = text.find("%s");
                if (at != std::string::npos) text.replace(at, 2, res_string(part));
            }
            return text;
        }
        default: return {};
    }
}

BoaResult info_get(IBoaInfo*, int32_t selector, char* buffer, int32_t size) {
    if (buffer == nullptr || size <= 0) return PLG_E_INVALID_ARG;
    // Compared as unsigned, so one test also refuses negative selectors: -1 becomes 4,294,967,295.
    if (static_cast<uint32_t>(selector) > static_cast<uint32_t>(last_info_selector)) return PLG_E_BAD_SELECTOR;
    plg_copy_cut(info_text(selector), buffer, size);
    // Judged by what reached the buffer. With size 1 there is room for the terminator alone, so
    // that call gets PLG_E_BAD_STATE too.
    return buffer[0] == '\0' ? PLG_E_BAD_STATE : PLG_OK;
}

const IBoaInfoVtbl info_operations{PLG_OBJECT_SLOTS(IBoaInfo), info_get};

// --- IBoaPlayer

BoaResult player_get_graphics_context(IBoaPlayer*, IBoaGraphicsContext** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    IBoaGraphicsContext* context = nullptr;
    if (const BoaResult result = plg_new_graphics_context(&context); result != PLG_OK) return result;
    void* second = nullptr;
    // SetContextEx belongs to the second interface. The query gives a reference of its own,
    // released below, while the first one passes to the caller; if the query fails, the first is
    // released here instead.
    if (const BoaResult result = plg_query(context, IID_IBoaGraphicsContext2, &second); result != PLG_OK) {
        plg_release(context);
        return result;
    }
    auto* setter = static_cast<IBoaGraphicsContext2*>(second);
    // The hook may be unset. Without a window the context is still made and returned, with window
    // none and no device context.
    const WindowId window = boa_hooks().presentation_window ? boa_hooks().presentation_window() : WindowId::none;
    BoaContextDescriptor descriptor{BOA_CONTEXT_WINDOW, 0, static_cast<uint32_t>(window), {0, 0}};
    if (window != WindowId::none) {
        // Moving the DC into the table keeps it held after this block ends; the descriptor carries
        // only its id.
        if (ui::WindowDc dc = scr_get_dc(window))
            descriptor.dc = static_cast<uint32_t>(plg_hold_window_dc(std::move(dc)));
    }
    (void)setter->vtbl->SetContextEx(setter, &descriptor, 1, 1);
    plg_release(setter);
    *out = context;
    return PLG_OK;
}

const IBoaPlayerVtbl player_operations{PLG_OBJECT_SLOTS(IBoaPlayer), player_get_graphics_context};

// --- the class

BoaResult player_init(BoaPluginInstance* instance) { return plg_construct_data<PlayerData>(instance); }
// The table goes; blocks a plug-in still holds are its own to have freed.
BoaResult player_finalize(BoaPluginInstance* instance) { return plg_destroy_data<PlayerData>(instance); }

// Pairs each interface id with the function that makes its object. builtin_interface in
// plugin_host.cpp searches this list, so an interface left out of it cannot be reached.
constexpr PlayerInterface player_interfaces[] = {
    {&IID_IBoaHandleMem, plg_make_object<&handle_mem_operations>},
    {&IID_IBoaUtils, plg_make_object<&plg_utils_operations>},
    {&IID_IBoaPlayer, plg_make_object<&player_operations>},
    {&IID_IBoaInfo, plg_make_object<&info_operations>},
};

}  // namespace

// Made on the first call, so it does not depend on the order in which globals of different files
// are set up. The instance size leaves room for the PlayerData that player_init constructs and
// player_finalize destroys.
const PlayerClass& plg_player_class() {
    static const PlayerClass served{&CLSID_BoaPlayer, plg_instance_size<PlayerData>(), player_init, player_finalize,
                                    player_interfaces};
    return served;
}

}  // namespace qs
