// A window with a menu bar and a dialog holding each control, on the real host, for looking at the layer and
// trying it with the mouse and the keyboard. Not a test: it runs until its window is closed.
#include <cstdio>
#include <string>

#include "platform/host/sdl_host.h"
#include "platform/ui/control_look.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_dc.h"

namespace {

using namespace qs;
using namespace qs::ui;

// The ids come back in the low 16 bits of a WM_COMMAND wparam, so they must fit there. Those
// without a case in main_procedure, such as copy_command, are printed by its default branch.
enum Command : uint32_t {
    open_command = 100,
    exit_command,
    undo_command,
    cut_command,
    copy_command,
    paste_command,
    ruler_command,
    small_command,
    large_command,
    dialog_command,
    modeless_command,
    message_command,
    about_command,
};

// The WM_SYSCOMMAND handler masks the id with 0xFFF0 before comparing, so the low four bits here
// must be zero: 0x0010 and 0x0013 both match, while an id such as 0x0011 could never equal the
// masked value.
constexpr uintptr_t about_system_command = 0x0010;

// Columns are separated by tabs, which the raw string keeps as they are. A control row gives
// class, id, position and size, styles and text; -1 marks controls that are never looked up. Row
// order matters: a label's mnemonic goes to the control after it, and WS_GROUP on Slow and again
// on Play sound bounds the radio group. The ids must agree with showcase_control below.
const char* const showcase_dialog = R"(dialog	20 20 292 196
caption	Every Control
style	WS_POPUP WS_CAPTION WS_SYSMENU DS_MODALFRAME
control	static	-1	8 8 60 9	-	&Name:
control	edit	10	70 6 120 12	WS_BORDER WS_TABSTOP ES_AUTOHSCROLL	Ada Lovelace
control	static	-1	8 24 60 9	-	&Password:
control	edit	11	70 22 120 12	WS_BORDER WS_TABSTOP ES_PASSWORD ES_AUTOHSCROLL	secret
control	static	-1	8 40 60 9	-	N&otes:
control	edit	12	70 38 120 36	WS_BORDER WS_TABSTOP ES_MULTILINE ES_WANTRETURN	A longer text that wraps at the edge of the field onto a second line.
control	button	-1	8 80 88 52	BS_GROUPBOX	Speed
control	button	20	14 92 70 10	WS_TABSTOP WS_GROUP BS_AUTORADIOBUTTON	&Slow
control	button	21	14 104 70 10	BS_AUTORADIOBUTTON	&Medium
control	button	22	14 116 70 10	BS_AUTORADIOBUTTON	&Fast
control	button	30	104 84 90 10	WS_TABSTOP WS_GROUP BS_AUTOCHECKBOX	Play &sound
control	button	31	104 98 90 10	WS_TABSTOP BS_AUTOCHECKBOX	Show &captions
control	button	32	104 112 90 10	WS_TABSTOP BS_AUTOCHECKBOX disabled	Disabled box
control	static	-1	8 138 60 9	-	&Lesson:
control	combobox	40	70 136 120 70	WS_TABSTOP WS_VSCROLL CBS_DROPDOWNLIST
control	static	-1	8 156 60 9	-	&Course:
control	combobox	41	70 154 120 70	WS_TABSTOP WS_VSCROLL CBS_DROPDOWN
control	static	-1	200 6 80 9	-	&Pages:
control	listbox	50	200 16 84 80	WS_BORDER WS_VSCROLL WS_TABSTOP LBS_NOTIFY
control	static	51	200 100 84 24	SS_LEFT	(nothing chosen)
control	static	-1	8 174 276 2	SS_ETCHEDHORZ
control	button	IDOK	176 178 50 14	WS_TABSTOP WS_GROUP BS_DEFPUSHBUTTON	OK
control	button	IDCANCEL	234 178 50 14	WS_TABSTOP	Cancel
)";

