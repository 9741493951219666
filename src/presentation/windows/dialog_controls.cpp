// Dialog control operations by control number, and window places in the main window's terms.
#include "presentation/windows/dialog_controls.h"

#include <array>

#include "foundation/messages/window_table.h"
#include "platform/os/case_blind.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"

namespace qs {

namespace {

// Compared without regard to case and as whole names, so a class that merely contains "edit" does
// not count.
constexpr std::array<std::string_view, 3> edit_classes = {"sedit", "edit", "calcedit"};
constexpr ui::MessageId set_state_message = ui::WM_USER + 1;

// Answers WindowId::none for a number that the dialog does not have, which is what the operations
// below test before they touch a control.
WindowId item(WindowId dialog, int32_t id) { return ui::dialog_item(dialog, id); }

// List boxes and combo boxes use different message numbers for the same operation, so the class
// decides which set is sent. Whatever is not a list box is treated as a combo box.
bool is_list_box(WindowId control) { return os::equal_case_blind(ui::window_class_name(control), ui::list_box_class); }

bool multiple_selection(WindowId control) {
    return (ui::window_style(control) & (ui::LBS_MULTIPLESEL | ui::LBS_EXTENDEDSEL)) != 0;
}

// Where the window's parent keeps it: the main window's client area for a top-level window.
Point main_to_parent(WindowId window, Point in_main) {
    // Goes by way of screen coordinates. With the main client area at (100, 50) and the parent's
    // at (130, 90) on the screen, (40, 60) becomes (140, 110) and then (10, 20). Without a main
    // window the point is taken as a screen point already.
    const WindowId main = wnd_main_window();
    const WindowId parent = ui::parent_window(window);
    const Point screen = main != WindowId::none ? ui::client_to_screen(main, in_main) : in_main;
    return parent != WindowId::none ? ui::screen_to_client(parent, screen) : screen;
}

}  // namespace

void dlg_enable_item(WindowId dialog, int32_t id, bool enable) {
    if (const WindowId control = item(dialog, id); control != WindowId::none) (void)ui::enable_window(control, enable);
}

bool dlg_item_enabled(WindowId dialog, int32_t id) {
    const WindowId control = item(dialog, id);
    return control != WindowId::none && ui::is_enabled(control);
}

void dlg_show_item(WindowId dialog, int32_t id, bool show) {
    if (const WindowId control = item(dialog, id); control != WindowId::none)
        (void)ui::show_window(control, show ? ui::SW_SHOW : ui::SW_HIDE);
}

// A missing control gives (0, 0), the same answer as a control in the dialog's corner.
Point dlg_get_item_pos(WindowId dialog, int32_t id) { return dlg_get_item_rect(dialog, id).top_left(); }

// Only the corner is converted; the size is the same in both coordinate systems. The result can be
// changed and handed to dlg_move_item, which takes the same coordinates.
Rect dlg_get_item_rect(WindowId dialog, int32_t id) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none) return {};
    const Rect screen = ui::window_rect(control);
    return Rect::at(ui::screen_to_client(dialog, screen.top_left()), screen.size());
}

void dlg_move_item(WindowId dialog, int32_t id, const Rect& rect) {
    if (const WindowId control = item(dialog, id); control != WindowId::none)
        (void)ui::move_window(control, rect, true);
}

void dlg_set_item_text(WindowId dialog, int32_t id, std::string_view text) {
    if (item(dialog, id) != WindowId::none) (void)ui::set_dialog_item_text(dialog, id, text);
}

std::string dlg_get_item_text(WindowId dialog, int32_t id, size_t size) {
    // Size 0 must be caught here, as size - 1 below would wrap to the largest size_t and cut
    // nothing. A size of 10 leaves at most 9 characters, with room for the closing null.
    if (size == 0 || item(dialog, id) == WindowId::none) return {};
    std::string text = ui::dialog_item_text(dialog, id);
    if (text.size() > size - 1) text.resize(size - 1);
    return text;
}

void dlg_select_item_text(WindowId dialog, int32_t id, int32_t start, int32_t end) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none) return;
    (void)ui::send_message(control, ui::EM_SETSEL, static_cast<ui::WParam>(start), end);
    (void)ui::send_message(control, ui::EM_SCROLLCARET);
}

bool dlg_window_is_edit(WindowId control) {
    if (control == WindowId::none) return false;
    const std::string_view name = ui::window_class_name(control);
    for (const std::string_view edit : edit_classes)
        if (os::equal_case_blind(name, edit)) return true;
    return false;
}

bool dlg_item_is_edit(WindowId dialog, int32_t id) { return dlg_window_is_edit(item(dialog, id)); }

// The value passes through uint16_t so that a negative one is not sign-extended: -1 arrives as
// 65535.
void dlg_send_item_user1(WindowId dialog, int32_t id, int16_t value) {
    if (const WindowId control = item(dialog, id); control != WindowId::none)
        (void)ui::send_message(control, set_state_message, static_cast<ui::WParam>(static_cast<uint16_t>(value)));
}

int32_t dlg_default_button_id(WindowId dialog) {
    for (const WindowId control : ui::child_windows(dialog)) {
        if (!os::equal_case_blind(ui::window_class_name(control), ui::button_class)) continue;
        // The button type is a number in the low bits, not a set of flags, so it is masked and
        // compared whole. Testing the bit alone would also match an automatic check box, whose
        // type is 3.
        if ((ui::window_style(control) & ui::BS_TYPEMASK) == ui::BS_DEFPUSHBUTTON)
            return ui::window_control_id(control);
    }
    return 0;
}

