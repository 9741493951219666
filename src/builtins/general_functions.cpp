#include "builtins/general_functions.h"

#include <string>

#include "engine/display/engine_objects.h"
#include "engine/display/presentation_state.h"
#include "engine/kernel/kernel.h"
#include "engine/session/idle.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/utilities/beep.h"
#include "foundation/utilities/queue_polls.h"
#include "platform/ui/windows.h"
#include "presentation/printing/screen_printing.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"
#include "presentation/stage/stage_window.h"
#include "presentation/text/scroll_bar.h"

namespace qs {

namespace {

// What the player answers a calculation that asks which program runs it.
constexpr std::string_view application_name = "QPW ";

// The messages that name a window of external code on the stage; the object of that name answers them.
constexpr DisplayMessageCode set_property_message = 57;
constexpr DisplayMessageCode get_property_message = 58;
constexpr DisplayMessageCode close_window_message = 59;

std::string text_of(std::span<Value> arguments, size_t position) {
    return position < arguments.size() ? ev_value_text(arguments[position]) : std::string{};
}

IconId icon_of(std::span<Value> arguments, size_t position) {
    return static_cast<IconId>(sf_int_or(arguments, position, 0));
}

void sf_GoTo(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const IconId target = icon_of(arguments, 0);
    if (!nd_is_author_icon(target) || target == ex_kernel_context_icon()) return;
    ex_kernel_request({.kind = KernelRequestKind::jump, .icon = target});
    sf_stop_quietly();
}

// The numbered cursor becomes the one shown over the stage; a temporary cursor showing now keeps the screen until
// it ends.
void sf_SetCursor(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    cur_sf_set_hook(arguments[0].integer());
}

// Shows the mouse pointer for good (non-zero) or hides it for good (0), however often it was hidden before.
void sf_ShowCursor(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    cur_sf_show_hook(arguments[0].integer());
}

void sf_Restart(std::span<Value>, Value& result) {
    result.set_int(0);
    ex_kernel_request({.kind = KernelRequestKind::restart});
    sf_stop_quietly();
}

void sf_WaitMouseUp(std::span<Value>, Value& result) {
    result.set_int(0);
    scr_update();
    // The button's state changes as the host's events are taken into the queue, which waiting does; nothing is
    // dispatched meanwhile.
    while (ut_mouse_held()) (void)ui::wait_message();
}

void sf_Beep(std::span<Value>, Value& result) {
    result.set_int(0);
    ut_beep_default();
}

// The corner of the client area, on the screen, is where the author's numbers put it.
void sf_MoveWindow(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const WindowId window = ex_presentation_window();
    if (window == WindowId::none) return;
    const Rect frame = ui::window_rect(window);
    const Point client = ui::client_to_screen(window, {0, 0});
    const Point corner{sf_int_or(arguments, 1, 0) - (client.x - frame.left),
                       sf_int_or(arguments, 0, 0) - (client.y - frame.top)};
    (void)ui::set_window_pos(window, {}, Rect::at(corner, {}), ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

void sf_ResizeWindow(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const WindowId window = ex_presentation_window();
    if (window == WindowId::none) return;
    Rect frame = ui::adjust_window_rect(Rect{0, 0, sf_int_or(arguments, 0, 0), sf_int_or(arguments, 1, 0)},
                                        ui::window_style(window), false, ui::window_extended_style(window));
    if (ui::window_has_menu(window) && !nd_piece_setting(selector::piece::menu_bar_hidden)) {
        frame.bottom += wnd_menu_height();
    }
    (void)ui::set_window_pos(window, {}, Rect::at({}, frame.size()),
                             ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

// Unless the piece is paused: the printer's options, then the presentation window as it stands now.
void sf_PrintScreen(std::span<Value>, Value& result) {
    result.set_int(0);
    if (ex_kernel_paused() || !prn_setup_dialog()) return;
    ex_wind_update_screen();
    prn_print_screen(false);
}

void sf_OldStyleScrollBars(std::span<Value>, Value& result) {
    sb_set_old_style(true);
    result.set_int(1);
}

// Where an icon has something on the stage: its display joined with the shapes it drew; empty when neither is shown.
Rect icon_area(IconId icon) {
    Rect area;
    Rect part;
    if (ex_obj_get_rect(icon, object_kind::display, part)) area = part;
    if (ex_obj_get_rect(icon, object_kind::function_picture, part)) area = area.empty() ? part : area.united(part);
    return area;
}

void sf_Overlapping(std::span<Value> arguments, Value& result) {
    const Rect first = icon_area(icon_of(arguments, 0));
    const Rect second = icon_area(icon_of(arguments, 1));
    result.set_int(!first.empty() && !second.empty() && first.intersects(second) ? 1 : 0);
}

// Hands the message to the stage's objects, top of the list first, until the one of that window name answers.
void tell_window(DisplayMessage& message, DisplayMessageCode code) {
    message.forward_code = static_cast<uint16_t>(code);
    const ObjectCallback ask = [&message](DisplayObject& object) {
        return object.send(message.forward_code, &message);
    };
    (void)dsp_find_by_callback(nullptr, ask);
}

void sf_SetProperty(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const std::string window = text_of(arguments, 0);
    const std::string name = text_of(arguments, 1);
    const std::string value = text_of(arguments, 2);
    const PropertyRequest request{name, value};
    DisplayMessage message;
    message.window_name = window;
    message.property = &request;
    tell_window(message, set_property_message);
}

void sf_GetProperty(std::span<Value> arguments, Value& result) {
    const std::string window = text_of(arguments, 0);
    const std::string name = text_of(arguments, 1);
    const PropertyRequest request{name, {}};
    DisplayMessage message;
    message.window_name = window;
    message.property = &request;
    tell_window(message, get_property_message);
    sf_set_text(result, message.property_answer.value_or(std::string{}));
}

void sf_CloseWindow(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const std::string window = text_of(arguments, 0);
    DisplayMessage message;
    message.window_name = window;
    tell_window(message, close_window_message);
}

void sf_Application(std::span<Value>, Value& result) { sf_set_text(result, application_name); }

// Network functions, which this player keeps for the pieces that call them, answer an empty text.
void sf_empty(std::span<Value>, Value& result) { result.clear(); }

constexpr SysFuncBinding general_functions[] = {
    {"GoTo", sf_GoTo},
    {"Restart", sf_Restart},
    {"SetCursor", sf_SetCursor},
    {"ShowCursor", sf_ShowCursor},
    {"WaitMouseUp", sf_WaitMouseUp},
    {"Beep", sf_Beep},
    {"MoveWindow", sf_MoveWindow},
    {"ResizeWindow", sf_ResizeWindow},
    {"DisableCmdSpace", sf_empty},
    {"PrintScreen", sf_PrintScreen},
    {"OldStyleScrollBars", sf_OldStyleScrollBars},
    {"Overlapping", sf_Overlapping},
    {"SetProperty", sf_SetProperty},
    {"GetProperty", sf_GetProperty},
    {"CloseWindow", sf_CloseWindow},
    {"Application", sf_Application},
    {"NetDownload", sf_empty},
};

}  // namespace

std::span<const SysFuncBinding> sf_general_functions() { return general_functions; }

}  // namespace qs
