#include "builtins/external_code_objects.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "builtins/user_code.h"
#include "builtins/user_code_signatures.h"
#include "engine/display/engine_objects.h"
#include "engine/session/idle.h"
#include "foundation/files/file_spec.h"
#include "foundation/flowline/node_record.h"
#include "foundation/memory/memory.h"
#include "platform/os/case_blind.h"
#include "platform/os/memory.h"
#include "plugins/player_classes.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/stage/dirty_rectangles.h"

namespace qs {
namespace {

// What a creation record may carry.
inline constexpr size_t callback_name_limit = 64;
inline constexpr size_t object_name_limit = 255;
// The plane numbers of the creation record.
inline constexpr int32_t plane_middle = 1;
inline constexpr int32_t plane_front = 2;
// The tag of the library's saved state among the object's blocks.
inline constexpr int32_t saved_state_tag = 1;
// A code that senders may not pass on to the callback.
inline constexpr uint16_t reserved_code = 0x7000;

class ExternalCodeObject : public DisplayObject {
public:
    IconId icon{};
    std::string library;        // the path as the creation record gave it
    std::string callback_name;  // an export name, or "@" and an ordinal
    std::string name;
    Bytes data;
    QsObjectCallback callback = nullptr;

    std::unique_ptr<DisplayObject> relocate() override;
    size_t stored_data_size() const override;
    void encode_data(ByteWriter& out) const override;
};

// Stored class data: the owning icon, then the library path, the callback name, the object name and the data,
// each a u16 length and its bytes. No pointer is stored: restoring finds the callback again.
std::unique_ptr<DisplayObject> decode_class(ByteReader& in) {
    auto object = std::make_unique<ExternalCodeObject>();
    object->icon = static_cast<IconId>(in.i32());
    const auto text = [&in] {
        const uint16_t length = in.u16();
        const ByteSpan bytes = in.bytes(length);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    object->library = text();
    object->callback_name = text();
    object->name = text();
    const uint16_t length = in.u16();
    const ByteSpan bytes = in.bytes(length);
    object->data.assign(bytes.begin(), bytes.end());
    if (!in.ok() || object->data.size() > QS_OBJECT_DATA_LIMIT) return nullptr;
    return object;
}

size_t ExternalCodeObject::stored_data_size() const {
    return 4 + 4 * 2 + library.size() + callback_name.size() + name.size() + data.size();
}

void ExternalCodeObject::encode_data(ByteWriter& out) const {
    out.i32(static_cast<int32_t>(icon));
    for (const std::string* text : {&library, &callback_name, &name}) {
        out.u16(static_cast<uint16_t>(text->size()));
        out.bytes(ByteSpan{reinterpret_cast<const uint8_t*>(text->data()), text->size()});
    }
    out.u16(static_cast<uint16_t>(data.size()));
    out.bytes(data);
}

std::unique_ptr<DisplayObject> ExternalCodeObject::relocate() {
    auto copy = std::make_unique<ExternalCodeObject>();
    copy_header_to(*copy);
    copy->icon = icon;
    copy->library = std::move(library);
    copy->callback_name = std::move(callback_name);
    copy->name = std::move(name);
    copy->data = std::move(data);
    copy->callback = callback;
    return copy;
}

ExternalCodeObject* external_of(DisplayObject& object) { return dynamic_cast<ExternalCodeObject*>(&object); }

intptr_t packed_point(Point at) {
    return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(at.y) << 16) | (at.x & 0xFFFF)));
}

int32_t call(ExternalCodeObject& object, int32_t code, int32_t value = 0, intptr_t parameter = 0) {
    if (object.callback == nullptr) return 0;
    QsObjectRecord record{};
    record.size = sizeof record;
    record.object = static_cast<int32_t>(object.id());
    record.icon = static_cast<int16_t>(number_of(object.icon));
    record.window = static_cast<uint32_t>(ex_presentation_window());
    record.value = value;
    record.parameter = parameter;
    record.rect[0] = object.bounds.left;
    record.rect[1] = object.bounds.top;
    record.rect[2] = object.bounds.right;
    record.rect[3] = object.bounds.bottom;
    record.data = object.data.empty() ? nullptr : object.data.data();
    record.data_length = static_cast<uint32_t>(object.data.size());
    record.name = object.name.c_str();
    return object.callback(&record, code);
}

