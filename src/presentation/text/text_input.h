// The learner's hand on a text: typing, the editing and cursor keys, selecting by mouse by characters or words, and
// the selection hilite and the caret. Each operation draws through the context given, or through its owner window's.
#pragma once

#include <cstdint>

#include "foundation/keys/key_codes.h"
#include "platform/gfx/device_context.h"
#include "presentation/text/text_edit.h"

namespace qs {

// Typing: whether the character was taken.
bool ed_key_char(TextEdit& text, gfx::DeviceContext* dc, char c);
// Editing and cursor keys: whether the text changed.
bool ed_key_down(TextEdit& text, gfx::DeviceContext* dc, KeyCode key);

void ed_mouse_down(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y, bool extend, bool word_mode);
void ed_mouse_drag(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y);

// Sets the selection, held to the text, inverting only what changed when the text is active.
void ed_set_selection(TextEdit& text, gfx::DeviceContext* dc, int32_t start, int32_t end);
void ed_activate(TextEdit& text, gfx::DeviceContext* dc, bool active);
void ed_invert_range(TextEdit& text, gfx::DeviceContext* dc, int32_t from, int32_t to);
// Shows the caret at an empty selection of an active text, or takes it away.
void ed_show_caret(TextEdit& text, gfx::DeviceContext* dc);
void ed_destroy_caret(TextEdit& text);

}  // namespace qs
