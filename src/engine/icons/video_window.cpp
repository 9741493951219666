/*
 * Puts up one floating popup with nine child buttons and turns each button's command into a call
 * on the video player. A press reaches control_proc, which passes the button's control id to
 * vdo_window_command; that plays towards one end of the current segment, steps a frame or stops.
 * control_window is the state they share: creation refuses while it is set, and destroying the
 * window clears it. The stage gets the keyboard focus back after the window is shown, used or
 * closed.
 */
#include "engine/icons/video_window.h"

#include <algorithm>
#include <array>

#include "engine/icons/video_icons.h"
#include "engine/session/idle.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/messages/window_table.h"
#include "media/video/video_devices.h"
#include "platform/ui/cursors.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_styles.h"
#include "platform/ui/windows.h"
#include "presentation/buttons/button_windows.h"
#include "presentation/windows/floating_windows.h"

namespace qs {

namespace {

// The controller's stored place: x and y, 16 bits each.
constexpr size_t stored_position_size = 4;
constexpr std::string_view window_class = "vdo_wind_class";
// Resource string 6716.
constexpr std::string_view window_caption = "Controller";
// Only a provisional place: place() moves the window before it is first shown. It remains the
// place when neither the icon nor a stage supplies one.
constexpr Point first_place{100, 100};
constexpr int32_t buttons_width = 241;
constexpr int32_t buttons_height = 25;
constexpr int32_t button_size = 28;
// One less than the button's size, so neighbours overlap by a pixel: command 11 begins at -1,
// command 12 at 26.
constexpr int32_t button_step = 27;
constexpr int32_t last_button_x = 215;
constexpr int32_t first_command = 11;
constexpr int32_t last_command = 19;
// The system buttons pictured on commands 11 to 19.
constexpr std::array<uint16_t, 9> pictures = {14, 16, 15, 17, 18, 19, 22, 20, 21};

enum Command : int32_t {
    fast_reverse = 11,
    reverse = 12,
    slow_reverse = 13,
    step_back = 14,
    stop = 15,
    step_forward = 16,
    slow_forward = 17,
    forward = 18,
    fast_forward = 19,
};
constexpr int32_t slow = 1;
constexpr int32_t normal = 3;
constexpr int32_t fast = 5;

WindowId control_window = WindowId::none;

void refocus_stage() {
    if (const WindowId stage = ex_presentation_window(); stage != WindowId::none) (void)ui::set_focus(stage);
}

// Inside the screen: moved up and left so that it ends on it, then down and right so that it starts on it.
Rect on_screen(Rect rect) {
    const int32_t width = ui::system_metric(ui::SM_CXSCREEN);
    const int32_t height = ui::system_metric(ui::SM_CYSCREEN);
    // On a screen 1024 wide, a rectangle from 900 to 1143 moves left by 119 and ends at 1024.
    rect = rect.offset({std::min(0, width - rect.right), std::min(0, height - rect.bottom)});
    // Coming last, this wins for a rectangle larger than the screen: its top left corner stays
    // visible.
    return rect.offset({std::max(0, -rect.left), std::max(0, -rect.top)});
}

void place(WindowId window) {
    Rect rect = ui::window_rect(window);
    const Size size = rect.size();
    const IconId icon = vdo_current_icon();
    // No icon, or an item shorter than four bytes, leads to the stage's lower left corner instead.
    const PropertyAccess item = icon != 0 ? nd_lock_prop(icon, tag::icon::control_window_position) : PropertyAccess{};
    if (item && item.length() >= stored_position_size) {
        ByteReader in{item.data()};
        const int16_t x = in.i16();
        const int16_t y = in.i16();
        rect = Rect::at({x, y}, size);
    } else if (const WindowId stage = ex_presentation_window(); stage != WindowId::none) {
        const Rect client = ui::client_rect(stage);
        const Point corner = ui::client_to_screen(stage, {client.left, client.bottom});
        // The height is taken off the client area's bottom: a corner at y 700 and a height of 50
        // put the top at 650.
        rect = Rect::at({corner.x, corner.y - size.height}, size);
    }
    (void)ui::move_window(window, on_screen(rect));
}

ui::LResult control_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    switch (message) {
        case ui::WM_CREATE: wnd_register(window, WindowKind::video_window, nullptr); break;
        case ui::WM_COMMAND:
            // The button's window comes in lparam, and its control id is the command to run.
            if (wparam == custbutt_command) {
                vdo_window_command(ui::window_control_id(static_cast<WindowId>(lparam)));
                refocus_stage();
                return 0;
            }
            break;
        case ui::WM_LBUTTONUP:
        case ui::WM_RBUTTONUP:
        // Clicks beside the buttons only hand the focus back; default handling follows, so the
        // caption can still drag the window.
        case ui::WM_NCLBUTTONDOWN: refocus_stage(); break;
        case ui::WM_CLOSE:
            // The close box stops the video, which closes the window.
            vdo_stop_current();
            // Does nothing when stopping has closed the window already. Returning 0 keeps the
            // default handler from destroying it again.
            vdo_destroy_window();
            return 0;
        case ui::WM_DESTROY:
            wnd_unregister(window);
            // Covers a destruction that did not start in vdo_destroy_window(), which clears the
            // handle beforehand.
            if (control_window == window) control_window = WindowId::none;
            break;
        default: break;
    }
    return wdd_default_proc(window, message, wparam, lparam);
}

bool register_classes() {
    if (!btn_register_custbutt_class()) return false;
    // Registering a class name twice fails, so a second opening must find the first registration.
    if (ui::find_class(window_class) != nullptr) return true;
    return ui::register_class({.name = std::string(window_class),
                               .style = ui::CS_DBLCLKS,
                               .procedure = control_proc,
                               .cursor = ui::load_cursor(ui::IDC_ARROW),
                               .background = ui::ClassBackground::of_system(ui::COLOR_WINDOW)});
}

struct Frames {
    int32_t low = 0;
    int32_t high = 0;
};

// The smaller and the larger of the start frame and the limit frame, each 0 when negative.
Frames frames() {
    // A segment from 500 to 100 gives low 100 and high 500, so the reverse buttons head for the
    // smaller number whichever way the icon plays.
    const VideoSegment segment = vdo_current_segment();
    const int32_t start = std::max(0, segment.start);
    const int32_t limit = std::max(0, segment.limit);
    return {std::min(start, limit), std::max(start, limit)};
}

void play_at(int32_t speed, int32_t target, bool reverse) {
    if (vdo_open_devices() != video_result::ready) return;
    // The speed is recorded and sent before the play command, which itself tells only whether the
    // speed is the normal one.
    vdo_record().speed = static_cast<int16_t>(speed);
    (void)vdo_player_call(VDO_SPEED, static_cast<uint64_t>(speed));
    // A target of 0 becomes 1, the lowest frame asked for. The second field is 1 at normal speed
    // alone, the third marks reverse play.
    VdoPlay block{std::clamp(target, 1, highest_video_frame), speed == normal ? 1 : 0, reverse ? 1 : 0};
    (void)vdo_player_call_with(VDO_PLAY, block);
}

}  // namespace

