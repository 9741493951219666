/*
 * Gives an interaction its text entry field: an engine object that is a group, with the editable
 * text as the first member of its list. Creation works out the rectangle, the text, the line
 * height and the terminating keys in that order, and from then on messages reach the field through
 * its handler. A key-down edits and may end the entry; the character message after it inserts
 * text, and the entry is then either judged or stored as the interaction's entry text. The active
 * flag decides whether keys and the mouse have any effect, and activating, suspending and pausing
 * switch it together with layer and highlight. The terminating keys are not saved, so a restored
 * field must build them again before it is typed in.
 */
#include "engine/interaction/entry_field.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_text.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/interaction/hot_keys.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/key_queue.h"
#include "engine/interaction/response_buttons.h"
#include "engine/kernel/kernel.h"
#include "engine/triggers/property_evaluation.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "foundation/keys/key_codes.h"
#include "language/variable_store.h"
#include "platform/os/codepage.h"
#include "platform/ui/windows.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/stage/dirty_rectangles.h"
#include "presentation/stage/symbols.h"
#include "presentation/text/font_request.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_input.h"
#include "presentation/text/text_layout.h"

namespace qs {

namespace {

// Stands in when the icon stores no rectangle, or one shorter than 8 bytes. It is 18 pixels high,
// so a line height of 20 makes fitted() stretch it to 22.
constexpr Rect default_field{150, 150, 320, 168};
constexpr int32_t least_width = 5;
constexpr int32_t default_line_height = 20;
// Handed to the evaluation as the default, so a field without a limit of its own takes up to 32767
// characters.
constexpr int32_t default_max_characters = 0x7FFF;
// The marker stands in a band this wide left of the field.
constexpr int32_t marker_band = 20;
constexpr uint16_t field_planes = object_flag::front | object_flag::back;
// The text object's fields stand first in the stored class part; the text itself is the field's member, saved
// with it, so they stay 0 here.
constexpr size_t text_part_size = EntryFieldObject::stored_size - 36;

constexpr char backspace = 8;
constexpr char tab = 9;
constexpr KeyCode enter_key = 13;

// Null when the interaction has no field on display, which is an ordinary case: the callers test
// for it and do nothing.
EntryFieldObject* field_of(IconId interaction) {
    return dynamic_cast<EntryFieldObject*>(ex_obj_find(interaction, object_kind::text_entry));
}

DisplayTextMember* text_member(EntryFieldObject& field) { return dynamic_cast<DisplayTextMember*>(field.list.first()); }

// Null when the group has no text member or the member holds no text; callers must test it before
// any editing call.
TextEdit* text_of(EntryFieldObject& field) {
    DisplayTextMember* member = text_member(field);
    return member != nullptr && member->text ? member->text.get() : nullptr;
}

// The area the field marks beyond its text: one pixel more on each side, and the marker band on
// the left while the marker shows. Bounds of 150, 150, 320, 168 with the marker give 129, 149,
// 321, 169.
Rect frame_rect(const EntryFieldObject& field) {
    Rect frame = field.bounds;
    if (field.marker_shown) frame.left -= marker_band;
    return {frame.left - 1, frame.top - 1, frame.right + 1, frame.bottom + 1};
}

// Only the right and bottom edges move, and only outwards, so the field keeps its place. With a
// line height of 20, a top of 150 and a bottom of 168, the bottom becomes 172.
Rect fitted(Rect rect, int32_t line_height) {
    rect.bottom = std::max(rect.bottom, rect.top + line_height + 2);
    rect.right = std::max(rect.right, rect.left + least_width);
    return rect;
}

// The property may be held by another icon that the library link resolves to. The bytes are copied
// out, so the result does not depend on how long the property group stays in place.
std::optional<Bytes> item_of(IconId interaction, PropertyTag tag) {
    const IconId holder = lib_resolve_for_prop(interaction, tag);
    const ByteSpan group = nd_get_prop_group(holder);
    const std::optional<GroupItem> item = mg_find(group, tag);
    if (!item) return std::nullopt;
    const ByteSpan data = group.subspan(item->data_offset(), item->length);
    return Bytes(data.begin(), data.end());
}

// Evaluated afresh at each call and not kept in the field, so a limit given by an expression can
// change while the learner types.
int32_t max_characters(IconId interaction) {
    return ex_eval_int_property(interaction, tag::expression::entry_max_characters, default_max_characters);
}

bool option(IconId icon, PropertySelector selector) { return nd_get_property(icon, selector) != 0; }

// The caps lock bit is taken off before the lookup, so a terminating key works with caps lock on
// or off. If the set holds any_key, each code ends the entry.
bool is_terminating(const EntryFieldObject& field, KeyCode code) {
    const KeyCode plain = code & ~key_bit::caps_lock;
    return set_contains32(field.terminating_keys, static_cast<int32_t>(any_key)) ||
           set_contains32(field.terminating_keys, static_cast<int32_t>(plain));
}

// Starts from an empty set, so it can be run again on a restored field. Enter is added only when
// the parsing yields no key; a field with keys of its own does not end on Enter unless they
// include it.
void build_terminating_keys(EntryFieldObject& field) {
    field.terminating_keys = {};
    ex_hotkey_parse_keys(field.interaction, field.terminating_keys);
    if (field.terminating_keys.items.empty()) (void)set_add32(field.terminating_keys, static_cast<int32_t>(enter_key));
}

// The height of a line of the style at the selection: ascent, descent and external leading of its font.
int32_t line_height_of(TextEdit& text) {
    const SelectionStyle style = ed_get_selection_style(text);
    FontRequest request;
    fnt_req_set_face(request, style.face_name);
    fnt_req_set_size(request, style.size);
    fnt_req_set_flags(request, style.font_flags);
    const int32_t height = fnt_line_height(request);
    // A font that reports no usable height gets 20, because the line height feeds the least field
    // height and the limit for typed text, and zero would collapse both.
    return height > 0 ? height : default_line_height;
}

// What changed in the text goes to the screen.
// The editor has laid the text out as it changed it, so the whole field is drawn again: over itself when the
// text is opaque, from what lies below when it is transparent.
void refresh(EntryFieldObject& field, gfx::DeviceContext* dc) {
    DisplayTextMember* member = text_member(field);
    if (member == nullptr || !member->text) return;
    (void)txt_object_refresh(*member, dc);
    const int16_t mode = member->text->display_mode;
    if (mode == static_cast<int16_t>(DrawMode::opaque) || mode == static_cast<int16_t>(DrawMode::opaque_objects)) {
        dsp_add_redraw_rect(field, field.bounds);
    } else {
        dsp_add_erase_rect(field, field.bounds);
    }
    dsp_request_update();
}

// Returns a copy; a missing text and an empty one both come back as an empty string.
std::string text_now(EntryFieldObject& field) {
    const TextEdit* text = text_of(field);
    return text != nullptr ? text->chars : std::string{};
}

void select_all(TextEdit& text, gfx::DeviceContext* dc) { ed_set_selection(text, dc, 0, text.length()); }

// What typing one character changes in a text, to put back when the field cannot hold it.
struct TypedState {
    // Characters, runs and items describe the same text, so they are saved and put back together;
    // restoring one alone would leave styles pointing at the wrong characters.
    std::string chars;
    std::vector<TextRun> runs;
    std::vector<TextItem> items;
    int16_t selection_start = 0;
    int16_t selection_end = 0;
    Set16 pending_styles;
    bool pending_valid = false;

