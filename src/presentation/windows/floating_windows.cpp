// Floating windows: their metrics, the older shell's caption and frame (geometry, painting, hit test, close-box
// tracking), their activation look, and hiding while the player is in the background.
#include "presentation/windows/floating_windows.h"

#include <map>
#include <optional>
#include <string>

#include "foundation/utilities/os_version.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/text/standard_fonts.h"

namespace qs {

namespace {

// Gives small floating windows their activation look and, under the older shell, a caption, frame
// and close box of their own. wdd_default_proc offers messages to wdd_nonclient_proc and passes
// what that leaves to the system. Painting, hit testing and the client-area calculation share the
// same caption height and rectangles, so a change to one must be matched in the others. The
// activation flags and the measured caption height live in one shared object, whose window entries
// are removed when the window is destroyed.
constexpr StandardFont caption_font{8};
constexpr size_t title_room = 63;
constexpr std::string_view ellipsis = "...";
constexpr size_t ellipsis_after = 3;  // characters removed before "..." takes their place
constexpr Size close_bar{7, 3};

// What this layer keeps of a floating window ("Windoid" and "Active").
struct Properties {
    // Set when wdd_default_proc sees the window being created; entries that set_active makes for
    // other windows leave it false.
    bool windoid = false;
    // Empty until an activation message has been recorded, and read as active meanwhile.
    std::optional<bool> active;
};

struct FloatingState {
    std::map<WindowId, Properties> windows;
    std::optional<int32_t> older_caption;  // measured once
};
FloatingState floating;

// Looks up without adding an entry, unlike set_active.
Properties* properties_of(WindowId window) {
    const auto found = floating.windows.find(window);
    return found == floating.windows.end() ? nullptr : &found->second;
}

bool has_sizing_frame(WindowId window) { return (ui::window_style(window) & ui::WS_THICKFRAME) != 0; }

Size sizing_frame() { return {ui::system_metric(ui::SM_CXFRAME), ui::system_metric(ui::SM_CYFRAME)}; }

// In the window's own coordinates, its top-left corner at (0, 0).
Rect caption_rect(WindowId window) {
    const Size whole = ui::window_rect(window).size();
    const int32_t height = wdd_caption_height();
    if (!has_sizing_frame(window)) return {0, 0, whole.width, height};
    const Size frame = sizing_frame();
    // The caption shares its outer line with the innermost pixel of the sizing frame. With a frame
    // of 4 by 4, a height of 16 and a window 200 wide this gives {3, 3, 197, 19}, and
    // WM_NCCALCSIZE starts the client area at the same 19.
    return {frame.width - 1, frame.height - 1, whole.width - frame.width + 1, frame.height - 1 + height};
}

Rect close_box_rect(WindowId window) {
    const int32_t height = wdd_caption_height();
    // The box is a square just inside the caption's line: a height of 16 gives {1, 1, 15, 15}, 14
    // pixels each way.
    Rect box{1, 1, height - 1, height - 1};
    if (has_sizing_frame(window)) {
        const Size frame = sizing_frame();
        box = box.offset({frame.width - 1, frame.height - 1});
    }
    return box;
}

gfx::Brush brush(ui::ColorIndex index) { return gfx::Brush::solid(ui::system_color(index)); }

// GDI leaves out the end point of a line, so callers give an end one past the last pixel. The
// former pen goes back in because the context belongs to the caller.
void line(gfx::DeviceContext& dc, Point from, Point to, ColorRef color) {
    const gfx::Pen previous = dc.select_pen(gfx::Pen::solid(color));
    dc.move_to(from);
    dc.line_to(to);
    dc.select_pen(previous);
}

void draw_close_box(gfx::DeviceContext& dc, const Rect& box, bool pressed) {
    dc.fill_rect(box, brush(ui::COLOR_BTNFACE));
    // Swapping the two edge colours makes the box look pushed in.
    const ColorRef light = pressed ? ui::system_color(ui::COLOR_BTNSHADOW) : colors::white;
    const ColorRef dark = pressed ? colors::white : ui::system_color(ui::COLOR_BTNSHADOW);
    line(dc, {box.left, box.top}, {box.right, box.top}, light);
    line(dc, {box.left, box.top}, {box.left, box.bottom}, light);
    line(dc, {box.right - 1, box.top}, {box.right - 1, box.bottom}, dark);
    line(dc, {box.left, box.bottom - 1}, {box.right, box.bottom - 1}, dark);
    // The bar of 7 by 3 and its shadow, one pixel down and right, take up 8 by 4 together, and
    // that is what is centred. In a box {1, 1, 15, 15} the shadow starts at (5, 7) and the bar at
    // (4, 6).
    Point at{box.left + (box.width() - 8) / 2 + 1, box.top + (box.height() - 4) / 2 + 1};
    if (pressed) at = at + Point{1, 1};
    dc.fill_rect(Rect::at(at, close_bar), brush(ui::COLOR_BTNSHADOW));
    const Rect bar = Rect::at(at - Point{1, 1}, close_bar);
    dc.fill_rect(bar, gfx::Brush::solid(colors::white));
    dc.frame_rect(bar, gfx::Brush::solid(colors::black));
}

// Has the shape of wdd_fitted_title's width_of, so the title is fitted with the font it is painted
// in.
int32_t caption_text_width(std::string_view text) { return fnt_stock_text_width(nullptr, caption_font, text); }

void paint_sizing_frame(gfx::DeviceContext& dc, const Rect& whole, bool active, int32_t caption) {
    const Size frame = sizing_frame();
    dc.frame_rect(whole, brush(ui::COLOR_WINDOWFRAME));
    const gfx::Brush band = brush(active ? ui::COLOR_ACTIVEBORDER : ui::COLOR_INACTIVEBORDER);
    const Rect inside = whole.inflated(-1, -1);
    // The bands stop one pixel short of the frame's inner edge, where paint_frame_and_caption
    // draws the line around the caption and client area.
    const Rect top{inside.left, inside.top, inside.right, whole.top + frame.height - 1};
    const Rect bottom{inside.left, whole.bottom - frame.height + 1, inside.right, inside.bottom};
    const Rect left{inside.left, inside.top, whole.left + frame.width - 1, inside.bottom};
    const Rect right{whole.right - frame.width + 1, inside.top, inside.right, inside.bottom};
    for (const Rect& part : {top, bottom, left, right}) dc.fill_rect(part, band);
    // The corners that size both ways are marked off.
    const ColorRef mark = dc.pen().color;
    // The marks stand just outside the corners that hit_test reports. With a frame of 4 and a
    // caption of 16, across is 17 and the left mark falls at x = 18, the first pixel that sizes
    // one way only.
    const int32_t across = frame.width + caption - 3;
    const int32_t down = frame.height + caption - 3;
    for (const Rect& part : {top, bottom}) {
        line(dc, {part.left + across, part.top}, {part.left + across, part.bottom}, mark);
        line(dc, {part.right - 1 - across, part.top}, {part.right - 1 - across, part.bottom}, mark);
    }
    for (const Rect& part : {left, right}) {
        line(dc, {part.left, part.top + down}, {part.right, part.top + down}, mark);
        line(dc, {part.left, part.bottom - 1 - down}, {part.right, part.bottom - 1 - down}, mark);
    }
}

void paint_frame_and_caption(WindowId window) {
    // Title and activation changes can reach a hidden window, which has nothing to paint.
    if (!ui::is_visible(window)) return;
    ui::WindowDc dc = ui::get_window_dc(window);
    if (!dc) return;
    const int32_t height = wdd_caption_height();
    const bool active = wdd_is_active(window);
    // A window context draws from the window's own corner, so the rectangle starts at (0, 0) and
    // not at its place on the screen.
    Rect outer = Rect::at({}, ui::window_rect(window).size());
    if (has_sizing_frame(window)) {
        paint_sizing_frame(*dc, outer, active, height);
        const Size frame = sizing_frame();
        outer = outer.inflated(-(frame.width - 1), -(frame.height - 1));
    }
    const Rect caption = caption_rect(window);
    const Rect box = close_box_rect(window);
    const gfx::Brush frame_brush = brush(ui::COLOR_WINDOWFRAME);
    dc->frame_rect(outer, frame_brush);
    dc->frame_rect(caption, frame_brush);
    dc->frame_rect(box.inflated(1, 1), frame_brush);
    draw_close_box(*dc, box, false);
    Rect filled = caption.inflated(-1, -1);
    // The fill starts right of the close box's line. With a height of 16 and no sizing frame the
    // box's outline ends at pixel 15 and the fill begins at 16, so the box just drawn is not
    // covered.
    filled.left += height - 1;
    dc->fill_rect(filled, brush(active ? ui::COLOR_ACTIVECAPTION : ui::COLOR_INACTIVECAPTION));

    // The text is cut to 63 characters before fitting, which measures the string again after each
    // character it removes.
    const std::string title =
        wdd_fitted_title(ui::window_text(window).substr(0, title_room), filled.width() - 2, caption_text_width);
    const gfx::FontId previous = dc->select_font(fnt_stock_handle(caption_font));
    dc->set_background_mode(gfx::BackgroundMode::transparent);
    dc->set_text_align(0);
    dc->set_text_color(ui::system_color(active ? ui::COLOR_CAPTIONTEXT : ui::COLOR_INACTIVECAPTIONTEXT));
    const int32_t width = caption_text_width(title);
    dc->text_out({filled.left + (filled.width() - width) / 2, caption.top}, title);
    dc->select_font(previous);
}

ui::HitTest hit_test(WindowId window, Point screen) {
    const Rect whole = ui::window_rect(window);
    const Point at = screen - whole.top_left();
    // The caption is tested before the rest and includes the close box; WM_NCLBUTTONDOWN tells the
    // two apart.
    if (caption_rect(window).contains(at)) return ui::HTCAPTION;
    const Point client_origin = ui::client_to_screen(window, {0, 0});
    if (Rect::at(client_origin, ui::client_rect(window).size()).contains(screen)) return ui::HTCLIENT;
    if (!whole.contains(screen)) return ui::HTCLIENT;
    if (!has_sizing_frame(window)) return ui::HTBORDER;
    const Size frame = sizing_frame();
    const int32_t caption = wdd_caption_height();
    // Sizing both ways reaches along each edge for the frame plus the caption height less 2: a
    // frame of 4 and a caption of 16 give 18, so x from 0 to 17 on the top edge is the left
    // corner.
    const int32_t across = frame.width + caption - 2;
    const int32_t down = frame.height + caption - 2;
    const int32_t width = whole.width();
    const int32_t height = whole.height();
    const auto horizontal = [&](ui::HitTest left, ui::HitTest middle, ui::HitTest right) {
        if (at.x < across) return left;
        if (at.x >= width - across) return right;
        return middle;
    };
    const auto vertical = [&](ui::HitTest top, ui::HitTest middle, ui::HitTest bottom) {
        if (at.y < down) return top;
        if (at.y >= height - down) return bottom;
        return middle;
    };
    // The top and bottom strips go first and use the horizontal reach; the side strips then use
    // the vertical one, so a corner is found from either of its edges.
    if (at.y < frame.height) return horizontal(ui::HTTOPLEFT, ui::HTTOP, ui::HTTOPRIGHT);
    if (at.y >= height - frame.height) return horizontal(ui::HTBOTTOMLEFT, ui::HTBOTTOM, ui::HTBOTTOMRIGHT);
    if (at.x < frame.width) return vertical(ui::HTTOPLEFT, ui::HTLEFT, ui::HTBOTTOMLEFT);
    if (at.x >= width - frame.width) return vertical(ui::HTTOPRIGHT, ui::HTRIGHT, ui::HTBOTTOMRIGHT);
    return ui::HTCLIENT;
}

void draw_close_box_now(WindowId window, bool pressed) {
    ui::WindowDc dc = ui::get_window_dc(window);
    if (dc) draw_close_box(*dc, close_box_rect(window), pressed);
}

// Follows the mouse while the close box is held, taking the window's messages without dispatching them; true when
// the button was let go over the box.
bool track_close_box(WindowId window) {
    const Rect box = close_box_rect(window);
    // The box is in window coordinates and the mouse in screen coordinates. The window's place is
    // read anew each time, so the test holds if the window moves meanwhile.
    const auto inside_at = [&](Point screen) { return box.contains(screen - ui::window_rect(window).top_left()); };
    // With the capture set, mouse messages keep coming to this window after the pointer leaves it.
    ui::set_capture(window);
    bool inside = true;
    bool cancelled = false;
    draw_close_box_now(window, true);
    for (;;) {
        ui::Message message;
        if (!ui::peek_message(message, window, 0, 0, ui::PM_REMOVE)) {
            // With no message waiting and the button already up, the release went elsewhere. The
            // loop ends on the last known position instead of waiting for a message that will not
            // come.
            if (!ui::key_down(os::VK_LBUTTON)) break;
            ui::wait_message();
            // Messages sent by other code can be handled during the wait and may destroy the
            // window, so the function leaves before touching it again.
            if (!ui::is_window(window)) return false;
            continue;
        }
        if (message.message == ui::WM_CANCELMODE) {
            // `inside` is left as it was, so the box is still redrawn as released below, while the
            // answer becomes false.
            cancelled = true;
            break;
        }
        // The position is brought up to date before the release is tested, so letting go outside
        // the box does not count as a press.
        const bool now_inside = inside_at(message.point);
        if (now_inside != inside) {
            inside = now_inside;
            draw_close_box_now(window, inside);
        }
        if (message.message == ui::WM_LBUTTONUP || message.message == ui::WM_NCLBUTTONUP) break;
        if (!ui::key_down(os::VK_LBUTTON)) break;
    }
    // When the pointer is outside, the box was already drawn released as it left.
    if (inside) draw_close_box_now(window, false);
    ui::release_capture();
    return inside && !cancelled;
}

// Adds an entry for a window not yet known, with windoid false; wdd_nonclient_proc removes such
// entries on WM_NCDESTROY.
void set_active(WindowId window, bool active) { floating.windows[window].active = active; }

}  // namespace

int32_t wdd_frame_side_width() { return ut_new_shell() ? ui::system_metric(ui::SM_CXBORDER) + 2 : 1; }

int32_t wdd_frame_bottom_height() { return ut_new_shell() ? ui::system_metric(ui::SM_CYBORDER) + 3 : 1; }

int32_t wdd_caption_height() {
    if (ut_new_shell()) return ui::system_metric(ui::SM_CYSMCAPTION);
    // The font is measured at the first request, and wdd_caption_height_changed fills the value,
    // so it can be read directly afterwards.
    if (!floating.older_caption) wdd_caption_height_changed();
    return *floating.older_caption;
}

void wdd_caption_height_changed() {
    // An ascent of 11 and a descent of 3 would give 15. It has to be called again when the font's
    // measurements change, or the old height stays in use.
    floating.older_caption = fnt_stock_ascent(caption_font) + fnt_stock_descent(caption_font) + 1;
}

bool wdd_is_active(WindowId window) {
    const Properties* properties = properties_of(window);
    // Only a recorded false counts as inactive; an unknown window or one without a recorded state
    // is active.
    return !properties || properties->active.value_or(true);
}

// If each character is one unit wide, "Recent Pages" in a room of 9 becomes "Recent Pa", three
// removed and no dots. In a room of 8 the dots come in and removal goes on to "Recen...". One
// character is kept even if it does not fit, and an empty title comes back unchanged.
std::string wdd_fitted_title(std::string_view title, int32_t room, int32_t (*width_of)(std::string_view)) {
    std::string shown(title);
    size_t removed = 0;
    std::string_view kept = title;
    while (width_of(shown) > room && kept.size() > 1) {
        kept.remove_suffix(1);
        ++removed;
        shown = std::string(kept);
        if (removed > ellipsis_after) shown += ellipsis;
    }
    return shown;
}

// True means the message is finished and result is its answer; false leaves it to the caller,
// whatever was recorded here.
bool wdd_nonclient_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam,
                        ui::LResult& result) {
    if (!ui::is_window(window)) return false;
    const bool older = !ut_new_shell();
    result = 0;
    switch (message) {
        case ui::WM_SETTEXT:
            if (!older) return false;
            // The system stores the new text first and may draw its own caption while doing so, so
            // the painting has to follow.
            result = ui::def_window_proc(window, message, wparam, lparam);
            paint_frame_and_caption(window);
            return true;
        case ui::WM_NCPAINT:
            if (!older) return false;
            paint_frame_and_caption(window);
            return true;
        case ui::WM_NCCALCSIZE: {
            if (!older) return false;
            // Whichever form WM_NCCALCSIZE takes, lParam starts with the proposed window
            // rectangle, and shrinking it in place returns the client area.
            auto* rect = reinterpret_cast<Rect*>(lparam);
            if (!rect) return true;
            if (has_sizing_frame(window)) {
                const Size frame = sizing_frame();
                *rect = rect->inflated(-frame.width, -frame.height);
                // One less than the caption height, because the caption overlaps the frame by one
                // pixel: 4 + 16 - 1 = 19.
                rect->top += wdd_caption_height() - 1;
            } else {
                rect->top += wdd_caption_height();
                rect->left += wdd_frame_side_width();
                rect->right -= wdd_frame_side_width();
                rect->bottom -= wdd_frame_bottom_height();
            }
            return true;
        }
        case ui::WM_NCHITTEST:
            if (!older) return false;
            result = hit_test(window, ui::lparam_point(lparam));
            return true;
        case ui::WM_NCACTIVATE:
            // The state is recorded under both shells for wdd_is_active, but painted here only
            // under the older one. The answer 1 lets the change go ahead.
            set_active(window, wparam != 0);
            if (older) paint_frame_and_caption(window);
            result = 1;
            return true;
        case ui::WM_NCLBUTTONDOWN: {
            if (!older) return false;
            const Point at = ui::lparam_point(lparam) - ui::window_rect(window).top_left();
            if (static_cast<ui::HitTest>(wparam) == ui::HTCAPTION && close_box_rect(window).contains(at)) {
                // Closing goes out as a system command, so the window's own procedure decides what
                // it means. A press let go elsewhere is still finished here and starts no drag.
                if (track_close_box(window)) (void)ui::send_message(window, ui::WM_SYSCOMMAND, ui::SC_CLOSE, lparam);
                return true;
            }
            // Moving by the caption and sizing by the frame stay with the system, guided by the
            // hit test's answer.
            result = ui::def_window_proc(window, message, wparam, lparam);
            return true;
        }
        case ui::WM_NCDESTROY:
            if (Properties* properties = properties_of(window)) {
                properties->active.reset();
                // A windoid's entry stays until wdd_default_proc erases it. The answer is false so
                // that the message travels on.
                if (!properties->windoid) floating.windows.erase(window);
            }
            return false;
        default: return false;
    }
}

