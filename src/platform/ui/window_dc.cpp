/*
 * Lends drawing code a device context over a window and keeps the books on the top-level window
 * that it belongs to. While a context is held, that window counts it and remembers the area it may
 * touch; on release the area is marked dirty. The desktop has no such books: its context gets a
 * fresh picture composed from the visible top-level windows. Painting builds on a client context
 * and narrows it to the update region.
 */
#include "platform/ui/window_dc.h"

#include "platform/ui/caret.h"
#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;

const gfx::Display& screen_display() {
    // Contexts keep a pointer to this one object, so it must outlive them. The depth is refreshed
    // at each call: 8 or less counts as 8, anything more as 32.
    static gfx::Display display;
    display.bits_per_pixel = system_look().bits_per_pixel <= 8 ? 8 : 32;
    return display;
}

gfx::DeviceContext screen_information_context() {
    constexpr Rect pixel{0, 0, 1, 1};
    return gfx::DeviceContext(&screen_display(), std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, pixel.size()),
                              Point{}, gfx::Region(pixel));
}

namespace {

// The screen as the windows make it up, back to front.
std::shared_ptr<gfx::Bitmap> compose_screen() {
    const Size size = state().host->screen().size;
    auto screen = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size);
    const Pixel desktop = pixel_of(system_color(COLOR_BACKGROUND));
    for (int32_t y = 0; y < size.height; ++y) std::fill_n(screen->row32(y), size.width, desktop);
    const auto tops = top_level_windows();
    // The list runs front to back, so it is walked in reverse and the windows in front overwrite
    // those behind.
    for (auto at = tops.rbegin(); at != tops.rend(); ++at) {
        Window* window = find(*at);
        if (!window || !window->pixels || !is_visible(*at) || window->minimized) continue;
        const Point origin = window->rect.top_left() + window->content_offset;
        // Clipping to the screen keeps the row copies inside both bitmaps. With origin.x at -10
        // and pixels 100 wide, 90 columns are copied, starting at source column 10.
        const Rect shown = Rect::at(origin, window->pixels->size()).intersection(screen->bounds());
        for (int32_t y = shown.top; y < shown.bottom; ++y)
            std::copy_n(window->pixels->row32(y - origin.y) + (shown.left - origin.x), shown.width(),
                        screen->row32(y) + shown.left);
    }
    return screen;
}

}  // namespace

WindowDc::WindowDc(WindowId window, bool client) : window_(window) {
    if (window == desktop_window()) {
        auto screen = compose_screen();
        const Rect bounds = screen->bounds();
        dc_ = std::make_unique<gfx::DeviceContext>(&screen_display(), std::move(screen), Point{}, gfx::Region(bounds));
        return;
    }
    Window* record = find(window);
    if (!record) return;
    Window* top = top_level_window_of(*record);
    if (!top || !top->pixels) return;
    WindowSurface surface = client ? client_surface(window) : window_surface(window);
    // The id is kept and not the pointer, as the window may be destroyed while the context is
    // held.
    top_ = top->id;
    origin_ = surface.origin;
    area_ = surface.visible;
    dc_ = std::make_unique<gfx::DeviceContext>(&screen_display(), surface.pixels, surface.origin, surface.visible);
    ++top->open_contexts;
    top->open_area = top->open_area.united(area_);
}

WindowDc::WindowDc(WindowDc&& other) noexcept
    : window_(other.window_),
      top_(other.top_),
      dc_(std::move(other.dc_)),
      area_(std::move(other.area_)),
      origin_(other.origin_) {
    // The emptied source must not release as well, or the window's count of open contexts would
    // drop twice for one context.
    other.top_ = WindowId::none;
}

WindowDc& WindowDc::operator=(WindowDc&& other) noexcept {
    if (this != &other) {
        // The context held so far is given back first, while top_ and area_ still describe it.
        release();
        window_ = other.window_;
        top_ = std::exchange(other.top_, WindowId::none);
        dc_ = std::move(other.dc_);
        area_ = std::move(other.area_);
        origin_ = other.origin_;
    }
    return *this;
}

WindowDc::~WindowDc() { release(); }

void WindowDc::clip_to(const gfx::Region& region) {
    if (!dc_) return;
    // The caller's region is moved by the origin into the coordinates of the top-level window's
    // pixels. Intersecting means that repeated calls can shrink the area but not widen it.
    area_ = area_.intersected(region.offset(origin_));
    dc_->set_visible_region(area_);
}

void WindowDc::release() {
    if (top_ == WindowId::none) return;
    if (Window* top = find(top_)) {
        mark_dirty(*top, area_);
        // open_area is a union, from which one context's share cannot be taken out again, so it is
        // emptied when the last context goes.
        if (--top->open_contexts <= 0) {
            top->open_contexts = 0;
            top->open_area = {};
        }
    }
    top_ = WindowId::none;
    dc_.reset();
}

// Members are set up in the order of their declaration, so the context is made first. The update
// region is taken even if no context came of it.
PaintDc::PaintDc(WindowId window) : dc_(window, true), info_(take_update(window)) {
    if (!dc_) return;
    dc_.clip_to(info_.region);
    // A nonzero answer says that the handler erased the background. Otherwise info().erase stays
    // true and leaves the erasing to the painter.
    if (info_.erase && send_message(window, WM_ERASEBKGND, reinterpret_cast<WParam>(dc_.get()), 0)) info_.erase = false;
}

PaintDc::~PaintDc() {
    // This body runs before dc_ is destroyed, so the painting record is cleared before the area is
    // marked dirty.
    if (Window* window = find(dc_.window())) window->painting = {};
}

}  // namespace qs::ui
