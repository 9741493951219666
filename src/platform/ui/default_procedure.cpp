// What the system does with a message that a window procedure passes on.
#include <algorithm>
#include <cstring>

#include "platform/os/virtual_keys.h"
#include "platform/ui/cursors.h"
#include "platform/ui/menu_records.h"
#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;
using namespace qs::os;

namespace {

// The point is made relative to the window's top left corner, as window.client is, and tested from
// the client area outwards. What no test claims is border, such as the corner where a vertical and
// a horizontal scroll bar meet.
HitTest hit_test(const Window& window, Point screen) {
    const Point origin = window_origin_on_screen(window);
    const Rect whole = Rect::at(origin, window.rect.size());
    if (!whole.contains(screen)) return HTNOWHERE;
    const Point at = screen - origin;
    if (window.client.contains(at)) return HTCLIENT;
    if (window.has_menu && menu_bar_rect(window.id).contains(at)) return HTMENU;
    const Rect client = window.client;
    if ((window.style & WS_VSCROLL) && at.x >= client.right && at.y >= client.top && at.y < client.bottom)
        return HTVSCROLL;
    if ((window.style & WS_HSCROLL) && at.y >= client.bottom && at.x >= client.left && at.x < client.right)
        return HTHSCROLL;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a
    // plain nonzero test would give a caption to a window that has just a border.
    if ((window.style & WS_CAPTION) == WS_CAPTION && at.y < client.top) {
        const int32_t caption = system_metric(SM_CYCAPTION);
        // With a border of 1 and a caption of 18, rows 1 to 18 are the caption and row 0 stays
        // border.
        if (at.y >= system_metric(SM_CYBORDER) && at.y < system_metric(SM_CYBORDER) + caption) return HTCAPTION;
    }
    return HTBORDER;
}

// The frame that the system draws itself on windows that the desktop does not frame: a line of the window-frame
// colour for WS_BORDER.
void paint_frame(Window& window) {
    if (!(window.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME))) return;
    if (!window.is_child() && (window.style & WS_CAPTION) == WS_CAPTION) return;  // the desktop draws it
    WindowSurface surface = window_surface(window.id);
    if (!surface.pixels) return;
    const Rect whole = Rect::at(surface.origin, window.rect.size());
    const gfx::Region inside(whole.inflated(-1, -1));
    // The whole rectangle less itself shrunk by one pixel leaves a line one pixel wide. Cutting it
    // to the visible region keeps the fill below from writing over windows that cover this one.
    const gfx::Region frame = gfx::Region(whole).subtracted(inside).intersected(surface.visible);
    const Pixel pixel = pixel_of(system_color(COLOR_WINDOWFRAME));
    for (const Rect& rect : frame.rects())
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            std::fill_n(surface.pixels->row32(y) + rect.left, rect.width(), pixel);
    if (Window* top = top_level_window_of(window)) mark_dirty(*top, frame);
}

// A null lparam empties the text. The host hears of the change just for a top-level window that
// has a host window, since a child has no title bar on the desktop.
LResult set_text(Window& window, LParam lparam) {
    const char* text = reinterpret_cast<const char*>(lparam);
    window.text = text ? text : "";
    if (!window.is_child() && window.host != host::HostWindow::none)
        state().host->set_window_title(window.host, window.text);
    return 1;
}

}  // namespace

