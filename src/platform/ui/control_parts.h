// Inside the controls: what every control class shares (its font, its notifications, how it paints itself on the
// dialog's face) and the registration of each class.
#pragma once

#include <cstdint>

#include "platform/gfx/device_context.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/windows.h"

namespace qs::ui::detail {

// The font a control draws with: the one WM_SETFONT gave it, else the dialog font.
gfx::FontId control_font(WindowId control);
// WM_SETFONT and WM_GETFONT for every control class; answers whether `message` was one of them.
bool font_message(WindowId control, MessageId message, WParam wparam, LParam lparam, LResult& answer);
void forget_control_font(WindowId control);

// Draws one of the standard icons (IDI_HAND ...), 32 pixels square.
void draw_standard_icon(gfx::DeviceContext& dc, Point at, uint32_t icon);

void register_static_class();
void register_button_class();
void register_edit_class();
void register_list_box_class();
void register_combo_box_class();

// The list box's one-line text with its selection, which the combo box draws in its own field.
bool is_list_box(WindowId window);

}  // namespace qs::ui::detail
