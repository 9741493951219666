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
