// The laid-out text of a display, a text-entry field or a text in a picture: its characters, the style runs that
// say which style each character uses, the items that mark ranges, the line table, the selection and the state of
// drawing. The layout, painting, packed form, editing and scrolling work on this one record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/containers/sets.h"
#include "platform/gfx/color.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/text/scroll_bar.h"
#include "presentation/text/text_style.h"

namespace qs {

// Positions and lengths are 16-bit: a text holds at most this many characters.
inline constexpr int32_t text_max_length = 32766;
// A layout bottom of this value means the text may grow downwards without limit.
inline constexpr int32_t open_bottom = 32000;
inline constexpr char text_paragraph_end = '\r';
inline constexpr char text_tab = '\t';

namespace line_spacing {
// From this value on, the spacing counts half lines: value - half_line_base of them.
inline constexpr int16_t single = 0x7000;
inline constexpr int16_t one_and_a_half = 0x7001;
inline constexpr int16_t double_spaced = 0x7002;
inline constexpr int16_t half_line_base = 28670;
}  // namespace line_spacing

// What a new text starts with.
inline constexpr StyleNumber text_default_style = 2;
inline constexpr int16_t text_default_display_mode = static_cast<int16_t>(DrawMode::opaque_objects);
inline constexpr int16_t text_no_frame = 1;

namespace layout_state {
inline constexpr int16_t whole = -1;  // everything must be laid out
inline constexpr int16_t moved = -3;  // the lines only move by the move delta
inline constexpr int16_t current = 0x7FFF;
// Any other value: the lines from the one holding that character on are out of date.
}  // namespace layout_state

namespace run_flag {
inline constexpr int16_t placeholder = 0x01;  // neither drawn nor measured: the stand-in of an empty value
}

struct TextRun {
    int16_t first = 0;
    int32_t shift = 0;  // baseline shift of superscript (up) and subscript (down), set by the layout
    StyleNumber style = text_default_style;
    int16_t flags = 0;

    bool placeholder() const { return (flags & run_flag::placeholder) != 0; }
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The bottom of a line is the top of the next; the table ends with a sentinel line at the text's length, whose top is
// the text's bottom.
struct TextLine {
    int16_t first = 0;
    int32_t top = 0;
    int32_t left = 0;  // where drawing starts, after indent and alignment
    int32_t baseline = 0;

    friend bool operator==(const TextLine&, const TextLine&) = default;
};

enum class TextItemKind : uint8_t {
    hot_text = 1,     // data: the style number
    link_target = 2,  // data: the target icon's number
    link_navigation = 3,
    embedded_value = 4,  // data: the expression's number
    link_word = 5,
    marked = 6,  // data: the colour filled behind the characters
};

struct TextItem {
    int16_t start = 0;
    int16_t end = 0;  // exclusive
    int32_t data = 0;
    TextItemKind kind = TextItemKind::hot_text;
    uint8_t reserved = 0;

    friend bool operator==(const TextItem&, const TextItem&) = default;
};

// The paragraph attributes of a style, as the layout takes them. Tab stops are measured from the layout's left; a
// negative one is a decimal tab at its magnitude.
struct ParagraphInfo {
    Alignment alignment = Alignment::left;
    int32_t first_indent = 0;
    int32_t left_edge = 0;
    int32_t right_edge = 0;
    int32_t layout_left = 0;
    std::vector<int32_t> tabs;
};

// A text that scrolls in its field: how much shorter the visible area is than the text, where it stands, and its
// bar.
struct TextScroll {
    std::unique_ptr<ScrollBar> bar;
    int32_t height_adjust = 0;  // visible height less the text's height: negative when the text must scroll
    int32_t stored_flag = 0;
    int32_t position = 0;        // pixels from the top of the text, where its lines now stand
    bool caret_request = false;  // bring the caret into view at the next layout
};

struct TextEdit;
// Asked to redraw a rectangle when a scrolling field scrolls.
using TextDrawHook = std::function<void(TextEdit& text, void* object, const Rect& area)>;

struct TextEdit {
    Rect layout;  // lines break between its left and right; a bottom of open_bottom has no fixed height
    Rect view;    // what is shown; painting is clipped to it
    int16_t line_spacing = qs::line_spacing::single;
    std::string chars;            // Windows-1252; CR ends a paragraph
    std::vector<TextRun> runs;    // sorted by first character, never empty
    std::vector<TextLine> lines;  // the lines and the sentinel
    std::vector<TextItem> items;  // in the order they were added
    int16_t selection_start = 0;
    int16_t selection_end = 0;
    Set16 pending_styles;  // the styles an empty text carries
    bool pending_valid = false;
    gfx::DeviceContext* dc = nullptr;  // of the operation in progress
    bool active = false;
    bool caret_shown = false;
    bool at_line_end = false;  // the last hit landed at the end of a wrapped line
    int16_t state = layout_state::whole;
    int16_t display_mode = text_default_display_mode;
    int16_t anchor_start = 0;
    int16_t anchor_end = 0;
    bool word_mode = false;
    ColorRef background = colors::white;
    Point move_delta;
    WindowId owner = WindowId::none;
    int16_t style_slot = 0;
    int16_t frame_style = text_no_frame;
    std::optional<TextScroll> scroll;
    bool scrolling_field = false;
    TextDrawHook draw_hook;
    void* hook_object = nullptr;
    bool keep_runs = false;  // after an unpack deleting does not merge runs

    int16_t length() const { return static_cast<int16_t>(chars.size()); }
    int32_t line_count() const { return static_cast<int32_t>(lines.size()) - 1; }
};

using TextEditHandle = std::unique_ptr<TextEdit>;

TextEditHandle ed_create(const Rect& layout, const Rect& view, int16_t style_slot, WindowId owner);
// Removes the caret when the text holds it.
void ed_destroy(TextEditHandle& text);

// The last run whose first character is at or before the position.
int32_t ed_run_index_at(const TextEdit& text, int32_t position);
// The line holding the position, from 0.
int32_t ed_line_of_position(const TextEdit& text, int32_t position);

// The window the caret and scrolling work in: the owner, or the presentation window in place of an owner that is
// gone; none when there is no window at all.
WindowId ed_check_owner(TextEdit& text);

// Lowers the layout state so that the lines from the one holding `position` on are laid out again.
void ed_lower_layout_state(TextEdit& text, int32_t position);

// Holds a text's current context for one operation, and clears it when the operation ends.
class [[nodiscard]] CurrentDc {
public:
    CurrentDc(TextEdit& text, gfx::DeviceContext* dc) : text_(text), previous_(text.dc) {
        if (dc) text.dc = dc;
    }
    CurrentDc(const CurrentDc&) = delete;
    CurrentDc& operator=(const CurrentDc&) = delete;
    ~CurrentDc() { text_.dc = previous_; }

private:
    TextEdit& text_;
    gfx::DeviceContext* previous_;
};

}  // namespace qs
