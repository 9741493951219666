// The window table: classes, creating and destroying, relations, geometry, stacking, showing and the frame.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/ui/controls.h"
#include "platform/ui/menu_records.h"
#include "platform/ui/window_state.h"

namespace qs::ui {

namespace detail {

namespace {
// The whole state of the windows, owned here from ui_start to ui_stop and null outside that time.
State* running = nullptr;

// Makes the key under which classes are stored and looked up, so class names match whatever their
// case. The cast to unsigned char is needed because tolower is undefined for negative values.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Needs a running system, as it dereferences without a check. find, ui_started and
// top_level_windows may be called at other times too.
State& state() { return *running; }

// Windows marked as destroying are still in the table but are reported as gone. The pointer
// belongs to the table, and a handler may destroy the window during a message, which is why
// callers look the id up again after sending one.
Window* find(WindowId id) {
    if (!running || id == WindowId::none) return nullptr;
    const auto found = running->windows.find(id);
    return found == running->windows.end() || found->second->destroying ? nullptr : found->second.get();
}

Window& desktop() { return *running->windows.at(running->desktop); }

// A child's rectangle is relative to its parent's client area, a top-level window's to the screen.
// A child at (10, 20) in a window at (100, 100) whose client area starts at (1, 21) lies at (111,
// 141).
Point window_origin_on_screen(const Window& window) {
    Point origin = window.rect.top_left();
    for (const Window* parent = find(window.parent); parent && window.is_child(); parent = find(parent->parent)) {
        origin = origin + parent->rect.top_left() + parent->client.top_left();
        // The first ancestor that is no child already has its rectangle in screen coordinates, so
        // the sum is complete.
        if (!parent->is_child()) break;
    }
    return origin;
}

Point client_origin_on_screen(const Window& window) {
    return window_origin_on_screen(window) + window.client.top_left();
}

// Climbs from a child to the window that holds its pixels. The result is null when a parent on the
// way is gone or being destroyed, and for the desktop.
Window* top_level_window_of(Window& window) {
    Window* at = &window;
    while (at->is_child()) {
        Window* parent = find(at->parent);
        if (!parent) return nullptr;
        at = parent;
    }
    return at->id == running->desktop ? nullptr : at;
}

// Where the window or its client area starts in the top-level window's bitmap, which begins at
// content_offset. For a captioned window with client and content both at (1, 21), the client
// starts at (0, 0) and the whole window at (-1, -21), since its frame lies outside the bitmap.
Point surface_offset(const Window& window, bool client) {
    Window* top = top_level_window_of(const_cast<Window&>(window));
    if (!top) return {};
    const Point origin = client ? client_origin_on_screen(window) : window_origin_on_screen(window);
    return origin - (top->rect.top_left() + top->content_offset);
}

// The non-client insets that the system gives a style: border, caption, menu bar and scroll bars.
Rect default_client(const Rect& window, WindowStyle style, ExtendedStyle extended, bool has_menu) {
    int32_t border = 0;
    // A sizing frame takes the place of the thin border; the two are not added up. The client edge
    // below does come on top of either.
    if (style & WS_THICKFRAME) {
        border = system_metric(SM_CXFRAME);
    } else if (style & (WS_BORDER | WS_DLGFRAME)) {
        border = system_metric(SM_CXBORDER);
    }
    if (extended & WS_EX_CLIENTEDGE) border += system_metric(SM_CXEDGE);
    int32_t top = border;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // window with a border alone has no caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += system_metric((extended & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (has_menu && !(style & WS_CHILD)) top += system_metric(SM_CYMENU);
    // A 200 by 100 window with a caption and a menu gets a client area from (1, 38) to (199, 99),
    // where 38 is 1 + 20 + 17.
    Rect client{window.left + border, window.top + top, window.right - border, window.bottom - border};
    if (style & WS_VSCROLL) client.right -= system_metric(SM_CXVSCROLL);
    if (style & WS_HSCROLL) client.bottom -= system_metric(SM_CYHSCROLL);
    // A window smaller than its insets gets an empty client area and not one turned inside out.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// Asks the window where its client area lies, in window coordinates.
void compute_client(Window& window) {
    Rect rect = window.rect;
    send_message(window.id, WM_NCCALCSIZE, 0, reinterpret_cast<LParam>(&rect));
    Window* again = find(window.id);
    if (!again) return;
    // The message works in the coordinates of window.rect, while the record keeps the client area
    // relative to the window's own corner.
    again->client = rect.offset(-window.rect.top_left());
}

}  // namespace detail

using namespace detail;

namespace {

// True for a captioned top-level window, whose title bar and border the desktop draws.
bool decorated(const Window& window) { return !window.is_child() && (window.style & WS_CAPTION) == WS_CAPTION; }

// The host shows a top-level window less what the desktop draws itself (title bar and border).
Rect host_content(const Window& window) {
    if (!decorated(window)) return window.rect;
    // A window from (10, 10) to (210, 110) has its content from (11, 31) to (209, 109). The menu
    // bar is not taken off, so it lies within the window's own pixels.
    const int32_t border = system_metric(SM_CXBORDER);
    const int32_t caption = system_metric((window.extended_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    Rect content{window.rect.left + border, window.rect.top + border + caption, window.rect.right - border,
                 window.rect.bottom - border};
    content.right = std::max(content.right, content.left);
    content.bottom = std::max(content.bottom, content.top);
    return content;
}

// Brings the content offset, the bitmap and the host's window into line with the rectangle. It
// must run after each change of a top-level window's rectangle or frame, as surface_offset relies
// on content_offset.
void fit_pixels(Window& window) {
    const Rect content = host_content(window);
    window.content_offset = content.top_left() - window.rect.top_left();
    // What still fits of the old picture stays, as the desktop keeps a window's pixels; only the new area is
    // painted afresh.
    if (!window.pixels) {
        window.pixels = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, content.size());
    } else if (window.pixels->size() != content.size()) {
        window.pixels = std::make_shared<gfx::Bitmap>(gfx::resized_picture(*window.pixels, content.size()));
        // The dirty region is in bitmap coordinates, so what lies beyond the new edges is cut off
        // when the bitmap shrinks.
        window.dirty = window.dirty.intersected(gfx::Region(window.pixels->bounds()));
    }
    // At creation there is no host window yet, and this step is passed over.
    if (window.host != host::HostWindow::none) state().host->set_window_content(window.host, content);
}

// The list that holds the window, ordered front to back: its parent's children, or the top-level
// windows. The choice follows the style and the parent field, so a window must be unlinked before
// its parent is changed.
std::vector<WindowId>& sibling_list(Window& window) {
    if (window.is_child()) {
        if (Window* parent = find(window.parent)) return parent->children;
    }
    return state().top_level;
}

void unlink(Window& window) {
    auto& siblings = sibling_list(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.id), siblings.end());
}

// Topmost windows stay in front of the others.
void link(Window& window, Placement placement) {
    // The old entry is taken out first, so the same function serves a new window and one being
    // restacked, and no id appears twice.
    auto& siblings = sibling_list(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.id), siblings.end());
    auto topmost = [](WindowId id) {
        const Window* w = find(id);
        return w && (w->extended_style & WS_EX_TOPMOST);
    };
    const bool is_topmost = window.extended_style & WS_EX_TOPMOST;
    auto position = siblings.end();
    switch (placement.stacking) {
        case Stacking::top:
        case Stacking::topmost:
        case Stacking::not_topmost:
            // With topmost windows T1 and T2 in front of A and B, raising B gives T1, T2, B, A. A
            // topmost window goes to the very front.
            position = is_topmost ? siblings.begin() : std::find_if_not(siblings.begin(), siblings.end(), topmost);
            break;
        case Stacking::bottom: position = siblings.end(); break;
        case Stacking::behind: {
            const auto behind = std::find(siblings.begin(), siblings.end(), placement.behind);
            // If the window to stand behind is not among the siblings, the window goes to the
            // back.
            position = behind == siblings.end() ? siblings.end() : behind + 1;
            break;
        }
    }
    siblings.insert(position, window.id);
    if (!window.is_child() && window.host != host::HostWindow::none && placement.stacking != Stacking::bottom)
        state().host->raise_window(window.host);
}

// What a window covers of its parent's client area (or of the screen), for repainting what it uncovers.
void invalidate_behind(const Window& window, const Rect& rect) {
    // A top-level window has a bitmap of its own, so moving it damages no other window's pixels.
    // Children share their top-level window's bitmap, and what they uncover must be painted again.
    if (!window.is_child()) return;
    Window* parent = find(window.parent);
    if (!parent) return;
    invalidate_rect(parent->id, &rect, true);  // a child's rectangle is in its parent's client area
}

void invalidate_whole(Window& window) {
    window.frame_pending = true;
    invalidate_rect(window.id, nullptr, true);
}

// A top-level window given a new size keeps the pixels of its client area that still fit and paints only the rest,
// unless its class redraws it whole when the width or the height changes, or its client area moved in the window.
void invalidate_resized(Window& window, const Rect& old_client) {
    // The desktop is made without a class, so the pointer may be null.
    const ClassStyle style = window.window_class ? window.window_class->style : 0;
    const bool redraws = ((style & CS_HREDRAW) && window.client.width() != old_client.width()) ||
                         ((style & CS_VREDRAW) && window.client.height() != old_client.height());
    // If the client area starts elsewhere in the window, the pixels that were kept lie in the
    // wrong place.
    if (window.is_child() || redraws || window.client.top_left() != old_client.top_left()) {
        invalidate_whole(window);
        return;
    }
    window.frame_pending = true;
    const Rect client = Rect::at({}, window.client.size());
    // A client area grown from 100 by 50 to 120 by 60 repaints a strip 20 wide at the right and
    // one 10 high at the bottom. One that only shrank leaves an empty region.
    invalidate_region(window.id, gfx::Region(client).subtracted(gfx::Region(Rect::at({}, old_client.size()))), true);
}

void destroy_tree(WindowId id);

}  // namespace

void ui_start(host::Host& host) {
    // Starting while already running stops the old system first, so its windows are destroyed and
    // its state freed.
    if (running) ui_stop();
    running = new State();
    running->host = &host;
    auto desktop_window = std::make_unique<Window>();
    desktop_window->id = WindowId{running->next_window++};
    desktop_window->style = WS_VISIBLE;
    desktop_window->rect = Rect::at({}, host.screen().size);
    desktop_window->client = desktop_window->rect;
    // The desktop goes into the table but not into top_level, so loops over the top-level windows
    // do not meet it. It has neither a class nor a procedure.
    running->desktop = desktop_window->id;
    running->windows.emplace(desktop_window->id, std::move(desktop_window));
    cursor_start();
    // The built-in classes can be registered only now, since register_class stores them in the
    // running state.
    register_menu_classes();
    register_control_classes();
}

void ui_stop() {
    if (!running) return;
    while (!running->top_level.empty()) destroy_window(running->top_level.front());
    // The windows have gone by now, destroyed while the state still stood, because their handlers
    // may call back into this code. The state itself is freed last.
    clipboard_stop();
    cursor_stop();
    menus_stop();
    delete running;
    running = nullptr;
}

bool ui_started() { return running != nullptr; }

host::Host& ui_host() { return *state().host; }

// ---- Classes

bool register_class(WindowClass window_class) {
    if (!window_class.procedure || window_class.name.empty()) return false;
    const std::string key = lower(window_class.name);
    // A name that differs from a registered one only in case counts as taken, and the first
    // registration stands.
    if (state().classes.count(key)) return false;
    // A negative size would become enormous when create_window casts it to size_t, so it is raised
    // to 0. Anything above 4096 bytes is cut to that.
    window_class.window_extra = std::clamp(window_class.window_extra, 0, 4096);
    // The key was made beforehand because the class is moved away here. Each window shares
    // ownership of its class record.
    state().classes.emplace(key, std::make_shared<const WindowClass>(std::move(window_class)));
    return true;
}

const WindowClass* find_class(std::string_view name) {
    const auto found = state().classes.find(lower(name));
    return found == state().classes.end() ? nullptr : found->second.get();
}

// ---- Creating and destroying

WindowId create_window(const CreateWindowSpec& spec) {
    // The window is entered in the table, linked and given its pixels and host window before its
    // procedure hears of it. Then come WM_NCCREATE, the client area, WM_CREATE and, last, showing.
    // A handler can end the creation at several points, and the result is then WindowId::none.
    State& ui = state();
    const auto found = ui.classes.find(lower(spec.class_name));
    if (found == ui.classes.end()) return WindowId::none;
    const bool child = spec.style & WS_CHILD;
    Window* parent = find(spec.parent);
    if (child && !parent) return WindowId::none;

    auto created = std::make_unique<Window>();
    Window& window = *created;
    window.id = WindowId{ui.next_window++};
    window.window_class = found->second;
    window.procedure = found->second->procedure;
    // The visible bit is held back so that show_window, at the end, finds a hidden window and
    // carries out the full change to a shown one.
    window.style = spec.style & ~WS_VISIBLE;
    window.extended_style = spec.extended_style;
    window.rect = spec.rect;
    window.control_id = child ? spec.id : 0;
    window.extra.assign(static_cast<size_t>(found->second->window_extra), 0);
    if (child) {
        window.parent = spec.parent;
    } else if (parent) {
        // An owner is a top-level window: if the caller names a child, the window at the top of
        // its chain is taken.
        window.owner = top_level_of(spec.parent);
    }
    if (!child && (window.style & WS_CAPTION) == WS_CAPTION) window.style |= WS_CLIPSIBLINGS;
    const WindowId id = window.id;
    // The record sits behind a unique_ptr, so the reference stays good when the table grows. It
    // does not outlive the erasing of the entry.
    ui.windows.emplace(id, std::move(created));
    link(window, {Stacking::top});

    if (!child) {
        // The bitmap and the content rectangle are settled before the host window is made from
        // them.
        fit_pixels(window);
        // Undecorated tool and topmost windows are pull-downs and tips: the desktop must not activate them.
        const bool floating_tip = !decorated(window) && (window.extended_style & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
        host::WindowSpec host_spec{
            .content = host_content(window), .decorated = decorated(window), .takes_focus = !floating_tip};
        host_spec.title = std::string(spec.text);
        auto host_window = ui.host->create_window(host_spec);
        // The procedure has not had a message yet, so the record is simply unlinked and erased,
        // without WM_DESTROY.
        if (!host_window) {
            unlink(window);
            ui.windows.erase(id);
            return WindowId::none;
        }
        window.host = *host_window;
        if (const Window* owner = find(window.owner)) ui.host->set_window_owner(window.host, owner->host);
    }

    // Both creation messages point to this one copy, so the WM_CREATE handler sees what the
    // WM_NCCREATE handler changed in it. The final check for WS_VISIBLE reads the caller's own
    // spec.
    CreateWindowSpec passed = spec;
    if (!send_message(id, WM_NCCREATE, 0, reinterpret_cast<LParam>(&passed))) {
        destroy_window(id);
        return WindowId::none;
    }
    // WM_CREATE handlers commonly lay out children, so the client area must be known before that
    // message.
    if (Window* still = find(id)) compute_client(*still);
    // The lookup comes first, so WM_CREATE is not sent to a window that vanished during the
    // messages before it. In that case destroy_window finds nothing and returns false.
    if (!find(id) || send_message(id, WM_CREATE, 0, reinterpret_cast<LParam>(&passed)) == -1) {
        destroy_window(id);
        return WindowId::none;
    }
    Window* made = find(id);
    if (!made) return WindowId::none;
    if (made->is_child()) {
        send_message(
            id, WM_SIZE, SIZE_RESTORED,
            make_lparam(static_cast<uint16_t>(made->client.width()), static_cast<uint16_t>(made->client.height())));
        // WM_MOVE tells where the client area starts, in the coordinates of the parent's client
        // area, and so adds the child's own frame to its position.
        send_message(id, WM_MOVE, 0, point_lparam(made->rect.top_left() + made->client.top_left()));
    }
    if (spec.style & WS_VISIBLE) show_window(id, SW_SHOW);
    // Handlers that ran while the window was shown may have destroyed it.
    return find(id) ? id : WindowId::none;
}

namespace {

// Takes the window out of the shared state: capture, focus, timers, caret, clipboard and mouse
// tracking. It runs before the window is marked as destroying, while find still knows it.
void release_window_state(Window& window) {
    State& ui = state();
    if (ui.capture == window.id) release_capture();
    if (ui.focus == window.id || is_child(window.id, ui.focus)) ui.focus = WindowId::none;
    ui.timers.erase(std::remove_if(ui.timers.begin(), ui.timers.end(),
                                   [&](const Timer& timer) { return timer.window == window.id; }),
                    ui.timers.end());
    caret_window_destroyed(window.id);
    clipboard_window_destroyed(window.id);
    if (ui.mouse_window == window.id) ui.mouse_window = WindowId::none;
}

// Sends WM_DESTROY from the top down and WM_NCDESTROY from the bottom up. A parent P with a child
// C sees WM_DESTROY at P, then both messages at C, then WM_NCDESTROY at P. Each message may change
// the tree, hence the repeated lookups.
void destroy_tree(WindowId id) {
    Window* window = find(id);
    if (!window) return;
    window->destroy_started = true;
    send_message(id, WM_DESTROY);
    window = find(id);
    if (!window) return;
    // A copy, as the handlers called in the loop may change the window's own list.
    const std::vector<WindowId> children = window->children;
    for (const WindowId child : children) destroy_tree(child);
    window = find(id);
    if (!window) return;
    send_message(id, WM_NCDESTROY);
    window = find(id);
    if (!window) return;
    release_window_state(*window);
    // From here on find reports the window as gone. The record itself stays until destroy_window
    // erases it.
    window->destroying = true;
}

}  // namespace

bool destroy_window(WindowId id) {
    State& ui = state();
    Window* window = find(id);
    // The desktop cannot be destroyed, and a handler that calls this again for a window already on
    // its way out gets false.
    if (!window || id == ui.desktop || window->destroy_started) return false;
    window->destroy_started = true;
    // Owned windows go first, as their owner's life bounds theirs.
    if (!window->is_child()) {
        // The owned windows are gathered first because destroying them changes the list being
        // read.
        std::vector<WindowId> owned;
        for (const WindowId other : ui.top_level)
            if (const Window* w = find(other); w && w->owner == id) owned.push_back(other);
        for (const WindowId other : owned) destroy_window(other);
        window = find(id);
        if (!window) return false;
    }
    // These facts are noted now, since the record can no longer be found once its tree has been
    // destroyed.
    const bool was_active = ui.active == id;
    const bool visible = window->visible();
    const Rect rect = window->rect;
    const bool child = window->is_child();
    const WindowId owner = window->owner;
    if (visible && child) invalidate_behind(*window, rect);
    destroy_tree(id);

    // Take the destroyed windows out of the table: the window and every descendant.
    std::vector<WindowId> doomed{id};
    // The list grows while it is walked, so it is indexed and not iterated. The children lists
    // still name their windows, because only the root is unlinked below.
    for (size_t i = 0; i < doomed.size(); ++i) {
        const auto found = ui.windows.find(doomed[i]);
        if (found == ui.windows.end()) continue;
        for (const WindowId child_id : found->second->children) doomed.push_back(child_id);
    }
    for (const WindowId gone : doomed) {
        const auto found = ui.windows.find(gone);
        if (found == ui.windows.end()) continue;
        Window& record = *found->second;
        if (gone == id) {
            record.destroying = false;  // so that its parent can be found while unlinking
            unlink(record);
        }
        if (record.host != host::HostWindow::none) ui.host->destroy_window(record.host);
        if (ui.active == gone) ui.active = WindowId::none;
        ui.windows.erase(found);
    }
    if (was_active) {
        // A visible owner is activated next, so closing a dialog leads back to the window it
        // belongs to. Otherwise it is the frontmost top-level window that is visible and enabled,
        // if there is one.
        WindowId next = find(owner) && is_visible(owner) ? owner : WindowId::none;
        if (next == WindowId::none) {
            for (const WindowId other : ui.top_level)
                if (is_visible(other) && is_enabled(other)) {
                    next = other;
                    break;
                }
        }
        if (next != WindowId::none) set_active_window(next);
    }
    return true;
}

bool is_window(WindowId window) { return find(window) != nullptr; }

// Returns the former procedure, so that a subclassing caller can pass messages on to it. An empty
// procedure is refused, and then the result is empty too.
WindowProc set_window_proc(WindowId id, WindowProc procedure) {
    Window* window = find(id);
    if (!window || !procedure) return {};
    return std::exchange(window->procedure, std::move(procedure));
}

// The pointer leads into the window's record: it ends with the window, and set_window_proc changes
// what it points to.
const WindowProc* window_proc(WindowId id) {
    Window* window = find(id);
    return window ? &window->procedure : nullptr;
}

// ---- Data of a window

std::string window_text(WindowId id) {
    Window* window = find(id);
    return window ? window->text : std::string();
}

bool set_window_text(WindowId id, std::string_view text) {
    // The message needs a terminated string, which a string_view need not be. The text is passed
    // on through WM_SETTEXT, so the window's procedure takes part, and a zero character inside it
    // would end it early.
    const std::string copy(text);
    return send_message(id, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::string_view window_class_name(WindowId id) {
    Window* window = find(id);
    return window && window->window_class ? std::string_view(window->window_class->name) : std::string_view();
}

WindowStyle window_style(WindowId id) {
    Window* window = find(id);
    return window ? window->style : 0;
}

void set_window_style(WindowId id, WindowStyle style) {
    Window* window = find(id);
    if (!window) return;
    // Visibility and enabling change through show_window and enable_window only.
    constexpr WindowStyle kept = WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE;
    // The kept bits come from the window and the others from the caller. Passing 0 therefore drops
    // WS_VSCROLL but leaves a visible window visible.
    window->style = (window->style & kept) | (style & ~kept);
    // Only the client area is worked out again here. Bitmap, host window and repainting follow
    // when set_window_pos is called with SWP_FRAMECHANGED.
    compute_client(*window);
}

ExtendedStyle window_extended_style(WindowId id) {
    Window* window = find(id);
    return window ? window->extended_style : 0;
}

int32_t window_control_id(WindowId id) {
    Window* window = find(id);
    return window ? window->control_id : 0;
}

int32_t window_long(WindowId id, int32_t offset) {
    Window* window = find(id);
    // All four bytes must lie within the extra bytes: with 8 of them, offsets 0 to 4 are accepted.
    // The sign is tested before the cast.
    if (!window || offset < 0 || static_cast<size_t>(offset) + 4 > window->extra.size()) return 0;
    int32_t value;
    // Copied byte by byte, as the offset need not be a multiple of four.
    std::memcpy(&value, window->extra.data() + offset, 4);
    return value;
}

int32_t set_window_long(WindowId id, int32_t offset, int32_t value) {
    Window* window = find(id);
    if (!window || offset < 0 || static_cast<size_t>(offset) + 4 > window->extra.size()) return 0;
    int32_t previous;
    std::memcpy(&previous, window->extra.data() + offset, 4);
    std::memcpy(window->extra.data() + offset, &value, 4);
    // A result of 0 may be the former value or a refused call; the two look alike.
    return previous;
}

// ---- Relations

WindowId parent_window(WindowId id) {
    Window* window = find(id);
    return window && window->is_child() ? window->parent : WindowId::none;
}

WindowId set_parent(WindowId id, WindowId parent_id) {
    Window* window = find(id);
    Window* parent = find(parent_id);
    // Only a child can be moved to another parent. Going under itself or one of its own
    // descendants is refused, since it would close a loop that the walks up the parents could not
    // leave.
    if (!window || !window->is_child() || !parent || parent_id == id || is_child(id, parent_id)) return {};
    const WindowId previous = window->parent;
    if (window->visible()) invalidate_behind(*window, window->rect);
    // Must come before the parent field changes, because the list to remove the window from is
    // found through that field. The old parent's area was invalidated above for the same reason.
    unlink(*window);
    window->parent = parent_id;
    link(*window, {Stacking::top});
    if (window->visible()) invalidate_whole(*window);
    return previous;
}

WindowId owner_window(WindowId id) {
    Window* window = find(id);
    return window && !window->is_child() ? window->owner : WindowId::none;
}

WindowId related_window(WindowId id, Relation relation) {
    Window* window = find(id);
    if (!window) return {};
    if (relation == Relation::owner) return owner_window(id);
    // The list runs front to back, so the first entry is the frontmost child.
    if (relation == Relation::child) return window->children.empty() ? WindowId::none : window->children.front();
    const auto& siblings = sibling_list(*window);
    if (siblings.empty()) return {};
    const auto at = std::find(siblings.begin(), siblings.end(), id);
    switch (relation) {
        case Relation::first: return siblings.front();
        case Relation::last: return siblings.back();
        // Next means the sibling just behind this one, and previous the one just in front. At
        // either end of the list the answer is none.
        case Relation::next: return at == siblings.end() || at + 1 == siblings.end() ? WindowId::none : *(at + 1);
        case Relation::previous: return at == siblings.begin() || at == siblings.end() ? WindowId::none : *(at - 1);
        default: return {};
    }
}

// A copy, so a caller may create, destroy or restack children while going through it.
std::vector<WindowId> child_windows(WindowId id) {
    Window* window = find(id);
    return window ? window->children : std::vector<WindowId>{};
}

std::vector<WindowId> top_level_windows() { return running ? state().top_level : std::vector<WindowId>{}; }

WindowId child_by_id(WindowId parent, int32_t control_id) {
    // Looks at direct children alone. If several share an id, the frontmost is found.
    for (const WindowId child : child_windows(parent))
        if (window_control_id(child) == control_id) return child;
    return {};
}

WindowId top_level_of(WindowId id) {
    Window* window = find(id);
    if (!window) return {};
    Window* top = top_level_window_of(*window);
    return top ? top->id : WindowId::none;
}

// True for descendants at any depth, but not for the window itself. The walk ends at the first
// window that is no child, so being owned does not count.
bool is_child(WindowId parent, WindowId id) {
    for (Window* window = find(id); window && window->is_child(); window = find(window->parent))
        if (window->parent == parent) return true;
    return false;
}

WindowId desktop_window() { return state().desktop; }

// ---- Geometry

Rect window_rect(WindowId id) {
    Window* window = find(id);
    if (!window) return {};
    // The desktop's stored rectangle dates from ui_start, so the host is asked for the present
    // size.
    if (id == state().desktop) return Rect::at({}, state().host->screen().size);
    return Rect::at(window_origin_on_screen(*window), window->rect.size());
}

Rect client_rect(WindowId id) {
    Window* window = find(id);
    if (!window) return {};
    if (id == state().desktop) return Rect::at({}, state().host->screen().size);
    return Rect::at({}, window->client.size());
}

Point client_to_screen(WindowId id, Point point) {
    Window* window = find(id);
    // For an unknown window the point comes back unchanged.
    return window ? point + client_origin_on_screen(*window) : point;
}

Point screen_to_client(WindowId id, Point point) {
    Window* window = find(id);
    return window ? point - client_origin_on_screen(*window) : point;
}

Rect adjust_window_rect(const Rect& client, WindowStyle style, bool has_menu, ExtendedStyle extended_style) {
    // The insets do not depend on the size, so those of a large window give the answer.
    const Rect probe{0, 0, 10000, 10000};
    const Rect inner = default_client(probe, style, extended_style, has_menu);
    // With a caption and no menu the inner rectangle is (1, 21) to (9999, 9999), so a client area
    // from (0, 0) to (300, 200) needs a window from (-1, -21) to (301, 201).
    return {client.left - inner.left, client.top - inner.top, client.right + (probe.right - inner.right),
            client.bottom + (probe.bottom - inner.bottom)};
}

bool set_window_pos(WindowId id, Placement placement, const Rect& requested, PositionFlags flags) {
    Window* window = find(id);
    if (!window || id == state().desktop) return false;
    Rect rect = requested;
    // What the flags say to keep is filled in from the window before the handler sees it, so
    // WM_WINDOWPOSCHANGING carries the real rectangle.
    if (flags & SWP_NOMOVE) rect = Rect::at(window->rect.top_left(), rect.size());
    if (flags & SWP_NOSIZE) rect = Rect::at(rect.top_left(), window->rect.size());
    WindowPos pos{id, placement, rect, flags};
    send_message(id, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LParam>(&pos));
    window = find(id);
    if (!window) return false;
    // The handler's changes to the rectangle are taken over. Stacking and flags go on as the
    // caller gave them.
    rect = pos.rect;

    const Rect old = window->rect;
    const Rect old_client = window->client;
    // Compared after the handler's say, so a move or resize that it cancelled counts as none.
    const bool moved = rect.top_left() != old.top_left();
    const bool sized = rect.size() != old.size();
    const bool redraw = !(flags & SWP_NOREDRAW);
    // The old place is invalidated while the window's old rectangle is still at hand.
    if ((moved || sized) && window->visible() && redraw) invalidate_behind(*window, old);
    window->rect = rect;
    // The client area is stored relative to the window, so a mere move leaves it valid.
    if (sized || (flags & SWP_FRAMECHANGED)) compute_client(*window);
    window = find(id);
    if (!window) return false;
    // Even a mere move goes through here for a top-level window, because the host must learn the
    // new place.
    if (!window->is_child() && (moved || sized || (flags & SWP_FRAMECHANGED))) fit_pixels(*window);
    if (!(flags & SWP_NOZORDER)) link(*window, placement);
    if (redraw) {
        const bool frame_changed = flags & SWP_FRAMECHANGED;
        // A moved child is painted again whole, as its pixels sit at the old place in the shared
        // bitmap. A top-level window takes its bitmap along and needs nothing after a mere move.
        if (sized && !frame_changed) {
            invalidate_resized(*window, old_client);
        } else if (frame_changed || (moved && window->is_child())) {
            invalidate_whole(*window);
        }
    }
    if (flags & SWP_SHOWWINDOW) show_window(id, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) show_window(id, SW_HIDE);
    if (!(flags & SWP_NOACTIVATE) && !window->is_child() && !(flags & SWP_NOZORDER) && is_visible(id))
        set_active_window(id);
    window = find(id);
    if (!window) return false;
    pos.rect = window->rect;
    // What changed, whatever the caller said it would keep: a new frame changes the client area's size too.
    pos.flags = (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | (moved ? 0 : SWP_NOMOVE) |
                (sized || window->client != old_client ? 0 : SWP_NOSIZE);
    send_message(id, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LParam>(&pos));
    return true;
}

bool move_window(WindowId id, const Rect& rect, bool repaint) {
    // SWP_NOZORDER makes the empty placement irrelevant, so the window keeps its place in the
    // stack.
    return set_window_pos(id, {}, rect, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The empty rectangle is ignored through the two flags. SWP_NOACTIVATE is absent, so a visible
// top-level window is activated as well.
bool bring_to_top(WindowId id) { return set_window_pos(id, {Stacking::top}, {}, SWP_NOMOVE | SWP_NOSIZE); }

void set_window_has_menu(WindowId id, bool has_menu) {
    Window* window = find(id);
    // Child windows have no menu bar, and an unchanged state saves working the frame out again.
    if (!window || window->is_child() || window->has_menu == has_menu) return;
    window->has_menu = has_menu;
    // The size stays the same, so SWP_FRAMECHANGED is what makes the client area give up or win
    // back the height of the bar.
    set_window_pos(id, {}, window->rect, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool window_has_menu(WindowId id) {
    Window* window = find(id);
    return window && window->has_menu;
}

Rect menu_bar_rect(WindowId id) {
    Window* window = find(id);
    if (!window || !window->has_menu) return {};
    const int32_t height = system_metric(SM_CYMENU);
    // In window coordinates, right above the client area: with the client at 38 and a bar 17 high,
    // the bar runs from 21 to 38.
    return {window->client.left, window->client.top - height, window->client.right, window->client.top};
}

// ---- Showing and enabling

bool show_window(WindowId id, ShowCommand command) {
    Window* window = find(id);
    if (!window || id == state().desktop) return false;
    const bool was_visible = window->visible();
    const bool show = command != SW_HIDE;
    // WM_SHOWWINDOW goes out only on a real change and before the style bit turns, so the handler
    // still finds the former state.
    if (show != was_visible) {
        send_message(id, WM_SHOWWINDOW, show ? 1 : 0, 0);
        window = find(id);
        if (!window) return was_visible;
    }
    if (!show) {
        if (!was_visible) return false;
        window->style &= ~WS_VISIBLE;
        if (window->is_child()) {
            invalidate_behind(*window, window->rect);
        } else if (!std::exchange(window->host_show_pending, false)) {
            state().host->show_window(window->host, false);
        }
        // Neither a hidden window nor anything inside it may keep the keyboard focus.
        if (state().focus == id || is_child(id, state().focus)) set_focus(WindowId::none);
        if (state().active == id) {
            for (const WindowId other : state().top_level)
                if (other != id && is_visible(other)) {
                    set_active_window(other);
                    break;
                }
        }
        return true;
    }

    const bool minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    const bool maximize = command == SW_SHOWMAXIMIZED;
    const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    if (!window->is_child()) {
        if (maximize && !window->maximized) {
            // Remembered for SW_RESTORE. The test for an already maximized window above keeps a
            // second call from overwriting it with the maximized rectangle.
            window->restored_rect = window->rect;
            window->maximized = true;
            window->minimized = false;
            window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            // The window may change where a maximized window goes (WM_GETMINMAXINFO).
            const Rect work = state().host->screen().work_area;
            // As Windows places it: the frame just off the work area, the caption inside it.
            const Rect framed = work.inflated(system_metric(SM_CXFRAME), system_metric(SM_CYFRAME));
            // For a work area of 800 by 600 at the origin, this proposes a size of 802 by 602 at
            // (-1, -1).
            MinMaxInfo limits{.maximized_size = framed.size(), .maximized_position = framed.top_left()};
            send_message(id, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&limits));
            set_window_pos(id, {}, Rect::at(limits.maximized_position, limits.maximized_size),
                           SWP_NOZORDER | SWP_NOACTIVATE);
            window = find(id);
            if (!window) return was_visible;
            send_message(id, WM_SIZE, SIZE_MAXIMIZED,
                         make_lparam(static_cast<uint16_t>(window->client.width()),
                                     static_cast<uint16_t>(window->client.height())));
        } else if (minimize && !window->minimized) {
            // Minimizing leaves the rectangle and the pixels alone and tells the host, so
            // restoring has no geometry to bring back.
            window->minimized = true;
            window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            state().host->minimize_window(window->host, true);
            send_message(id, WM_SIZE, SIZE_MINIMIZED, 0);
        } else if (restore && (window->minimized || window->maximized)) {
            // Read before the marks are cleared, as only a window that was maximized must return
            // to its remembered rectangle.
            const bool was_maximized = window->maximized;
            if (window->minimized) state().host->minimize_window(window->host, false);
            window->minimized = window->maximized = false;
            window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            if (was_maximized) set_window_pos(id, {}, window->restored_rect, SWP_NOZORDER | SWP_NOACTIVATE);
            window = find(id);
            if (!window) return was_visible;
            send_message(id, WM_SIZE, SIZE_RESTORED,
                         make_lparam(static_cast<uint16_t>(window->client.width()),
                                     static_cast<uint16_t>(window->client.height())));
        }
        window = find(id);
        if (!window) return was_visible;
    }
    if (!was_visible) {
        window->style |= WS_VISIBLE;
        if (!window->is_child() && !window->minimized) {
            // A window placed off the screen, as the main window waits until the piece sizes it, reaches the desktop
            // only where it is first presented on the screen, so that the desktop neither pulls it into view nor
            // shows it at each place and size it takes on the way.
            if (window->rect.intersects(Rect::at({}, state().host->screen().size))) {
                state().host->show_window(window->host, true);
            } else {
                window->host_show_pending = true;
            }
        } else if (!window->is_child()) {
            state().host->show_window(window->host, false);
        }
        invalidate_whole(*window);
    }
    // Children are not activated, nor are windows shown by a command that asks for no activation.
    // Plain SW_MINIMIZE belongs to these too.
    const bool activate = !window->is_child() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (activate) set_active_window(id);
    return was_visible;
}

// Asks about the window and its ancestors: a child with the visible bit inside a hidden parent is
// not visible. An owner's state plays no part.
bool is_visible(WindowId id) {
    for (Window* window = find(id); window; window = find(window->parent)) {
        if (!window->visible()) return false;
        if (!window->is_child()) return true;
    }
    return false;
}

bool is_minimized(WindowId id) {
    Window* window = find(id);
    return window && window->minimized;
}

bool is_maximized(WindowId id) {
    Window* window = find(id);
    return window && window->maximized;
}

bool enable_window(WindowId id, bool enable) {
    Window* window = find(id);
    if (!window) return false;
    const bool was_disabled = !window->enabled();
    // Nothing to do when the window is already as asked, so WM_ENABLE tells of real changes. The
    // result is whether the window was disabled before, not whether the call succeeded.
    if (was_disabled == !enable) return was_disabled;
    set_bits(window->style, WS_DISABLED, !enable);
    if (!enable) {
        // A disabled window takes no input, so the focus is dropped even when a descendant holds
        // it, and a capture of its own ends.
        if (state().focus == id || is_child(id, state().focus)) set_focus(WindowId::none);
        if (state().capture == id) release_capture();
    }
    send_message(id, WM_ENABLE, enable ? 1 : 0, 0);
    return was_disabled;
}

bool is_enabled(WindowId id) {
    Window* window = find(id);
    return window && window->enabled();
}

// ---- Hit testing

namespace {

// The frontmost child under the point, looking past those that call themselves transparent there (a group box
// lets the buttons that it frames take the mouse, although it lies in front of them).
WindowId child_at(Window& parent, Point screen) {
    // A copy of the list, because the WM_NCHITTEST handlers called in the loop may change the
    // children.
    for (const WindowId child_id : std::vector<WindowId>{parent.children}) {
        Window* child = find(child_id);
        if (!child || !child->visible()) continue;
        // Tested before the message is sent, so only children under the point are asked.
        if (!Rect::at(window_origin_on_screen(*child), child->rect.size()).contains(screen)) continue;
        if (send_message(child_id, WM_NCHITTEST, 0, point_lparam(screen)) == HTTRANSPARENT) continue;
        child = find(child_id);
        if (!child) continue;
        // On the child's frame or scroll bars the search stops at the child itself, since its own
        // children live inside its client area.
        if (!Rect::at(client_origin_on_screen(*child), child->client.size()).contains(screen)) return child_id;
        const WindowId inner = child_at(*child, screen);
        return inner == WindowId::none ? child_id : inner;
    }
    return WindowId::none;
}

}  // namespace

WindowId window_from_point(Point screen) {
    for (const WindowId id : state().top_level) {
        Window* window = find(id);
        if (!window || !window->visible() || window->minimized || !window_rect(id).contains(screen)) continue;
        if (!Rect::at(client_origin_on_screen(*window), window->client.size()).contains(screen)) return id;
        const WindowId child = child_at(*window, screen);
        // child_at may run handlers that change the list of top-level windows, but both paths
        // return right after it, so the loop does not go on over a changed list.
        return child == WindowId::none ? id : child;
    }
    return WindowId::none;
}

// Unlike window_from_point, this sends no messages, counts hidden children too and goes one level
// deep. Over bare client area the parent itself is the answer, and outside it none.
WindowId child_window_from_point(WindowId parent_id, Point client) {
    Window* parent = find(parent_id);
    if (!parent || !Rect::at({}, parent->client.size()).contains(client)) return WindowId::none;
    const Point screen = client + client_origin_on_screen(*parent);
    for (const WindowId child_id : parent->children) {
        Window* child = find(child_id);
        if (child && Rect::at(window_origin_on_screen(*child), child->rect.size()).contains(screen)) return child_id;
    }
    return parent_id;
}

host::HostWindow host_window_of(WindowId id) {
    Window* window = find(id);
    return window ? window->host : host::HostWindow::none;
}

WindowId window_of_host(host::HostWindow host_window) {
    // Searching the top-level windows is enough, as children are made without a host window.
    for (const WindowId id : state().top_level)
        if (const Window* window = find(id); window && window->host == host_window) return id;
    return WindowId::none;
}

// The kind of beep asked for is ignored; the host has one sound.
void message_beep(uint32_t) { state().host->beep(); }

}  // namespace qs::ui
