/*
 * Turns stored records into display objects on the stage and back, and answers the messages the
 * stage sends them. ole_object_handler takes the messages for drawing, clicks, resizing and
 * freeing, and for saving and restoring the run state. Loading fills an OleDisplayObject from a
 * StoredOleObject; packing closes the object first and then writes its rectangle, trigger, data
 * and picture into such a record. The class data in a saved list carries only the trigger and the
 * iconic flag, so an object decoded from a list has nothing embedded until its record is loaded.
 */
#include "ole/ole_objects.h"

#include "ole/ole_container.h"
#include "platform/ui/window_dc.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/pictures/dib_helpers.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/dirty_rectangles.h"
#include "presentation/stage/display_codec.h"

namespace qs {
namespace {

// The tag of the stored record among the object's saved blocks.
inline constexpr int32_t stored_record_tag = 1;
// What saving reports for an object that has nothing to close (ERROR_CANCELLED).
inline constexpr int16_t nothing_to_save = 1223;
// Any flag but the short-row one asks for run-length coding of the picture.
inline constexpr uint16_t run_length_coding = 1;

// Null for a display object of another class; the handler then leaves it to the default handler.
OleDisplayObject* ole_of(DisplayObject& object) { return dynamic_cast<OleDisplayObject*>(&object); }

// The object over its bounds, inside its redraw area and the stage.
void draw(OleDisplayObject& object, gfx::DeviceContext& dc) {
    const gfx::SavedDc saved(dc);
    const Rect clip = object.bounds.intersection(dsp_stage_rect());
    if (!rl_select_clip(object.redraw, &clip, dc)) return;
    // Only the clip is narrowed to the redraw area. The object is still drawn to its full bounds,
    // so a partial redraw keeps position and scale.
    ole_draw_object(object, dc, object.bounds);
}

// Code 0 is a single click and any other code a double click. A single_click trigger runs on code
// 0 but not on code 1; a trigger of kind none runs on neither.
bool runs_trigger(const OleDisplayObject& object, const DisplayMessage& message) {
    const bool double_click = message.code != 0;
    return (object.trigger_kind == OleTriggerKind::single_click && !double_click) ||
           (object.trigger_kind == OleTriggerKind::double_click && double_click);
}

// The return value is 0 on every path; a failure shows only in message->code.
int32_t save_state(OleDisplayObject& object, DisplayMessage* message) {
    if (message == nullptr || message->callbacks == nullptr || !message->callbacks->save) return 0;
    if (!ole_close_object(object)) {
        message->code = nothing_to_save;
        return 0;
    }
    const std::optional<Bytes> record = ole_pack_object(object);
    // A record that cannot be packed and a save callback that refuses it are both reported as out
    // of memory.
    if (!record || !message->callbacks->save(object.id(), stored_record_tag, *record))
        message->code = state_out_of_memory;
    return 0;
}

// As with saving, the result is 0 throughout and a record that is not there is reported through
// message->code.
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

// Reads the fields in the order and widths encode_data writes them: 4 + 2 + 2 + 4 + 4 + 4 = 20
// bytes, which is class_data_size. All three have to change together.
std::unique_ptr<DisplayObject> decode_class(ByteReader& data) {
    auto object = std::make_unique<OleDisplayObject>();
    data.skip(4);  // the embedded object comes back with the saved record
    object->trigger_kind = static_cast<OleTriggerKind>(data.i16());
    object->trigger_verb = data.i16();
    object->trigger_option = data.i32();
    object->iconic = data.i32() != 0;
    data.skip(4);  // the stored picture likewise
    // One check after the last read covers every field above.
    if (!data.ok()) return nullptr;
    return object;
}

}  // namespace

// The embedded object and the picture move to the copy, so this object is left without them and
// can no longer draw or run its trigger.
std::unique_ptr<DisplayObject> OleDisplayObject::relocate() {
    auto copy = std::make_unique<OleDisplayObject>();
    copy_header_to(*copy);
    copy->embedded = std::move(embedded);
    copy->trigger_kind = trigger_kind;
    copy->trigger_verb = trigger_verb;
    copy->trigger_option = trigger_option;
    copy->iconic = iconic;
    copy->picture = std::move(picture);
    // Attached again because the display object now has a new address.
    ole_attach_display(*copy);
    return copy;
}

// The zeros at both ends fill the pointer and handle places that decode_class skips.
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
    ole_attach_display(*ole);
    switch (code) {
        case OBJ_DRAW:
            if (message != nullptr && message->dc != nullptr && ole_is_drawable(*ole) &&
                (message->code & (object_flag::back | object_flag::middle)) != 0)
                draw(*ole, *message->dc);
            return 0;
        case OBJ_HIT_TEST:
            // An object open in its server or active in place is worked on there, not on the stage.
            if (message == nullptr || !ole->embedded || !ole->bounds.contains(message->point) || ole_is_open(*ole))
                return 0;
            // -1 reports a hit, with the object named in the message; 0 above means the point
            // missed.
            message->hit = &object;
            return -1;
        case OBJ_MOUSE_DOWN:
            if (message != nullptr && ole->embedded && ole->bounds.contains(message->point) &&
                runs_trigger(*ole, *message)) {
                (void)ole_do_trigger_verb(*ole);
                // The click is used up here whatever the verb returned; other clicks go on to the
                // default handler.
                return 1;
            }
            break;
        case OBJ_SET_RECT:
            if (message != nullptr) {
                // The stage bounds and the rectangle of the embedded object are set together so
                // that they do not drift apart.
                ole->bounds = message->rect;
                ole_set_object_rect(*ole, ole->bounds);
            }
            return 0;
        case OBJ_FREE:
            // An object that will not close is not freed here. The default handler runs in either
            // case.
            if (ole->embedded && ole_close_object(*ole)) ole_free_object(*ole);
            break;
        case OBJ_WINDOW_CLOSING: ole_deactivate_active(); break;
        case OBJ_SAVE_STATE: return save_state(*ole, message);
        case OBJ_RESTORE_STATE: return restore_state(*ole, message);
        default: break;
    }
    return dsp_default_handler(object, code, message);
}