// The controls of the dialog above that its procedure fills in and reads.
namespace showcase_control {
inline constexpr int32_t name = 10;
// The three speeds must stay consecutive, because check_radio_button is given only the first and
// last of the range.
inline constexpr int32_t slow = 20;
inline constexpr int32_t medium = 21;
inline constexpr int32_t fast = 22;
inline constexpr int32_t play_sound = 30;
inline constexpr int32_t lesson = 40;
inline constexpr int32_t course = 41;
inline constexpr int32_t pages = 50;
// A static text with an id of its own, since the procedure rewrites it when a page is chosen.
inline constexpr int32_t chosen_page = 51;
}  // namespace showcase_control

// Serves both the modal and the modeless dialog, so it ends the dialog but leaves destroying a
// modeless one to the wrapper in main_procedure. It answers 0 for messages it leaves to the
// dialog's default handling.
LResult showcase_procedure(WindowId dialog, MessageId message, WParam wparam, LParam) {
    namespace control = showcase_control;
    if (message == WM_INITDIALOG) {
        for (const char* lesson : {"Introduction", "Shapes", "Colours", "Motion", "Sound", "Summary"})
            send_dialog_item_message(dialog, control::lesson, CB_ADDSTRING, 0, reinterpret_cast<LParam>(lesson));
        // Selections count from 0, so this picks Shapes.
        send_dialog_item_message(dialog, control::lesson, CB_SETCURSEL, 1);
        for (const char* course : {"Algebra", "Botany", "Chemistry"})
            send_dialog_item_message(dialog, control::course, CB_ADDSTRING, 0, reinterpret_cast<LParam>(course));
        for (int page = 1; page <= 24; ++page) {
            // The string lives for one pass of the loop, so the pointer sent below is good only
            // during that send.
            const std::string text = "Page " + std::to_string(page);
            send_dialog_item_message(dialog, control::pages, LB_ADDSTRING, 0, reinterpret_cast<LParam>(text.c_str()));
        }
        // Clears the buttons from 20 to 22 except 21, so Medium starts chosen.
        check_radio_button(dialog, control::slow, control::fast, control::medium);
        check_dialog_button(dialog, control::play_sound, BST_CHECKED);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    // The low half of wparam is the control's id and the high half its notification code. The step
    // through uint16_t drops the code: 0x00010032 gives id 50, the page list, and code 1.
    const auto id = static_cast<int32_t>(static_cast<uint16_t>(wparam));
    const auto code = static_cast<uint16_t>(wparam >> 16);
    if (id == control::pages && code == LBN_SELCHANGE) {
        const LResult index = send_dialog_item_message(dialog, control::pages, LB_GETCURSEL);
        // The list counts from 0 and the text from 1, so the first page reads "Chose item 1".
        set_dialog_item_text(dialog, control::chosen_page, "Chose item " + std::to_string(index + 1));
    }
    if (id == IDOK || id == IDCANCEL) {
        // The controls are read before end_dialog is called. The lesson is printed as its index,
        // so an untouched dialog shows 1.
        std::fprintf(stderr, "dialog: %s, name \"%s\", lesson %ld\n", id == IDOK ? "OK" : "Cancel",
                     dialog_item_text(dialog, control::name).c_str(),
                     static_cast<long>(send_dialog_item_message(dialog, control::lesson, CB_GETCURSEL)));
        if (!end_dialog(dialog, id)) return 1;
        if (!dialog_result(dialog)) return 1;
    }
    return 0;
}

// Kept between commands so that the main loop can offer messages to the dialog. It is not cleared
// when the dialog goes, so users ask is_window before relying on it.
WindowId modeless{};

// Menu choices, the system menu's About and the start-up argument all end in the WM_COMMAND
// branch. Handled messages return 0; the rest fall out of the switch to def_window_proc.
LResult main_procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    switch (message) {
        // The braces keep dc local to this case, since later case labels may not jump past its
        // initialisation. Its lifetime also spans the whole drawing.
        case WM_PAINT: {
            PaintDc dc(window);
            fill_system(*dc, client_rect(window), COLOR_APPWORKSPACE);
            dc->select_font(dialog_font());
            dc->set_text_color(colors::white);
            // A negative inflation shrinks the rectangle, which leaves a margin of 10 pixels on
            // each side.
            draw_label(*dc, client_rect(window).inflated(-10, -10),
                       "Menus: File, Edit, View, Help; Alt+Space for the system menu.", label_flag::wrap);
            return 0;
        }
        case WM_COMMAND:
            switch (wparam & 0xFFFF) {
                case open_command: {
                    OpenFileRequest request;
                    request.owner = window;
                    // Descriptions and patterns alternate between the bars, here two pairs, and a
                    // bar closes the list.
                    request.filter = "Pieces (*.qpp)|*.qpp|All files (*.*)|*.*|";
                    request.title = "Open a Piece";
                    request.default_extension = "qpp";
                    request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
                    if (open_file_name(request))
                        std::fprintf(stderr, "chose %s\n", request.file_name.c_str());
                    else
                        std::fprintf(stderr, "no file (error %u)\n", file_dialog_error());
                    return 0;
                }
                // Destroying the window brings WM_DESTROY, which posts the quit that ends the loop
                // in main.
                case exit_command: destroy_window(window); return 0;
                case ruler_command: {
                    const MenuId menu = window_menu(window);
                    // The check mark is the only record of the ruler's state. The search by
                    // command goes from the bar into its pull-downs, so the View menu need not be
                    // kept. The item is built checked, so the first choice clears it.
                    const bool on = menu_state(menu, ruler_command, MF_BYCOMMAND) & MF_CHECKED;
                    check_menu_item(menu, ruler_command, on ? MF_UNCHECKED : MF_CHECKED);
                    return 0;
                }
                case dialog_command: {
                    const auto layout = parse_dialog_template(showcase_dialog);
                    // Runs its own loop and returns once the dialog has ended, with the IDOK or
                    // IDCANCEL that showcase_procedure gave to end_dialog.
                    const intptr_t result = dialog_box(*layout, window, showcase_procedure);
                    std::fprintf(stderr, "dialog answered %ld\n", static_cast<long>(result));
                    return 0;
                }
                case modeless_command: {
                    // Allows one modeless dialog at a time; a second would overwrite the handle
                    // the main loop uses.
                    if (is_window(modeless)) return 0;
                    auto layout = parse_dialog_template(showcase_dialog);
                    // The template's style row has no WS_VISIBLE, so it is added to this parsed
                    // layout and the modal dialog's stays as written.
                    layout->style |= WS_VISIBLE;
                    modeless = create_dialog(*layout, window, [](WindowId d, MessageId m, WParam w, LParam l) {
                        // The answer is taken first, because the dialog may be destroyed before
                        // the return. Ending a modeless dialog only records a result, so the
                        // wrapper looks for one after each command and then destroys the window.
                        const LResult answer = showcase_procedure(d, m, w, l);
                        if (m == WM_COMMAND && dialog_result(d)) destroy_window(d);
                        return answer;
                    });
                    return 0;
                }
                case message_command: {
                    const int32_t answer = message_box(window, "Save the changes to this piece before closing it?",
                                                       "Showcase", MB_YESNOCANCEL | MB_ICONQUESTION);
                    std::fprintf(stderr, "message box answered %d\n", answer);
                    return 0;
                }
                case about_command:
                    message_box(window, "A showcase of the menus, dialogs and controls.", "About",
                                MB_OK | MB_ICONASTERISK);
                    return 0;
                default: std::fprintf(stderr, "command %lu\n", static_cast<unsigned long>(wparam & 0xFFFF)); return 0;
            }
        case WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == about_system_command) {
                // Passes the choice on as the Help menu's command, so both About items share one
                // branch.
                send_message(window, WM_COMMAND, about_command);
                return 0;
            }
            break;
        case WM_DESTROY: post_quit_message(0); return 0;
        default: break;
    }
    return def_window_proc(window, message, wparam, lparam);
}