// The library, kept for the session as the piece's function libraries are, and the callback in it.
QsObjectCallback find_callback(const std::string& library, const std::string& callback_name, IconId file_icon,
                               bool& library_found) {
    const os::ModuleId module = uc_library_module(FileSpec{library}, file_icon, false);
    library_found = module != os::ModuleId::none;
    if (!library_found) return nullptr;
    return reinterpret_cast<QsObjectCallback>(uc_resolve_export(module, callback_name));
}

void draw(ExternalCodeObject& object, gfx::DeviceContext& dc) {
    const gfx::SavedDc saved(dc);
    if (!rl_select_clip(object.redraw, &object.bounds, dc)) return;
    const DcId lent = plg_lend_dc(dc);
    (void)call(object, QS_OBJECT_DRAW, static_cast<int32_t>(lent));
    plg_release_dc(lent);
}

// Whether a SetProperty, GetProperty or CloseWindow is the object's to answer. The walk that delivers them reaches
// an icon's shapes both through the icon's object and one by one, so the object marks the request as answered.
bool names_me(const ExternalCodeObject& object, DisplayMessage* message) {
    if (message == nullptr || object.has(object_flag::removed) || object.name.empty() ||
        !os::equal_case_blind(object.name, message->window_name) || message->object_id == object.id())
        return false;
    message->object_id = object.id();
    return true;
}

// The answer of a GetProperty: a text block the library made, which the player checks and frees.
void take_answer(ExternalCodeObject& object, DisplayMessage& message) {
    if (message.property_answer || message.property == nullptr) return;
    const std::string property(message.property->name);
    const QsPropertyRequest request{property.c_str(), ""};
    const auto block = static_cast<MemHandle>(
        static_cast<uint32_t>(call(object, QS_OBJECT_GET_PROPERTY, 0, reinterpret_cast<intptr_t>(&request))));
    if (block == MemHandle::none) return;
    const MemHandle checked = uc_take_text_result(block, object.callback_name);
    if (checked == MemHandle::none) return;
    {
        const MemLock lock{checked};
        const MutableByteSpan bytes = lock.bytes();
        const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
        message.property_answer = std::string(bytes.begin(), end);
    }
    mem_free(checked);
}

void set_property(ExternalCodeObject& object, const DisplayMessage& message) {
    if (message.property == nullptr) return;
    const std::string property(message.property->name);
    const std::string value(message.property->value);
    const QsPropertyRequest request{property.c_str(), value.c_str()};
    (void)call(object, QS_OBJECT_SET_PROPERTY, 0, reinterpret_cast<intptr_t>(&request));
}

int32_t save_state(ExternalCodeObject& object, DisplayMessage* message) {
    if (message == nullptr || message->callbacks == nullptr || !message->callbacks->save) return 0;
    const auto block = static_cast<MemHandle>(static_cast<uint32_t>(call(object, QS_OBJECT_SAVE)));
    if (block == MemHandle::none || !os::global_is_valid(block)) return 0;
    bool saved = false;
    {
        const MemLock lock{block};
        saved = lock && message->callbacks->save(object.id(), saved_state_tag, lock.bytes());
    }
    mem_free(block);
    if (!saved) message->code = state_out_of_memory;
    return 0;
}

