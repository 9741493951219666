#include "engine/display/display_text.h"

#include "engine/display/display_icons.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/library_links.h"
#include "ole/ole_objects.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/stage/display_objects.h"
#include "presentation/text/embedded_values.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_layout.h"

namespace qs {

namespace {

// The tag under which a text hands its packed form to the saved run state.
constexpr int32_t packed_text_tag = 1;

void redisplay_value(IconId icon, PropertyTag property, const Value& value) {
    ex_disp_property_changed(icon, property, value);
}

}  // namespace

std::unique_ptr<DisplayObject> DisplayTextMember::relocate() {
    auto copy = std::make_unique<DisplayTextMember>();
    move_text_object_to(*copy);
    copy->icon = icon;
    copy->index = index;
    copy->last_down = last_down;
    copy->tracking = tracking;
    copy->inverted = inverted;
    copy->range_start = range_start;
    copy->range_end = range_end;
    copy->search_marks = search_marks;
    return copy;
}

void DisplayTextMember::encode_extension(ByteWriter& out) const {
    out.u32(0);  // the text's handle, which is saved through the state messages
    out.i32(icon).i16(index).i32(last_down.x).i32(last_down.y);
    out.i16(tracking ? 1 : 0).i16(inverted ? 1 : 0).i16(range_start).i16(range_end).i16(search_marks ? 1 : 0);
}

std::unique_ptr<DisplayObject> ex_textd_decode(ByteReader& data) {
    auto member = std::make_unique<DisplayTextMember>();
    txt_object_decode_into(*member, data);
    data.skip(4);
    member->icon = data.i32();
    member->index = data.i16();
    member->last_down = {data.i32(), data.i32()};
    data.skip(6);  // tracking and inversion end with the run that saved them
    member->range_start = data.i16();
    member->range_end = data.i16();
    member->search_marks = data.i16() != 0;
    data.skip(data.remaining());
    return member;
}

std::unique_ptr<DisplayTextMember> ex_textd_create(ByteSpan packed, IconId icon, int16_t file_slot, bool watch_values,
                                                   int16_t index) {
    auto member = std::make_unique<DisplayTextMember>();
    member->handler = ex_textd_handler;
    member->flags = object_flag::back | object_flag::shown;
    member->icon = icon;
    member->index = index;
    if (!txt_object_unpack(packed, file_slot, dsp_window(), *member)) return nullptr;
    TextEdit& text = *member->text;
    if (ev_embed_count(text) > 0) {
        ev_embed_refresh(text, icon, EmbedMode::values);
        if (watch_values) {
            if (const std::optional<ExpressionRange> range = ev_embed_number_range(text)) {
                for (PropertyTag property = range->lowest; property <= range->highest; ++property) {
                    (void)ex_trig_add(TriggerKind::display, icon, property, 0);
                }
            }
        }
    }
    member->bounds = ed_get_frame_rect(text);
    (void)txt_object_refresh(*member, nullptr);
    member->bounds = ed_get_frame_rect(text);
    member->redraw = RectList{};
    member->erase = RectList{};
    return member;
}

int32_t ex_text_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto& text_object = static_cast<TextObject&>(object);
    switch (code) {
        case OBJ_WINDOW_SHOWN:
            if (text_object.text) text_object.text->owner = dsp_window();
            break;
        case OBJ_WINDOW_CLOSING:
            if (text_object.text) text_object.text->owner = WindowId::none;
            break;
        case OBJ_SAVE_STATE: {
            if (!message || !message->callbacks || !message->callbacks->save) return 0;
            const Bytes packed = txt_object_pack(text_object);
            if (packed.empty() || !message->callbacks->save(object.id(), packed_text_tag, packed)) {
                message->code = state_out_of_memory;
            }
            return 0;
        }
        case OBJ_RESTORE_STATE: {
            if (!message || !message->callbacks || !message->callbacks->load) return 0;
            const std::optional<Bytes> packed = message->callbacks->load(object.id(), packed_text_tag);
            const auto file_slot = static_cast<int16_t>(message->result);
            if (!packed || !txt_object_unpack(*packed, file_slot, dsp_window(), text_object)) {
                message->code = state_out_of_memory;
            }
            return 0;
        }
        default: break;
    }
    return txt_object_handler(object, code, message);
}

int32_t ex_textd_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* member = dynamic_cast<DisplayTextMember*>(&object);
    if (!member) return dsp_default_handler(object, code, message);
    if (code == OBJ_MOUSE_DOWN && message) member->last_down = message->point;
    if (code == OBJ_RESTORE_STATE && message) {
        // The text takes its styles from the file of the library icon that the owner resolves to.
        DisplayMessage restore = *message;
        restore.result = static_cast<int32_t>(world_of(lib_resolve_icon(member->icon)));
        const int32_t answer = ex_text_handler(object, code, &restore);
        message->code = restore.code;
        return answer;
    }
    return ex_text_handler(object, code, message);
}

void ex_disp_install() {
    gfx_set_member_class(DrawObjectKind::display_text, ex_textd_handler, ex_textd_decode);
    ole_install();
    ex_trig_set_apply(TriggerKind::display, redisplay_value);
}

}  // namespace qs