// Builds from the inside out, because a cascade or pull-down is appended by its handle and must
// exist first: size before view, and all four pull-downs before the bar. The caller gives the bar
// to a window, which takes the menus with it when destroyed.
MenuId build_menu() {
    const MenuId file = create_popup_menu();
    (void)append_menu(file, MF_STRING, open_command, "&Open...\tCtrl+O");
    (void)append_menu(file, MF_SEPARATOR, 0, {});
    (void)append_menu(file, MF_STRING, exit_command, "E&xit");
    const MenuId edit = create_popup_menu();
    (void)append_menu(edit, MF_GRAYED, undo_command, "&Undo\tCtrl+Z");
    (void)append_menu(edit, MF_SEPARATOR, 0, {});
    (void)append_menu(edit, MF_STRING, cut_command, "Cu&t\tCtrl+X");
    (void)append_menu(edit, MF_STRING, copy_command, "&Copy\tCtrl+C");
    (void)append_menu(edit, MF_STRING, paste_command, "&Paste\tCtrl+V");
    const MenuId size = create_popup_menu();
    (void)append_menu(size, MF_STRING, small_command, "&Small");
    (void)append_menu(size, MF_STRING, large_command, "&Large");
    const MenuId view = create_popup_menu();
    (void)append_menu(view, MF_CHECKED, ruler_command, "&Ruler");
    (void)append_menu(view, MF_POPUP, static_cast<uintptr_t>(raw(size)), "Text &Size");
    (void)append_menu(view, MF_SEPARATOR, 0, {});
    (void)append_menu(view, MF_STRING, dialog_command, "&Dialog...");
    (void)append_menu(view, MF_STRING, modeless_command, "&Modeless Dialog...");
    (void)append_menu(view, MF_STRING, message_command, "M&essage Box...");
    const MenuId help = create_popup_menu();
    (void)append_menu(help, MF_STRING, about_command, "&About Showcase...");
    // The order of these appends is the order of the titles from left to right.
    const MenuId bar = create_menu();
    (void)append_menu(bar, MF_POPUP, static_cast<uintptr_t>(raw(file)), "&File");
    (void)append_menu(bar, MF_POPUP, static_cast<uintptr_t>(raw(edit)), "&Edit");
    (void)append_menu(bar, MF_POPUP, static_cast<uintptr_t>(raw(view)), "&View");
    (void)append_menu(bar, MF_POPUP, static_cast<uintptr_t>(raw(help)), "&Help");
    return bar;
}

}  // namespace