    explicit TypedState(const TextEdit& text)
        : chars(text.chars),
          runs(text.runs),
          items(text.items),
          selection_start(text.selection_start),
          selection_end(text.selection_end),
          pending_styles(text.pending_styles),
          pending_valid(text.pending_valid) {}

    void put_back(TextEdit& text) const {
        text.chars = chars;
        text.runs = runs;
        text.items = items;
        text.selection_start = selection_start;
        text.selection_end = selection_end;
        text.pending_styles = pending_styles;
        text.pending_valid = pending_valid;
        // The layout still belongs to the rejected text, so it is lowered to the start; the caller
        // must reflow afterwards.
        ed_lower_layout_state(text, 0);
    }
};

// A character the field cannot hold changes nothing: the text as it was, selection included, comes back (taking
// it out again with a Backspace would lose the selection it replaced). A character taken has its lines redrawn.
bool insert_character(EntryFieldObject& field, TextEdit& text, gfx::DeviceContext* dc, char c) {
    // A full field still takes a character typed over a selection, since that does not lengthen
    // the text: with a limit of 5 and two of five characters selected, typing one leaves 4.
    const bool nothing_selected = text.selection_start == text.selection_end;
    if (nothing_selected && text.length() >= max_characters(field.interaction)) return false;
    // Must be taken before ed_key_char, which replaces the selection and changes the runs.
    const TypedState before(text);
    if (!ed_key_char(text, dc, c)) return false;
    Rect changed;
    const int32_t bottom = ed_reflow(text, dc, &changed, true, false);
    // Lets a low field take its first line even when the text runs slightly past the bottom edge.
    // With a top of 150, a line height of 20 and a bottom of 172, the limit is 180: a text ending
    // at 179 is kept, one ending at 180 is refused. A taller field is limited by its own bottom.
    const int32_t limit = std::max(field.bounds.bottom, field.bounds.top + field.line_height * 3 / 2);
    if (bottom < limit) {
        DisplayTextMember* member = text_member(field);
        if (member != nullptr && !changed.empty()) dsp_add_erase_rect(*member, changed);
        return true;
    }
    // The text goes back first and is laid out again after that, so that the layout matches the
    // restored characters and not the refused one.
    before.put_back(text);
    (void)ed_reflow(text, dc, nullptr, true, true);
    return false;
}

// The character that belongs to a terminating key is taken out of the key queue; any other event goes back.
void swallow_character() {
    KeyEvent next;
    // Looks at the head of the queue only; with an empty queue there is nothing to do.
    if (ex_key_queue_pop(next) && next.kind != KeyEventKind::character) ex_key_queue_unget(next);
}

void judge(EntryFieldObject& field) { (void)ex_judge_text_entry(text_now(field)); }

// Returns 0 when the field is inactive or has no text, and 1 otherwise, even for a key that
// changed nothing.
int32_t key_down(EntryFieldObject& field, DisplayMessage& message) {
    TextEdit* text = text_of(field);
    if (!field.active || text == nullptr || message.key == nullptr) return 0;
    const MessageDc dc(message.dc);
    // The edit comes before the test for a terminating key, so the text that is judged already
    // contains what the key did to it.
    if (ed_key_down(*text, dc.get(), message.key->code)) refresh(field, dc.get());
    if (is_terminating(field, message.key->code)) {
        swallow_character();
        judge(field);
    }
    return 1;
}

int32_t character(EntryFieldObject& field, DisplayMessage& message) {
    TextEdit* text = text_of(field);
    if (!field.active || text == nullptr || message.key == nullptr) return 0;
    auto c = static_cast<char>(message.key->character);
    // Capitals are forced before the test for terminating keys, so a typed "a" is compared with
    // them as "A".
    if (ex_brdata_get_force_caps(field.interaction) && os::is_lower(c)) c = os::upper_of(c);
    // The cast to an unsigned byte keeps characters above 127 positive: 0xE9 is looked up as 233
    // and not as -23. A tab is left unhandled and never enters the text.
    if (c == tab || is_terminating(field, static_cast<uint8_t>(c))) return 0;
    // The key-down has already edited the text.
    if (c == backspace) return 1;
    const MessageDc dc(message.dc);
    const bool taken = insert_character(field, *text, dc.get(), c);
    refresh(field, dc.get());
    const IconId interaction = field.interaction;
    // The length is read after the insertion, so with a limit of 5 the fifth character itself ends
    // the entry. In other cases, a refused character included, the current text is stored without
    // being judged.
    if (taken && text->length() >= max_characters(interaction) &&
        option(interaction, selector::interaction::entry_ends_when_full)) {
        judge(field);
    } else {
        (void)ex_textq_store_entry(interaction);
    }
    return taken ? 1 : 0;
}

// A missing message counts as losing the highlight. An inactive field refuses to gain it but may
// still lose it, so that its text can be switched off at any time.
int32_t focus(EntryFieldObject& field, DisplayMessage* message) {
    const bool on = message != nullptr && message->code != 0;
    if (on && !field.active) return 0;
    if (TextEdit* text = text_of(field)) {
        const MessageDc dc(message != nullptr ? message->dc : nullptr);
        ed_activate(*text, dc.get(), on);
        ed_show_caret(*text, dc.get());
    }
    return 1;
}

void draw_extras(EntryFieldObject& field, DisplayMessage& message) {
    // The marker and frame are drawn only in a pass for the back or middle plane.
    if (message.dc == nullptr || (message.code & (object_flag::back | object_flag::middle)) == 0) return;
    gfx::DeviceContext& dc = *message.dc;
    const Rect frame = frame_rect(field);
    const gfx::SavedDc saved(dc);
    // Drawing is held to the part of the frame that is due for redrawing; when no part is, nothing
    // is drawn.
    if (!rl_select_clip(field.redraw, &frame, dc)) return;
    if (field.marker_shown) {
        // The hot spot lies on the field's left edge, half a line below the top: for a field at
        // 150, 150 with a line height of 20 that is 150, 160. The marker thus stays by the first
        // line however tall the field is.
        sym_draw_at_hotspot(dc, symbol::entry_marker, {field.bounds.left, field.bounds.top + field.line_height / 2});
    }
    const Rect& b = field.bounds;
    if (field.frame_shown) ex_btn_dotted_frame(dc, {b.left - 1, b.top - 1, b.right + 1, b.bottom + 1}, false);
}

void set_rect(EntryFieldObject& field, DisplayMessage& message) {
    // The fitted rectangle is written back into the message, so the sender can read the place the
    // field really took.
    message.rect = fitted(message.rect, field.line_height);
    if (DisplayTextMember* member = text_member(field)) {
        const MessageDc dc(message.dc);
        (void)txt_object_set_bounds(*member, message.rect, dc.get());
        // Member and field end with the same rectangle, whatever the text call made of the bounds;
        // drawing and the limit for typed text rely on this.
        member->bounds = message.rect;
    }
    field.bounds = message.rect;
}

void restack(IconId interaction, int32_t layer) {
    (void)ex_obj_set_layer(interaction, object_kind::text_entry, layer, LayerTie::below);
}

void give_highlight(IconId interaction) {
    if (EntryFieldObject* field = field_of(interaction)) ex_wind_set_highlight(field->id(), 0);
}

// Gives 0 when the current icon is not an interaction. Copy, cut and paste find their field
// through this.
IconId current_interaction() {
    const IconId icon = ex_kernel_current_icon();
    return icon != 0 && nd_get_kind(icon) == IconKind::interaction ? icon : 0;
}

// Builds the empty text the field types into, and returns null when no text can be made, in which
// case no field is created.
std::unique_ptr<DisplayTextMember> new_text(IconId interaction, const Rect& rect) {
    auto member = std::make_unique<DisplayTextMember>();
    member->handler = ex_textd_handler;
    member->flags = object_flag::back | object_flag::shown;
    member->icon = interaction;
    // The text keeps the field's size; insert_character refuses what does not fit instead of
    // letting the text grow.
    member->grows_with_text = false;
    const std::optional<Bytes> styled = item_of(interaction, tag::icon::entry_text_style);
    // Style numbers are looked up in the file of the icon the library link leads to, which need
    // not be the file of the interaction itself.
    const auto file_slot = static_cast<int16_t>(world_of(lib_resolve_icon(interaction)));
    // A stored style that cannot be unpacked is treated like a missing one.
    if (!styled || !txt_object_unpack(*styled, file_slot, dsp_window(), *member)) {
        // Without a style of its own the field types in the piece's default text style.
        member->text = ed_create(rect, rect, file_slot, dsp_window());
        const StyleNumber piece_default = txt_default_style(file_slot);
        // The default is set only if the style exists in that file; otherwise the run keeps the
        // style ed_create gave it.
        if (member->text && txt_style_entry(piece_default, file_slot) != nullptr) {
            member->text->runs.front().style = piece_default;
        }
    }
    if (!member->text) return nullptr;
    // A styled text brings its own words; the field starts empty in its style.
    ed_set_selection(*member->text, nullptr, 0, member->text->length());
    ed_delete_selection(*member->text);
    member->bounds = rect;
    (void)txt_object_set_bounds(*member, rect, nullptr);
    member->bounds = rect;
    // Whatever the preparation queued for redrawing or erasing is dropped, as the text is not on
    // the stage yet.
    member->redraw = RectList{};
    member->erase = RectList{};
    return member;
}

}  // namespace

// Nine 32-bit values follow the zeroed text part, which are the 36 bytes taken off in
// text_part_size. The order and the gaps must stay in step with ex_textq_decode_class.
void EntryFieldObject::encode_class(ByteWriter& out) const {
    out.zeros(text_part_size);
    out.i32(0).i32(0).i32(marker_shown ? 1 : 0).i32(frame_shown ? 1 : 0).i32(active ? 1 : 0);
    out.i32(0).i32(0);  // the text's copy and the key set are rebuilt on restore
    out.i32(line_height).i32(interaction);
}

// Copies only the fields this class adds; the text member is not copied here. Unlike a decoded
// field, a clone has its terminating keys at once.
std::unique_ptr<EngineObject> EntryFieldObject::clone_class() const {
    auto copy = std::make_unique<EntryFieldObject>();
    copy->marker_shown = marker_shown;
    copy->frame_shown = frame_shown;
    copy->active = active;
    copy->terminating_keys = terminating_keys;
    copy->line_height = line_height;
    copy->interaction = interaction;
    return copy;
}

std::unique_ptr<EngineObject> ex_textq_decode_class(ByteReader& in) {
    auto field = std::make_unique<EntryFieldObject>();
    // Passes over the text part and the two zero values after it; the skip of 8 further down
    // passes over the two zeros before the line height.
    in.skip(text_part_size + 8);
    field->marker_shown = in.i32() != 0;
    field->frame_shown = in.i32() != 0;
    field->active = in.i32() != 0;
    in.skip(8);
    // A stored height of 0 or less becomes 1, and the upper end keeps the multiplication by 3 in
    // insert_character far from overflow.
    field->line_height = std::clamp(in.i32(), 1, 0x7FFF);
    field->interaction = in.i32();
    // Checked once after all the reads, so data that ends early yields no object instead of a
    // half-filled one.
    if (!in.ok()) return nullptr;
    return field;
}

// The field's stored place: left, top, right and bottom, 16 bits each.
constexpr size_t stored_field_rect_size = 8;

// Works out where the field belongs, and also moves a field already on display there. Each stored
// value serves as the default for its expression, so an author can set, say, only x and keep the
// rest.
Rect ex_textq_field_rect(IconId interaction) {
    Rect stored = default_field;
    if (const std::optional<Bytes> item = item_of(interaction, tag::icon::entry_field_rect);
        item && item->size() >= stored_field_rect_size) {
        ByteReader in{*item};
        stored.left = in.i16();
        stored.top = in.i16();
        stored.right = in.i16();
        stored.bottom = in.i16();
    }
    const int32_t x = ex_eval_int_property(interaction, tag::expression::entry_x, stored.left);
    const int32_t y = ex_eval_int_property(interaction, tag::expression::entry_y, stored.top);
    const int32_t width = ex_eval_int_property(interaction, tag::expression::entry_width, stored.width());
    const int32_t height = ex_eval_int_property(interaction, tag::expression::entry_height, stored.height());
    // A width of 2 at x = 150 still gives a right edge of 155. The height is not raised here,
    // because that needs the line height; fitted() does it when the rectangle is applied.
    const Rect rect{x, y, std::max(x + width, x + least_width), y + height};
    // The field is invalidated before and after the move, so that both the old place and the new
    // one are redrawn.
    if (EntryFieldObject* field = field_of(interaction); field && field->bounds != rect) {
        DisplayMessage move;
        move.rect = rect;
        (void)field->send(OBJ_INVALIDATE);
        (void)field->send(OBJ_SET_RECT, &move);
        (void)field->send(OBJ_INVALIDATE);
    }
    return rect;
}

void ex_textq_create(IconId interaction) {
    const Rect rect = ex_textq_field_rect(interaction);
    // An existing field has already been moved by the call above; it keeps its text, now selected
    // whole, and only becomes active again.
    if (field_of(interaction) != nullptr) {
        (void)ex_textq_activate(interaction, false);
        return;
    }
    std::unique_ptr<DisplayTextMember> member = new_text(interaction, rect);
    if (!member) return;
    auto field = std::make_unique<EntryFieldObject>();
    field->interaction = interaction;
    // The order matters here: the line height comes from the text's style, and the final rectangle
    // needs the line height.
    field->line_height = line_height_of(*member->text);
    build_terminating_keys(*field);
    const Rect fit = fitted(rect, field->line_height);
    (void)txt_object_set_bounds(*member, fit, nullptr);
    member->bounds = fit;
    field->bounds = fit;
    field->marker_shown = option(interaction, selector::interaction::entry_marker_shown);
    // A field created while the engine is paused takes no typing and shows its dotted frame
    // instead; ex_textq_activate reverses both.
    field->active = !ex_kernel_paused();
    field->frame_shown = ex_kernel_paused();
    (void)field->list.insert(std::move(member), nullptr);
    ex_wind_clear_effect_state();
    // Ownership passes to the engine with this call, so the field must be looked up again
    // afterwards, as give_highlight does. When creation fails there is nothing to highlight.
    if (ex_obj_create(std::move(field), ex_textq_handler, interaction, object_kind::text_entry, field_planes,
                      top_layer) == ObjectId::none) {
        return;
    }
    give_highlight(interaction);
}

int32_t ex_textq_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* field = dynamic_cast<EntryFieldObject*>(&object);
    if (field == nullptr) return gfx_group_handler(object, code, message);
    switch (code) {
        case OBJ_DRAW: {
            // The group draws the text first, so the marker and frame come on top of it.
            const int32_t answer = gfx_group_handler(object, code, message);
            if (message) draw_extras(*field, *message);
            return answer;
        }
        case OBJ_HIT_TEST: {
            if (!message) return 0;
            TextEdit* text = text_of(*field);
            const bool inside = text != nullptr && ed_get_frame_rect(*text).contains(message->point);
            // An inactive field is hit anywhere inside its text's frame; an active one also needs
            // a hit from the group. The hit is reported as the field, not its text member, so that
            // mouse messages come to this handler.
            if (!inside || (field->active && gfx_group_handler(object, code, message) == 0)) return 0;
            message->hit = field;
            return -1;
        }
        case OBJ_MOUSE_DOWN: {
            TextEdit* text = text_of(*field);
            if (!field->active || text == nullptr || !message) return 0;
            give_highlight(field->interaction);
            const MessageDc dc(message->dc);
            ed_mouse_down(*text, dc.get(), message->point.x, message->point.y, ui::key_down(os::VK_SHIFT),
                          message->code != 0);
            return 1;
        }
        case OBJ_MOUSE_MOVE:
            if (TextEdit* text = text_of(*field); text && message && field->active) {
                const MessageDc dc(message->dc);
                ed_mouse_drag(*text, dc.get(), message->point.x, message->point.y);
            }
            return 0;
        case OBJ_MOUSE_UP: return 0;
        case OBJ_INVALIDATE:
            // The group covers only its members, while the marker and the dotted frame lie outside
            // them and have to be added here.
            dsp_add_redraw_rect(object, frame_rect(*field));
            return gfx_group_handler(object, code, message);
        case OBJ_ERASE: dsp_add_erase_rect(object, frame_rect(*field)); return gfx_group_handler(object, code, message);
        // Does not go on to the group handler, as set_rect has already resized the text member.
        case OBJ_SET_RECT:
            if (message) set_rect(*field, *message);
            return 0;
        case OBJ_FREE: field->terminating_keys = {}; return gfx_group_handler(object, code, message);
        case OBJ_GET_RECT:
            if (message) {
                const TextEdit* text = text_of(*field);
                // Joins the frame with the text's own frame, so text that reaches past the bounds
                // is included.
                message->rect = frame_rect(*field).united(text ? ed_get_frame_rect(*text) : field->bounds);
            }
            return 0;
        case OBJ_KEY_DOWN: return message ? key_down(*field, *message) : 0;
        case OBJ_FOCUS_HIGHLIGHT: return focus(*field, message);
        case OBJ_CHAR: return message ? character(*field, *message) : 0;
        case OBJ_RESTORE_STATE: {
            // The key set is not in the stored data, so it is parsed again from the interaction.
            // The group's restoring must come before the selection is set below.
            build_terminating_keys(*field);
            const int32_t answer = gfx_group_handler(object, code, message);
            // The stored text keeps no selection. Once the Interaction has judged an entry, the field waits again
            // with its text chosen whole, so that the next answer replaces it: it is chosen whole again, lest that
            // answer be judged with the last one in front of it. A first entry, half typed, goes on where it stood.
            if (TextEdit* text = text_of(*field)) {
                const bool judged_before = ex_brdata_get_tries(field->interaction) > 0;
                // For a restored "abc" this selects 0 to 3 after an earlier try, and otherwise
                // puts the caret at 3.
                ed_set_selection(*text, nullptr, judged_before ? 0 : text->length(), text->length());
            }
            return answer;
        }
        default: break;
    }
    return gfx_group_handler(object, code, message);
}

