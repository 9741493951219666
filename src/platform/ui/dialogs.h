// The dialog manager: dialog templates (read from a readable source or built in code) laid out in dialog units of
// the dialog's font, modal dialogs with their own loop and modeless ones fed by is_dialog_message, the keyboard
// interface (Tab and Shift+Tab among tab stops, arrows within a group, Enter for the default button, Escape for
// Cancel, Alt and a mnemonic), and the small operations on a dialog's items.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace qs::ui {

// Dialog styles.
inline constexpr WindowStyle DS_ABSALIGN = 0x0001;
inline constexpr WindowStyle DS_SYSMODAL = 0x0002;
inline constexpr WindowStyle DS_3DLOOK = 0x0004;
inline constexpr WindowStyle DS_SETFONT = 0x0040;
inline constexpr WindowStyle DS_MODALFRAME = 0x0080;
inline constexpr WindowStyle DS_NOIDLEMSG = 0x0100;
inline constexpr WindowStyle DS_SETFOREGROUND = 0x0200;
inline constexpr WindowStyle DS_CONTROL = 0x0400;
inline constexpr WindowStyle DS_CENTER = 0x0800;
inline constexpr WindowStyle DS_CENTERMOUSE = 0x1000;

// The dialog manager's messages.
inline constexpr MessageId DM_GETDEFID = WM_USER + 0;
inline constexpr MessageId DM_SETDEFID = WM_USER + 1;
inline constexpr uint16_t DC_HASDEFID = 0x534B;  // the high word of DM_GETDEFID's answer

// The class of dialogs that name none, and the window bytes a dialog class keeps for the dialog manager.
inline constexpr char dialog_class[] = "#32770";
inline constexpr int32_t DLGWINDOWEXTRA = 30;

struct DialogItemTemplate {
    std::string class_name;
    std::string text;
    int32_t id = 0;
    WindowStyle style = WS_CHILD | WS_VISIBLE;
    ExtendedStyle extended_style = 0;
    Rect rect;  // in dialog units: x, y, x + cx, y + cy
};

struct DialogTemplate {
    WindowStyle style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    ExtendedStyle extended_style = 0;
    Rect rect;  // in dialog units, placed relative to the owner's client area unless DS_ABSALIGN
    std::string caption;
    std::string class_name;  // empty: the standard dialog class
    std::string font_face = "MS Sans Serif";
    int32_t font_points = 8;
    std::vector<DialogItemTemplate> items;
};

// Reads the source form of a template: one line for the dialog and its properties, one line for each control,
// fields separated by tabs, "#" starting a comment:
//
//   dialog   x y cx cy
//   caption  Find Word
//   style    WS_POPUP WS_CAPTION WS_SYSMENU DS_MODALFRAME
//   font     8  MS Sans Serif
//   class    QSModalDialog
//   control  button  IDOK  140 8 50 14  BS_DEFPUSHBUTTON WS_TABSTOP  OK
//
// Styles are names or numbers ("-" for none); controls are WS_CHILD and WS_VISIBLE unless they say "hidden". Nothing
// for a malformed source, with the line at fault in `error`.
std::optional<DialogTemplate> parse_dialog_template(std::string_view source, std::string* error = nullptr);
// The template compiled in as "dialogs/<name>.txt".
std::optional<DialogTemplate> find_dialog_template(std::string_view name);
// A style word of a template, as a number.
std::optional<uint32_t> style_of_name(std::string_view name);

// What a dialog procedure answers: non-zero when it dealt with the message (for WM_INITDIALOG: whether the
// dialog manager should give the focus to the first tab stop).
using DialogProc = std::function<LResult(WindowId, MessageId, WParam, LParam)>;

// The average width of "A".."Z" "a".."z" (rounded) and the height of a font: 4 horizontal and 8 vertical dialog
// units.
Size dialog_base_units(gfx::FontId font);
// A rectangle in a dialog's units as pixels of its client area.
Rect map_dialog_rect(WindowId dialog, const Rect& units);

// Creates a modeless dialog, shown when its template is WS_VISIBLE; none when it or one of its controls could not
// be made. The owner is disabled by nobody: that is the caller's choice.
WindowId create_dialog(const DialogTemplate& layout, WindowId owner, DialogProc procedure, LParam init = 0);
// Runs a modal dialog: the owner's top-level window is disabled while it is up; answers what end_dialog was
// given, or -1 when the dialog could not be made.
intptr_t dialog_box(const DialogTemplate& layout, WindowId owner, DialogProc procedure, LParam init = 0);
// Ends a modal dialog with a result (it is destroyed when its loop ends), or marks a modeless one as ended.
bool end_dialog(WindowId dialog, intptr_t result);
// Whether a dialog was ended, and the result it was given.
std::optional<intptr_t> dialog_result(WindowId dialog);

// Handles a message for a modeless dialog (its keyboard interface), dispatching it; false when the message is not
// for the dialog or its controls.
bool is_dialog_message(WindowId dialog, Message& message);

// What the dialog manager does with a message that a dialog's procedure leaves alone; the window procedure of
// a dialog class calls it for everything it does not handle.
LResult def_dialog_proc(WindowId dialog, MessageId message, WParam wparam, LParam lparam);
// The answer of a message that a dialog procedure handled, when it is more than "handled" (DWL_MSGRESULT).
void set_dialog_message_result(WindowId dialog, LResult result);
bool is_dialog(WindowId window);

// ---- Items
WindowId dialog_item(WindowId dialog, int32_t id);
LResult send_dialog_item_message(WindowId dialog, int32_t id, MessageId message, WParam wparam = 0, LParam lparam = 0);
bool set_dialog_item_text(WindowId dialog, int32_t id, std::string_view text);
std::string dialog_item_text(WindowId dialog, int32_t id);
// The number in an item's text; nothing when it holds none (or one out of range).
std::optional<int32_t> dialog_item_int(WindowId dialog, int32_t id, bool is_signed);
bool check_dialog_button(WindowId dialog, int32_t id, WParam check);
WParam is_dialog_button_checked(WindowId dialog, int32_t id);
// Checks `id` and clears the other radio buttons from `first` to `last`.
bool check_radio_button(WindowId dialog, int32_t first, int32_t last, int32_t id);
// The next (or previous) control with WS_TABSTOP, or in the group of `control`.
WindowId next_dialog_tab_item(WindowId dialog, WindowId control, bool previous);
WindowId next_dialog_group_item(WindowId dialog, WindowId control, bool previous);
// Moves the focus to a control as the keyboard does: an edit field gets its text selected, a push button becomes
// the default for as long as it has the focus.
void set_dialog_focus(WindowId dialog, WindowId control);

// Whether anybody can answer a dialog: not when the player runs with the dummy video driver. Message boxes then take
// their default button, and the file dialog is cancelled.
bool dialogs_can_be_answered();

}  // namespace qs::ui