int main(int argc, char** argv) {
    auto started = host::start_sdl_host();
    if (!started) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    // Declared after started, so it is destroyed first, while the host it refers to still exists.
    host::Installed installed(**started);
    // The layer must be running before a class is registered or a window created.
    ui_start(**started);
    (void)register_class({.name = "Showcase",
                          .procedure = main_procedure,
                          .background = ClassBackground::of_system(COLOR_APPWORKSPACE)});
    const WindowId window = create_window({.class_name = "Showcase",
                                           .text = "Showcase",
                                           .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                           .rect = {40, 40, 680, 520}});
    set_menu(window, build_menu());
    // With false this answers the window's own menu for changing, whereas true would reset it and
    // drop the added items.
    const MenuId system = system_menu(window, false);
    (void)append_menu(system, MF_SEPARATOR, 0, {});
    (void)append_menu(system, MF_STRING, about_system_command, "&About...");
    // "dialog" opens the dialog straight away, for screenshots.
    if (argc > 1 && std::string(argv[1]) == "dialog") post_message(window, WM_COMMAND, dialog_command);
    // Posted rather than sent, so that the modal dialog opens from the running main loop instead
    // of holding up this start-up code.
    if (argc > 1 && std::string(argv[1]) == "open") post_message(window, WM_COMMAND, open_command);
    if (argc > 1 && std::string(argv[1]) == "message") post_message(window, WM_COMMAND, message_command);
    Message message;
    // Becomes false at the quit message that WM_DESTROY posts.
    while (get_message(message)) {
        translate_message(message);
        // The dialog gets the first look, for keys such as Tab and Escape, and a message it takes
        // must not be dispatched again. The is_window test covers both the time before it is
        // opened and after it is closed.
        if (is_window(modeless) && is_dialog_message(modeless, message)) continue;
        dispatch_message(message);
    }
    // Stops the layer while the host is still installed; the host goes when main returns.
    ui_stop();
    return 0;
}
