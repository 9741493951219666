// The caret: one per player, owned by a window, inverted into the window's pixels while it shows and blinking on
// its own. It starts hidden; each hide_caret needs a show_caret to undo it. Painting takes it off the pixels.
#pragma once

#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"

namespace qs::ui {

// A width or height of 0 takes the system's border width. A grey caret inverts only half of each colour's bits.
bool create_caret(WindowId window, Size size, bool grey = false);
bool destroy_caret();
bool show_caret(WindowId window);  // none: whichever window owns it
bool hide_caret(WindowId window);
bool set_caret_position(Point client);
Point caret_position();
WindowId caret_window();
bool caret_shown();  // visible and, at this moment, drawn
uint32_t caret_blink_time();

// Keeps the caret off while a scope draws where it may stand.
class [[nodiscard]] HiddenCaret {
public:
    explicit HiddenCaret(WindowId window) : window_(window), hidden_(hide_caret(window)) {}
    HiddenCaret(const HiddenCaret&) = delete;
    HiddenCaret& operator=(const HiddenCaret&) = delete;
    ~HiddenCaret() {
        if (hidden_) show_caret(window_);
    }

private:
    WindowId window_;
    bool hidden_;
};

}  // namespace qs::ui
