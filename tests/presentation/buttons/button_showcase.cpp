// A window showing every standard button in each of its eight drawing states, on the real host, for looking at
// the looks. Not a test: it runs until its window is closed.
#include <array>
#include <cstdio>

#include "foundation/flowline/worlds.h"
#include "platform/host/sdl_host.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/window_styles.h"
#include "presentation/buttons/button_drawing.h"
#include "presentation/text/standard_fonts.h"

namespace {

using namespace qs;
using namespace qs::ui;

// Eight columns end at x = 10 + 8 * 84 = 682 and twelve rows at y = 10 + 12 * 40 = 490. The window
// rectangle in main is 700 by 520, so larger cells or more rows need a larger window.
constexpr Size cell{84, 40};
constexpr Point grid{10, 10};

// One line of the display. The button is a bare system number with no world joined to it, and
// flags holds button_draw bits.
struct Row {
    uint16_t button;
    const char* label;
    uint8_t flags;
};
// The size is written out, so a new row needs a new count. A count larger than the list would
// leave rows with a null label.
constexpr std::array<Row, 12> rows{{
    {system_button::windows, "Classic", button_draw::resolve},
    {system_button::windows, "Default", button_draw::resolve | button_draw::default_ring},
    {system_button::macintosh, "Mac", button_draw::resolve | button_draw::auto_size},
    {system_button::macintosh, "Default", button_draw::resolve | button_draw::auto_size | button_draw::default_ring},
    {system_button::windows95, "Win 95", button_draw::resolve},
    {system_button::windows95, "Default", button_draw::resolve | button_draw::default_ring},
    {system_button::windows95_check_box, "Check", button_draw::resolve},
    {system_button::windows95_radio, "Radio", button_draw::resolve},
    {system_button::windows_check_box, "Check", button_draw::resolve},
    {system_button::macintosh_check_box, "Check", button_draw::resolve},
    {system_button::windows_radio, "Radio", button_draw::resolve},
    {system_button::macintosh_radio, "Radio", button_draw::resolve},
}};

void paint(WindowId window) {
    PaintDc dc(window);
    if (!dc) return;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int s = 0; s < drawing_state_count; ++s) {
            const auto state = static_cast<DrawingState>(s);
            const Point at{grid.x + s * cell.width, grid.y + static_cast<int32_t>(r) * cell.height};
            // Eight pixels less than the cell each way, 76 by 32, which keeps neighbouring buttons
            // apart.
            const Rect area = Rect::at(at, {cell.width - 8, cell.height - 8});
            // Enabled and checked are worked out from the state, so the three arguments agree:
            // checked_disabled, for example, gives enabled false and checked true.
            btn_draw_in_state(*dc, rows[r].button, rows[r].label, state, area, !btn_state_disabled(state),
                              btn_state_checked(state), rows[r].flags);
        }
    }
}

LResult procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    if (message == WM_PAINT) {
        paint(window);
        return 0;
    }
    // Ends the message loop in main; without it the program would outlive its window.
    if (message == WM_DESTROY) post_quit_message(0);
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

// Starts the host, the window system, the fonts and the buttons in that order, and shuts the last
// three down in reverse.
int main() {
    auto started = host::start_sdl_host();
    if (!started) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    host::Installed installed(**started);
    ui_start(**started);
    fnt_startup();
    if (!btn_startup()) return 1;
    // No piece is open here; the standard buttons are set up for the running world all the same.
    btn_init_standard(running_piece_world);
    (void)register_class(
        {.name = "Buttons", .procedure = procedure, .background = ClassBackground::of_color(rgb(0xC0, 0xC0, 0xC0))});
    (void)create_window({.class_name = "Buttons",
                         .text = "Buttons",
                         .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         .rect = {20, 20, 720, 540}});
    Message message;
    while (get_message(message)) {
        translate_message(message);
        dispatch_message(message);
    }
    btn_shutdown();
    fnt_shutdown();
    ui_stop();
    return 0;
}
