// The screen update: the main display list made into pixels in the presentation window through up to three
// planes. Static objects are drawn into the back bitmap over the background, moving ones into the middle bitmap over
// a copy of the back, and front ones on the window over a copy of the middle, so that nothing under a moving object
// flickers. Only dirty areas are touched; the pending transition runs as the window is rebuilt from the middle plane.
#pragma once

#include <cstdint>

#include "foundation/messages/alert_template.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"
#include "platform/ui/window_dc.h"
#include "presentation/stage/dirty_rectangles.h"

namespace qs {

// Buffering modes: the window alone, one off-screen plane (the middle), or back and middle planes.
namespace buffering {
inline constexpr int32_t window_only = 1;
inline constexpr int32_t middle_plane = 2;
inline constexpr int32_t both_planes = 3;
}  // namespace buffering

// Shown once per run when a plane's bitmap cannot be made.
inline constexpr AlertNumber system_problem_alert{55};

// Debug-flash colours of the three planes.
inline constexpr ColorRef back_flash_color{0x0000FF};
inline constexpr ColorRef middle_flash_color{0x00FF00};
inline constexpr ColorRef front_flash_color{0xFF0000};
inline constexpr uint32_t debug_flash_ms = 200;

// Makes the window the presentation window, and the stage its client area; forgetting it drops the planes.
void scr_attach_window(WindowId window);
void scr_update_stage_rect(WindowId window);
void scr_detach_window();

// The stage coordinates of the client area's top-left corner: (0, 0) unless the stage lies under the menu bar.
Point scr_get_origin();
void scr_set_origin(Point origin);
void scr_client_to_stage_rect(Rect& rect);
void scr_client_to_stage_pt(Point& point);
void scr_stage_to_client_pt(Point& point);

// The window's context in stage coordinates, with the current palette selected and realised.
ui::WindowDc scr_get_dc(WindowId window);
// Selects a clip region given in stage coordinates.
void scr_select_clip_rgn(gfx::DeviceContext& dc, const gfx::Region& region);

// Marks the rectangle, cut to the stage, dirty in that plane (2, 4 or 8) and every plane above it.
void scr_invalidate_rect(const Rect& rect, uint16_t plane);

// Runs the update now when there is a presentation window; without one only purges the removed objects.
void scr_refresh();
// The update itself; a call from inside an update returns at once.
void scr_update();

// Chooses the planes (a mode outside 1-3 keeps them) and answers the mode in use: 1 + one for each off-screen
// plane that is on and has its bitmap.
int32_t scr_set_buffering(int32_t mode);
int32_t scr_get_buffering();

// Shows the areas on the window in the plane's colour for a moment.
void scr_debug_flash(uint16_t planes, const RectList& areas);

// Forgets the planes, the origin and the alert shown, as at the start of a run.
void scr_reset();

}  // namespace qs