ui::LResult wdd_default_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    if (!ui::is_window(window)) return 0;
    // Answered before wdd_nonclient_proc can record anything, so windows using this procedure keep
    // the active look they were given at creation.
    if (message == ui::WM_NCACTIVATE) return 1;
    if (ui::LResult answer = 0; wdd_nonclient_proc(window, message, wparam, lparam, answer)) return answer;
    switch (message) {
        case ui::WM_ACTIVATEAPP: {
            const WindowId owner = ui::owner_window(window);
            if (wparam != 0) {
                // Shown without taking the activation, and left hidden while the owner is
                // minimized.
                if (owner == WindowId::none || !ui::is_minimized(owner)) (void)ui::show_window(window, ui::SW_SHOWNA);
            } else if (ui::is_visible(window)) {
                (void)ui::show_window(window, ui::SW_HIDE);
                // The owner may still look active on a floating window's behalf. A zero lParam
                // names no gaining window, so wdd_keep_active_for_windoid declines and the owner
                // can turn inactive.
                if (owner != WindowId::none) (void)ui::send_message(owner, ui::WM_NCACTIVATE, 0, 0);
            }
            return 0;
        }
        // Both the windoid mark and the active state start as true, and the message still goes on
        // to the system, which must accept the window.
        case ui::WM_NCCREATE: floating.windows[window] = {true, true}; break;
        case ui::WM_NCDESTROY: floating.windows.erase(window); break;
        default: break;
    }
    return ui::def_window_proc(window, message, wparam, lparam);
}

// For a window being told to look inactive: true, with the answer 1, when the activation goes to a
// floating window, so that its caption stays active. The caller then returns the result without
// the system's own handling.
bool wdd_keep_active_for_windoid(ui::WParam wparam, ui::LParam lparam, ui::LResult& result) {
    if (wparam != 0) return false;
    // The window gaining the activation comes whole in lParam.
    const WindowId gaining{static_cast<uint32_t>(lparam)};
    if (!ui::is_window(gaining)) return false;
    const Properties* properties = properties_of(gaining);
    if (!properties || !properties->windoid) return false;
    result = 1;
    return true;
}

}  // namespace qs
