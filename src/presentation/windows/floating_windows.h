// Floating windows: the small owned windows over the presentation window (the floating dialogs and the video
// control window). Under the older shell the player draws their thin caption, close box and one-pixel frame itself;
// under either shell they keep the main window's caption lit and hide while the player is in the background.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/handles.h"
#include "platform/ui/messages.h"

namespace qs {

// The frame around a floating window's client area and its caption's height, in pixels.
int32_t wdd_frame_side_width();
int32_t wdd_frame_bottom_height();
int32_t wdd_caption_height();
// Measures the older shell's caption again (at start-up and when the system's settings change).
void wdd_caption_height_changed();

// The non-client handling of a floating window: true when the message was handled, with the window procedure's
// answer in `result`. Floating dialogs call it after their own handling.
bool wdd_nonclient_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam,
                        ui::LResult& result);
// The whole default handling of a floating window that is not a dialog.
ui::LResult wdd_default_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam);
// The main window's WM_NCACTIVATE: losing the activation to one of its floating windows keeps its caption lit.
bool wdd_keep_active_for_windoid(ui::WParam wparam, ui::LParam lparam, ui::LResult& result);

// Whether the window's look is the active one (the "Active" property; a window that never heard is active).
bool wdd_is_active(WindowId window);

// The title as the older shell's caption shows it in `room` pixels: cut from its end, "..." once more than three
// characters are gone, never fewer than the first character.
std::string wdd_fitted_title(std::string_view title, int32_t room, int32_t (*width_of)(std::string_view));

}  // namespace qs
