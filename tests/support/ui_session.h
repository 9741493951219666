// The window layer running on the scripted host for the length of a test: a virtual clock, scripted input and
// the presented pixels of every window.
#pragma once

#include <functional>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/host/scripted_host.h"
#include "platform/ui/windows.h"

namespace qs::test {

class UiSession {
public:
    UiSession() : installed_(host) { ui::ui_start(host); }
    ~UiSession() { ui::ui_stop(); }
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    // Takes, translates and dispatches every message that waits, as an idle main loop would.
    void drain();
    // What a window shows on the desktop at a point of its client area.
    Pixel shown(WindowId window, Point client);
    host::HostWindow host_of(WindowId window) const { return ui::host_window_of(window); }
    // Where a point of a window's client area lies in the content of its top-level host window, which is where the
    // host's pointer events are placed.
    Point host_point(WindowId window, Point client);
    // Presses at a point of the window's client area and takes the press in; once the loop that tracks it waits for
    // input, the pointer moves to `to` and is released there.
    void press_and_drag(WindowId window, Point from, Point to);
    // Acts on the active window from a timer, once a modal loop (a dialog's) is running; the act may call then again.
    static void then(const std::function<void(WindowId)>& act);
    // A visible pop-up window that draws nothing of its own, such as a stage for the drawing to go to.
    WindowId plain_window(const Rect& rect);
    // The window's own pixels, row by row from its top left.
    std::vector<ColorRef> pixels(WindowId window, Size size);

    host::ScriptedHost host;

private:
    host::Installed installed_;
};

}  // namespace qs::test
