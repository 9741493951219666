// Update regions, and where each window's pixels lie in its top-level window's back buffer.
#include <algorithm>

#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;

namespace detail {

// The area is in the top-level window's pixel coordinates and is cut to the buffer, so nothing
// outside it is added; a window without pixels cuts against an empty rectangle and gains nothing.
void mark_dirty(Window& top, const gfx::Region& area) {
    top.dirty = top.dirty.united(area.intersected(gfx::Region(top.pixels ? top.pixels->bounds() : Rect{})));
}

}  // namespace detail

namespace {

// The visible part of `window` in its top-level window's pixels: its rectangle (client area or whole window),
// cut to every ancestor's client area, less the siblings in front of it and of its ancestors where they clip
// siblings, and less its children when it clips them.
gfx::Region visible_area(Window& window, bool client) {
    Window* top = top_level_window_of(window);
    if (!top || !top->pixels || top->minimized || !is_visible(window.id)) return {};
    // The client rectangle is held relative to the window's own corner, so both cases start from
    // the whole window's offset: a window at (10, 20) in the buffer with its client area at (4,
    // 23) has that area begin at (14, 43).
    const Point offset = surface_offset(window, false);
    Rect area = client ? window.client.offset(offset) : Rect::at(offset, window.rect.size());
    area = area.intersection(top->pixels->bounds());
    for (Window* at = &window; at->is_child();) {
        Window* parent = find(at->parent);
        if (!parent) return {};
        area = area.intersection(parent->client.offset(surface_offset(*parent, false)));
        at = parent;
    }
    gfx::Region visible(area);
    if (visible.empty()) return visible;

    auto subtract_window = [&](const Window& other) {
        if (other.visible())
            visible = visible.subtracted(gfx::Region(Rect::at(surface_offset(other, false), other.rect.size())));
    };
    for (Window* at = &window; at->is_child();) {
        Window* parent = find(at->parent);
        if (at->style & WS_CLIPSIBLINGS) {
            for (const WindowId sibling : parent->children) {
                // The children list runs front to back, so only the siblings before this one can
                // cover it. Among A, B, C, window B loses A's rectangle and keeps what it shares
                // with C.
                if (sibling == at->id) break;
                if (const Window* other = find(sibling)) subtract_window(*other);
            }
        }
        at = parent;
    }
    if (window.style & WS_CLIPCHILDREN) {
        for (const WindowId child : window.children)
            if (const Window* other = find(child)) subtract_window(*other);
    }
    return visible;
}

// The origin and the visible region are both in the top-level window's pixels. A minimized
// top-level window still hands out its pixels, but with an empty visible region, so drawing has to
// be cut to that region.
WindowSurface surface_of(WindowId id, bool client) {
    Window* window = find(id);
    if (!window) return {};
    Window* top = top_level_window_of(*window);
    if (!top) return {};
    return {top->pixels, surface_offset(*window, client), visible_area(*window, client)};
}

// Declared ahead because this and pass_to_children call each other down the window tree.
void add_update(Window& window, const gfx::Region& client_area, bool erase, bool children);

// Windows that do not clip their children pass an invalidation on to the children it covers.
void pass_to_children(Window& window, const gfx::Region& client_area, bool erase) {
    for (const WindowId child_id : window.children) {
        Window* child = find(child_id);
        if (!child || !child->visible()) continue;
        // Turns the parent's client coordinates into the child's: with the child at (30, 40) and
        // its client area at (2, 2) inside it, the parent's point (50, 60) becomes (18, 18).
        const Point to_child = -(child->rect.top_left() + child->client.top_left());
        const gfx::Region part = client_area.offset(to_child);
        add_update(*child, part, erase, true);
    }
}

// The update region is kept in client coordinates. A pending erase sticks: a later invalidation
// without erase does not take back an earlier request.
void add_update(Window& window, const gfx::Region& client_area, bool erase, bool children) {
    const gfx::Region clipped = client_area.intersected(gfx::Region(Rect::at({}, window.client.size())));
    if (!clipped.empty()) {
        window.update = window.update.united(clipped);
        window.erase_pending = window.erase_pending || erase;
    }
    if (children && !(window.style & WS_CLIPCHILDREN)) pass_to_children(window, client_area, erase);
}

}  // namespace

