// The utilities that the player class lends plug-ins: symbols for names, conversion between the player's values
// and plain numbers, texts, points and rectangles, graphics contexts, dialog boxes and the palette; with the
// dictionary of symbol names behind them.
#include "plugins/player_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/messages/window_table.h"
#include "platform/os/case_blind.h"
#include "platform/os/memory.h"
#include "platform/ui/dialogs.h"
#include "plugins/player_classes.h"
#include "plugins/plugin_host.h"
#include "presentation/stage/colors.h"

namespace qs {
namespace {

// A name's position plus 1 is its symbol, so names may only be appended: removing or sorting them
// would change what symbols already handed out mean.
struct SymbolDictionary {
    std::vector<std::string> names;
};
// Null until boa_create_symbol_dict has run; both lookups test for that.
std::unique_ptr<SymbolDictionary> symbols;

// Fills a slot of the table with a refusal. The parameter pack gives it the number of arguments
// the slot is called with, and the arguments are ignored.
template <typename... Arguments>
BoaResult unsupported(IBoaUtils*, Arguments...) {
    return PLG_E_UNSUPPORTED;
}
// Like unsupported, but reports success. Nothing is written through the arguments, so a caller's
// variables keep what they held.
template <typename... Arguments>
BoaResult answers_nothing(IBoaUtils*, Arguments...) {
    return PLG_OK;
}
using Word = void*;

BoaResult utils_string_to_symbol(IBoaUtils*, const char* name, BoaSymbol* out) {
    if (name == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    // No name has symbol 0, so it can stand for failure in the output. The one failure possible
    // here is a dictionary that was not made, reported as out of memory.
    const std::optional<BoaSymbol> symbol = boa_symbol_of(name);
    *out = symbol.value_or(0);
    return symbol ? PLG_OK : PLG_E_OUT_OF_MEMORY;
}
BoaResult utils_symbol_to_string(IBoaUtils*, BoaSymbol symbol, char* buffer, int32_t size) {
    const std::optional<std::string_view> name = boa_symbol_name(symbol);
    if (!name || buffer == nullptr || size <= 0) return PLG_E_INVALID_ARG;
    // A name too long for the buffer is cut and still counts as success.
    plg_copy_cut(*name, buffer, size);
    return PLG_OK;
}
BoaResult utils_copy_word(IBoaUtils*, const uint32_t* from, uint32_t* to) {
    if (from == nullptr || to == nullptr) return PLG_E_INVALID_ARG;
    *to = *from;
    return PLG_OK;
}

// The allocator of the instance that the interface object belongs to. Boxed payloads are both
// allocated and freed through it, so new_payload and utils_value_release must keep using the same
// one.
IBoaAllocator* allocator_of(const void* self) { return plg_outer_of(self)->allocator; }
using BoaValuePayload = decltype(BoaValue::payload);

// Copies a payload into a fresh block by plain assignment to raw memory, which suits the number,
// point and rectangle used here but not a type with a constructor that must run. Null means that
// the allocation failed.
template <typename Payload>
Payload* new_payload(const void* self, const Payload& value) {
    IBoaAllocator* allocator = allocator_of(self);
    auto* block = static_cast<Payload*>(allocator->vtbl->Alloc(allocator, sizeof(Payload)));
    if (block != nullptr) *block = value;
    return block;
}

// The type decides who frees the payload: reals, points and rectangles go back to the instance's
// allocator, while a string is a global memory block. Other types own nothing. The value is
// cleared afterwards so that it no longer names the freed block.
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
        // Truncation goes towards zero: 2.9 gives 2 and -2.9 gives -2. A NaN is the one number
        // unequal to itself and gives 0; it has to be caught before the clamp, which would let it
        // through to the conversion. 3e9 becomes 2,147,483,647.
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
    // A value of another type leaves symbol 0 in the output, which names nothing.
    return value->type == BOA_VALUE_SYMBOL ? PLG_OK : PLG_E_INVALID_ARG;
}
BoaResult utils_value_to_float(IBoaUtils*, const BoaValue* value, double* out) {
    if (value == nullptr || out == nullptr) return PLG_E_INVALID_ARG;
    *out = 0.0;
    // Integers are accepted as well, and each 32-bit integer is exact as a double. A real without
    // a payload is refused like a wrong type.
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
    // No result means that this is not a string value; a string whose block has no address counts
    // as an empty text instead. The view points into the block and must not be used once the block
    // is freed or resized.
    if (value == nullptr || value->type != BOA_VALUE_STRING) return std::nullopt;
    const MemHandle block{value->payload.string};
    const uint8_t* bytes = os::global_address(block);
    if (bytes == nullptr) return std::string_view{};
    const size_t size = os::global_size(block);
    const auto* text = reinterpret_cast<const char*>(bytes);
    // The search is bounded by the block's size, because a block supplied through
    // utils_string_handle_to_value need not contain a zero.
    return std::string_view(text, strnlen(text, size));
}

BoaResult utils_value_string_length(IBoaUtils*, const BoaValue* value, int32_t* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    // Counts bytes without the terminator, so a buffer for utils_value_to_string needs one more
    // than this to take the whole text.
    const auto text = string_of(value);
    *out = text ? static_cast<int32_t>(text->size()) : 0;
    return text ? PLG_OK : PLG_E_INVALID_ARG;
}
BoaResult utils_value_to_string(IBoaUtils*, const BoaValue* value, char* buffer, int32_t size) {
    const auto text = string_of(value);
    if (!text || buffer == nullptr || size <= 0) return PLG_E_INVALID_ARG;
    plg_copy_cut(*text, buffer, size);
    return PLG_OK;
}
BoaResult utils_value_lock_string(IBoaUtils*, const BoaValue* value, char** out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    // A null value gets the same answer as a value of another type, and the output is already null
    // by then.
    if (value == nullptr || value->type != BOA_VALUE_STRING) return PLG_E_NOT_STRING;
    *out = reinterpret_cast<char*>(os::global_lock(MemHandle{value->payload.string}));
    return PLG_OK;
}
// Ends a utils_value_lock_string on the same value; the pointer obtained there should not be used
// afterwards.
BoaResult utils_value_unlock_string(IBoaUtils*, const BoaValue* value) {
    if (value == nullptr || value->type != BOA_VALUE_STRING) return PLG_E_NOT_STRING;
    (void)os::global_unlock(MemHandle{value->payload.string});
    return PLG_OK;
}
BoaResult utils_value_to_point(IBoaUtils*, const BoaValue* value, BoaPoint* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaPoint{};
    // The output was zeroed first, so a refused value leaves the point 0, 0 and not old contents.
    // On success the caller gets a copy that outlives the value.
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
// A value that holds its payload itself.
template <typename Field>
BoaResult plain_value(Field field, uint32_t type, Field BoaValuePayload::*member, BoaValue* out) {
    // The member pointer selects the payload field that goes with the type, and the two must
    // match, since readers trust the type alone. What the output held before is overwritten
    // without being released, so a value that owns a block has to go through utils_value_release
    // first.
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = BoaValue{};
    out->type = type;
    out->payload.*member = field;
    return PLG_OK;
}
BoaResult utils_integer_to_value(IBoaUtils*, int32_t integer, BoaValue* out) {
    return plain_value(integer, BOA_VALUE_INTEGER, &BoaValuePayload::integer, out);
}
BoaResult utils_symbol_to_value(IBoaUtils*, BoaSymbol symbol, BoaValue* out) {
    return plain_value(symbol, BOA_VALUE_SYMBOL, &BoaValuePayload::symbol, out);
}
// A value whose payload is a new block of the player's holding a copy of `payload`.
template <typename Payload>
BoaResult boxed_value(const void* self, const Payload& payload, uint32_t type, Payload* BoaValuePayload::*member,
                      BoaValue* out) {
    *out = BoaValue{};
    // The output was emptied beforehand and gets its type only once the block exists. When memory
    // runs out it is therefore an empty value, not a typed one with a null payload. As in
    // plain_value, an earlier payload is not released.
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
    // Keeps length + 1 within 32 bits: a length of 4,294,967,295 would wrap to a block of 0 bytes.
    if (length >= std::numeric_limits<uint32_t>::max()) return PLG_E_OUT_OF_MEMORY;
    // Strings live in global memory rather than in the instance's allocator, because
    // utils_value_release frees them with os::global_free and the lock functions treat the payload
    // as such a block.
    const MemHandle block = os::global_alloc(static_cast<uint32_t>(length + 1), os::memory_flag::movable);
    uint8_t* bytes = os::global_address(block);
    if (bytes == nullptr) return PLG_E_OUT_OF_MEMORY;
    // The extra byte copies the terminator along, so a plug-in that locks the string can read it
    // as an ordinary C string.
    std::memcpy(bytes, text, length + 1);
    out->type = BOA_VALUE_STRING;
    out->payload.string = static_cast<uint32_t>(block);
    return PLG_OK;
}
// Takes over the block without copying it: releasing the value later frees it, so the caller must
// not free it too. The number is that of the memory block itself, not a handle from the player's
// IBoaHandleMem table.
BoaResult utils_string_handle_to_value(IBoaUtils*, uint32_t block, BoaValue* out) {
    return plain_value(block, BOA_VALUE_STRING, &BoaValuePayload::string, out);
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
    // The kinds are tested as a range, with window the lowest and offscreen the highest accepted.
    if (descriptor == nullptr || descriptor->kind < BOA_CONTEXT_WINDOW || descriptor->kind > BOA_CONTEXT_OFFSCREEN)
        return PLG_E_INVALID_ARG;
    IBoaGraphicsContext* context = nullptr;
    if (const BoaResult result = plg_new_graphics_context(&context); result != PLG_OK) return result;
    // The caller sees the context only when it has accepted the descriptor; otherwise it is
    // released here and the output stays null.
    if (const BoaResult result = context->vtbl->SetContext(context, descriptor); result != PLG_OK) {
        plg_release(context);
        return result;
    }
    *out = context;
    return PLG_OK;
}

// Returns what the dialog ended with, or -1 when an argument is missing or the source does not
// parse. A dialog that itself ends with -1 looks the same to the caller.
intptr_t run_dialog(const char* source, BoaDialogProc procedure, intptr_t parameter) {
    if (source == nullptr || procedure == nullptr) return -1;
    const std::optional<ui::DialogTemplate> layout = ui::parse_dialog_template(source);
    if (!layout) return -1;
    return ui::dialog_box(
        *layout, wnd_main_window(),
        [procedure](WindowId dialog, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) -> ui::LResult {
            // Adapts the plug-in's procedure, which takes the window and the message as 32-bit
            // numbers. The procedure is captured by value, so the callback does not refer to this
            // function's variables.
            return procedure(static_cast<uint32_t>(dialog), static_cast<uint32_t>(message), wparam, lparam);
        },
        parameter);
}
// The result is the dialog's own, narrowed to a BoaResult, and so is not necessarily one of the
// error codes. The unnamed pointer is ignored.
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
    // Only the low byte of the index counts: 256 reads entry 0 and -1 reads entry 255.
    const gfx::PaletteEntry entry = palette->entry(static_cast<uint8_t>(index));
    rgb_bytes[0] = entry.red;
    rgb_bytes[1] = entry.green;
    rgb_bytes[2] = entry.blue;
    return PLG_OK;
}

}  // namespace

// The entries are matched to the interface's slots by position, so the refusing ones hold places
// and cannot be dropped. An entry for a slot now refused must replace the one at that position.
const IBoaUtilsVtbl plg_utils_operations{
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

// Goes through the session like a plug-in's own request, so boa_init must have opened it. The
// output must not be null, and it is written on success only; callers set theirs to null
// beforehand.
BoaResult plg_new_graphics_context(IBoaGraphicsContext** out) {
    void* made = nullptr;
    const BoaResult result =
        plg_create_instance(boa_get_session(), CLSID_BoaGraphicsContext, IID_IBoaGraphicsContext, &made);
    if (result == PLG_OK) *out = static_cast<IBoaGraphicsContext*>(made);
    return result;
}

void plg_copy_cut(std::string_view text, char* buffer, int32_t size) {
    // With size 4, "palette" becomes "pal" and the terminator; the cut counts bytes. The size must
    // be at least 1: at 0 the subtraction would wrap to a huge limit and the copy would not be
    // bounded, which is why callers test it first.
    const size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void boa_create_symbol_dict() {
    // A second call keeps the existing dictionary, and with it the symbols already given out.
    if (!symbols) symbols = std::make_unique<SymbolDictionary>();
}

std::optional<BoaSymbol> boa_symbol_of(std::string_view name) {
    if (!symbols) return std::nullopt;
    // Cut before the search, so two names that agree in their first 31 characters share a symbol,
    // and no stored name is longer than that.
    name = name.substr(0, symbol_name_length);
    auto& names = symbols->names;
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& each) { return os::equal_case_blind(each, name); });
    // The first spelling stays: if "Color" is stored first and gets 1, "COLOR" also gives 1, and
    // symbol 1 reads back as "Color".
    if (found != names.end()) return static_cast<BoaSymbol>(found - names.begin() + 1);
    names.emplace_back(name);
    // Taken after the append, so the size already is the new name's 1-based index.
    return static_cast<BoaSymbol>(names.size());
}

// The view points into the dictionary's own string. Adding a name can move the strings, so use or
// copy the view before the next boa_symbol_of, as utils_symbol_to_string does.
std::optional<std::string_view> boa_symbol_name(BoaSymbol symbol) {
    if (!symbols || symbol == 0 || symbol > symbols->names.size()) return std::nullopt;
    return symbols->names[symbol - 1];
}

}  // namespace qs