// With keep_selection false the whole text is selected, so the next character typed replaces it;
// resuming from a pause keeps the learner's selection.
bool ex_textq_activate(IconId interaction, bool keep_selection) {
    EntryFieldObject* field = field_of(interaction);
    if (field == nullptr) return false;
    // Has to be set before the highlight is given, because focus() turns the highlight away from
    // an inactive field.
    field->active = true;
    field->frame_shown = false;
    if (TextEdit* text = text_of(*field); text && !keep_selection) {
        const MessageDc dc(nullptr);
        select_all(*text, dc.get());
    }
    restack(interaction, top_layer);
    give_highlight(interaction);
    return true;
}

// The field and its text stay on display; only input stops. Returns false when there is no field,
// which spares the callers the restacking.
bool ex_textq_deactivate(IconId interaction) {
    EntryFieldObject* field = field_of(interaction);
    if (field == nullptr) return false;
    field->active = false;
    // The highlight is cleared only when this field holds it, so that another object does not lose
    // it.
    if (ex_wind_highlight_is_on(interaction, object_kind::text_entry)) ex_wind_clear_highlight();
    if (TextEdit* text = text_of(*field)) {
        const MessageDc dc(nullptr);
        ed_activate(*text, dc.get(), false);
    }
    return true;
}

void ex_textq_suspend(IconId interaction) {
    // A suspended field drops to layer 0, whereas a paused one is put on the top layer.
    if (ex_textq_deactivate(interaction)) restack(interaction, 0);
}

