// Placing the presentation window for the piece: the stage's size from the piece's settings (a fixed size, the
// full screen, or a stored rectangle), the window frame fitted around it with or without caption and menu bar,
// centring, the taskbar, and conversions from stage to screen coordinates.
#pragma once

#include <cstdint>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"
#include "platform/ui/windows.h"

namespace qs {

// The stage-size setting of the piece.
enum class StageKind : uint8_t {
    mac_classic = 0,  // 512 x 342
    screen = 1,
    stored = 2,  // the stored stage rectangle's size
    vga = 3,     // 640 x 480, as are 10, 11 and 12
    ega = 4,     // 640 x 350
    svga = 5,    // 800 x 600
    xga = 6,     // 1024 x 768
    mac_512 = 7,
    vga_400 = 8,  // 640 x 400, as is 9
    portrait = 13,
    mac_16 = 14,
    mac_21 = 15,
};

// Where a window placed before the piece sizes it waits, off the screen.
inline constexpr Rect start_window_rect{-150, -150, -100, -100};

// The stage kind of the running piece.
StageKind wnd_stage_kind();
// Width and height of a kind; any other gives the main window's client size less its frame on both sides.
Size wnd_stage_size(StageKind kind);
// Position from the stored rectangle (0, 0 without it) and size by kind; whether the piece stores one.
bool wnd_get_stage_bounds(StageKind kind, Rect& out);
// The stage rectangle for the piece: at (-1, -1) without a stored rectangle or when it fills the screen, less
// the caption but one row when the piece has a title bar (except a stored-size stage). Whether the piece stores one.
bool wnd_get_stage_rect(Rect& out);
// The same, less the menu bar when the piece has one that takes room from the stage.
void wnd_get_stage_rect_menu(Rect& out);
bool wnd_stage_fills_screen();
bool wnd_stage_under_menu();

// Whether the flowline is paused, which places a full-screen stage by its client area; the engine answers it.
using PauseQuery = bool (*)();
void wnd_set_pause_query(PauseQuery query);

// Sizes and places the window around the piece's stage.
void wnd_fit_to_stage(WindowId window);
// Centres the window on the screen, the caption allowed for when the piece hides it.
void wnd_center(WindowId window);
void wnd_center_if_set(WindowId window);
// Gives the presentation window its caption or takes it away, the client area staying where it is; nothing while
// the window has a menu bar.
void wnd_show_caption(bool shown);

// Whether an always-visible taskbar leaves less of the screen than the main window needs.
bool wnd_taskbar_overlaps();
void wnd_maximize_stage();
void wnd_unmaximize_stage();
// Answers WM_GETMINMAXINFO for the main window.
void wnd_get_minmax(ui::MinMaxInfo& info);

// Puts the window off the screen until the piece sizes it.
void wnd_cascade_place(WindowId window);

// With `on_screen`, from stage to screen coordinates of the main window; else unchanged.
void wnd_stage_to_screen_pt(Point& point, bool on_screen);
void wnd_stage_to_screen_rect(Rect& rect, bool on_screen, bool both_corners);
// A rectangle item (4 x i16) of an icon's properties, converted so; whether the icon has it.
bool wnd_get_file_rect(IconId icon, PropertyTag item, Rect& out, bool on_screen, bool both_corners);

// The menu bar's height with its dividing line.
int32_t wnd_menu_height();

}  // namespace qs
