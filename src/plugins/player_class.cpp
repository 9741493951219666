// The player class: the host object that plug-ins reach through their callback object. Its interfaces lend
// memory blocks behind small handles, tell what player this is, give the presentation window's context, and
// convert the values and symbols that plug-ins exchange with the player.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/memory/memory.h"
#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "platform/os/case_blind.h"
#include "platform/os/memory.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/dialogs.h"
#include "plugins/player_classes.h"
#include "plugins/plugin_host.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/screen_update.h"

namespace qs {
namespace {

// --- IBoaHandleMem

struct HandleEntry {
    MemHandle block = MemHandle::none;
    uint32_t size = 0;  // of a free entry: the index of the next free one, 0 for none
};

// The table grows by this many entries; it is one resizable block, so it stays within what a block may be
// resized to, which is why the 8,192 entries of its limit are never reached and at most 8,160 handles exist.
inline constexpr uint32_t handle_table_step = 32;
inline constexpr uint32_t handle_table_limit = 8192;

struct PlayerData {
    std::vector<HandleEntry> handles;  // index + 1 is the handle
    uint16_t first_free = 0;
    uint16_t last_free = 0;
    uint16_t in_use = 0;
};

PlayerData& player_of(const void* self) { return plg_class_data_of<PlayerData>(self); }

HandleEntry* entry_of(PlayerData& data, BoaHandle handle) {
    if (handle == 0 || handle > data.handles.size()) return nullptr;
    HandleEntry& entry = data.handles[handle - 1];
    return entry.block == MemHandle::none ? nullptr : &entry;
}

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
    if (data.in_use == data.handles.size()) (void)grow_handle_table(data);
    if (data.first_free == 0) return 0;
    const MemHandle block = os::global_alloc(size, flags);
    if (block == MemHandle::none) return 0;
    const BoaHandle handle = data.first_free;
    HandleEntry& entry = data.handles[handle - 1];
    data.first_free = static_cast<uint16_t>(entry.size);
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
    return entry == nullptr ? 0 : entry->size;
}
int32_t mem_set_handle_size(IBoaHandleMem* self, BoaHandle handle, uint32_t size) {
    HandleEntry* entry = entry_of(player_of(self), handle);
    if (entry == nullptr || !os::global_resize(entry->block, size, os::memory_flag::movable)) return 0;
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
inline constexpr StringId product_name{0};
inline constexpr StringId version_number{1};
inline constexpr StringId version_format{2};
inline constexpr StringId word_size{7810};
inline constexpr StringId player_kind{7895};
}  // namespace string_id
inline constexpr int32_t last_info_selector = BOA_INFO_VERSION;

// The text cut to the buffer, as plug-ins are given texts.
void copy_cut(std::string_view text, char* buffer, int32_t size) {
    const size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::string info_text(int32_t selector) {
    switch (selector) {
        case BOA_INFO_PLAYER_KIND: return std::string(res_string(string_id::player_kind));
        case BOA_INFO_PROGRAM_PATH: {
            const Result<std::string> program = os::program_path();
            return program ? *program : std::string{};
        }
        case BOA_INFO_PRODUCT_NAME: return std::string(res_string(string_id::product_name));
        case BOA_INFO_VERSION: {
            // The version format is "%s (%s)": the number, then the word size.
            std::string text(res_string(string_id::version_format));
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
    if (static_cast<uint32_t>(selector) > static_cast<uint32_t>(last_info_selector)) return PLG_E_BAD_SELECTOR;
    copy_cut(info_text(selector), buffer, size);
    return buffer[0] == '\0' ? PLG_E_BAD_STATE : PLG_OK;
}

const IBoaInfoVtbl info_operations{PLG_OBJECT_SLOTS(IBoaInfo), info_get};

// --- IBoaPlayer

BoaResult player_get_graphics_context(IBoaPlayer*, IBoaGraphicsContext** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    void* made = nullptr;
    if (const BoaResult result =
            plg_create_instance(boa_get_session(), CLSID_BoaGraphicsContext, IID_IBoaGraphicsContext, &made);
        result != PLG_OK)
        return result;
    auto* context = static_cast<IBoaGraphicsContext*>(made);
    void* second = nullptr;
    if (const BoaResult result = plg_query(context, IID_IBoaGraphicsContext2, &second); result != PLG_OK) {
        plg_release(context);
        return result;
    }
    auto* setter = static_cast<IBoaGraphicsContext2*>(second);
    const WindowId window = boa_hooks().presentation_window ? boa_hooks().presentation_window() : WindowId::none;
    BoaContextDescriptor descriptor{BOA_CONTEXT_WINDOW, 0, static_cast<uint32_t>(window), {0, 0}};
    if (window != WindowId::none) {
        if (ui::WindowDc dc = scr_get_dc(window))
            descriptor.dc = static_cast<uint32_t>(plg_hold_window_dc(std::move(dc)));
    }
    (void)setter->vtbl->SetContextEx(setter, &descriptor, 1, 1);
    plg_release(setter);
    *out = context;
    return PLG_OK;
}

const IBoaPlayerVtbl player_operations{PLG_OBJECT_SLOTS(IBoaPlayer), player_get_graphics_context};

// --- IBoaUtils

template <typename... Arguments>
BoaResult unsupported(IBoaUtils*, Arguments...) {
    return PLG_E_UNSUPPORTED;
}
template <typename... Arguments>
BoaResult answers_nothing(IBoaUtils*, Arguments...) {
    return PLG_OK;
}
using Word = void*;

BoaResult utils_string_to_symbol(IBoaUtils*, const char* name, BoaSymbol* out) {
    if (name == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    const std::optional<BoaSymbol> symbol = boa_symbol_of(name);
    *out = symbol.value_or(0);
    return symbol ? PLG_OK : PLG_E_OUT_OF_MEMORY;
}
BoaResult utils_symbol_to_string(IBoaUtils*, BoaSymbol symbol, char* buffer, int32_t size) {
    const std::optional<std::string_view> name = boa_symbol_name(symbol);
    if (!name || buffer == nullptr || size <= 0) return PLG_E_INVALID_ARG;
    copy_cut(*name, buffer, size);
    return PLG_OK;
}
BoaResult utils_copy_word(IBoaUtils*, const uint32_t* from, uint32_t* to) {
    if (from == nullptr || to == nullptr) return PLG_E_INVALID_ARG;
    *to = *from;
    return PLG_OK;
}

IBoaAllocator* allocator_of(const void* self) { return plg_outer_of(self)->allocator; }
using BoaValuePayload = decltype(BoaValue::payload);

template <typename Payload>
Payload* new_payload(const void* self, const Payload& value) {
    IBoaAllocator* allocator = allocator_of(self);
    auto* block = static_cast<Payload*>(allocator->vtbl->Alloc(allocator, sizeof(Payload)));
    if (block != nullptr) *block = value;
    return block;
}

BoaResult utils_value_release(IBoaUtils* self, BoaValue* value) {
    if (value == nullptr) return PLG_E_INVALID_ARG;
    IBoaAllocator* allocator = allocator_of(self);
    switch (value->type) {
        case BOA_VALUE_REAL: allocator->vtbl->Free(allocator, value->payload.real); break;
        case BOA_VALUE_POINT: allocator->vtbl->Free(allocator, value->payload.point); break;
        case BOA_VALUE_RECT: allocator->vtbl->Free(allocator, value->payload.rect); break;
        case BOA_VALUE_STRING: os::global_free(MemHandle{value->payload.string}); break;
        default: break;
    }
    *value = BoaValue{};
    return PLG_OK;
}
BoaResult utils_value_to_integer(IBoaUtils*, const BoaValue* value, int32_t* out) {
    if (value == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    *out = 0;
    if (value->type == BOA_VALUE_INTEGER) {
        *out = value->payload.integer;
    } else if (value->type == BOA_VALUE_REAL && value->payload.real != nullptr) {
        const double real = std::trunc(*value->payload.real);
        // A real beyond the integers saturates rather than overflowing the conversion.
        *out = real != real ? 0
                            : static_cast<int32_t>(std::clamp(real, double{std::numeric_limits<int32_t>::min()},
                                                              double{std::numeric_limits<int32_t>::max()}));
    } else {
        return PLG_E_NOT_INTEGER;
    }
    return PLG_OK;
}
BoaResult utils_value_to_symbol(IBoaUtils*, const BoaValue* value, BoaSymbol* out) {
    if (value == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    *out = value->type == BOA_VALUE_SYMBOL ? value->payload.symbol : 0;
    return value->type == BOA_VALUE_SYMBOL ? PLG_OK : PLG_E_INVALID_ARG;
}
BoaResult utils_value_to_float(IBoaUtils*, const BoaValue* value, double* out) {
    if (value == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    *out = 0.0;
    if (value->type == BOA_VALUE_INTEGER) {
        *out = value->payload.integer;
    } else if (value->type == BOA_VALUE_REAL && value->payload.real != nullptr) {
        *out = *value->payload.real;
    } else {
        return PLG_E_INVALID_ARG;
    }
    return PLG_OK;
}

// The text of a string value, which is its block's bytes up to the first zero or the block's end.
std::optional<std::string_view> string_of(const BoaValue* value) {
    if (value == nullptr || value->type != BOA_VALUE_STRING) return std::nullopt;
    const MemHandle block{value->payload.string};
    const uint8_t* bytes = os::global_address(block);
    if (bytes == nullptr) return std::string_view{};
    const size_t size = os::global_size(block);
    const auto* text = reinterpret_cast<const char*>(bytes);
    return std::string_view(text, strnlen(text, size));
}

BoaResult utils_value_string_length(IBoaUtils*, const BoaValue* value, int32_t* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    const auto text = string_of(value);
    *out = text ? static_cast<int32_t>(text->size()) : 0;
    return text ? PLG_OK : PLG_E_INVALID_ARG;
}
BoaResult utils_value_to_string(IBoaUtils*, const BoaValue* value, char* buffer, int32_t size) {
    const auto text = string_of(value);
    if (!text || buffer == nullptr || size <= 0) return PLG_E_INVALID_ARG;
    copy_cut(*text, buffer, size);
    return PLG_OK;
}
BoaResult utils_value_lock_string(IBoaUtils*, const BoaValue* value, char** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    if (value == nullptr || value->type != BOA_VALUE_STRING) return PLG_E_NOT_STRING;
    *out = reinterpret_cast<char*>(os::global_lock(MemHandle{value->payload.string}));
    return PLG_OK;
}
BoaResult utils_value_unlock_string(IBoaUtils*, const BoaValue* value) {
    if (value == nullptr || value->type != BOA_VALUE_STRING) return PLG_E_NOT_STRING;
    (void)os::global_unlock(MemHandle{value->payload.string});
    return PLG_OK;
}
BoaResult utils_value_to_point(IBoaUtils*, const BoaValue* value, BoaPoint* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaPoint{};
    if (value == nullptr || value->type != BOA_VALUE_POINT || value->payload.point == nullptr) return PLG_E_INVALID_ARG;
    *out = *value->payload.point;
    return PLG_OK;
}
BoaResult utils_value_to_rect(IBoaUtils*, const BoaValue* value, BoaRect* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaRect{};
    if (value == nullptr || value->type != BOA_VALUE_RECT || value->payload.rect == nullptr) return PLG_E_INVALID_ARG;
    *out = *value->payload.rect;
    return PLG_OK;
}
BoaResult utils_integer_to_value(IBoaUtils*, int32_t integer, BoaValue* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaValue{};
    out->type = BOA_VALUE_INTEGER;
    out->payload.integer = integer;
    return PLG_OK;
}
BoaResult utils_symbol_to_value(IBoaUtils*, BoaSymbol symbol, BoaValue* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaValue{};
    out->type = BOA_VALUE_SYMBOL;
    out->payload.symbol = symbol;
    return PLG_OK;
}
// A value whose payload is a new block of the player's holding a copy of `payload`.
template <typename Payload>
BoaResult boxed_value(const void* self, const Payload& payload, uint32_t type, Payload* BoaValuePayload::*member,
                      BoaValue* out) {
    *out = BoaValue{};
    Payload* block = new_payload(self, payload);
    if (block == nullptr) return PLG_E_OUT_OF_MEMORY;
    out->type = type;
    out->payload.*member = block;
    return PLG_OK;
}

BoaResult utils_float_to_value(IBoaUtils* self, double real, BoaValue* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    return boxed_value(self, real, BOA_VALUE_REAL, &BoaValuePayload::real, out);
}
BoaResult utils_string_to_value(IBoaUtils*, const char* text, BoaValue* out) {
    if (text == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaValue{};
    const size_t length = std::strlen(text);
    if (length >= std::numeric_limits<uint32_t>::max()) return PLG_E_OUT_OF_MEMORY;
    const MemHandle block = os::global_alloc(static_cast<uint32_t>(length + 1), os::memory_flag::movable);
    uint8_t* bytes = os::global_address(block);
    if (bytes == nullptr) return PLG_E_OUT_OF_MEMORY;
    std::memcpy(bytes, text, length + 1);
    out->type = BOA_VALUE_STRING;
    out->payload.string = static_cast<uint32_t>(block);
    return PLG_OK;
}
BoaResult utils_string_handle_to_value(IBoaUtils*, uint32_t block, BoaValue* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaValue{};
    out->type = BOA_VALUE_STRING;
    out->payload.string = block;
    return PLG_OK;
}
BoaResult utils_point_to_value(IBoaUtils* self, const BoaPoint* point, BoaValue* out) {
    if (point == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    return boxed_value(self, *point, BOA_VALUE_POINT, &BoaValuePayload::point, out);
}
BoaResult utils_rect_to_value(IBoaUtils* self, const BoaRect* rect, BoaValue* out) {
    if (rect == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    return boxed_value(self, *rect, BOA_VALUE_RECT, &BoaValuePayload::rect, out);
}
BoaResult utils_new_graphics_context(IBoaUtils*, const BoaContextDescriptor* descriptor, IBoaGraphicsContext** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    if (descriptor == nullptr || descriptor->kind < BOA_CONTEXT_WINDOW || descriptor->kind > BOA_CONTEXT_OFFSCREEN)
        return PLG_E_INVALID_ARG;
    void* made = nullptr;
    if (const BoaResult result =
            plg_create_instance(boa_get_session(), CLSID_BoaGraphicsContext, IID_IBoaGraphicsContext, &made);
        result != PLG_OK)
        return result;
    auto* context = static_cast<IBoaGraphicsContext*>(made);
    if (const BoaResult result = context->vtbl->SetContext(context, descriptor); result != PLG_OK) {
        plg_release(context);
        return result;
    }
    *out = context;
    return PLG_OK;
}

intptr_t run_dialog(const char* source, BoaDialogProc procedure, intptr_t parameter) {
    if (source == nullptr || procedure == nullptr) return -1;
    const std::optional<ui::DialogTemplate> layout = ui::parse_dialog_template(source);
    if (!layout) return -1;
    return ui::dialog_box(
        *layout, wnd_main_window(),
        [procedure](WindowId dialog, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) -> ui::LResult {
            return procedure(static_cast<uint32_t>(dialog), static_cast<uint32_t>(message), wparam, lparam);
        },
        parameter);
}
BoaResult utils_dialog_box(IBoaUtils*, void*, const char* source, BoaDialogProc procedure) {
    return static_cast<BoaResult>(run_dialog(source, procedure, 0));
}
BoaResult utils_dialog_box_param(IBoaUtils*, void*, const char* source, BoaDialogProc procedure, intptr_t parameter) {
    return static_cast<BoaResult>(run_dialog(source, procedure, parameter));
}
BoaResult utils_get_main_window(IBoaUtils*, void*, uint32_t* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = static_cast<uint32_t>(wnd_main_window());
    return PLG_OK;
}
BoaResult utils_nearest_palette_index(IBoaUtils*, const uint8_t* rgb_bytes, uint8_t* out) {
    if (rgb_bytes == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    const std::shared_ptr<gfx::Palette>& palette = clr_get_palette();
    if (!palette) return PLG_E_BAD_STATE;
    *out = static_cast<uint8_t>(palette->nearest(rgb(rgb_bytes[0], rgb_bytes[1], rgb_bytes[2])).value_or(0));
    return PLG_OK;
}
BoaResult utils_palette_color(IBoaUtils*, int32_t index, uint8_t* rgb_bytes) {
    if (rgb_bytes == nullptr) return PLG_E_INVALID_ARG;
    const std::shared_ptr<gfx::Palette>& palette = clr_get_palette();
    if (!palette) return PLG_E_BAD_STATE;
    const gfx::PaletteEntry entry = palette->entry(static_cast<uint8_t>(index));
    rgb_bytes[0] = entry.red;
    rgb_bytes[1] = entry.green;
    rgb_bytes[2] = entry.blue;
    return PLG_OK;
}

const IBoaUtilsVtbl utils_operations{
    PLG_OBJECT_SLOTS(IBoaUtils),
    unsupported<Word>,
    unsupported<Word, Word>,
    unsupported<Word, Word, Word>,
    unsupported<Word, Word, Word, Word>,
    unsupported<Word, Word, Word, Word, Word>,
    utils_string_to_symbol,
    utils_symbol_to_string,
    utils_copy_word,
    unsupported<Word>,
    utils_value_release,
    utils_value_to_integer,
    utils_value_to_symbol,
    utils_value_to_float,
    utils_value_string_length,
    utils_value_to_string,
    utils_value_lock_string,
    utils_value_unlock_string,
    utils_value_to_point,
    utils_value_to_rect,
    utils_integer_to_value,
    utils_symbol_to_value,
    utils_float_to_value,
    utils_string_to_value,
    utils_string_handle_to_value,
    utils_point_to_value,
    utils_rect_to_value,
    utils_new_graphics_context,
    unsupported<Word>,
    unsupported<Word>,
    unsupported<Word, Word, Word>,
    unsupported<Word>,
    answers_nothing<Word, Word>,
    unsupported<Word, Word, Word, Word>,
    unsupported<Word>,
    unsupported<Word, Word, Word>,
    unsupported<Word>,
    unsupported<Word>,
    unsupported<Word>,
    utils_dialog_box,
    utils_get_main_window,
    utils_nearest_palette_index,
    utils_palette_color,
    utils_dialog_box_param,
    answers_nothing<Word>,
    answers_nothing<Word>,
};

// --- the class

BoaResult player_init(BoaPluginInstance* instance) { return plg_construct_data<PlayerData>(instance); }
// The table goes; blocks a plug-in still holds are its own to have freed.
BoaResult player_finalize(BoaPluginInstance* instance) { return plg_destroy_data<PlayerData>(instance); }

constexpr PlayerInterface player_interfaces[] = {
    {&IID_IBoaHandleMem, plg_make_object<&handle_mem_operations>},
    {&IID_IBoaUtils, plg_make_object<&utils_operations>},
    {&IID_IBoaPlayer, plg_make_object<&player_operations>},
    {&IID_IBoaInfo, plg_make_object<&info_operations>},
};

// --- symbols

struct SymbolDictionary {
    std::vector<std::string> names;
};
std::unique_ptr<SymbolDictionary> symbols;

}  // namespace

const PlayerClass& plg_player_class() {
    static const PlayerClass served{&CLSID_BoaPlayer, plg_instance_size<PlayerData>(), player_init, player_finalize,
                                    player_interfaces};
    return served;
}

void boa_create_symbol_dict() {
    if (!symbols) symbols = std::make_unique<SymbolDictionary>();
}

std::optional<BoaSymbol> boa_symbol_of(std::string_view name) {
    if (!symbols) return std::nullopt;
    name = name.substr(0, symbol_name_length);
    auto& names = symbols->names;
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& each) { return os::equal_case_blind(each, name); });
    if (found != names.end()) return static_cast<BoaSymbol>(found - names.begin() + 1);
    names.emplace_back(name);
    return static_cast<BoaSymbol>(names.size());
}

std::optional<std::string_view> boa_symbol_name(BoaSymbol symbol) {
    if (!symbols || symbol == 0 || symbol > symbols->names.size()) return std::nullopt;
    return symbols->names[symbol - 1];
}

}  // namespace qs