// The library is loaded again and handed what it saved; an object whose library or callback is gone stays on the
// stage, silent.
int32_t restore_state(ExternalCodeObject& object, DisplayMessage* message) {
    bool library_found = false;
    object.callback = find_callback(object.library, object.callback_name, object.icon, library_found);
    if (object.callback == nullptr || message == nullptr || message->callbacks == nullptr || !message->callbacks->load)
        return 0;
    const std::optional<Bytes> saved = message->callbacks->load(object.id(), saved_state_tag);
    if (!saved) return 0;
    const MemHandle block = mem_alloc_copy(*saved);
    if (block == MemHandle::none) return 0;
    (void)call(object, QS_OBJECT_RESTORE, static_cast<int32_t>(block));
    mem_free(block);
    return 0;
}

int32_t object_handler(DisplayObject& display, DisplayMessageCode code, DisplayMessage* message) {
    ExternalCodeObject* object = external_of(display);
    if (object == nullptr) return dsp_default_handler(display, code, message);
    const bool removed = object->has(object_flag::removed);
    switch (code) {
        case OBJ_DRAW:
            if (message != nullptr && message->dc != nullptr && !removed) draw(*object, *message->dc);
            return 0;
        case OBJ_HIT_TEST:
            if (message == nullptr || removed || !object->bounds.contains(message->point)) return 0;
            if (call(*object, QS_OBJECT_HIT_TEST, 0, packed_point(message->point)) != 0) return 0;
            message->hit = &display;
            return -1;
        case OBJ_MOUSE_DOWN:
            if (message == nullptr || removed) return 0;
            return call(*object, message->code != 0 ? QS_OBJECT_DOUBLE_CLICK : QS_OBJECT_MOUSE_DOWN, 0,
                        packed_point(message->point));
        case OBJ_MOUSE_UP:
        case OBJ_MOUSE_MOVE:
            if (message != nullptr && !removed)
                (void)call(*object, code == OBJ_MOUSE_UP ? QS_OBJECT_MOUSE_UP : QS_OBJECT_MOUSE_MOVE, 0,
                           packed_point(message->point));
            return 0;
        case OBJ_WINDOW_SHOWN: (void)call(*object, QS_OBJECT_WINDOW_SHOWN); break;
        case OBJ_WINDOW_CLOSING: (void)call(*object, QS_OBJECT_WINDOW_CLOSES); break;
        case OBJ_SET_PROPERTY:
            if (names_me(*object, message)) set_property(*object, *message);
            return 0;
        case OBJ_GET_PROPERTY:
            if (names_me(*object, message)) take_answer(*object, *message);
            return 0;
        case OBJ_CLOSE_WINDOW:
            if (names_me(*object, message) && call(*object, QS_OBJECT_CLOSE) == 0) (void)display.send(OBJ_HIDE);
            return 0;
        case OBJ_SET_RECT:
            if (message != nullptr) object->bounds = message->rect;
            return 0;
        case OBJ_FREE:
            (void)call(*object, QS_OBJECT_FREED);
            object->callback = nullptr;
            break;
        case OBJ_SAVE_STATE: return save_state(*object, message);
        case OBJ_RESTORE_STATE: return restore_state(*object, message);
        default: break;
    }
    return dsp_default_handler(display, code, message);
}

// The live external-code object of the id, wherever among the icons' shapes it is.
ExternalCodeObject* find_object(ObjectId id) {
    if (id == ObjectId::none) return nullptr;
    ExternalCodeObject* found = nullptr;
    const ObjectCallback match = [id, &found](DisplayObject& object) {
        if (object.id() != id || object.handler != object_handler || object.has(object_flag::removed)) return 0;
        found = external_of(object);
        return found != nullptr ? 1 : 0;
    };
    (void)dsp_find_by_callback(nullptr, match);
    return found;
}

std::string text_of(const char* text, size_t limit) {
    if (text == nullptr) return {};
    return std::string(text, strnlen(text, limit));
}

uint16_t plane_flag(int32_t plane) {
    if (plane == plane_middle) return object_flag::middle;
    if (plane == plane_front) return object_flag::front;
    return object_flag::back;
}

}  // namespace