void ex_textq_pause(IconId interaction, bool resume) {
    if (resume) {
        // The field wakes only if the kernel is waiting; in another state it stays inactive after
        // the resume.
        if (ex_kernel_state() == KernelState::waiting) (void)ex_textq_activate(interaction, true);
        return;
    }
    if (ex_textq_deactivate(interaction)) restack(interaction, top_layer);
}

void ex_textq_set_marker(IconId interaction, bool show) {
    EntryFieldObject* field = field_of(interaction);
    if (field == nullptr || field->marker_shown == show) return;
    field->marker_shown = show;
    const Rect& b = field->bounds;
    // Covers the marker's band up to two pixels from the field, leaving the dotted frame at one
    // pixel alone: for a left edge of 150, that is 130 to 148.
    dsp_add_erase_rect(*field, {b.left - marker_band, b.top, b.left - 2, b.bottom});
    dsp_request_update();
}

void ex_textq_set_text(IconId interaction, std::string_view text) {
    EntryFieldObject* field = field_of(interaction);
    TextEdit* edit = field ? text_of(*field) : nullptr;
    if (edit == nullptr) return;
    const MessageDc dc(nullptr);
    // Selecting everything first makes the replacement swap the whole text. The activation at the
    // end selects the new text in turn, so typing replaces it.
    select_all(*edit, dc.get());
    ed_replace_selection(*edit, text);
    refresh(*field, dc.get());
    (void)ex_textq_activate(interaction, false);
}

