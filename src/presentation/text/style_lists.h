// The style lists of the open files: one per file slot, loaded from the file's style table record, where style n
// is the list's nth entry. Every query answers 0 (or nothing) for a slot or style number outside the lists.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/error.h"
#include "presentation/text/text_style.h"

namespace qs {

inline constexpr int style_slot_count = 26;  // slots 1 to 25; 0 is not used
inline constexpr int first_style_slot = 1;

// Whether a style's link may stand: the icon must be a Navigate icon of the file, directly under its icon 3.
using LinkCheck = std::function<bool(int16_t icon)>;

void txt_styles_startup();
// Frees every list and the shared font tables.
void txt_styles_shutdown();

// Replaces the slot's list by the styles of a style table record. On failure the list is left empty.
[[nodiscard]] Error txt_load_styles_from(int slot, ByteSpan bytes, const LinkCheck& link_allowed);
// Frees the slot's list; the shared font tables go with the last list that had styles.
void txt_free_styles(int slot);

int16_t txt_style_table_flags(int slot);
StyleNumber txt_default_style(int slot);
int32_t txt_style_count(int slot);
// Null for a style outside the list; valid until the list changes.
TextStyle* txt_style_entry(StyleNumber style, int slot);

// The first entry not in use, or a new one, zeroed, in use and with the creator value; 0 when the list is full.
StyleNumber txt_style_alloc(int16_t creator, int slot);
StyleNumber txt_style_new_temp(int16_t creator, int slot);
void txt_style_set_temp(StyleNumber style, int slot, bool on);
// Drops its tab stops and clears its entry flags.
void txt_style_free(StyleNumber style, int slot);

uint32_t txt_style_flags(StyleNumber style, int slot);
std::string_view txt_style_face_name(StyleNumber style, int slot);
int16_t txt_style_size(StyleNumber style, int slot);
uint16_t txt_style_font_flags(StyleNumber style, int slot);
int32_t txt_style_colour(StyleNumber style, int slot);
int32_t txt_style_number_format(StyleNumber style, int slot);
uint8_t txt_style_hot_trigger(StyleNumber style, int slot);
int16_t txt_style_link(StyleNumber style, int slot);
int16_t txt_style_alignment(StyleNumber style, int slot);
int16_t txt_style_first_indent(StyleNumber style, int slot);
int16_t txt_style_left_margin(StyleNumber style, int slot);
int16_t txt_style_right_margin(StyleNumber style, int slot);
std::span<const int32_t> txt_style_tabs(StyleNumber style, int slot);
// The cursor number when the style defines a cursor, else 0.
int16_t txt_style_cursor(StyleNumber style, int slot);
int16_t txt_style_font_index(StyleNumber style, int slot);

}  // namespace qs