int32_t uc_create_object(const QsObjectCreation& record, IconId file_icon) {
    if (record.data_length > QS_OBJECT_DATA_LIMIT) return QS_CREATE_DATA_TOO_LONG;
    if (record.library == nullptr || *record.library == '\0') return QS_CREATE_NO_LIBRARY;
    auto object = std::make_unique<ExternalCodeObject>();
    object->handler = object_handler;
    object->flags = plane_flag(record.plane) | object_flag::shown;
    object->bounds = Rect{record.rect[0], record.rect[1], record.rect[2], record.rect[3]};
    object->icon = file_icon;
    object->library = record.library;
    object->callback_name = text_of(record.callback, callback_name_limit);
    if (record.size >= sizeof(QsObjectCreation)) object->name = text_of(record.name, object_name_limit);
    if (record.data != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(record.data);
        object->data.assign(bytes, bytes + record.data_length);
    }
    if (FileSpec{object->library}.GetPath().value_or(std::string{}).empty()) return QS_CREATE_NO_MEMORY;
    if (object->callback_name.empty()) return QS_CREATE_NO_CALLBACK;
    bool library_found = false;
    object->callback = find_callback(object->library, object->callback_name, file_icon, library_found);
    if (!library_found) return QS_CREATE_NO_LIBRARY;
    if (object->callback == nullptr) return QS_CREATE_NO_CALLBACK;
    // The shapes external code adds sit above those of the graphics functions, in the same layer.
    EngineObject* picture = ex_fcnpic_get_object(file_icon, function_picture_layer);
    if (picture == nullptr) return QS_CREATE_NO_MEMORY;
    DisplayObject& member = picture->list.insert(std::move(object), nullptr);
    picture->bounds = picture->bounds.united(member.bounds);
    (void)member.send(OBJ_INVALIDATE);
    ExternalCodeObject& made = *external_of(member);
    (void)call(made, QS_OBJECT_CREATED);
    return static_cast<int32_t>(member.id());
}

void uc_hide_object(ObjectId id) {
    if (ExternalCodeObject* object = find_object(id)) (void)object->send(OBJ_HIDE);
}

int32_t uc_call_object(uint16_t code, const QsObjectCall& request) {
    ExternalCodeObject* object = find_object(static_cast<ObjectId>(request.object));
    if (object == nullptr || code == reserved_code) return 0;
    return call(*object, code, static_cast<int16_t>(request.value), request.parameter);
}

void uc_update_object(const QsObjectArea& area) {
    ExternalCodeObject* object = find_object(static_cast<ObjectId>(area.object));
    if (object == nullptr) return;
    const Rect rect{area.rect[0], area.rect[1], area.rect[2], area.rect[3]};
    if (area.kind == QS_AREA_ERASE)
        dsp_add_erase_rect(*object, rect);
    else
        dsp_add_redraw_rect(*object, rect);
}

bool uc_move_object(ObjectId id, IconId icon) {
    ExternalCodeObject* object = find_object(id);
    if (object == nullptr || icon == IconId{}) return false;
    EngineObject* picture = ex_fcnpic_get_object(icon, function_picture_layer);
    if (picture == nullptr) return false;
    ObjectList* from = nullptr;
    const ObjectCallback holder = [object, &from](DisplayObject& candidate) {
        ObjectList* members = candidate.members();
        if (members == nullptr) return 0;
        for (DisplayObject& member : *members)
            if (&member == object) from = members;
        return from != nullptr ? 1 : 0;
    };
    (void)dsp_find_by_callback(nullptr, holder);
    if (from == nullptr || from == &picture->list || from->locks() != 0) return from == &picture->list;
    (void)object->send(OBJ_ERASE);
    std::unique_ptr<DisplayObject> taken = from->remove(*object);
    external_of(*taken)->icon = icon;
    DisplayObject& moved = picture->list.insert_as(std::move(taken), nullptr, id);
    picture->bounds = picture->bounds.united(moved.bounds);
    (void)moved.send(OBJ_INVALIDATE);
    return true;
}

void uc_install_objects() { gfx_set_member_class(DrawObjectKind::external_code, object_handler, decode_class); }

}  // namespace qs
