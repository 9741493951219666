// The program's own windows (dialogs, floating windows, the video window, the file dialog), each registered with
// its kind and its owner's data; which floating window is active; and the small window functions that every kind
// of them uses: geometry in the parent's terms, keeping rectangles on the screen and in the main window, moving,
// sizing and stacking without activating.
#pragma once

#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"
#include "platform/ui/window_styles.h"

namespace qs {

// A dialog registers with its template's number.
enum class WindowKind : uint16_t {
    none = 0,
    find = 100,
    find_options = 101,
    recent_pages = 102,
    video_setup = 221,
    video_window = 222,
    file_dialog = 228,
    alert = 229,
};

// Sent to a floating window as it becomes active (wParam 1) or inactive (0); a non-zero answer to activation
// keeps the focus where it is.
inline constexpr uint32_t activation_notice = 1124;

// Start-up: an empty table and no active floating window.
void wnd_init_table();

// The main window, which the shell makes; floating windows are its children.
void wnd_set_main_window(WindowId window);
WindowId wnd_main_window();

void wnd_register(WindowId window, WindowKind kind, void* data);
void wnd_unregister(WindowId window);
// Null and none for a window that is not registered.
void* wnd_get_data(WindowId window);
WindowKind wnd_get_kind(WindowId window);
WindowId wnd_find_kind(WindowKind kind);

WindowId wnd_active_floating();
// Activates or deactivates a floating window: the activation notice and WM_NCACTIVATE; on activation a 1 x 1
// caret and, unless the notice says no, the focus.
void wnd_activate(WindowId window, bool active);
// Destroys a window; when it was the active floating window, the main window's topmost child becomes active.
void wnd_destroy(WindowId window);

void wnd_set_capture(WindowId window);
void wnd_release_capture();

// The parent of a child window, none for any other.
WindowId wnd_get_parent(WindowId window);
// The window's rectangle and top-left corner in its parent's client area, or on the screen for a top-level window.
Rect wnd_get_rect(WindowId window);
Point wnd_get_pos(WindowId window);
Rect wnd_get_client_rect(WindowId window);
Size wnd_get_client_size(WindowId window);
// The main window's client rectangle in its own coordinates, and on the screen.
Rect wnd_get_main_client_rect();
Rect wnd_main_client_rect();

// Brings the rectangle (on the screen) onto it: its bottom and right edges first, then its top and left.
Rect wnd_keep_on_screen(Rect rect);
// Keeps at least 6 pixels of the rectangle (on the screen) inside the main window's client area each way; with
// `on_screen_first`, one that lies wholly outside the client area is first brought onto the screen.
Rect wnd_keep_in_main(Rect rect, bool on_screen_first);

// The outer rectangle of a window with that style and client size, its outer top-left at (x, y); or placed so that
// its client area's top-left is at (x, y).
Rect wnd_frame_rect_at(ui::WindowStyle style, bool has_menu, int32_t x, int32_t y, int32_t width, int32_t height);
Rect wnd_frame_rect_client_at(ui::WindowStyle style, bool has_menu, int32_t x, int32_t y, int32_t width,
                              int32_t height);
// The widths of the frame around the client area: left, top, right and bottom.
Rect wnd_get_frame_margins(WindowId window);
ui::WindowStyle wnd_get_style(WindowId window);

// Moving and sizing never activate or restack. On the newer shell a move is made again, up to 5 times in all,
// until the window reports the position asked for.
void wnd_move(WindowId window, int32_t x, int32_t y);
void wnd_resize(WindowId window, int32_t width, int32_t height);
void wnd_bring_to_top(WindowId window);
void wnd_place_after(WindowId window, WindowId after);
// Enables or disables every window after `start` in the stacking order, except one.
void wnd_enable_following(WindowId start, WindowId except, bool enable);
WindowId wnd_get_top_child();
WindowId wnd_get_next(WindowId window);
void wnd_enable(WindowId window, bool enable);
void wnd_set_focus(WindowId window);

}  // namespace qs