bool vdo_window_open() { return control_window != WindowId::none; }

bool vdo_create_window(IconId icon) {
    if (vdo_window_open() || !register_classes()) return false;
    vdo_record().current_icon = static_cast<int32_t>(icon);
    const int32_t width = buttons_width + 2 * wdd_frame_side_width();
    const int32_t height = buttons_height + wdd_frame_bottom_height() + wdd_caption_height();
    // Made without WS_VISIBLE, so nothing is seen until the buttons stand and place() has moved
    // it.
    const WindowId window = ui::create_window({.class_name = window_class,
                                               .text = window_caption,
                                               .style = ui::WS_POPUPWINDOW | ui::WS_DLGFRAME,
                                               .extended_style = ui::WS_EX_PALETTEWINDOW,
                                               .rect = Rect::at(first_place, {width, height}),
                                               .parent = wnd_main_window()});
    if (window == WindowId::none) return false;
    control_window = window;
    for (int32_t command = first_command; command <= last_command; ++command) {
        const int32_t x = command == last_command ? last_button_x : button_step * (command - first_command) - 1;
        const WindowId button = ui::create_window({.class_name = custbutt_class_name,
                                                   .style = ui::WS_CHILD | ui::WS_VISIBLE,
                                                   .rect = Rect::at({x, -1}, {button_size, button_size}),
                                                   .parent = window,
                                                   .id = command});
        const uint16_t picture = pictures[static_cast<size_t>(command - first_command)];
        if (button != WindowId::none) (void)ui::send_message(button, custbutt_message::set_button, picture, 0);
    }
    place(window);
    (void)ui::show_window(window, ui::SW_SHOWNA);
    refocus_stage();
    return true;
}

void vdo_destroy_window() {
    if (control_window == WindowId::none) return;
    const WindowId window = control_window;
    // Cleared before the window goes, so a nested call finds it closed and returns at once.
    control_window = WindowId::none;
    (void)ui::destroy_window(window);
    refocus_stage();
}

void vdo_window_command(int32_t command) {
    switch (command) {
        case fast_reverse: play_at(fast, frames().low, true); break;
        case reverse: play_at(normal, frames().low, true); break;
        case slow_reverse: play_at(slow, frames().low, true); break;
        case step_back:
            // In a segment from 100 to 500, stepping back at 100 does nothing.
            if (vdo_get_frame() > frames().low) vdo_step(true);
            break;
        case stop: vdo_player_stop(); break;
        case step_forward:
            if (vdo_get_frame() < frames().high) vdo_step(false);
            break;
        case slow_forward: play_at(slow, frames().high, false); break;
        case forward: play_at(normal, frames().high, false); break;
        case fast_forward: play_at(fast, frames().high, false); break;
        default: break;
    }
}

}  // namespace qs
