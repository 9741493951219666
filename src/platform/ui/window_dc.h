// Device contexts over windows: GetDC and ReleaseDC, GetWindowDC, and BeginPaint and EndPaint, each pair held by a
// guard. What a context draws reaches the host at every present while it is held, and once more when it goes.
#pragma once

#include <memory>

#include "platform/gfx/device_context.h"
#include "platform/ui/windows.h"

namespace qs::ui {

// The screen as drawing sees it, following the system look's depth.
const gfx::Display& screen_display();

class [[nodiscard]] WindowDc {
public:
    WindowDc() = default;
    WindowDc(WindowId window, bool client);
    WindowDc(WindowDc&& other) noexcept;
    WindowDc& operator=(WindowDc&& other) noexcept;
    ~WindowDc();

    explicit operator bool() const { return dc_ != nullptr; }
    gfx::DeviceContext& operator*() { return *dc_; }
    gfx::DeviceContext* operator->() { return dc_.get(); }
    gfx::DeviceContext* get() { return dc_.get(); }
    WindowId window() const { return window_; }

    // Limits drawing further, to `region` in the window's coordinates (client or whole, as the context was made).
    void clip_to(const gfx::Region& region);

private:
    void release();

    WindowId window_{};
    WindowId top_{};
    std::unique_ptr<gfx::DeviceContext> dc_;
    gfx::Region area_;  // of the top-level window's pixels
    Point origin_;
};

// The client area's context (GetDC); the whole window's, frame and menu bar included (GetWindowDC). The desktop's
// context shows the screen as the player's windows make it up, over the desktop colour, for reading; what is
// drawn into it goes nowhere.
inline WindowDc get_dc(WindowId window) { return WindowDc(window, true); }
inline WindowDc get_window_dc(WindowId window) { return WindowDc(window, false); }

// An information context of the screen (CreateIC): its depth, palette and nearest colours, without the desktop's
// pixels, which it takes the whole screen to make up. It draws nowhere.
gfx::DeviceContext screen_information_context();

// BeginPaint: takes the update region, clips a client context to it, and erases the background through
// WM_ERASEBKGND (whose wParam points to the gfx::DeviceContext) when the region asks for it. The caret is off
// while painting.
class [[nodiscard]] PaintDc {
public:
    explicit PaintDc(WindowId window);
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc();

    explicit operator bool() const { return static_cast<bool>(dc_); }
    gfx::DeviceContext& operator*() { return *dc_; }
    gfx::DeviceContext* operator->() { return dc_.get(); }
    const PaintInfo& info() const { return info_; }

private:
    WindowDc dc_;
    PaintInfo info_;
};

}  // namespace qs::ui
