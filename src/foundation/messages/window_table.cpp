/*
 * Keeps a list of registered windows with their kind and data, remembers the main window and the
 * active floating one, and wraps the window calls of the ui layer. Activation and destruction go
 * through this table so that the remembered active window stays in step with the messages sent.
 * The geometry functions convert between screen and parent coordinates and keep rectangles within
 * reach of the user. All state sits in one function-local static with no locking, so calls are
 * expected from one thread.
 */
#include "foundation/messages/window_table.h"

#include <algorithm>
#include <vector>

#include "platform/ui/caret.h"
#include "platform/ui/messages.h"
#include "platform/ui/windows.h"

namespace qs {
namespace {

// How far a rectangle must reach into the main window's client area.
constexpr int32_t inside_margin = 6;
// How often a move is made before the newer shell is believed to have taken it.
constexpr int move_attempts = 5;
constexpr Size caret_size{1, 1};

// The data pointer is stored and handed back as given. Neither unregistering nor destroying a
// window frees it, so its owner must do that.
struct WindowEntry {
    WindowId window;
    WindowKind kind;
    void* data;
};

struct WindowTable {
    std::vector<WindowEntry> entries;
    WindowId main;
    WindowId active_floating;
};

WindowTable& table() {
    static WindowTable windows;
    return windows;
}

// The pointer leads into the vector, so it must not be kept across a registration or removal.
const WindowEntry* entry_of(WindowId window) {
    const auto& entries = table().entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [window](const WindowEntry& entry) { return entry.window == window; });
    return found == entries.end() ? nullptr : &*found;
}

Rect moved_to(const Rect& rect, Point top_left) { return Rect::at(top_left, rect.size()); }

Rect screen_rect() { return ui::window_rect(ui::desktop_window()); }

}  // namespace

// The main window survives the reset, while the entries and the active floating window are
// forgotten.
void wnd_init_table() {
    const WindowId main = table().main;
    table() = {};
    table().main = main;
}

void wnd_set_main_window(WindowId window) { table().main = window; }

WindowId wnd_main_window() { return table().main; }

// Duplicates are not checked: lookups would answer from the earlier entry, and unregistering
// removes all entries of the window.
void wnd_register(WindowId window, WindowKind kind, void* data) { table().entries.push_back({window, kind, data}); }

void wnd_unregister(WindowId window) {
    std::erase_if(table().entries, [window](const WindowEntry& entry) { return entry.window == window; });
}

void* wnd_get_data(WindowId window) {
    const WindowEntry* entry = entry_of(window);
    return entry != nullptr ? entry->data : nullptr;
}

WindowKind wnd_get_kind(WindowId window) {
    const WindowEntry* entry = entry_of(window);
    return entry != nullptr ? entry->kind : WindowKind::none;
}

// With several windows of a kind, the one registered earliest is returned.
WindowId wnd_find_kind(WindowKind kind) {
    for (const WindowEntry& entry : table().entries) {
        if (entry.kind == kind) return entry.window;
    }
    return WindowId::none;
}

WindowId wnd_active_floating() { return table().active_floating; }

void wnd_activate(WindowId window, bool active) {
    // The caret goes with activation only: made while deactivating, it would leave the window that gains it.
    if (active) ui::create_caret(window, caret_size);
    // A nonzero answer to the notice means that the focus is not moved here, but the window still
    // becomes the active one. The table changes after both messages, so their handlers still see
    // the previous active window.
    const ui::LResult refused = ui::send_message(window, activation_notice, active ? 1 : 0);
    ui::send_message(window, ui::WM_NCACTIVATE, active ? 1 : 0);
    if (active) {
        table().active_floating = window;
        if (refused == 0) ui::set_focus(window);
    } else if (table().active_floating == window) {
        // Deactivating a window that is not the remembered one leaves the record of the active
        // window alone.
        table().active_floating = WindowId::none;
    }
}

void wnd_destroy(WindowId window) {
    // Must be read first, because the deactivation below clears the remembered window.
    const bool was_active = window != WindowId::none && table().active_floating == window;
    // Deactivation comes while the window still exists and is registered, so its handler can reach
    // its data. The entry then goes before the window does, so a lookup during the destruction
    // finds none.
    if (was_active) wnd_activate(window, false);
    wnd_unregister(window);
    ui::destroy_window(window);
    if (was_active) {
        // Asked after the destruction, so the dead window cannot be chosen as its own successor.
        // When a window that was not active is destroyed, the activation stays where it is.
        if (const WindowId next = wnd_get_top_child(); next != WindowId::none) wnd_activate(next, true);
    }
}

void wnd_set_capture(WindowId window) { ui::set_capture(window); }

void wnd_release_capture() { ui::release_capture(); }

WindowId wnd_get_parent(WindowId window) {
    // The style decides, so a window without WS_CHILD has no parent here and its coordinates stay
    // those of the screen.
    return (ui::window_style(window) & ui::WS_CHILD) != 0 ? ui::parent_window(window) : WindowId::none;
}

Rect wnd_get_rect(WindowId window) {
    const Rect on_screen = ui::window_rect(window);
    const WindowId parent = wnd_get_parent(window);
    if (parent == WindowId::none) return on_screen;
    // Only the corner is converted and the size is kept: with the parent's client area starting at
    // (100, 50), a child at (130, 90) on the screen gives (30, 40).
    return moved_to(on_screen, ui::screen_to_client(parent, on_screen.top_left()));
}

Point wnd_get_pos(WindowId window) { return wnd_get_rect(window).top_left(); }