// The id is looked up first, and a window that is gone answers 0. Sending a message can run code
// that destroys the window, so cases that go on afterwards look it up again or use the id.
LResult def_window_proc(WindowId id, MessageId message, WParam wparam, LParam lparam) {
    Window* window = find(id);
    if (!window) return 0;
    switch (message) {
        // The text is copied out of the creation spec here, so a procedure that handles this
        // message without passing it on leaves the window without its text. The answer 1 lets
        // creation go on.
        case WM_NCCREATE: {
            const auto* spec = reinterpret_cast<const CreateWindowSpec*>(lparam);
            if (spec) window->text = std::string(spec->text);
            return 1;
        }
        case WM_NCCALCSIZE: {
            auto* rect = reinterpret_cast<Rect*>(lparam);
            // The rectangle is changed in place: the window's comes in and the client area's goes
            // out.
            if (rect) *rect = default_client(*rect, window->style, window->extended_style, window->has_menu);
            return 0;
        }
        case WM_NCHITTEST: return hit_test(*window, lparam_point(lparam));
        case WM_NCPAINT:
            paint_frame(*window);
            if (window->has_menu) menu_bar_paint(id);
            return 0;
        case WM_NCLBUTTONDOWN:
            if (static_cast<HitTest>(wparam) == HTMENU) send_message(id, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lparam);
            return 0;
        case WM_NCDESTROY: menu_window_destroyed(id); return 0;
        case WM_NCACTIVATE: return 1;
        case WM_SETTEXT: return set_text(*window, lparam);
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<char*>(lparam);
            if (!buffer || wparam == 0) return 0;
            // One byte of the buffer is kept for the terminator, and a size of 0 was turned away
            // above because wparam - 1 would wrap. With the text "Hello" and a buffer of 4, three
            // characters are copied, buffer[3] becomes 0 and the answer is 3.
            const size_t length = std::min<size_t>(window->text.size(), wparam - 1);
            std::memcpy(buffer, window->text.data(), length);
            buffer[length] = 0;
            return static_cast<LResult>(length);
        }
        case WM_GETTEXTLENGTH: return static_cast<LResult>(window->text.size());
        case WM_PAINT: {
            // Taking the update region is what a window that paints nothing still has to do, or it
            // would go on being asked to paint. The erase message comes before `painting` is
            // cleared, because WM_ERASEBKGND limits itself to that region.
            const PaintInfo info = take_update(id);
            if (info.erase) send_message(id, WM_ERASEBKGND, 0, 0);
            if (Window* painted = find(id)) painted->painting = {};
            return 0;
        }
        case WM_ERASEBKGND: {
            // The answer 0 says that nothing was erased.
            if (!window->window_class || window->window_class->background.kind == ClassBackground::Kind::none) return 0;
            // Outside a paint the region is empty and the whole client area is erased. The region
            // is held as a copy, so the loop does not depend on the window's record.
            const gfx::Region area =
                window->painting.empty() ? gfx::Region(Rect::at({}, window->client.size())) : window->painting;
            for (const Rect& rect : area.rects()) erase_background(id, rect);
            return 1;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WindowPos*>(lparam);
            if (!pos) return 0;
            // WM_MOVE carries the client area's corner, not the window's, which is why the two
            // offsets are added.
            if (!(pos->flags & SWP_NOMOVE))
                send_message(id, WM_MOVE, 0, point_lparam(window->rect.top_left() + window->client.top_left()));
            // The WM_MOVE handler may have destroyed the window.
            window = find(id);
            if (window && !(pos->flags & SWP_NOSIZE)) {
                const WParam kind = window->maximized   ? SIZE_MAXIMIZED
                                    : window->minimized ? SIZE_MINIMIZED
                                                        : SIZE_RESTORED;
                send_message(id, WM_SIZE, kind,
                             make_lparam(static_cast<uint16_t>(window->client.width()),
                                         static_cast<uint16_t>(window->client.height())));
            }
            return 0;
        }
        case WM_ACTIVATE:
            // The low word is the activation state; the high word tells of minimizing and is
            // masked off. Focus already on this window or inside it stays where it is.
            if (low_word(static_cast<uint32_t>(wparam)) != WA_INACTIVE && !window->minimized && state().focus != id &&
                !is_child(id, state().focus))
                set_focus(id);
            return 0;
        case WM_MOUSEACTIVATE:
            if (window->is_child()) {
                // The parents are asked first, and a nonzero answer from one of them decides.
                if (const LResult parent = send_message(window->parent, WM_MOUSEACTIVATE, wparam, lparam))
                    return parent;
            }
            return MA_ACTIVATE;
        case WM_SETCURSOR: {
            // The hit code is read as signed because HTERROR is negative: a low word of 0xFFFE has
            // to compare as -2.
            const auto hit = static_cast<int16_t>(low_word(static_cast<uint32_t>(lparam)));
            // A parent that answers nonzero has chosen the cursor, and the child's class cursor is
            // not applied.
            if (window->is_child() && send_message(window->parent, WM_SETCURSOR, wparam, lparam)) return 1;
            if (hit == HTCLIENT && window->window_class && window->window_class->cursor != CursorId::none) {
                set_cursor(window->window_class->cursor);
                return 1;
            }
            const MessageId mouse = high_word(static_cast<uint32_t>(lparam));
            if (hit == HTERROR && (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN))
                message_beep();
            // Over the client area a class without a cursor leaves the cursor as its window set it.
            if (hit != HTCLIENT) set_cursor(load_cursor(IDC_ARROW));
            return 0;
        }
        case WM_CLOSE: destroy_window(id); return 0;
        case WM_QUERYENDSESSION: return 1;
        case WM_CANCELMODE:
            if (state().capture == id) release_capture();
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes, as the system menu's Close does.
            if (wparam == VK_F(4) && key_down(VK_MENU)) post_message(top_level_of(id), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSKEYUP:
            // Alt or F10 pressed and released alone opens the menu bar.
            if (((wparam == VK_MENU && state().alt_alone) || wparam == VK_F10) && window->has_menu)
                send_message(id, WM_SYSCOMMAND, SC_KEYMENU, 0);
            return 0;
        case WM_SYSCHAR:
            if (key_flag(lparam, KF_ALTDOWN)) send_message(top_level_of(id), WM_SYSCOMMAND, SC_KEYMENU, wparam);
            return 0;
        case WM_SYSCOMMAND:
            // The low bits of the command carry extra detail, as in SC_MOUSEMENU + HTMENU above,
            // and are masked off before the command is compared.
            switch (wparam & sys_command_mask) {
                case SC_CLOSE: send_message(id, WM_CLOSE); return 0;
                case SC_MINIMIZE: show_window(id, SW_MINIMIZE); return 0;
                case SC_MAXIMIZE: show_window(id, SW_SHOWMAXIMIZED); return 0;
                case SC_RESTORE: show_window(id, SW_RESTORE); return 0;
                case SC_KEYMENU: menu_key_command(id, static_cast<uint8_t>(lparam)); return 0;
                case SC_MOUSEMENU: menu_bar_clicked(id, lparam_point(lparam)); return 0;
                default: return 0;
            }
        default: return 0;
    }
}

}  // namespace qs::ui
