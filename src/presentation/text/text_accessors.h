// What the rest of the player asks of a text without laying it out again: its rectangles in the forms the display
// objects need, copies of its characters, and the styles and hot text at a position.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/gfx/geometry.h"
#include "presentation/text/text_edit.h"

namespace qs {

struct TextSelection {
    int16_t start = 0;
    int16_t end = 0;
};

inline int16_t ed_get_length(const TextEdit& text) { return text.length(); }
inline int16_t ed_get_style_file(const TextEdit& text) { return text.style_slot; }
inline TextSelection ed_get_selection(const TextEdit& text) { return {text.selection_start, text.selection_end}; }
inline Rect ed_get_layout_rect(const TextEdit& text) { return text.layout; }
inline Rect ed_get_view_rect(const TextEdit& text) { return text.view; }
inline void ed_set_view_rect(TextEdit& text, const Rect& view) { text.view = view; }
inline int16_t ed_get_frame_style(const TextEdit& text) { return text.frame_style; }
inline int16_t ed_get_display_mode(const TextEdit& text) { return text.display_mode; }
inline bool ed_is_active(const TextEdit& text) { return text.active; }
// The context of the operation in progress; none between operations.
inline gfx::DeviceContext* ed_current_dc(const TextEdit& text) { return text.dc; }
inline int32_t ed_item_count(const TextEdit& text) { return static_cast<int32_t>(text.items.size()); }

// A move that keeps the laid-out width (and the height, or a bottom that is open) only shifts the lines.
void ed_set_layout_rect(TextEdit& text, const Rect& layout);
// The rectangle the text occupies: the view, the bar's space on the right, the bottom moved by the adjustment.
Rect ed_get_outer_rect(const TextEdit& text);
void ed_set_outer_rect(TextEdit& text, const Rect& outer);
// The outer rectangle grown by the frame when there is one.
Rect ed_get_frame_rect(const TextEdit& text);
void ed_invalidate_layout(TextEdit& text);
void ed_set_owner(TextEdit& text, WindowId owner);

// Characters [from, to), held to the text.
std::string ed_copy_range(const TextEdit& text, int32_t from, int32_t to);
// The same into a buffer of `capacity` bytes, cut so that a NUL always ends it; the characters copied.
int32_t ed_copy_range_to_buf(const TextEdit& text, int32_t from, int32_t to, std::span<char> buffer);

StyleNumber ed_style_at(const TextEdit& text, int32_t position);
int32_t ed_number_format_at(const TextEdit& text, int32_t position);

struct HotRange {
    int16_t start = 0;
    int16_t end = 0;
};
// The hot text holding a position: every kind-1 item around it whose style is hot text, taken together.
std::optional<HotRange> ed_hot_range_at(const TextEdit& text, int32_t position);

}  // namespace qs