// An empty text is stored as well; false then means that nothing was typed. Without a field
// nothing is stored and the answer is also false.
bool ex_textq_store_entry(IconId interaction) {
    EntryFieldObject* field = field_of(interaction);
    if (field == nullptr) return false;
    const std::string text = text_now(*field);
    var_set_entry_text(interaction, text);
    return !text.empty();
}

void ex_textq_copy() {
    EntryFieldObject* field = field_of(current_interaction());
    if (TextEdit* text = field ? text_of(*field) : nullptr) ed_copy(*text);
}

void ex_textq_cut() {
    const IconId interaction = current_interaction();
    EntryFieldObject* field = field_of(interaction);
    TextEdit* text = field ? text_of(*field) : nullptr;
    if (text == nullptr) return;
    // Must come before the deletion, which removes the selection that is being copied.
    ed_copy(*text);
    ed_delete_selection(*text);
    refresh(*field, nullptr);
    (void)ex_textq_store_entry(interaction);
}

void ex_textq_paste() {
    const IconId interaction = current_interaction();
    EntryFieldObject* field = field_of(interaction);
    TextEdit* text = field ? text_of(*field) : nullptr;
    if (text == nullptr) return;
    ed_paste(*text);
    // No character message follows a paste, so the redrawing and the storing of the entry that
    // character() would do are done here.
    refresh(*field, nullptr);
    (void)ex_textq_store_entry(interaction);
}

}  // namespace qs