WindowSurface client_surface(WindowId window) { return surface_of(window, true); }
WindowSurface window_surface(WindowId window) { return surface_of(window, false); }

bool invalidate_region(WindowId id, const gfx::Region& region, bool erase) {
    Window* window = find(id);
    if (!window) return false;
    add_update(*window, region, erase, true);
    return true;
}

bool invalidate_rect(WindowId id, const Rect* rect, bool erase) {
    Window* window = find(id);
    if (!window) return false;
    if (id == state().desktop) {
        // Invalidating the desktop invalidates each top-level window whole, whatever the
        // rectangle.
        for (const WindowId top : state().top_level) invalidate_rect(top, nullptr, erase);
        return true;
    }
    return invalidate_region(id, gfx::Region(rect ? *rect : Rect::at({}, window->client.size())), erase);
}

// A null rectangle validates everything. After a partial one the erase request stays for as long
// as some region is left, since that part still needs its background.
bool validate_rect(WindowId id, const Rect* rect) {
    Window* window = find(id);
    if (!window) return false;
    if (!rect) {
        window->update = {};
        window->erase_pending = false;
    } else {
        window->update = window->update.subtracted(gfx::Region(*rect));
        if (window->update.empty()) window->erase_pending = false;
    }
    return true;
}

bool update_rect(WindowId id, Rect* bounds, bool erase) {
    Window* window = find(id);
    if (!window) return false;
    if (erase && window->erase_pending && !window->update.empty()) {
        // Cleared before the message goes out, so a handler that asks for the update rectangle
        // again does not set off a second erase. The handler may also destroy the window, hence
        // the new lookup afterwards.
        window->erase_pending = false;
        window->painting = window->update;
        send_message(id, WM_ERASEBKGND, 0, 0);
        window = find(id);
        if (!window) return false;
        window->painting = {};
    }
    if (bounds) *bounds = window->update.bounds();
    return !window->update.empty();
}

gfx::Region update_region(WindowId id) {
    Window* window = find(id);
    return window ? window->update : gfx::Region();
}

// The frame goes first, then the client area, then the children, whether or not this window had
// anything to paint. A hidden window gets no WM_PAINT and its update region stays pending.
bool update_window(WindowId id) {
    Window* window = find(id);
    if (!window) return false;
    if (window->frame_pending) {
        window->frame_pending = false;
        send_message(id, WM_NCPAINT, 1, 0);
        window = find(id);
        if (!window) return false;
    }
    if (!window->update.empty() && is_visible(id)) send_message(id, WM_PAINT);
    // Children repaint after their parent, as they lie on top of it.
    for (const WindowId child : child_windows(id)) update_window(child);
    return true;
}

// Empties the update region before any drawing, so what is invalidated during the painting is kept
// for the next round. The erase request moves to the caller in info.erase, because the window no
// longer remembers it.
PaintInfo take_update(WindowId id) {
    Window* window = find(id);
    if (!window) return {};
    PaintInfo info;
    info.region = window->update;
    info.paint = window->update.bounds();
    info.erase = window->erase_pending;
    window->update = {};
    window->erase_pending = false;
    window->painting = info.region;
    caret_hide_for_paint(id);  // the caret is never painted over
    return info;
}

void fill_client(WindowId id, const Rect& client, ColorRef color) {
    Window* window = find(id);
    if (!window) return;
    WindowSurface surface = client_surface(id);
    if (!surface.pixels) return;
    // The visible region already lies within the buffer's bounds, so after this cut the rows and
    // columns written below stay inside it.
    const gfx::Region area = gfx::Region(client.offset(surface.origin)).intersected(surface.visible);
    const Pixel pixel = pixel_of(color);
    for (const Rect& rect : area.rects())
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            std::fill_n(surface.pixels->row32(y) + rect.left, rect.width(), pixel);
    if (Window* top = top_level_window_of(*window)) mark_dirty(*top, area);
}

void erase_background(WindowId id, const Rect& client) {
    Window* window = find(id);
    if (!window || !window->window_class) return;
    const ClassBackground& background = window->window_class->background;
    switch (background.kind) {
        case ClassBackground::Kind::none: return;
        case ClassBackground::Kind::system: fill_client(id, client, system_color(background.system)); return;
        case ClassBackground::Kind::color: fill_client(id, client, background.color); return;
    }
}

}  // namespace qs::ui