// The record is decoded here just to tell damage from a server that cannot load it, since
// ole_load_stored_object answers false for both.
std::unique_ptr<OleDisplayObject> ole_new_display_object(ByteSpan record) {
    auto object = std::make_unique<OleDisplayObject>();
    object->handler = ole_object_handler;
    object->flags = object_flag::back | object_flag::shown;
    // A damaged record is left out; an object its server cannot load stays, drawing nothing and taking no clicks.
    if (!StoredOleObject::decode(record)) return nullptr;
    (void)ole_load_stored_object(record, *object);
    return object;
}

bool ole_load_stored_object(ByteSpan record, OleDisplayObject& object) {
    const WaitCursorShown waiting;
    std::optional<StoredOleObject> stored = StoredOleObject::decode(record);
    // The embedded object has to exist before its rectangle and trigger can be set; on failure it
    // is reset, so callers can test embedded alone.
    if (!stored || !ole_create_object(object, stored->data)) {
        object.embedded.reset();
        return false;
    }
    object.bounds = stored->rect;
    ole_set_object_rect(object, object.bounds);
    ole_set_trigger_settings(object, *stored);
    // An object that no server runs shows the picture stored with it.
    if (object.embedded->live() == nullptr && !stored->picture.empty()) object.picture = std::move(stored->picture);
    ole_attach_display(object);
    return true;
}

namespace {

// The object as it looks now, drawn over white into a bitmap of its size, as a packed DIB with its colours.
std::optional<Bytes> picture_of(OleDisplayObject& object) {
    const Size size = object.bounds.size();
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    ui::WindowDc screen = ui::get_dc(dsp_window());
    gfx::DeviceContext memory = screen ? gfx::DeviceContext::compatible_with(*screen) : gfx::DeviceContext();
    const std::shared_ptr<gfx::Bitmap> bitmap = memory.create_compatible_bitmap(size);
    if (!bitmap) return std::nullopt;
    (void)memory.select_bitmap(bitmap);
    (void)memory.fill_rect(Rect::at({0, 0}, size), gfx::Brush::solid(colors::white));
    // The object's own palette comes first, then the stage's. The same palette serves the drawing
    // and the DIB, so the stored colours match what was drawn.
    std::shared_ptr<gfx::Palette> palette = ole_create_object_palette(object);
    if (!palette) palette = clr_get_palette();
    (void)memory.select_palette(palette, false);
    (void)memory.realize_palette();
    ole_draw_object(object, memory, Rect::at({0, 0}, size));
    Result<Bytes> dib = dib_from_bitmap(*bitmap, run_length_coding, 0, palette);
    if (!dib) return std::nullopt;
    return std::move(*dib);
}

}  // namespace

std::optional<Bytes> ole_pack_object(OleDisplayObject& object) {
    const WaitCursorShown waiting;
    if (!ole_close_object(object)) return std::nullopt;
    if (ole_is_running()) {
        // When no new picture can be made, for example with bounds of width 0, the object keeps
        // the picture it had and that one is stored.
        if (std::optional<Bytes> picture = picture_of(object)) object.picture = std::move(*picture);
    }
    std::optional<Bytes> data = ole_get_object_data(object);
    if (!data) return std::nullopt;
    StoredOleObject stored;
    stored.rect = object.bounds;
    ole_get_trigger_settings(object, stored);
    stored.data = std::move(*data);
    // Copied, not moved, because the display object may still need it for drawing.
    stored.picture = object.picture;
    return stored.encode();
}

void ole_install() { gfx_set_member_class(DrawObjectKind::ole, ole_object_handler, decode_class); }

}  // namespace qs
