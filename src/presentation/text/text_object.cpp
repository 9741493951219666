// text/text_object.cpp: the class procedure of texts on the stage.
#include "presentation/text/text_object.h"

#include <algorithm>
#include <cstdlib>

#include "presentation/drawing/draw_attributes.h"
#include "presentation/drawing/draw_primitives.h"
#include "presentation/stage/dirty_rectangles.h"
#include "presentation/stage/screen_update.h"
#include "presentation/text/embedded_values.h"
#include "presentation/text/packed_text.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_input.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"
#include "presentation/text/text_scrolling.h"

namespace qs {
namespace {

// Set while a press on a field's bar is tracked: the field may be redrawn from inside the tracking loop, through
// whichever object the messages of that loop reach.
bool tracking_scroll = false;

// Characters 0 to this are the whole of any text.
constexpr int32_t whole_text_end = 0x7FFF;

// Both modes fill the text's background before the glyphs, so such a text can be redrawn over
// itself. For any other mode the callers queue an erase, which has what lies below drawn again
// first.
bool opaque_mode(const TextEdit& text) {
    const int16_t mode = text.display_mode;
    return mode == static_cast<int16_t>(DrawMode::opaque) || mode == static_cast<int16_t>(DrawMode::opaque_objects);
}

bool in_back_or_middle(int16_t mask) { return (mask & (object_flag::back | object_flag::middle)) != 0; }

// Cut to the stage, so the areas clipped and queued with it do not reach beyond it.
Rect frame_on_stage(const TextEdit& text) { return ed_get_frame_rect(text).intersection(dsp_stage_rect()); }

// The field's outline: around the bounds, its right edge against the bar.
void draw_field_frame(const TextObject& object, gfx::DeviceContext& dc) {
    DrawAttributes pen;
    pen.mode = static_cast<uint8_t>(DrawMode::opaque_objects);
    pen.fill_on = 0;
    pen.pen_on = 1;
    pen.pen_width = 1;
    pen.pen_height = 1;
    pen.pen_color = ColorRef{0};
    pen.pen_pattern = solid_pattern;
    const Rect& b = object.bounds;
    gfx_draw_rect(dc, pen, b.left - 1, b.top - 1, b.right, b.bottom + 1, dsp_back_color());
}

void draw(TextObject& object, DisplayMessage& message) {
    TextEdit& text = *object.text;
    if (message.dc == nullptr) return;
    gfx::DeviceContext& dc = *message.dc;
    // Here message.code carries the planes being drawn. The text, its frame and its bar belong to
    // the back and middle passes; the front pass only shows the caret, and by then the clip set in
    // this block has been given back with `saved`.
    if (in_back_or_middle(message.code)) {
        const Rect frame = frame_on_stage(text);
        const gfx::SavedDc saved(dc);
        if (rl_select_clip(object.redraw, &frame, dc)) {
            ed_draw(text, dc, &frame);
            if (text.scrolling_field) {
                draw_field_frame(object, dc);
                ed_draw_scroll_bar(text, dc);
            }
        }
    }
    if (ed_is_active(text) && (message.code & object_flag::front) != 0) ed_show_caret(text, &dc);
}

int32_t hit_test(TextObject& object, DisplayMessage& message) {
    TextEdit& text = *object.text;
    if (!ed_get_frame_rect(text).contains(message.point)) return 0;
    // An opaque or scrolling text is hit anywhere in its frame. A transparent one is hit only
    // where txt_object_hot_hit finds a character, so a point beside its words answers 0.
    const bool anywhere = opaque_mode(text) || text.scrolling_field;
    if (!anywhere && !txt_object_hot_hit(object, message.point.x, message.point.y, 2)) return 0;
    message.hit = &object;
    return -1;
}

// The redraw hook of a field that scrolls: what it uncovers is drawn again, from below when the text is
// transparent.
void scroll_redraw(TextEdit& text, void* hooked, const Rect& area) {
    if (hooked == nullptr) return;
    auto& object = *static_cast<DisplayObject*>(hooked);
    if (opaque_mode(text)) {
        dsp_add_redraw_rect(object, area);
    } else {
        dsp_add_erase_rect(object, area);
    }
    dsp_request_update();
}

// Only a press on the bar of a text that can scroll is handled here, and it answers 1; any other
// press, or a missing message, goes to the default handler.
int32_t mouse_down(TextObject& object, DisplayMessage* message) {
    TextEdit& text = *object.text;
    if (message == nullptr || !ed_can_scroll(text) || !ed_get_scroll_bar_rect(text).contains(message->point)) {
        return dsp_default_handler(object, OBJ_MOUSE_DOWN, message);
    }
    const MessageDc dc(message->dc);
    // The hook and the flag must be in place before the tracking call, which returns only when the
    // tracking is over: what scrolling uncovers in the meantime is queued through scroll_redraw.
    ed_set_draw_hook(text, scroll_redraw, &object);
    tracking_scroll = true;
    (void)ed_scroll_mouse_down(text, dc.get(), message->point.x, message->point.y);
    tracking_scroll = false;
    // The hook holds a plain pointer to the object, so it is taken away as soon as tracking ends
    // and cannot outlive the object.
    ed_set_draw_hook(text, nullptr, nullptr);
    return 1;
}

// Shared by two messages: OBJ_INVALIDATE queues a redraw, while OBJ_ERASE queues an erase of the
// same frame.
void invalidate(TextObject& object, DisplayMessageCode code) {
    const Rect frame = frame_on_stage(*object.text);
    if (code == OBJ_INVALIDATE) {
        dsp_add_redraw_rect(object, frame);
    } else {
        dsp_add_erase_rect(object, frame);
    }
    dsp_request_update();
}

void set_rect(TextObject& object, DisplayMessage& message) {
    const Rect previous = object.bounds;
    const MessageDc dc(message.dc);
    if (txt_object_set_bounds(object, message.rect, dc.get()) == layout_error::line_table_full) {
        (void)txt_object_set_bounds(object, previous, dc.get());
    }
}

}  // namespace

std::unique_ptr<DisplayObject> TextObject::relocate() {
    auto copy = std::make_unique<TextObject>();
    move_text_object_to(*copy);
    return copy;
}

void TextObject::move_text_object_to(TextObject& copy) {
    copy_header_to(copy);
    copy.grows_with_text = grows_with_text;
    copy.text = std::move(text);
    // The hook points at the object being left behind, so it is turned to the copy; otherwise a
    // relocation during scroll tracking would leave scroll_redraw with a dangling pointer. A hook
    // set for another object, or none, stays as it is.
    if (copy.text && copy.text->hook_object == this) ed_set_hook_object(*copy.text, &copy);
}

void TextObject::encode_data(ByteWriter& out) const {
    // Relies on the header having been written just before, as the last header_size bytes of
    // `out`. Offsets count from the record's start, not the buffer's: a record starting at byte 40
    // has its text's place at 40 + 98 = 138.
    const size_t start = out.size() - display_record::header_size;
    out.pad_to(start + text_record::text_offset);
    out.u32(0);  // the text: saved by the state messages, never as a pointer
    out.i32(grows_with_text ? 1 : 0);
    encode_extension(out);
    out.pad_to(start + display_record::text_member_size);
}

// Expects `data` right behind the header, hence the subtraction. The skip leads to offset 98, the
// ignored text word to 102 and the grows word to 106, where an extending class reads on.
void txt_object_decode_into(TextObject& object, ByteReader& data) {
    data.skip(text_record::text_offset - display_record::header_size);
    (void)data.u32();
    object.grows_with_text = data.i32() != 0;
}

// Fills in the grows word only: the object comes back without a text, and its header fields are
// not set here.
std::unique_ptr<DisplayObject> txt_object_decode(ByteReader& data) {
    auto object = std::make_unique<TextObject>();
    txt_object_decode_into(*object, data);
    return object;
}

// Until a text is put in, txt_object_handler passes each message on to the default handler.
std::unique_ptr<TextObject> txt_object_new(uint16_t flags) {
    auto object = std::make_unique<TextObject>();
    object->handler = txt_object_handler;
    object->flags = flags;
    return object;
}

bool txt_tracking_scroll() { return tracking_scroll; }

Bytes txt_object_pack(TextObject& object) {
    if (!object.text) return {};
    return ed_pack(*object.text, 0, whole_text_end, false);
}

// The new text is made before the old one is touched, so a refused record changes nothing. On
// success grows_with_text is derived from the text itself, overriding what was decoded or set
// earlier.
bool txt_object_unpack(ByteSpan record, int16_t file_slot, WindowId owner, TextObject& object) {
    TextEditHandle text = ed_unpack_new(record, file_slot, owner);
    if (!text) return false;
    if (object.text) ed_destroy(object.text);
    object.text = std::move(text);
    object.grows_with_text = !object.text->scrolling_field;
    return true;
}

std::optional<WordAtPoint> txt_object_hot_hit(TextObject& object, int32_t x, int32_t y, size_t capacity) {
    if (!object.text) return std::nullopt;
    // There is no message to take a context from, so one of the presentation window is used for
    // measuring; it is null when there is no window.
    const MessageDc dc(nullptr);
    return ed_word_at_point(*object.text, dc.get(), x, y, capacity);
}

RefreshedList txt_object_refresh(TextObject& object, gfx::DeviceContext* dc) {
    if (!object.text) return RefreshedList::none;
    TextEdit& text = *object.text;
    const MessageDc context(dc);
    const int32_t old_bottom = object.bounds.bottom;
    Rect changed;
    const int32_t bottom = ed_reflow(text, context.get(), &changed, true, false);
    // Only a growing text moves the object's bottom. Both object.bounds and the text's outer
    // rectangle are set, as the two have to agree.
    if (object.grows_with_text) {
        object.bounds.bottom = bottom;
        ed_set_outer_rect(text, object.bounds);
    }
    if (changed.empty()) return RefreshedList::none;
    // When anything in a scrolling field changed, its bar is included, since its state depends on
    // the text's height.
    if (text.scrolling_field) changed = changed.united(ed_get_scroll_bar_rect(text));
    const bool shorter = object.bounds.bottom < old_bottom;
    // A text that shrank leaves a strip behind. If the bottom goes from 200 to 180, the changed
    // area is stretched to 200 again, and the erase list is used even for an opaque text, because
    // its background no longer covers the strip.
    if (shorter) changed.bottom = std::max(changed.bottom, old_bottom);
    RefreshedList list = RefreshedList::erase;
    if (opaque_mode(text) && !shorter) {
        dsp_add_redraw_rect(object, changed);
        list = RefreshedList::redraw;
    } else {
        dsp_add_erase_rect(object, changed);
    }
    dsp_request_update();
    return list;
}

Error txt_object_set_bounds(TextObject& object, const Rect& bounds, gfx::DeviceContext* dc) {
    if (!object.text) return Error::none;
    TextEdit& text = *object.text;
    const Rect old = object.bounds;
    Rect next = bounds;
    // Too narrow a request is widened to the right with the left edge kept. With a bar 16 wide and
    // an indent of -10 the least width is 16 + 10 + 20 = 46, so a request 30 wide becomes 46 wide.
    const int32_t least = ed_scroll_bar_width(text) + std::abs(ed_selection_indent(text)) + text_least_width;
    if (next.right - next.left < least) next.right = next.left + least;

    Rect layout = text.layout;
    layout.left += next.left - old.left;
    layout.top = next.top;
    // The layout keeps its distance from the view's right edge, so this must be read before the
    // outer rectangle is set below.
    layout.right = next.right + (text.layout.right - text.view.right);
    if (text.scrolling_field) {
        // The layout starts above the field by the scrolled distance: with the top at 100 and 40
        // scrolled away, it starts at 60.
        layout.top -= ed_scroll_position(text);
        layout.right -= scroll_bar_width;
    }
    // The height is left open here; the reflow finds the real bottom.
    layout.bottom = open_bottom;
    ed_set_layout_rect(text, layout);

    if (text.scrolling_field && text.scroll && next.height() != old.height()) {
        // The field shows more or less of the same text: its view keeps the text's height.
        const int32_t text_height = text.view.height();
        // The adjustment is the field's height less the text's. For a text 500 high in a field 200
        // high it is -300; a field grown to 250 makes it -250, and next.bottom becomes top + 500 -
        // 250.
        ed_set_scroll_adjust(text, ed_get_scroll_adjust(text) + next.height() - old.height());
        // Above 0 the whole text fits in the field, so nothing may stay scrolled away.
        if (ed_get_scroll_adjust(text) > 0 && ed_scroll_position(text) != 0) ed_set_scroll_position(text, 0, false);
        text.view.top = next.top;
        text.view.bottom = next.top + text_height;
        next.bottom = text.view.bottom + ed_get_scroll_adjust(text);
    }
    ed_set_outer_rect(text, next);

    const MessageDc context(dc);
    const int32_t bottom = ed_reflow(text, context.get(), nullptr, true, false);
    // ed_reflow returns the bottom, so a failure has to be asked for separately. object.bounds is
    // written only after this test and keeps its former value on an error.
    if (const Error error = ed_layout_error(); failed(error)) return error;
    if (object.grows_with_text) next.bottom = bottom;
    object.bounds = next;
    ed_set_outer_rect(text, next);
    // The bar is placed last, once the outer rectangle is final.
    if (text.scrolling_field) ed_place_scroll_bar(text);
    return Error::none;
}

int32_t txt_object_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message) {
    auto& object = static_cast<TextObject&>(base);
    if (!object.text) {
        return dsp_default_handler(object, code, message);
    }
    // While a bar is tracked the object may have been relocated, so the hook is pointed at the
    // object this message reached before anything can scroll.
    if (tracking_scroll) ed_set_hook_object(*object.text, &object);
    switch (code) {
        case OBJ_DRAW:
            if (message) draw(object, *message);
            return 0;
        case OBJ_HIT_TEST: return message ? hit_test(object, *message) : 0;
        case OBJ_MOUSE_DOWN: return mouse_down(object, message);
        case OBJ_INVALIDATE:
        case OBJ_ERASE: invalidate(object, code); return 0;
        // The refresh runs before the default handler, so the areas a new layout changes are
        // queued by the time it collects them. Hidden objects and front-plane passes skip it.
        case OBJ_COLLECT_ERASE:
            if (object.has(object_flag::shown) && message && in_back_or_middle(message->code)) {
                (void)txt_object_refresh(object, message->dc);
            }
            return dsp_default_handler(object, code, message);
        case OBJ_SET_RECT:
            if (message) set_rect(object, *message);
            return 0;
        // The text goes first, while the object still exists; the default handler then does the
        // rest.
        case OBJ_FREE: ed_destroy(object.text); return dsp_default_handler(object, code, message);
        // Without data the embedded values are left alone, but the text is still laid out again.
        case OBJ_REFRESH:
            if (message && message->data) {
                const auto& request = *static_cast<const EmbedRefreshRequest*>(message->data);
                ev_embed_refresh(*object.text, request.icon, static_cast<EmbedMode>(request.mode));
            }
            (void)txt_object_refresh(object, message ? message->dc : nullptr);
            return 0;
        case OBJ_PROPERTY_CHANGED:
            if (message && message->data) {
                const auto& change = *static_cast<const PropertyChange*>(message->data);
                if (change.value) ev_embed_set_value(*object.text, change.property, *change.value);
            }
            (void)txt_object_refresh(object, message ? message->dc : nullptr);
            return 0;
        case OBJ_GET_RECT:
            if (message) message->rect = ed_get_frame_rect(*object.text);
            return 0;
        default: return dsp_default_handler(object, code, message);
    }
}

}  // namespace qs
