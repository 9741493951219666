// The messages that external code sends the player through its host table: palettes, expressions compiled and
// evaluated for the running icon, variables read and written, and the sound stopped. They reach the player only
// from the modules it loaded, since their records are read in the sender's memory.
#include <cstring>
#include <vector>

#include "builtins/external_code_objects.h"
#include "builtins/user_code.h"
#include "engine/icons/sound_icons.h"
#include "engine/session/idle.h"
#include "foundation/flowline/nodes.h"
#include "foundation/memory/memory.h"
#include "language/evaluator.h"
#include "language/parser.h"
#include "language/scanner.h"
#include "language/variable_store.h"
#include "platform/gfx/palette.h"
#include "platform/os/memory.h"
#include "presentation/stage/colors.h"
#include "presentation/transitions/transitions.h"
#include "quillscape/function_library.h"

namespace qs {
namespace {

namespace api_message {
inline constexpr uint32_t first = QS_MSG_CREATE_OBJECT;
inline constexpr uint32_t create_object = QS_MSG_CREATE_OBJECT;
inline constexpr uint32_t hide_object = QS_MSG_HIDE_OBJECT;
inline constexpr uint32_t call_object = QS_MSG_CALL_OBJECT;
inline constexpr uint32_t update_object = QS_MSG_UPDATE_OBJECT;
inline constexpr uint32_t move_object = QS_MSG_MOVE_OBJECT;
inline constexpr uint32_t current_palette = QS_MSG_CURRENT_PALETTE;
inline constexpr uint32_t set_palette = QS_MSG_SET_PALETTE;
inline constexpr uint32_t piece_palette = QS_MSG_PIECE_PALETTE;
inline constexpr uint32_t compile = QS_MSG_COMPILE;
inline constexpr uint32_t evaluate = QS_MSG_EVALUATE;
inline constexpr uint32_t evaluate_text = QS_MSG_EVALUATE_TEXT;
inline constexpr uint32_t get_variable = QS_MSG_GET_VARIABLE;
inline constexpr uint32_t set_variable = QS_MSG_SET_VARIABLE;
inline constexpr uint32_t stop_sound = QS_MSG_STOP_SOUND;
inline constexpr uint32_t last = 0x600D;
}  // namespace api_message

namespace set_palette_flag {
inline constexpr intptr_t no_static = 1;
inline constexpr intptr_t as_is = 2;
}  // namespace set_palette_flag

ui::LResult code(EvError error) { return static_cast<ui::LResult>(error); }

// The icon whose expression is being evaluated, else the piece's root.
IconId file_icon() {
    const IconId running = ev_current_icon();
    return running != 0 ? running : icon_id(var_piece_world(), icon_number::root);
}

// --- palettes: modules know them by ids the player hands out, each palette keeping its id while the player runs

struct LentPalette {
    std::shared_ptr<gfx::Palette> palette;
    uint32_t id;
};
std::vector<LentPalette> lent_palettes;

uint32_t palette_id_of(const std::shared_ptr<gfx::Palette>& palette) {
    if (!palette) return 0;
    for (const LentPalette& lent : lent_palettes)
        if (lent.palette == palette) return lent.id;
    const auto id = static_cast<uint32_t>(lent_palettes.size() + 1);
    lent_palettes.push_back({palette, id});
    return id;
}

const gfx::Palette* palette_of(uint32_t id) {
    if (id == 0 || id > lent_palettes.size()) return nullptr;
    return lent_palettes[id - 1].palette.get();
}

// --- results

// Writes the value in the wanted type: a text as a new block the sender owns. The value fields stay zero on an
// error.
template <typename Fields>
EvError store_result(Value& value, int32_t& type, Fields& fields, QsBlock Fields::*text) {
    std::memset(&fields, 0, sizeof fields);
    if (type == QS_TYPE_ANY) {
        type = value.is_integer() ? QS_TYPE_INTEGER : value.is_real() ? QS_TYPE_REAL : QS_TYPE_STRING;
    }
    switch (type) {
        case QS_TYPE_STRING: {
            const std::string content = ev_value_text(value);
            const MemHandle block = ev_text_block(content.size());
            uint8_t* bytes = os::global_address(block);
            if (bytes == nullptr) return EvError::out_of_memory;
            std::memcpy(bytes, content.c_str(), content.size() + 1);
            fields.*text = static_cast<QsBlock>(block);
            return EvError::none;
        }
        case QS_TYPE_INTEGER:
            if (!ev_convert(value, ValueType::integer)) return EvError::out_of_memory;
            fields.integer = value.integer();
            return EvError::none;
        case QS_TYPE_REAL:
            if (!ev_convert(value, ValueType::real)) return EvError::out_of_memory;
            fields.real = value.real();
            return EvError::none;
        default: return EvError::callback_parameter;
    }
}

using ExpressionResult = decltype(QsExpressionRecord::result);
using VariableValue = decltype(QsVariableRecord::value);

// --- expressions

EvError compile(QsExpressionRecord& record) {
    record.compiled = 0;
    record.compiled_size = 0;
    record.error_position = 0;
    record.error_length = 0;
    if (record.source == nullptr) return EvError::callback_parameter;
    ScanOptions options;
    options.mode = ScanMode::expression;
    const CompileResult compiled = ev_compile(file_icon(), record.source, options);
    if (compiled.error != EvError::none) {
        record.error_position = static_cast<int32_t>(compiled.error_position);
        record.error_length = static_cast<int32_t>(compiled.error_length);
        return compiled.error;
    }
    const MemHandle block = mem_alloc_copy(compiled.block);
    if (block == MemHandle::none) return EvError::out_of_memory;
    record.compiled = static_cast<QsBlock>(block);
    record.compiled_size = static_cast<uint32_t>(compiled.block.size());
    return EvError::none;
}

EvError evaluate(QsExpressionRecord& record) {
    const MemHandle block{record.compiled};
    const uint8_t* bytes = os::global_address(block);
    if (bytes == nullptr || record.type < QS_TYPE_STRING || record.type > QS_TYPE_ANY) {
        std::memset(&record.result, 0, sizeof record.result);
        return EvError::callback_parameter;
    }
    const Bytes compiled(bytes, bytes + os::global_size(block));
    Value value;
    if (const EvError error = ev_evaluate(file_icon(), compiled, value, true); error != EvError::none) {
        std::memset(&record.result, 0, sizeof record.result);
        return error;
    }
    return store_result(value, record.type, record.result, &ExpressionResult::text);
}

// --- variables

struct ResolvedName {
    EvError error = EvError::none;
    VariableRef ref;
};

ResolvedName resolve(const QsVariableRecord& record, bool may_create) {
    ResolvedName out;
    if (record.name == nullptr) {
        out.error = EvError::callback_parameter;
        return out;
    }
    const IconId icon = record.icon;
    const std::string_view title = record.icon_title != nullptr ? std::string_view(record.icon_title) : "";
    if (record.icon_title == nullptr && icon != 0 && !nd_is_valid(icon)) {
        out.error = EvError::unknown_icon;
        return out;
    }
    out.error = ev_resolve_name(file_icon(), record.name, record.icon_title != nullptr ? &title : nullptr,
                                number_of(icon), out.ref);
    const bool plain = record.icon_title == nullptr && icon == 0;
    if (out.error == EvError::unknown_variable && may_create && plain && (record.flags & QS_VARIABLE_CREATE) != 0) {
        const VariableId made = var_new_runtime_var(record.name);
        if (made == variable_id::none) return {EvError::out_of_memory, {}};
        out = {EvError::none, {0, made}};
    }
    return out;
}

IconId reference_icon(VariableRef ref) { return ref.icon == 0 ? IconId{0} : icon_id(world_of(file_icon()), ref.icon); }

EvError get_variable(QsVariableRecord& record) {
    const ResolvedName name = resolve(record, false);
    if (name.error != EvError::none) {
        std::memset(&record.value, 0, sizeof record.value);
        return name.error;
    }
    Value value;
    (void)var_get(file_icon(), name.ref.id, reference_icon(name.ref), value);
    return store_result(value, record.type, record.value, &VariableValue::block);
}

EvError set_variable(const QsVariableRecord& record) {
    const ResolvedName name = resolve(record, true);
    if (name.error != EvError::none) return name.error;
    if (!ev_name_is_variable(name.ref)) return EvError::improper_assignment;
    const IconId icon = file_icon();
    switch (record.type) {
        case QS_TYPE_STRING:
            var_set_text(icon, name.ref.id, reference_icon(name.ref),
                         record.value.text != nullptr ? std::string_view(record.value.text) : std::string_view{});
            return EvError::none;
        case QS_TYPE_INTEGER:
            var_set_int(icon, name.ref.id, reference_icon(name.ref), record.value.integer);
            return EvError::none;
        case QS_TYPE_REAL:
            var_set(icon, name.ref.id, reference_icon(name.ref), Value::of_real(record.value.real));
            return EvError::none;
        default: return EvError::callback_parameter;
    }
}

template <typename Record>
Record* record_at(ui::LParam lparam) {
    return reinterpret_cast<Record*>(lparam);
}

ui::LResult dispatch(uint32_t message, ui::WParam wparam, ui::LParam lparam) {
    switch (message) {
        case api_message::create_object: {
            const auto* record = record_at<const QsObjectCreation>(lparam);
            return record != nullptr ? uc_create_object(*record, file_icon()) : QS_CREATE_NO_LIBRARY;
        }
        case api_message::hide_object: uc_hide_object(static_cast<ObjectId>(lparam)); return 0;
        case api_message::call_object: {
            const auto* request = record_at<const QsObjectCall>(lparam);
            return request != nullptr ? uc_call_object(static_cast<uint16_t>(wparam), *request) : 0;
        }
        case api_message::update_object:
            if (const auto* area = record_at<const QsObjectArea>(lparam)) uc_update_object(*area);
            return 0;
        case api_message::move_object:
            return uc_move_object(static_cast<ObjectId>(wparam), static_cast<IconId>(lparam)) ? 0 : -1;
        case api_message::current_palette: return static_cast<ui::LResult>(palette_id_of(clr_get_palette()));
        case api_message::set_palette: {
            trn_current().pending = false;
            const gfx::Palette* palette = palette_of(static_cast<uint32_t>(wparam));
            if (palette == nullptr) return 0;
            return clr_set_palette(*palette, (lparam & set_palette_flag::no_static) != 0,
                                   (lparam & set_palette_flag::as_is) != 0)
                       ? 1
                       : 0;
        }
        case api_message::piece_palette:
            trn_current().pending = false;
            (void)clr_load_file_palette();
            return 0;
        case api_message::compile:
        case api_message::evaluate:
        case api_message::evaluate_text: {
            auto* record = record_at<QsExpressionRecord>(lparam);
            if (record == nullptr) return code(EvError::callback_parameter);
            if (message == api_message::compile) return code(compile(*record));
            if (message == api_message::evaluate) return code(evaluate(*record));
            if (const EvError error = compile(*record); error != EvError::none) return code(error);
            const EvError error = evaluate(*record);
            mem_free(MemHandle{record->compiled});
            record->compiled = 0;
            record->compiled_size = 0;
            return code(error);
        }
        case api_message::get_variable:
        case api_message::set_variable: {
            auto* record = record_at<QsVariableRecord>(lparam);
            if (record == nullptr) return code(EvError::callback_parameter);
            return code(message == api_message::get_variable ? get_variable(*record) : set_variable(*record));
        }
        case api_message::stop_sound: (void)snd_stop(true); return 0;
        default: return 0;
    }
}

}  // namespace

bool uc_dispatch_api_message(WindowId window, uint32_t message, ui::WParam wparam, ui::LParam lparam,
                             ui::LResult& result) {
    result = 0;
    if (message < api_message::first || message > api_message::last) return false;
    if (window == WindowId::none || window != ex_presentation_window()) return false;
    result = dispatch(message, wparam, lparam);
    return true;
}

}  // namespace qs
