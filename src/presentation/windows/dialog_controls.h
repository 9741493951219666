// The small operations that dialog handlers use on their controls, by control number: texts, enabling, showing,
// places, and lists with 1-based item numbers. A control that does not exist is left alone and answers 0 or an
// empty rectangle. Also the place of a window in the main window's client coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"

namespace qs {

void dlg_enable_item(WindowId dialog, int32_t id, bool enable);
bool dlg_item_enabled(WindowId dialog, int32_t id);
void dlg_show_item(WindowId dialog, int32_t id, bool show);
// In the dialog's client coordinates.
Point dlg_get_item_pos(WindowId dialog, int32_t id);
Rect dlg_get_item_rect(WindowId dialog, int32_t id);
void dlg_move_item(WindowId dialog, int32_t id, const Rect& rect);
void dlg_set_item_text(WindowId dialog, int32_t id, std::string_view text);
// Cut to size - 1 characters, as callers' buffers hold them.
std::string dlg_get_item_text(WindowId dialog, int32_t id, size_t size);
// Selects a stretch of an edit field's text and scrolls its caret into view.
void dlg_select_item_text(WindowId dialog, int32_t id, int32_t start, int32_t end);
bool dlg_item_is_edit(WindowId dialog, int32_t id);
// Whether a window is of one of the edit classes ("edit", "calcedit", "sedit").
bool dlg_window_is_edit(WindowId control);
// Sets the state of the player's own controls: the message after the first user message, with the value.
void dlg_send_item_user1(WindowId dialog, int32_t id, int16_t value);
// The first button with the default push-button style; 0 when none.
int32_t dlg_default_button_id(WindowId dialog);

// Lists: list boxes, and combo boxes for any other class.
int32_t dlg_list_add(WindowId dialog, int32_t id, std::string_view text, uintptr_t item_data);
uintptr_t dlg_list_get_data(WindowId dialog, int32_t id, int32_t number);
// In a multiple-selection list without a current item, its one selected item.
int32_t dlg_list_get_selection(WindowId dialog, int32_t id);
void dlg_list_set_selection(WindowId dialog, int32_t id, int32_t number);
int32_t dlg_list_selection_count(WindowId dialog, int32_t id);
void dlg_list_clear(WindowId dialog, int32_t id);
// Off, or back on with the control repainted at once.
void dlg_list_set_redraw(WindowId dialog, int32_t id, bool on);

// A window's rectangle in the main window's client coordinates, and moving it there without sizing, activating or
// restacking it.
Rect dlg_window_rect_in_main(WindowId window);
void dlg_move_window_to(WindowId window, int32_t x, int32_t y);

}  // namespace qs
