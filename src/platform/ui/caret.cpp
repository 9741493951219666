/*
 * Keeps a single caret and shows it by inverting pixels of the window that owns it. Pixels change
 * only through draw, which compares the wanted state with caret.drawn so that each inversion is
 * later undone by exactly one more. caret_deadline gives the time of the next blink and caret_tick
 * toggles the caret once it has come. Showing or moving a caret whose hide count is 0 draws it at
 * once and restarts that wait.
 */
#include "platform/ui/caret.h"

#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;

namespace {

struct Caret {
    WindowId window{};
    Size size;
    Point position;
    bool grey = false;
    int32_t hidden = 1;  // hide count; it shows at 0
    bool drawn = false;  // inverted into the pixels right now
    uint32_t next_blink = 0;
};

Caret caret;
uint32_t blink_time = 530;

// Inverting twice restores the pixels, so drawing and taking off are the same operation.
void invert() {
    WindowSurface surface = client_surface(caret.window);
    if (!surface.pixels) return;
    const Rect rect = Rect::at(caret.position, caret.size).offset(surface.origin);
    const gfx::Region area = gfx::Region(rect).intersected(surface.visible);
    const Pixel mask = caret.grey ? 0x00808080 : 0x00FFFFFF;
    for (const Rect& part : area.rects())
        for (int32_t y = part.top; y < part.bottom; ++y) {
            Pixel* row = surface.pixels->row32(y);
            for (int32_t x = part.left; x < part.right; ++x) row[x] ^= mask;
        }
    if (Window* window = find(caret.window))
        if (Window* top = top_level_window_of(*window)) mark_dirty(*top, area);
}

void draw(bool on) {
    // A second draw(true) would invert again and wipe the caret out, so asking for the present
    // state does nothing.
    if (caret.window == WindowId::none || caret.drawn == on) return;
    invert();
    caret.drawn = on;
}

void restart_blink() {
    if (caret.window == WindowId::none || caret.hidden > 0) return;
    draw(true);
    caret.next_blink = state().host->now_ms() + blink_time;
}

}  // namespace

namespace detail {

void caret_hide_for_paint(WindowId window) {
    // The hide count stays as it is, so a later caret_tick draws the caret again.
    if (caret.window == window) draw(false);
}

std::optional<uint32_t> caret_deadline() {
    if (caret.window == WindowId::none || caret.hidden > 0 || blink_time == 0) return std::nullopt;
    return caret.next_blink;
}

void caret_tick(uint32_t now) {
    if (caret.window == WindowId::none || caret.hidden > 0 || blink_time == 0) return;
    // The signed difference keeps working when the clock wraps: with next_blink 0xFFFFFFF0 and now
    // 0x10 it is 32, so the blink is due.
    if (static_cast<int32_t>(now - caret.next_blink) < 0) return;
    draw(!caret.drawn);
    caret.next_blink = now + blink_time;
}

void caret_window_destroyed(WindowId window) {
    if (caret.window != window) return;
    caret.drawn = false;  // its pixels go with it
    caret = {};
}

}  // namespace detail

bool create_caret(WindowId window, Size size, bool grey) {
    if (!is_window(window)) return false;
    destroy_caret();
    if (size.width <= 0) size.width = system_metric(SM_CXBORDER);
    if (size.height <= 0) size.height = system_metric(SM_CYBORDER);
    caret = {window, size, {}, grey, 1, false, 0};
    return true;
}

bool destroy_caret() {
    if (caret.window == WindowId::none) return false;
    draw(false);
    caret = {};
    return true;
}

bool show_caret(WindowId window) {
    if (caret.window == WindowId::none || (window != WindowId::none && window != caret.window)) return false;
    // Surplus shows are not saved up: the count stops at 0, and one hide_caret still hides.
    if (caret.hidden == 0) return true;
    if (--caret.hidden == 0) restart_blink();
    return true;
}

bool hide_caret(WindowId window) {
    if (caret.window == WindowId::none || (window != WindowId::none && window != caret.window)) return false;
    draw(false);
    ++caret.hidden;
    return true;
}

bool set_caret_position(Point client) {
    if (caret.window == WindowId::none) return false;
    if (client == caret.position) return true;
    // invert works from caret.position, so the caret must come off before the position changes, or
    // its old mark would stay behind.
    draw(false);
    caret.position = client;
    restart_blink();
    return true;
}

Point caret_position() { return caret.position; }
WindowId caret_window() { return caret.window; }
bool caret_shown() { return caret.window != WindowId::none && caret.hidden == 0 && caret.drawn; }
uint32_t caret_blink_time() { return blink_time; }

}  // namespace qs::ui
