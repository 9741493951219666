#include "ole/ole_objects.h"

#include "platform/gfx/dib.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/pictures/picture_bitmap_drawing.h"
#include "presentation/stage/dirty_rectangles.h"
#include "presentation/stage/display_codec.h"

namespace qs {
namespace {

// The tag of the stored record among the object's saved blocks.
inline constexpr int32_t stored_record_tag = 1;
// What saving reports for an object that has nothing to close (ERROR_CANCELLED).
inline constexpr int16_t nothing_to_save = 1223;

OleDisplayObject* ole_of(DisplayObject& object) { return dynamic_cast<OleDisplayObject*>(&object); }

// The stored picture stretched over the bounds, inside the object's redraw area.
void draw_picture(const OleDisplayObject& object, gfx::DeviceContext& dc) {
    const Result<gfx::PackedDib> dib = gfx::PackedDib::decode(object.picture);
    if (!dib) return;
    const gfx::SavedDc saved(dc);
    if (!rl_select_clip(object.redraw, &object.bounds, dc)) return;
    const Size size{dib->info.header.width, dib->info.header.rows()};
    (void)pig_stretch_dib(dc, object.bounds, {0, 0}, size, dib->bits, dib->info, gfx::rop::srccopy,
                          gfx::ColorUsage::rgb);
}

bool runs_trigger(const OleDisplayObject& object, const DisplayMessage& message) {
    const bool double_click = message.code != 0;
    return (object.trigger_kind == OleTriggerKind::single_click && !double_click) ||
           (object.trigger_kind == OleTriggerKind::double_click && double_click);
}

int32_t save_state(OleDisplayObject& object, DisplayMessage* message) {
    if (message == nullptr || message->callbacks == nullptr || !message->callbacks->save) return 0;
    if (!object.embedded) {
        message->code = nothing_to_save;
        return 0;
    }
    const std::optional<Bytes> record = ole_pack_object(object);
    if (!record || !message->callbacks->save(object.id(), stored_record_tag, *record))
        message->code = state_out_of_memory;
    return 0;
}

int32_t restore_state(OleDisplayObject& object, DisplayMessage* message) {
    if (message == nullptr || message->callbacks == nullptr || !message->callbacks->load) return 0;
    const std::optional<Bytes> record = message->callbacks->load(object.id(), stored_record_tag);
    if (!record) {
        message->code = state_damaged;
        return 0;
    }
    (void)ole_load_stored_object(*record, object);
    return 0;
}

std::unique_ptr<DisplayObject> decode_class(ByteReader& data) {
    auto object = std::make_unique<OleDisplayObject>();
    data.skip(4);  // the embedded object comes back with the saved record
    object->trigger_kind = static_cast<OleTriggerKind>(data.i16());
    object->trigger_verb = data.i16();
    object->trigger_option = data.i32();
    object->iconic = data.i32() != 0;
    data.skip(4);  // the stored picture likewise
    if (!data.ok()) return nullptr;
    return object;
}

}  // namespace

std::unique_ptr<DisplayObject> OleDisplayObject::relocate() {
    auto copy = std::make_unique<OleDisplayObject>();
    copy_header_to(*copy);
    copy->embedded = std::move(embedded);
    copy->trigger_kind = trigger_kind;
    copy->trigger_verb = trigger_verb;
    copy->trigger_option = trigger_option;
    copy->iconic = iconic;
    copy->picture = std::move(picture);
    return copy;
}

void OleDisplayObject::encode_data(ByteWriter& out) const {
    out.u32(0);
    out.i16(static_cast<int16_t>(trigger_kind));
    out.i16(trigger_verb);
    out.i32(trigger_option);
    out.i32(iconic ? 1 : 0);
    out.u32(0);
}

int32_t ole_object_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    OleDisplayObject* ole = ole_of(object);
    if (ole == nullptr) return dsp_default_handler(object, code, message);
    switch (code) {
        case OBJ_DRAW:
            if (message != nullptr && message->dc != nullptr && ole->embedded &&
                (message->code & (object_flag::back | object_flag::middle)) != 0)
                draw_picture(*ole, *message->dc);
            return 0;
        case OBJ_HIT_TEST:
            if (message == nullptr || !ole->bounds.contains(message->point)) return 0;
            message->hit = &object;
            return -1;
        case OBJ_MOUSE_DOWN:
            // No container runs the object here, so its trigger verb has nothing to act on; the click is taken.
            if (message != nullptr && ole->embedded && ole->bounds.contains(message->point) &&
                runs_trigger(*ole, *message))
                return 1;
            break;
        case OBJ_SET_RECT:
            if (message != nullptr) ole->bounds = message->rect;
            return 0;
        case OBJ_FREE: ole->embedded.reset(); break;
        case OBJ_SAVE_STATE: return save_state(*ole, message);
        case OBJ_RESTORE_STATE: return restore_state(*ole, message);
        default: break;
    }
    return dsp_default_handler(object, code, message);
}

std::unique_ptr<OleDisplayObject> ole_new_display_object(ByteSpan record) {
    auto object = std::make_unique<OleDisplayObject>();
    object->handler = ole_object_handler;
    object->flags = object_flag::back | object_flag::shown;
    if (!ole_load_stored_object(record, *object)) return nullptr;
    return object;
}

bool ole_load_stored_object(ByteSpan record, OleDisplayObject& object) {
    std::optional<StoredOleObject> stored = StoredOleObject::decode(record);
    if (!stored) {
        object.embedded.reset();
        return false;
    }
    object.embedded = PictureOnlyObject{std::move(stored->data)};
    object.bounds = stored->rect;
    object.trigger_kind = stored->trigger_kind;
    object.trigger_verb = stored->trigger_verb;
    object.trigger_option = stored->trigger_option;
    object.iconic = stored->iconic;
    if (!stored->picture.empty()) object.picture = std::move(stored->picture);
    return true;
}

std::optional<Bytes> ole_pack_object(const OleDisplayObject& object) {
    if (!object.embedded) return std::nullopt;
    StoredOleObject stored;
    stored.rect = object.bounds;
    stored.trigger_kind = object.trigger_kind;
    stored.trigger_verb = object.trigger_verb;
    stored.trigger_option = static_cast<int16_t>(object.trigger_option);
    stored.iconic = object.iconic;
    stored.data = object.embedded->data;
    stored.picture = object.picture;
    return stored.encode();
}

void ole_install() { gfx_set_member_class(DrawObjectKind::ole, ole_object_handler, decode_class); }

}  // namespace qs
