// Changing a text in answer to the user and to the program: inserting, deleting and replacing, the items and
// marked ranges, the style of the selection, the word at a point, and cut, copy and paste through the clipboard.
// What the keys and the mouse do to a text is text_input.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/keys/key_codes.h"
#include "platform/gfx/device_context.h"
#include "presentation/text/text_edit.h"

namespace qs {

// What an empty value shows: one character that is neither drawn nor measured.
inline constexpr char empty_value_stand_in = '{';

// A word is a run of characters above the space: punctuation belongs to words.
constexpr bool is_word_char(char c) { return static_cast<unsigned char>(c) > ' '; }
int32_t ed_word_start(const TextEdit& text, int32_t position);
int32_t ed_word_end(const TextEdit& text, int32_t position);

// Inserts at the selection start, replacing nothing; the text stays within its limit.
void ed_insert_text(TextEdit& text, std::string_view characters);
void ed_delete_selection(TextEdit& text);
void ed_replace_selection(TextEdit& text, std::string_view characters);
// Replaces [from, to) by a value; an empty value becomes the invisible stand-in.
void ed_replace_range(TextEdit& text, std::string_view value, int32_t from, int32_t to);

// Items are counted from 1; the new count, or 0 when the item cannot be added.
int32_t ed_add_item(TextEdit& text, const TextItem& item);
std::optional<TextItem> ed_get_item(const TextEdit& text, int32_t n);
void ed_remove_item(TextEdit& text, int32_t n);
// Adds a marked range, or removes every marked range within [from, to].
void ed_mark_range(TextEdit& text, int32_t from, int32_t to, bool add, ColorRef colour);
void ed_mark_run_placeholder(TextEdit& text, int32_t position, bool on);

// The attributes of the selection and which of them hold over all of it.
struct SelectionStyle {
    int32_t number_format = 0;
    std::string face_name;
    int16_t size = 0;
    uint16_t font_flags = 0;
    int32_t colour = 0;
    ParagraphInfo paragraph;
    ColorRef background = colors::white;
    int16_t display_mode = 0;
    int16_t line_spacing = 0;
    uint32_t same = 0;  // the attribute bits that are the same over the whole selection
};
inline constexpr uint32_t selection_style_mask = 0x1FF7F;
SelectionStyle ed_get_selection_style(TextEdit& text);
int32_t ed_selection_indent(TextEdit& text);

struct WordAtPoint {
    int32_t line = 0;  // from 1
    std::string word;  // cut to capacity - 1 characters
};
std::optional<WordAtPoint> ed_word_at_point(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y,
                                            size_t capacity);

// Puts the selection on the clipboard as plain text and in packed form; nothing for an empty selection.
void ed_copy(TextEdit& text);
// Replaces the selection by the clipboard's packed text, or its plain text.
void ed_paste(TextEdit& text);

void ed_set_draw_hook(TextEdit& text, TextDrawHook hook, void* object);
inline void ed_set_hook_object(TextEdit& text, void* object) { text.hook_object = object; }

}  // namespace qs