// The number returned comes from the index the control reports, which in a sorted list need not be
// the last. Adding further items to such a list can shift it, so the item data is the steadier way
// to know an item again.
int32_t dlg_list_add(WindowId dialog, int32_t id, std::string_view text, uintptr_t item_data) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none) return 0;
    const bool list = is_list_box(control);
    // The message needs a null-terminated string, which a string_view does not promise. The copy
    // has to live until the send returns.
    const std::string copy(text);
    const ui::LResult index = ui::send_message(control, list ? ui::LB_ADDSTRING : ui::CB_ADDSTRING, 0,
                                               reinterpret_cast<ui::LParam>(copy.c_str()));
    if (index < 0) return 0;
    (void)ui::send_message(control, list ? ui::LB_SETITEMDATA : ui::CB_SETITEMDATA, static_cast<ui::WParam>(index),
                           static_cast<ui::LParam>(item_data));
    return static_cast<int32_t>(index) + 1;
}

uintptr_t dlg_list_get_data(WindowId dialog, int32_t id, int32_t number) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none || number < 1) return 0;
    const ui::LResult data = ui::send_message(control, is_list_box(control) ? ui::LB_GETITEMDATA : ui::CB_GETITEMDATA,
                                              static_cast<ui::WParam>(number - 1));
    // Combo boxes report failure with the same value, -1, so one test serves both. An item whose
    // data is 0 cannot be told from a missing one, nor can one whose data is -1.
    return data == ui::LB_ERR ? 0 : static_cast<uintptr_t>(data);
}

int32_t dlg_list_get_selection(WindowId dialog, int32_t id) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none) return 0;
    if (!is_list_box(control)) {
        const ui::LResult index = ui::send_message(control, ui::CB_GETCURSEL);
        return index < 0 ? 0 : static_cast<int32_t>(index) + 1;
    }
    // The caret item is answered first, whether or not it is selected. Only when the list reports
    // no caret is the selection looked at, and then it must be exactly one item, because one
    // number cannot stand for several.
    if (multiple_selection(control)) {
        if (const ui::LResult caret = ui::send_message(control, ui::LB_GETCARETINDEX); caret >= 0)
            return static_cast<int32_t>(caret) + 1;
        if (ui::send_message(control, ui::LB_GETSELCOUNT) != 1) return 0;
        int32_t selected = 0;
        // The room for one index matches the count just tested; any other answer than 1 means that
        // `selected` was not filled.
        if (ui::send_message(control, ui::LB_GETSELITEMS, 1, reinterpret_cast<ui::LParam>(&selected)) != 1) return 0;
        return selected + 1;
    }
    const ui::LResult index = ui::send_message(control, ui::LB_GETCURSEL);
    return index < 0 ? 0 : static_cast<int32_t>(index) + 1;
}

// Number 0 becomes index -1, which clears the selection, so a 0 from dlg_list_get_selection can be
// passed back.
void dlg_list_set_selection(WindowId dialog, int32_t id, int32_t number) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none) return;
    (void)ui::send_message(control, is_list_box(control) ? ui::LB_SETCURSEL : ui::CB_SETCURSEL,
                           static_cast<ui::WParam>(number - 1));
}

int32_t dlg_list_selection_count(WindowId dialog, int32_t id) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none || !is_list_box(control)) return 0;
    // A single-selection list box answers this message with an error, so the count is 0 there even
    // when an item is selected.
    const ui::LResult count = ui::send_message(control, ui::LB_GETSELCOUNT);
    return count < 0 ? 0 : static_cast<int32_t>(count);
}

// The items go with their data values; whatever those values refer to stays with the caller.
void dlg_list_clear(WindowId dialog, int32_t id) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none) return;
    (void)ui::send_message(control, is_list_box(control) ? ui::LB_RESETCONTENT : ui::CB_RESETCONTENT);
}

void dlg_list_set_redraw(WindowId dialog, int32_t id, bool on) {
    const WindowId control = item(dialog, id);
    if (control == WindowId::none) return;
    (void)ui::send_message(control, ui::WM_SETREDRAW, on ? 1 : 0);
    // Changes made while drawing was off have not reached the screen, so the whole control is
    // marked for repainting, and painted now rather than when its next paint message comes.
    if (on) {
        (void)ui::invalidate_rect(control, nullptr, true);
        (void)ui::update_window(control);
    }
}

// Without a main window these are screen coordinates, which dlg_move_window_to then expects too,
// so moving a window to the corner read here leaves it where it is.
Rect dlg_window_rect_in_main(WindowId window) {
    const Rect screen = ui::window_rect(window);
    const WindowId main = wnd_main_window();
    if (main == WindowId::none) return screen;
    return Rect::at(ui::screen_to_client(main, screen.top_left()), screen.size());
}

void dlg_move_window_to(WindowId window, int32_t x, int32_t y) {
    const Point at = main_to_parent(window, {x, y});
    (void)ui::set_window_pos(window, {}, Rect::at(at, ui::window_rect(window).size()),
                             ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

}  // namespace qs
