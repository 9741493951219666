/*
 * Runs the live texts embedded in a display's picture. ex_textd_create unpacks a text, fills in
 * its embedded values and marks search hits; ex_textd_handler then answers its messages. Hot text
 * is found by hot_char_at and goes to press_hot_text, which follows the link at once or, for a
 * highlighted style, leaves that to the release. Other messages pass to ex_text_handler, which
 * saves and restores the packed text, and on to txt_object_handler. One hover state serves all
 * texts, so cursor passes must be enclosed by ex_textd_begin_cursor_pass and
 * ex_textd_end_cursor_pass.
 */
#include "engine/display/display_text.h"

#include "engine/display/display_icons.h"
#include "engine/interaction/click_tracking.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/page_search.h"
#include "engine/navigation/text_links.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/library_links.h"
#include "language/wildcard_match.h"
#include "ole/ole_objects.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"
#include "presentation/text/embedded_values.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_editing.h"
#include "presentation/text/text_painting.h"
#include "presentation/text/text_style.h"

namespace qs {

namespace {

// The tag under which a text hands its packed form to the saved run state.
constexpr int32_t packed_text_tag = 1;

// The way back from a trigger: the new value goes to the icon's display object, whose handler
// passes it on to the members.
void redisplay_value(IconId icon, PropertyTag property, const Value& value) {
    ex_disp_property_changed(icon, property, value);
}

// Words of text clicked are cut to this many characters less one.
constexpr size_t clicked_word_capacity = 410;

// A pointer-over link fires once for each visit: `fired` stays set while the pointer is over hot text in every
// cursor pass (`hovering`), and clears after a pass in which it was not.
struct HotTextHover {
    bool fired = false;
    bool hovering = false;
};

// One state for all texts, made on first use. Moving from one hot text straight to another
// therefore counts as the same visit.
HotTextHover& hover() {
    static HotTextHover state;
    return state;
}

// Sets the current and the last variables together. Without a line or a word at the point, the
// matching pair keeps its earlier values.
void ex_textd_set_click_vars(DisplayTextMember& member, Point point) {
    const std::optional<WordAtPoint> word =
        ed_word_at_point(*member.text, nullptr, point.x, point.y, clicked_word_capacity);
    if (!word) return;
    if (word->line > 0) {
        ex_click_set_integer(click_variable::line_clicked, word->line);
        ex_click_set_integer(click_variable::last_line_clicked, word->line);
    }
    if (!word->word.empty()) {
        ex_click_set_text(click_variable::word_clicked, word->word);
        ex_click_set_text(click_variable::last_word_clicked, word->word);
    }
}

// What a press or a cursor pass needs to know of a hot character, gathered in one lookup.
struct HotChar {
    int32_t position = 0;
    StyleNumber style = 0;
    uint32_t flags = 0;
};

// The hot-text character under the point; none on plain text or between characters.
std::optional<HotChar> hot_char_at(DisplayTextMember& member, Point point) {
    TextEdit& text = *member.text;
    const int32_t position = ed_char_at_point(text, nullptr, point.x, point.y, HitMode::exact);
    // A position equal to the text's length is the end of the text and holds no character.
    if (position < 0 || position >= static_cast<int32_t>(text.chars.size())) return std::nullopt;
    const StyleNumber style = ed_style_at(text, position);
    const uint32_t flags = txt_style_flags(style, text.style_slot);
    if ((flags & style_attr::hot_text) == 0) return std::nullopt;
    return HotChar{position, style, flags};
}

// The characters of the style run that holds the position.
std::pair<int32_t, int32_t> run_range(const TextEdit& text, int32_t position) {
    // Relies on the runs being sorted by their first character. With 20 characters and runs
    // starting at 0, 5 and 12, position 7 gives 5 to 12 and position 15 gives 12 to 20; the end is
    // exclusive.
    int32_t from = 0;
    auto end = static_cast<int32_t>(text.chars.size());
    for (size_t n = 0; n < text.runs.size(); ++n) {
        if (text.runs[n].first > position) {
            end = text.runs[n].first;
            break;
        }
        from = text.runs[n].first;
    }
    return {from, end};
}

void follow_link(DisplayTextMember& member, int32_t from, int32_t to) {
    const TextEdit& text = *member.text;
    // Set before navigating, so that the place the link leads to can read it, and also when the
    // range has no link.
    ex_click_set_text(click_variable::hot_text_clicked,
                      std::string_view{text.chars}.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
    NavLink link;
    if (hl_link_at_range(member.icon, text, from, to, link)) (void)ex_hylk_navigate(link);
}

// Inverts the range's characters on the screen, line by line.
void invert_range(DisplayTextMember& member) {
    TextEdit& text = *member.text;
    ui::WindowDc dc = scr_get_dc(dsp_window());
    // Leaves the inverted flag alone when nothing can be drawn, so that it keeps matching the
    // screen.
    if (!dc || member.range_end <= member.range_start) return;
    const Rect first = ed_char_rect(text, member.range_start, true);
    const Rect last = ed_char_rect(text, member.range_end, true);
    // A range on one line is a single strip. A longer one is three: the first line from the start
    // character to the right edge, the full lines between, and the last line up to the end
    // character. Two neighbouring lines have no middle strip.
    if (first.top == last.top) {
        (void)dc->invert_rect({first.left, first.top, last.left, first.bottom});
    } else {
        (void)dc->invert_rect({first.left, first.top, text.layout.right, first.bottom});
        if (last.top > first.bottom)
            (void)dc->invert_rect({text.layout.left, first.bottom, text.layout.right, last.top});
        (void)dc->invert_rect({text.layout.left, last.top, last.left, last.bottom});
    }
    // A second inversion restores the pixels, so the flag tells which of the two states is on the
    // screen.
    member.inverted = !member.inverted;
    ui::present();
}

// Without the highlight attribute the link is followed on the press. With it, the run is inverted
// and remembered, and hot_mouse_up decides.
void press_hot_text(DisplayTextMember& member, const HotChar& hot) {
    const auto [from, to] = run_range(*member.text, hot.position);
    if ((hot.flags & style_attr::highlight) == 0) {
        follow_link(member, from, to);
        return;
    }
    member.tracking = true;
    member.inverted = false;
    member.range_start = static_cast<int16_t>(from);
    member.range_end = static_cast<int16_t>(to);
    invert_range(member);
}

// A point on no character gives a position below the range and so counts as outside.
bool in_range(DisplayTextMember& member, Point point) {
    const int32_t position = ed_char_at_point(*member.text, nullptr, point.x, point.y, HitMode::exact);
    return position >= member.range_start && position < member.range_end;
}

// Answers 1 when the hot text took the press.
int32_t hot_mouse_down(DisplayTextMember& member, DisplayMessage& message) {
    // Done before the test for hot text, so a click on plain text sets the variables as well.
    ex_textd_set_click_vars(member, message.point);
    member.last_down = message.point;
    const std::optional<HotChar> hot = hot_char_at(member, message.point);
    if (!hot) return 0;
    // A style trigger of 0 answers message code 0, and a trigger of 1 answers any other code.
    // Trigger 1 with code 2 gives 0 and is taken; trigger 0 with code 2 gives -1 and is left
    // alone.
    const int32_t wanted = txt_style_hot_trigger(hot->style, member.text->style_slot) - (message.code != 0 ? 1 : 0);
    if (wanted != 0) return 0;
    press_hot_text(member, *hot);
    return 1;
}

void hot_mouse_move(DisplayTextMember& member, Point point) {
    // Inverts only when the pointer has crossed the edge of the run, that is, when being inside
    // and being inverted disagree.
    if (member.tracking && in_range(member, point) != member.inverted) invert_range(member);
}

void hot_mouse_up(DisplayTextMember& member, Point point) {
    if (!member.tracking) return;
    // The highlight is removed and tracking ended before the link is followed, so that navigation
    // starts with the text in its plain state.
    if (member.inverted) invert_range(member);
    member.tracking = false;
    // Releasing outside the run cancels the link.
    if (in_range(member, point)) follow_link(member, member.range_start, member.range_end);
}

int32_t hot_cursor_hit(DisplayTextMember& member, DisplayMessage& message) {
    if (message.code != 0) return 0;
    const std::optional<HotChar> hot = hot_char_at(member, message.point);
    if (!hot) return 0;
    const int slot = member.text->style_slot;
    if (txt_style_hot_trigger(hot->style, slot) == static_cast<uint8_t>(HotTrigger::pointer_over)) {
        hover().hovering = true;
        // The exchange sets the flag and tells whether it was set before, so the first pass over
        // the text presses it and later passes of the same visit do not.
        if (!std::exchange(hover().fired, true)) press_hot_text(member, *hot);
    }
    // Hot text without a cursor of its own still does its pointer-over work above, but leaves the
    // choice of cursor to others.
    if ((hot->flags & style_attr::cursor) == 0) return 0;
    // The cursor number carries the file of the text's styles in its high word.
    message.result = static_cast<int32_t>(uint32_t{world_of(lib_resolve_icon(member.icon))} << 16) |
                     txt_style_cursor(hot->style, slot);
    return 1;
}

constexpr int32_t whole_text_end = 0x7FFF;

// Every place of the text where a word of the last search matches, case ignored.
bool mark_search_words(TextEdit& text, ColorRef colour) {
    bool marked = false;
    for (const std::string& word : srch_pattern_words(srch_get_last_request())) {
        WildcardMatcher matcher{text.chars, word, {.ignore_case = true}};
        // Tries every position, so overlapping matches are marked too: "ana" in "banana" is marked
        // from 1 to 4 and from 3 to 6.
        for (size_t position = 0; position < text.chars.size(); ++position) {
            const std::optional<size_t> end = matcher.match_at(position);
            // A match that takes no characters has nothing to mark.
            if (!end || *end == position) continue;
            ed_mark_range(text, static_cast<int32_t>(position), static_cast<int32_t>(*end), true, colour);
            marked = true;
        }
    }
    return marked;
}

}  // namespace

// Brings the marks of one text in line with the list of found pages. With build set the text is
// new and the old marks need no clearing; with on false they are only removed. The answer tells
// whether the text must be drawn again.
bool ex_textd_mark_search_hits(DisplayTextMember& member, bool build, bool on, ColorRef colour) {
    if (!member.text) return false;
    TextEdit& text = *member.text;
    bool changed = false;
    if (!build && member.search_marks) {
        ed_mark_range(text, 0, whole_text_end, false, colour);
        member.search_marks = false;
        changed = true;
    }
    if (on) {
        const int32_t count = ex_hylk_found_page_count();
        // Found pages are numbered from 1. The list covers all icons, so entries of other icons
        // are passed over.
        for (int32_t n = 1; n <= count; ++n) {
            FoundPage found;
            if (!ex_hylk_get_found_page(found, n) || found.icon != member.icon) continue;
            // A hit without a place stands for the whole icon: every word of the search is marked.
            if (found.text_index < 0) {
                member.search_marks = mark_search_words(text, colour) || member.search_marks;
                changed = true;
                // All the words are marked by now, so later hits in this icon are not looked at.
                break;
            }
            if (found.text_index == member.index && found.place != HitPlace::keywords && found.start >= 0) {
                // The hit's end is its last character while the mark's end is exclusive: a hit
                // from 4 to 8 is marked with 4 and 9.
                ed_mark_range(text, found.start, found.end + 1, true, colour);
                member.search_marks = true;
                changed = true;
            }
        }
    }
    return changed;
}

// Called before the texts are asked for the cursor; hot_cursor_hit sets the flag again if the
// pointer is over a pointer-over link.
void ex_textd_begin_cursor_pass() { hover().hovering = false; }

void ex_textd_end_cursor_pass() {
    // No text reported the pointer in this pass, so the visit has ended and the next one may fire
    // again.
    if (!hover().hovering) hover().fired = false;
}

// The text object's part is moved, not copied, so the source should not be used as a text
// afterwards. A new field must be copied here by hand.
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
    // Braces evaluate from left to right, so x is read before y.
    member->last_down = {data.i32(), data.i32()};
    data.skip(6);  // tracking and inversion end with the run that saved them
    member->range_start = data.i16();
    member->range_end = data.i16();
    member->search_marks = data.i16() != 0;
    data.skip(data.remaining());
    return member;
}

// Builds a member ready to be put in a picture's list, or gives null when the packed text cannot
// be read. The order counts: embedded values are filled in before the frame is measured and the
// search words are marked.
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
                // Both ends belong to the range: a lowest property of 3 and a highest of 5 set
                // triggers on 3, 4 and 5.
                for (PropertyTag property = range->lowest; property <= range->highest; ++property) {
                    (void)ex_trig_add(TriggerKind::display, icon, property, 0);
                }
            }
        }
    }
    member->bounds = ed_get_frame_rect(text);
    if (ex_hylk_highlight_on()) (void)ex_textd_mark_search_hits(*member, true, true, ex_hylk_highlight_colour());
    (void)txt_object_refresh(*member, nullptr);
    // Measured again because the refresh may have changed the layout.
    member->bounds = ed_get_frame_rect(text);
    // Starts with empty lists, since the owner invalidates the whole object once its members are
    // in.
    member->redraw = RectList{};
    member->erase = RectList{};
    return member;
}

