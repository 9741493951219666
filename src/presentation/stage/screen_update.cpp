// stage/screen_update.cpp: the three planes and the update that composes them.
#include "presentation/stage/screen_update.h"

#include <memory>
#include <optional>

#include "foundation/messages/alerts.h"
#include "foundation/messages/error_text.h"
#include "platform/host/host.h"
#include "platform/os/clock.h"
#include "platform/os/error.h"
#include "platform/os/scope.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/display_objects.h"

namespace qs {
namespace {

// Larger stages than this get no off-screen planes and are drawn straight on the window: a stage rectangle comes
// from the piece, and a bitmap for any size it names could exhaust memory.
constexpr int64_t plane_pixel_limit = int64_t{8192} * 8192;

// The bitmap keeps its pixels from one update to the next, which is why an update need redraw only
// the dirty rectangles. Those are in stage coordinates.
struct ScreenPlane {
    std::optional<gfx::DeviceContext> dc;  // only while an update runs
    std::shared_ptr<gfx::Bitmap> bitmap;
    RectList dirty;
    bool on = true;
    bool failed = false;  // its bitmap could not be made; not tried again until the buffering is set anew
};

struct Screen {
    ScreenPlane back;
    ScreenPlane middle;
    gfx::DeviceContext* front_dc = nullptr;  // the window's, while an update runs
    RectList front_dirty;
    Point origin;
    bool updating = false;
    bool alert_shown = false;
};

// The one state that all the scr_ functions share. front_dc is borrowed from the context
// scr_update holds, so it is null outside an update.
Screen screen;

Size stage_size() { return dsp_stage_rect().size(); }

void show_system_problem() {
    if (screen.alert_shown) return;
    // Set before the alert goes up, so that a call made while it is showing returns at once.
    screen.alert_shown = true;
    (void)msg_alert(system_problem_alert, err_os_text(static_cast<int32_t>(Error::out_of_memory)));
}

void drop_bitmap(ScreenPlane& plane) {
    // The context goes first, because the bitmap is selected into it.
    plane.dc.reset();
    plane.bitmap.reset();
}

// A memory context compatible with the window's, with a stage-sized bitmap; the whole stage is dirty in it.
bool scr_create_plane(ScreenPlane& plane, const gfx::DeviceContext& window_dc) {
    const Size size = stage_size();
    // The product is taken in 64 bits: 65536 by 65536 would not fit in 32 and could slip under the
    // limit.
    if (size.width <= 0 || size.height <= 0 || int64_t{size.width} * size.height > plane_pixel_limit) {
        drop_bitmap(plane);
        plane.failed = true;
        show_system_problem();
        return false;
    }
    plane.bitmap = window_dc.create_compatible_bitmap(size);
    plane.dc.emplace(gfx::DeviceContext::compatible_with(window_dc));
    (void)plane.dc->select_bitmap(plane.bitmap);
    clr_select_palette(*plane.dc);
    // A new bitmap holds nothing of the stage yet, so older dirty rectangles give way to one that
    // covers it all.
    plane.dirty = {};
    rl_add_rect(plane.dirty, Rect::at({}, size));
    return true;
}

// Gives the plane a context for this update: its kept bitmap when it still fits the stage, else a new one.
void prepare_plane(ScreenPlane& plane, const gfx::DeviceContext& window_dc) {
    if (plane.dc) return;
    // A resized stage makes the kept bitmap useless. Dropping it leads to the branch below that
    // makes a new one, if the plane is on and has not failed.
    if (plane.bitmap && plane.bitmap->size() != stage_size()) plane.bitmap.reset();
    if (plane.bitmap) {
        plane.dc.emplace(gfx::DeviceContext::compatible_with(window_dc));
        (void)plane.dc->select_bitmap(plane.bitmap);
        clr_select_palette(*plane.dc);
    } else if (plane.on && !plane.failed) {
        (void)scr_create_plane(plane, window_dc);
    }
}

void add_dirty(RectList& list, const Rect& rect) { rl_add_rect(list, rect); }

// Works from the bottom plane up. Each dsp_render_plane call gets the plane's dirty areas and the
// plane below as its source, and the areas it answers are added to the dirty areas of the next
// plane, so that a change in the back reaches the window.
void run_update(gfx::DeviceContext& window_dc) {
    ObjectList& objects = dsp_main_list();
    if (const WindowId window = dsp_window(); window != WindowId::none) {
        Rect pending;
        // Areas the window system wants repainted come in client coordinates and join the front's
        // dirty areas as stage ones.
        if (ui::update_rect(window, &pending, false)) {
            scr_client_to_stage_rect(pending);
            add_dirty(screen.front_dirty, pending);
        }
    }

    RectList drawn;
    prepare_plane(screen.back, window_dc);
    // Without a bitmap the back plane is switched off, and it stays off until scr_set_buffering or
    // scr_reset turns it on again.
    if (!screen.back.bitmap) screen.back.on = false;
    if (screen.back.dc) {
        drawn = dsp_render_plane(objects, object_flag::back, std::move(screen.back.dirty), nullptr, *screen.back.dc);
    }

    prepare_plane(screen.middle, window_dc);
    // A back plane without a middle one takes the middle's place, so that the window is still
    // composed from a bitmap.
    if (screen.back.dc && !screen.middle.dc) {
        screen.middle.dc = std::move(screen.back.dc);
        screen.middle.bitmap = std::move(screen.back.bitmap);
        // A moved-from optional still holds a value; the reset is what makes the tests below see
        // no back plane.
        screen.back.dc.reset();
        screen.middle.dirty = {};
        // The bitmap taken over has only back objects in it, so the whole stage is drawn again
        // with the middle ones.
        rl_add_rect(screen.middle.dirty, Rect::at({}, stage_size()));
    }
    if (screen.middle.dc) {
        rl_concat(screen.middle.dirty, drawn);
        if (screen.back.dc) {
            drawn = dsp_render_plane(objects, object_flag::middle, std::move(screen.middle.dirty), &*screen.back.dc,
                                     *screen.middle.dc);
        } else {
            // With one off-screen plane there is nothing below to copy from, so back and middle
            // objects are drawn together.
            drawn = dsp_render_plane(objects, object_flag::back | object_flag::middle, std::move(screen.middle.dirty),
                                     nullptr, *screen.middle.dc);
        }
    }

    // The back context had to last until the middle plane was composed from it; the middle one is
    // likewise kept until the window is done.
    screen.back.dc.reset();
    if (!drawn.empty()) rl_concat(screen.front_dirty, drawn);
    if (screen.middle.dc) {
        (void)dsp_render_plane(objects, object_flag::front, std::move(screen.front_dirty), &*screen.middle.dc,
                               window_dc);
    } else {
        (void)dsp_render_plane(objects, object_flag::all_planes, std::move(screen.front_dirty), nullptr, window_dc);
    }
    screen.middle.dc.reset();
    // scr_invalidate_rect fills these lists even for planes that do not exist. Emptying them here
    // keeps them from growing, and a plane made later starts wholly dirty anyway.
    screen.back.dirty = {};
    screen.middle.dirty = {};
    screen.front_dirty = {};
}

}  // namespace

void scr_attach_window(WindowId window) {
    dsp_set_window(window);
    scr_update_stage_rect(window);
}

void scr_update_stage_rect(WindowId window) {
    Rect stage = ui::client_rect(window);
    // The origin's height is added so that the stage reaches the client area's lower edge: with
    // origin (0, 20) a client height of 400 gives a bottom of 420. The origin must therefore be
    // set before this is called.
    stage.bottom = wrapping_add(stage.bottom, screen.origin.y);
    dsp_set_stage_rect(stage);
}

void scr_detach_window() {
    dsp_set_window(WindowId::none);
    // The on and failed marks stay as they are, so a window attached later gets the same planes by
    // the same rules.
    drop_bitmap(screen.back);
    drop_bitmap(screen.middle);
}

Point scr_get_origin() { return screen.origin; }
void scr_set_origin(Point origin) { screen.origin = origin; }
void scr_client_to_stage_rect(Rect& rect) { rect = rect.offset(screen.origin); }
void scr_client_to_stage_pt(Point& point) { point = point + screen.origin; }
void scr_stage_to_client_pt(Point& point) { point = point - screen.origin; }

ui::WindowDc scr_get_dc(WindowId window) {
    ui::WindowDc dc = ui::get_dc(window);
    if (dc) {
        (void)dc->offset_window_origin(screen.origin);
        clr_select_palette(*dc);
    }
    return dc;
}

void scr_select_clip_rgn(gfx::DeviceContext& dc, const gfx::Region& region) {
    // Clip regions are in device coordinates and ignore the window origin: with origin (0, 20),
    // stage row 50 is device row 30.
    const gfx::Region device = region.offset(-dc.window_origin());
    (void)dc.select_clip_region(&device);
}

void scr_invalidate_rect(const Rect& rect, uint16_t plane) {
    // Takes one plane at a time; a combination of flags is ignored, without even a request for an
    // update.
    if (plane != object_flag::back && plane != object_flag::middle && plane != object_flag::front) return;
    const Rect on_stage = rect.intersection(dsp_stage_rect());
    if (!on_stage.empty()) {
        if (plane == object_flag::back) add_dirty(screen.back.dirty, on_stage);
        // Relies on the flags rising from back to front: 2 marks all three lists, 4 the middle and
        // front, 8 the front alone.
        if (plane <= object_flag::middle) add_dirty(screen.middle.dirty, on_stage);
        add_dirty(screen.front_dirty, on_stage);
    }
    dsp_request_update();
}

void scr_refresh() {
    if (dsp_window() == WindowId::none) {
        (void)dsp_purge_list(dsp_main_list(), true);
        return;
    }
    scr_update();
}

void scr_update() {
    const WindowId window = dsp_window();
    // Tested before the window, so that a nested call cannot purge objects from the list that the
    // outer update is drawing.
    if (screen.updating) return;
    if (window == WindowId::none) {
        (void)dsp_purge_list(dsp_main_list(), true);
        return;
    }
    ui::WindowDc dc = scr_get_dc(window);
    // Without a context the dirty areas and the update request are left for a later call.
    if (!dc) return;
    screen.updating = true;
    gfx::DeviceContext* const previous = std::exchange(screen.front_dc, dc.get());
    // Declared after dc and so run before it is released: front_dc never points to a released
    // context.
    const ScopeExit done{[previous] {
        screen.front_dc = previous;
        screen.updating = false;
    }};
    run_update(*dc);
    (void)dsp_purge_list(dsp_main_list(), true);
    dsp_clear_update();
}

int32_t scr_set_buffering(int32_t mode) {
    if (mode >= buffering::window_only && mode <= buffering::both_planes) {
        screen.back.on = mode == buffering::both_planes;
        screen.middle.on = mode != buffering::window_only;
        // Choosing a mode clears earlier failures, so a plane that could not be made gets another
        // try.
        for (ScreenPlane* plane : {&screen.back, &screen.middle}) {
            plane->failed = false;
            if (!plane->on) drop_bitmap(*plane);
        }
        if (const WindowId window = dsp_window(); window != WindowId::none) {
            ui::WindowDc dc = scr_get_dc(window);
            for (ScreenPlane* plane : {&screen.back, &screen.middle}) {
                // Made at once and not at the next update, so that the mode answered below already
                // shows whether the bitmaps exist. Without a window none are made here.
                if (dc && plane->on && !plane->bitmap) (void)scr_create_plane(*plane, *dc);
                plane->dc.reset();
            }
        }
    }
    return scr_get_buffering();
}

int32_t scr_get_buffering() {
    return 1 + (screen.back.on && screen.back.bitmap ? 1 : 0) + (screen.middle.on && screen.middle.bitmap ? 1 : 0);
}

void scr_debug_flash(uint16_t planes, const RectList& areas) {
    // When several planes are given, the lowest one decides the colour.
    const ColorRef color = (planes & object_flag::back)     ? back_flash_color
                           : (planes & object_flag::middle) ? middle_flash_color
                                                            : front_flash_color;
    const WindowId window = dsp_window();
    if (window == WindowId::none) return;
    if (screen.front_dc) {
        rl_fill(areas, *screen.front_dc, gfx::Brush::solid(color));
    } else {
        ui::WindowDc dc = scr_get_dc(window);
        if (dc) rl_fill(areas, *dc, gfx::Brush::solid(color));
    }
    // The areas stay in view for the flash's length, as the author debugging the piece expects to see them.
    ui::present();
    const uint32_t start = os::now_ms();
    host::Host* const host = host::current();
    // An event may end a wait early, so the rest is waited for: after 50 ms, another 150. The
    // unsigned difference stays right when the clock wraps. Without a host there is no wait.
    for (uint32_t elapsed = 0; elapsed < debug_flash_ms && host; elapsed = os::now_ms() - start) {
        host->wait_event(debug_flash_ms - elapsed);
    }
}

void scr_reset() {
    drop_bitmap(screen.back);
    drop_bitmap(screen.middle);
    // Both planes are on again by default, so the next update tries to make them afresh.
    screen = Screen{};
}

}  // namespace qs
