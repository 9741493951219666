// stage/stage_window.cpp: the presentation window's size and place for the piece's stage.
#include "presentation/stage/stage_window.h"

#include <cstdlib>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/window_table.h"
#include "platform/gfx/geometry_codec.h"
#include "platform/ui/system_metrics.h"

namespace qs {
namespace {

// A sized stage without its stored rectangle.
constexpr Size default_stored_size{640, 480};
// How much of the screen's height a stage may leave free and still fill it: the caption and a little.
constexpr int32_t fills_screen_slack = 5;
constexpr int32_t min_track_width = 200;
constexpr int32_t min_track_height = 50;

// maximized_for_taskbar lasts from wnd_maximize_stage to wnd_unmaximize_stage, maximizing only
// while the former's show_window call runs; wnd_get_minmax acts on both. With no pause query set,
// the piece counts as running.
struct Placement {
    bool maximized_for_taskbar = false;
    bool maximizing = false;
    PauseQuery paused = nullptr;
};
Placement placement;

// Answers a copy, so the property is locked only during the read. A missing icon, a missing
// property and data too short for a rectangle all give none.
std::optional<Rect> rect_item(IconId icon, PropertyTag tag) {
    if (icon == 0) return std::nullopt;
    const PropertyAccess item = nd_lock_prop(icon, tag);
    if (!item) return std::nullopt;
    ByteReader in(item.data());
    const Rect rect = read_rect16(in);
    if (!in.ok()) return std::nullopt;
    return rect;
}

int32_t metric(ui::MetricIndex index) { return ui::system_metric(index); }
Size screen_size() { return {metric(ui::SM_CXSCREEN), metric(ui::SM_CYSCREEN)}; }
int32_t caption_height() { return metric(ui::SM_CYCAPTION); }

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Both must be set, or a window with just a
// border would pass.
bool has_caption(WindowId window) { return (ui::window_style(window) & ui::WS_CAPTION) == ui::WS_CAPTION; }

}  // namespace

// With no piece running the kind is 0, and so the stage is 512 by 342.
StageKind wnd_stage_kind() {
    const IconId root = nd_running_root();
    return static_cast<StageKind>(root != 0 ? nd_get_property(root, selector::piece::window_size) : 0);
}

// Sizes come from the kind alone; a stored rectangle is brought in by wnd_get_stage_bounds. Kind 1
// and the default depend on the screen or the main window, so their answer can change between
// calls.
Size wnd_stage_size(StageKind kind) {
    switch (static_cast<uint8_t>(kind)) {
        case 0: return {512, 342};
        case 1: return screen_size();
        case 2: return default_stored_size;
        case 3:
        case 10:
        case 11:
        case 12: return {640, 480};
        case 4: return {640, 350};
        case 5: return {800, 600};
        case 6: return {1024, 768};
        case 7: return {512, 384};
        case 8:
        case 9: return {640, 400};
        case 13: return {640, 870};
        case 14: return {832, 624};
        case 15: return {1152, 870};
        default: {
            // The frame is taken off both sides: a client width of 800 with a frame of 4 gives
            // 792.
            const Size client = wnd_get_client_size(wnd_main_window());
            return {client.width - 2 * metric(ui::SM_CXFRAME), client.height - 2 * metric(ui::SM_CYFRAME)};
        }
    }
}

// Answers whether a rectangle is stored, whatever the kind; out is filled in either case. The
// stored top-left places a stage of any kind, but only the stored kind takes its size from there
// too.
bool wnd_get_stage_bounds(StageKind kind, Rect& out) {
    const std::optional<Rect> stored = rect_item(nd_running_root(), tag::piece::stage_rect);
    const Point at = stored ? stored->top_left() : Point{};
    Size size = wnd_stage_size(kind);
    // The stored right and bottom serve as width and height, their signs dropped: (10, 20, -640,
    // 480) is a stage of 640 by 480 at (10, 20).
    if (kind == StageKind::stored && stored) size = {std::abs(stored->right), std::abs(stored->bottom)};
    out = Rect::at(at, size);
    return stored.has_value();
}

bool wnd_get_stage_rect(Rect& out) {
    const StageKind kind = wnd_stage_kind();
    const bool stored = wnd_get_stage_bounds(kind, out);
    // Only the position is replaced; the size from wnd_get_stage_bounds stays.
    if (!stored || wnd_stage_fills_screen()) out = Rect::at({-1, -1}, out.size());
    // The title bar's height comes out of the stage (less one row), as pieces have always been laid out.
    if (!(kind == StageKind::stored && stored) && nd_piece_setting(selector::piece::title_bar)) {
        // With a caption of 20 the stage loses 19 rows. A stage sized by its stored rectangle is
        // exempt and keeps its height.
        out.bottom -= caption_height() - 1;
    }
    return stored;
}

void wnd_get_stage_rect_menu(Rect& out) {
    (void)wnd_get_stage_rect(out);
    // The menu's height comes off too, except for a screen-sized stage without a title bar.
    if (nd_piece_setting(selector::piece::menu_bar) &&
        (nd_piece_setting(selector::piece::title_bar) || wnd_stage_kind() != StageKind::screen)) {
        out.bottom -= wnd_menu_height();
    }
}

bool wnd_stage_fills_screen() {
    const StageKind kind = wnd_stage_kind();
    if (kind == StageKind::stored) return false;
    // Compares heights alone. On a screen 768 high with a caption of 20 the bound is 743, so a
    // stage 768 high fills it and one 600 high does not.
    return wnd_stage_size(kind).height >= screen_size().height - caption_height() - fills_screen_slack;
}

bool wnd_stage_under_menu() {
    Rect stage;
    (void)wnd_get_stage_rect(stage);
    // A stage that fills the screen has its top at -1, from wnd_get_stage_rect; with a caption and
    // menu of 20 each the bound is 38.
    return wnd_stage_fills_screen() && stage.top < caption_height() + wnd_menu_height() - 2;
}

void wnd_set_pause_query(PauseQuery query) { placement.paused = query; }

// Sets the menu first, then works out the outer frame, moves the window there and centres it last.
// A minimized window gets the menu change but is not moved.
void wnd_fit_to_stage(WindowId window) {
    Rect stage;
    const bool stored = wnd_get_stage_rect(stage);
    const bool title = nd_piece_setting(selector::piece::title_bar);
    const bool menu = nd_piece_setting(selector::piece::menu_bar);
    const bool menu_hidden = nd_piece_setting(selector::piece::menu_bar_hidden);
    ui::set_window_has_menu(window, menu && !menu_hidden);
    const ui::WindowStyle style = ui::window_style(window);
    const Size screen = screen_size();

    Rect frame;
    if (wnd_stage_fills_screen()) {
        // Running, the frame goes just off the screen's edges; paused, the client area starts at the corner.
        const bool paused = placement.paused && placement.paused();
        Point at = stage.top_left();
        if (stage.width() >= screen.width) at.x = paused ? 0 : -1;
        if (stage.height() >= screen.height) at.y = paused ? 0 : -1;
        // Without a title bar this overrides the row chosen above: with a menu height of 20, -20
        // when paused and -1 when running.
        if (!title) at.y = paused ? -wnd_menu_height() : -1;
        frame = paused ? wnd_frame_rect_client_at(style, false, at.x, at.y, stage.width(), stage.height())
                       : wnd_frame_rect_at(style, false, at.x, at.y, stage.width(), stage.height());
    } else {
        int32_t height = stage.height();
        // The menu's rows come out of the stage. With a menu height of 20 a visible menu takes 20
        // and a hidden one 19.
        if (menu) height -= menu_hidden ? wnd_menu_height() - 1 : wnd_menu_height();
        frame = wnd_frame_rect_at(style, menu, stage.left, stage.top, stage.width(), height);
    }
    if (ui::is_minimized(window)) return;
    // The window still has a caption that the piece does not want, so the frame moves up by all
    // but one row of it: 19 rows for a caption of 20.
    if (has_caption(window) && !title) frame = frame.offset({0, 1 - caption_height()});

    bool centre = false;
    // A frame smaller than the screen in either direction is centred if the piece asks for it or
    // has no stored position to honour.
    if (frame.height() < screen.height || frame.width() < screen.width) {
        centre = nd_piece_setting(selector::piece::centre_on_screen) || !stored;
    } else if (title && ui::system_look().shell == ui::Shell::newer) {
        const int32_t fw = metric(ui::SM_CXFRAME);
        const int32_t fh = metric(ui::SM_CYFRAME);
        // With a frame of 4 on a screen of 1024 by 768 this runs from (-3, -3) to (1028, 772).
        frame = {1 - fw, 1 - fh, screen.width + fw, screen.height + fh};
    }
    (void)ui::move_window(window, frame);
    // Must follow the move, as wnd_center takes the window's size from where it now stands.
    if (centre) wnd_center(window);
}

void wnd_center(WindowId window) {
    const Rect outer = ui::window_rect(window);
    const Size screen = screen_size();
    // A caption kept above the screen's top is not part of what is seen, so the rest is centred.
    const int32_t hidden =
        has_caption(window) && !nd_piece_setting(selector::piece::title_bar) ? caption_height() - 1 : 0;
    const Size seen{outer.width(), outer.height() - hidden};
    // An outer size of 640 by 499 with 19 hidden rows is seen as 640 by 480. On a screen of 1024
    // by 768 that part goes to (192, 144), and the window itself to (192, 125), unless the keep
    // calls below shift it.
    Rect centred = Rect::at({(screen.width - seen.width) / 2, (screen.height - seen.height) / 2}, seen);
    centred = window == wnd_main_window() ? wnd_keep_on_screen(centred) : wnd_keep_in_main(centred, true);
    (void)ui::move_window(window, Rect::at(centred.top_left() - Point{0, hidden}, outer.size()));
}

void wnd_center_if_set(WindowId window) {
    if (nd_piece_setting(selector::piece::centre_on_screen)) wnd_center(window);
}

// Leaves a window with a menu alone. The client area is measured before the style changes and the
// outer frame is rebuilt around it, so the stage stays in place on the screen while the caption
// comes or goes.
void wnd_show_caption(bool shown) {
    const WindowId window = wnd_main_window();
    if (window == WindowId::none || ui::window_has_menu(window) || has_caption(window) == shown) return;
    const Rect client = ui::client_rect(window);
    const Rect client_on_screen = Rect::at(ui::client_to_screen(window, {}), client.size());
    const ui::WindowStyle style = ui::window_style(window);
    const ui::WindowStyle changed =
        shown ? style | ui::WS_DLGFRAME | ui::WS_SYSMENU : style & ~(ui::WS_DLGFRAME | ui::WS_SYSMENU);
    ui::set_window_style(window, changed);
    (void)ui::move_window(window, ui::adjust_window_rect(client_on_screen, changed, false));
}

bool wnd_taskbar_overlaps() {
    if (ui::system_look().shell != ui::Shell::newer) return false;
    const Rect work = ui::work_area();
    const Size screen = screen_size();
    // Only height counts: a work area of 740 on a screen of 768 means 28 rows, and a window higher
    // than 740 overlaps. A taskbar at the left or right takes no height and gives false.
    const int32_t taskbar = screen.height - work.height();
    if (taskbar <= 0) return false;
    return screen.height - taskbar < ui::window_rect(wnd_main_window()).height();
}

void wnd_maximize_stage() {
    const WindowId window = wnd_main_window();
    if (window == WindowId::none || placement.maximized_for_taskbar || !nd_piece_setting(selector::piece::title_bar) ||
        !wnd_taskbar_overlaps()) {
        return;
    }
    ui::set_window_style(window, ui::window_style(window) | ui::WS_MAXIMIZEBOX);
    // While this is set wnd_get_minmax leaves the info as it was given, so the window is maximized
    // without the enlarged sizes worked out there.
    placement.maximizing = true;
    (void)ui::show_window(window, ui::SW_SHOWMAXIMIZED);
    placement.maximizing = false;
    placement.maximized_for_taskbar = true;
}

void wnd_unmaximize_stage() {
    const WindowId window = wnd_main_window();
    if (window == WindowId::none || !placement.maximized_for_taskbar) return;
    // Cleared before the restore, so that a wnd_get_minmax call made during it already takes the
    // ordinary branch.
    placement.maximized_for_taskbar = false;
    (void)ui::show_window(window, ui::SW_RESTORE);
    ui::set_window_style(window, ui::window_style(window) & ~ui::WS_MAXIMIZEBOX);
}

void wnd_get_minmax(ui::MinMaxInfo& info) {
    if (placement.maximizing) return;
    const Size screen = screen_size();
    const int32_t fw = metric(ui::SM_CXFRAME);
    const int32_t fh = metric(ui::SM_CYFRAME);
    // The frame is allowed for on both sides, so that a maximized window has its borders off the
    // screen: 1024 with a frame of 4 gives 1032, starting 4 further left.
    info.maximized_size.width = screen.width + 2 * fw;
    info.maximized_position.x -= fw;
    if (placement.maximized_for_taskbar) {
        info.maximized_size.height = screen.height + 2 * fh;
        info.maximized_position.y = -fh;
    } else {
        // Room for the caption and menu is added above the screen. With 20 for each, above is 39;
        // a screen 768 high with a frame of 4 then gives a height of 815, placed 43 higher.
        const int32_t above = caption_height() + wnd_menu_height() - 1;
        info.maximized_size.height = screen.height + 2 * fh + above;
        info.maximized_position.y -= above + fh;
    }
    info.min_track_size = {min_track_width, min_track_height};
    // Sizing by hand may go as far as maximizing does; a limit at the screen's size would stop
    // short of it.
    info.max_track_size = info.maximized_size;
}

void wnd_cascade_place(WindowId window) { (void)ui::move_window(window, start_window_rect); }

void wnd_stage_to_screen_pt(Point& point, bool on_screen) {
    if (!on_screen) return;
    const WindowId window = wnd_main_window();
    const Rect margins = wnd_get_frame_margins(window);
    // With the window at (100, 50) and margins of 4 and 43, stage point (10, 10) becomes (114,
    // 103).
    point = point + ui::window_rect(window).top_left() + Point{margins.left, margins.top};
}

void wnd_stage_to_screen_rect(Rect& rect, bool on_screen, bool both_corners) {
    Point top_left = rect.top_left();
    wnd_stage_to_screen_pt(top_left, on_screen);
    Point bottom_right = rect.bottom_right();
    // With both_corners false the second corner keeps its values. For a shift of (104, 93),
    // corners (10, 10) and (60, 40) become (114, 103) and (164, 133) with it, but (114, 103) and
    // (60, 40) without.
    if (both_corners) wnd_stage_to_screen_pt(bottom_right, on_screen);
    rect = Rect::between(top_left, bottom_right);
}

bool wnd_get_file_rect(IconId icon, PropertyTag item, Rect& out, bool on_screen, bool both_corners) {
    const std::optional<Rect> stored = rect_item(icon, item);
    // On failure out is left untouched, so the caller's own default survives.
    if (!stored) return false;
    out = *stored;
    wnd_stage_to_screen_rect(out, on_screen, both_corners);
    return true;
}

// One row more than the system's menu height: 19 gives 20. The stage and frame sums above all use
// this value, so they must change together.
int32_t wnd_menu_height() { return metric(ui::SM_CYMENU) + 1; }

}  // namespace qs