int32_t ex_text_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    // The cast is unchecked, so this handler may be given only to objects that are a TextObject.
    auto& text_object = static_cast<TextObject&>(object);
    switch (code) {
        case OBJ_WINDOW_SHOWN:
            // The text follows the stage window: it takes the window when that is shown and gives
            // it up when that closes. Both messages still go on to the general text handler.
            if (text_object.text) text_object.text->owner = dsp_window();
            break;
        case OBJ_WINDOW_CLOSING:
            if (text_object.text) text_object.text->owner = WindowId::none;
            break;
        case OBJ_SAVE_STATE: {
            if (!message || !message->callbacks || !message->callbacks->save) return 0;
            const Bytes packed = txt_object_pack(text_object);
            // An empty packing counts as a failure, as does a refused save. The answer is 0 either
            // way, so the caller must read message->code.
            if (packed.empty() || !message->callbacks->save(object.id(), packed_text_tag, packed)) {
                message->code = state_out_of_memory;
            }
            return 0;
        }
        case OBJ_RESTORE_STATE: {
            if (!message || !message->callbacks || !message->callbacks->load) return 0;
            const std::optional<Bytes> packed = message->callbacks->load(object.id(), packed_text_tag);
            // On restoring, result is an input: the file whose styles the text uses.
            const auto file_slot = static_cast<int16_t>(message->result);
            // A missing packed text and one that cannot be unpacked are reported alike.
            if (!packed || !txt_object_unpack(*packed, file_slot, dsp_window(), text_object)) {
                message->code = state_damaged;
            }
            return 0;
        }
        default: break;
    }
    return txt_object_handler(object, code, message);
}