Rect wnd_get_client_rect(WindowId window) { return ui::client_rect(window); }

Size wnd_get_client_size(WindowId window) { return ui::client_rect(window).size(); }

Rect wnd_get_main_client_rect() { return ui::client_rect(table().main); }

// The same area as wnd_get_main_client_rect, but placed in screen coordinates, which
// wnd_keep_in_main needs for its comparisons.
Rect wnd_main_client_rect() {
    const Rect client = ui::client_rect(table().main);
    return moved_to(client, ui::client_to_screen(table().main, client.top_left()));
}

// Right and bottom are corrected before top and left, so a rectangle larger than the screen ends
// with its top left corner visible. On a screen 0 to 800 wide, 700 to 1600 first becomes -100 to
// 800, then 0 to 900.
Rect wnd_keep_on_screen(Rect rect) {
    const Rect screen = screen_rect();
    if (rect.right > screen.right) rect = rect.offset({screen.right - rect.right, 0});
    if (rect.bottom > screen.bottom) rect = rect.offset({0, screen.bottom - rect.bottom});
    if (rect.top < screen.top) rect = rect.offset({0, screen.top - rect.top});
    if (rect.left < screen.left) rect = rect.offset({screen.left - rect.left, 0});
    return rect;
}

Rect wnd_keep_in_main(Rect rect, bool on_screen_first) {
    const Rect client = wnd_main_client_rect();
    // The screen correction applies only to a rectangle wholly outside the client area; one that
    // already touches it goes on to the margin tests unmoved.
    if (on_screen_first && !rect.intersects(client)) rect = wnd_keep_on_screen(rect);
    // Each test shifts just far enough to leave the margin overlapping: with the client's left
    // edge at 100, a right edge at 50 moves by 56 to 106.
    if (rect.right < client.left + inside_margin) rect = rect.offset({client.left + inside_margin - rect.right, 0});
    if (rect.left > client.right - inside_margin) rect = rect.offset({client.right - inside_margin - rect.left, 0});
    if (rect.bottom < client.top + inside_margin) rect = rect.offset({0, client.top + inside_margin - rect.bottom});
    if (rect.top > client.bottom - inside_margin) rect = rect.offset({0, client.bottom - inside_margin - rect.top});
    return rect;
}

// Width and height are those of the client area, while x and y place the outer corner. With
// borders of 4 and 20 more for a caption, a 200 by 100 client at (10, 10) gives 10, 10, 218, 138.
Rect wnd_frame_rect_at(ui::WindowStyle style, bool has_menu, int32_t x, int32_t y, int32_t width, int32_t height) {
    const Rect frame = ui::adjust_window_rect(Rect{0, 0, width, height}, style, has_menu);
    return moved_to(frame, {x, y});
}

// Here x and y place the client area and the frame grows around it: the same sizes give 6, -14,
// 214, 114.
Rect wnd_frame_rect_client_at(ui::WindowStyle style, bool has_menu, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
    return ui::adjust_window_rect(Rect::at({x, y}, {width, height}), style, has_menu);
}

Rect wnd_get_frame_margins(WindowId window) {
    const Rect outer = ui::window_rect(window);
    const Rect client = ui::client_rect(window);
    const Point origin = ui::client_to_screen(window, {0, 0});
    // The four fields hold thicknesses, not coordinates: left, top, right and bottom, each the
    // distance from the outer edge to the client area.
    return {origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.width()),
            outer.bottom - (origin.y + client.height())};
}

ui::WindowStyle wnd_get_style(WindowId window) { return ui::window_style(window); }

void wnd_move(WindowId window, int32_t x, int32_t y) {
    const int attempts = ui::system_look().shell == ui::Shell::newer ? move_attempts : 1;
    // The position is read before each attempt, so a window already in place is not moved and the
    // loop ends once a move has taken. The coordinates are the parent's for a child window and the
    // screen's for others, as wnd_get_pos gives them.
    for (int attempt = 0; attempt < attempts && wnd_get_pos(window) != Point{x, y}; ++attempt) {
        ui::set_window_pos(window, {}, Rect{x, y, x, y}, ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
    }
}

void wnd_resize(WindowId window, int32_t width, int32_t height) {
    // The zero corner has no effect because SWP_NOMOVE keeps the position; width and height are
    // the outer size, frame included.
    ui::set_window_pos(window, {}, Rect{0, 0, width, height}, ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

// Also enables the window, so raising a disabled one makes it accept input again.
void wnd_bring_to_top(WindowId window) {
    ui::bring_to_top(window);
    ui::enable_window(window, true);
}

void wnd_place_after(WindowId window, WindowId after) {
    ui::set_window_pos(window, {.stacking = ui::Stacking::behind, .behind = after}, {},
                       ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
}

// Starts with the window after `start`, which itself is left as it is. `except` is skipped, but
// the walk goes on past it.
void wnd_enable_following(WindowId start, WindowId except, bool enable) {
    for (WindowId window = wnd_get_next(start); window != WindowId::none; window = wnd_get_next(window)) {
        if (window != except) ui::enable_window(window, enable);
    }
}

WindowId wnd_get_top_child() { return ui::related_window(table().main, ui::Relation::child); }

WindowId wnd_get_next(WindowId window) { return ui::related_window(window, ui::Relation::next); }

void wnd_enable(WindowId window, bool enable) { ui::enable_window(window, enable); }

void wnd_set_focus(WindowId window) {
    // Passing none leaves the focus where it is instead of taking it away from the window that has
    // it.
    if (window != WindowId::none) ui::set_focus(window);
}

}  // namespace qs