// Handles search marks and hot text first, then leaves the message to ex_text_handler. A press or
// cursor query that hot text took ends here with 1, while moves and releases always go on.
int32_t ex_textd_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* member = dynamic_cast<DisplayTextMember*>(&object);
    if (!member) return dsp_default_handler(object, code, message);
    if (code == OBJ_SEARCH_HIGHLIGHT && message) {
        // For this message, code switches the marks on or off and result carries their colour. An
        // erase is sent only when the marks changed.
        if (ex_textd_mark_search_hits(*member, false, message->code != 0,
                                      ColorRef{static_cast<uint32_t>(message->result)})) {
            (void)member->send(OBJ_ERASE);
        }
        return 0;
    }
    if (member->text && message) {
        switch (code) {
            case OBJ_MOUSE_DOWN:
                if (hot_mouse_down(*member, *message) != 0) return 1;
                break;
            case OBJ_MOUSE_MOVE: hot_mouse_move(*member, message->point); break;
            case OBJ_MOUSE_UP: hot_mouse_up(*member, message->point); break;
            case OBJ_CURSOR_HIT:
                if (hot_cursor_hit(*member, *message) != 0) return 1;
                break;
            default: break;
        }
    }
    if (code == OBJ_RESTORE_STATE && message) {
        // The text takes its styles from the file of the library icon that the owner resolves to.
        DisplayMessage restore = *message;
        // Set in a copy, so that the caller's result stays as it was for the next object.
        restore.result = static_cast<int32_t>(world_of(lib_resolve_icon(member->icon)));
        const int32_t answer = ex_text_handler(object, code, &restore);
        // The code is where a failed restore is reported, so it must be carried back from the
        // copy.
        message->code = restore.code;
        return answer;
    }
    return ex_text_handler(object, code, message);
}

// Ties the display texts to the rest of the program: how saved members are decoded and handled,
// and how new trigger values reach them. It has to run before a saved stage with such texts is
// restored.
void ex_disp_install() {
    gfx_set_member_class(DrawObjectKind::display_text, ex_textd_handler, ex_textd_decode);
    ole_install();
    ex_trig_set_apply(TriggerKind::display, redisplay_value);
}

}  // namespace qs
