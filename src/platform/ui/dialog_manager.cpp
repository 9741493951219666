// Making dialogs from templates, the dialog class and its default procedure, the default button, and the modal
// loop.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/os/scope.h"
#include "platform/ui/control_look.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/window_dc.h"

namespace qs::ui {

using namespace detail;

namespace {

// A map keeps its records in place when others come or go, so a DialogState pointer outlives the
// opening of a nested dialog. It ends when its own dialog is destroyed.
std::map<WindowId, DialogState>& dialogs() {
    static std::map<WindowId, DialogState> table;
    return table;
}

int32_t mul_div(int32_t value, int32_t multiply, int32_t divide) {
    // Rounded to the nearest, halves away from zero, as the system's MulDiv does.
    const int64_t product = int64_t{value} * multiply;
    // Half the divisor is added away from zero before the division cuts towards zero: 1 * 6 / 4
    // gives (6 + 2) / 4 = 2, and -1 * 6 / 4 gives (-6 - 2) / 4 = -2. The divisor has to be
    // positive.
    const int64_t half = divide / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / divide : (product - half) / divide);
}

gfx::FontId font_for(const DialogTemplate& layout) {
    // The most usual template font shares the controls' own font and makes no new one.
    if (layout.font_face == "MS Sans Serif" && layout.font_points == 8) return dialog_font();
    gfx::LogFont log_font;
    // Points on a screen of 96 dots to the inch.
    log_font.height = -mul_div(layout.font_points, 96, 72);
    log_font.weight = gfx::font_weight::normal;
    log_font.face_name = layout.font_face;
    return gfx::create_font(log_font);
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height. Edges are scaled, not sizes, so two items that touch in the template touch on the
// screen. With a base width of 6, left 7 becomes 11 and right 57 becomes 86.
Rect to_pixels(const Rect& units, Size base) {
    return {mul_div(units.left, base.width, 4), mul_div(units.top, base.height, 8), mul_div(units.right, base.width, 4),
            mul_div(units.bottom, base.height, 8)};
}

// Where a dialog goes: its template's place relative to the owner's client area (or the screen), or the centre
// of the screen for DS_CENTER, kept on the screen's work area either way.
Rect placement(const DialogTemplate& layout, WindowId owner, const Rect& client, WindowStyle style) {
    const bool has_menu = false;
    Rect rect = adjust_window_rect(Rect::at({}, client.size()), style, has_menu, layout.extended_style);
    // The inset is how far the frame reaches left of and above the client area. With a frame of 3
    // at the left and 23 at the top, a client area at (50, 60) puts the window at (47, 37), so the
    // template's position stays that of the client area.
    const Point inset = -rect.top_left();
    rect = rect.offset(inset);
    // A child is placed in its parent's coordinates, so neither the screen offset nor the work
    // area applies to it.
    if (style & WS_CHILD) return rect.offset(client.top_left() - inset);
    const Rect work = ui_host().screen().work_area;
    Point origin = client.top_left() - inset;
    if (!(layout.style & DS_ABSALIGN) && owner != WindowId::none) origin = origin + client_to_screen(owner, {});
    if (layout.style & DS_CENTER) {
        origin = {work.left + (work.width() - rect.width()) / 2, work.top + (work.height() - rect.height()) / 2};
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A dialog wider than the work area is lined up with its left edge.
    origin.x = std::clamp(origin.x, work.left, std::max(work.left, work.right - rect.width()));
    origin.y = std::clamp(origin.y, work.top, std::max(work.top, work.bottom - rect.height()));
    return rect.offset(origin);
}

// The DialogProc is called from def_dialog_proc, so a template that names another class gets its
// DialogProc called when that class's procedure passes messages on to it.
LResult dialog_class_procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    return def_dialog_proc(window, message, wparam, lparam);
}

// Runs before each dialog is made and does nothing once the class exists.
void register_dialog_class() {
    if (find_class(dialog_class)) return;
    (void)register_class({.name = dialog_class,
                          .style = CS_DBLCLKS | CS_SAVEBITS,
                          .procedure = dialog_class_procedure,
                          .window_extra = DLGWINDOWEXTRA,
                          .background = ClassBackground::of_system(COLOR_BTNFACE)});
}

// The first control that takes the focus by Tab.
WindowId first_tab_stop(WindowId dialog) {
    for (const WindowId control : child_windows(dialog))
        if ((window_style(control) & WS_TABSTOP) && is_visible(control) && is_enabled(control)) return control;
    return WindowId::none;
}

// The class is checked before the style, because the low style bits mean other things in other
// classes.
bool is_push_button(WindowId window) {
    if (!is_window(window) || window_class_name(window) != button_class) return false;
    const ControlStyle type = window_style(window) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// A button that already has the wanted look gets no message and so no needless redraw; the final 1
// asks for the redraw when the look does change.
void set_button_default(WindowId button, bool is_default) {
    if (!is_push_button(button)) return;
    const ControlStyle type = window_style(button) & BS_TYPEMASK;
    if ((type == BS_DEFPUSHBUTTON) == is_default) return;
    send_message(button, BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

}  // namespace

namespace detail {

// Null means that the window has no dialog record, either not yet or no longer. Sending a message
// can end the record, so code that does so looks it up again before touching it.
DialogState* find_dialog(WindowId dialog) {
    const auto found = dialogs().find(dialog);
    return found == dialogs().end() ? nullptr : &found->second;
}

// Climbs from a nested window to the dialog's direct child that holds it, such as from an edit
// field inside a combo box to the combo box. A window outside the dialog climbs to none.
WindowId control_of(WindowId dialog, WindowId window) {
    while (window != WindowId::none && parent_window(window) != dialog) window = parent_window(window);
    return window;
}

// Asked by message, so that the dialog's procedure can answer instead of the record. The high word
// has to be DC_HASDEFID for the low word to count as an id; 0 stands for no default.
int32_t default_id(WindowId dialog) {
    const LResult answer = send_message(dialog, DM_GETDEFID);
    if (static_cast<uint16_t>(static_cast<uint32_t>(answer) >> 16) != DC_HASDEFID) return 0;
    return static_cast<uint16_t>(answer);
}

void show_default_for_focus(WindowId dialog, WindowId focus) {
    // A push button with the focus is the default while it has it; otherwise the dialog's own default is.
    const WindowId own = dialog_item(dialog, default_id(dialog));
    const bool push_focused = is_push_button(focus);
    for (const WindowId control : child_windows(dialog)) {
        if (!is_push_button(control)) continue;
        set_button_default(control, push_focused ? control == focus : control == own);
    }
}

}  // namespace detail

// The width is the average over 52 letters, rounded to the nearest: a text of 340 pixels gives 340
// / 26 = 13, then (13 + 1) / 2 = 7.
Size dialog_base_units(gfx::FontId font) {
    gfx::DeviceContext dc;
    dc.select_font(font);
    const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int32_t width = dc.text_extent(letters).width;
    return {(width / 26 + 1) / 2, dc.text_metrics().height};
}

// A window without a dialog record is measured with the common dialog font.
Rect map_dialog_rect(WindowId dialog, const Rect& units) {
    const DialogState* state = find_dialog(dialog);
    const Size base = state ? state->base_units : dialog_base_units(dialog_font());
    return to_pixels(units, base);
}

bool is_dialog(WindowId window) { return find_dialog(window) != nullptr; }

// Makes the window hidden, then its record, its controls and its default button, sends
// WM_INITDIALOG, and shows the result if the template asks for it. Template units depend on the
// font, so the font comes before any placing. The answer is none when a window could not be made
// or a handler destroyed the dialog on the way.
WindowId create_dialog(const DialogTemplate& layout, WindowId owner, DialogProc procedure, LParam init) {
    register_dialog_class();
    const gfx::FontId font = font_for(layout);
    const Size base = dialog_base_units(font);
    WindowStyle style = layout.style;
    // A dialog used as a control loses its popup style and title bar and becomes a child, which
    // also makes placement treat its position as relative to the parent.
    if (style & DS_CONTROL) style = (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) | WS_CHILD;
    const Rect client = to_pixels(layout.rect, base);
    const Rect rect = placement(layout, owner, client, style);
    const std::string class_name = layout.class_name.empty() ? std::string(dialog_class) : layout.class_name;
    if (!find_class(class_name)) return WindowId::none;
    const WindowId dialog = create_window({.class_name = class_name,
                                           .text = layout.caption,
                                           .style = style & ~WS_VISIBLE,
                                           .extended_style = layout.extended_style,
                                           .rect = rect,
                                           .parent = owner});
    if (dialog == WindowId::none) return WindowId::none;
    // The dialog procedure sees the dialog from WM_SETFONT on, as in Windows.
    DialogState& made = dialogs()[dialog];
    made.procedure = std::move(procedure);
    made.font = font;
    made.base_units = base;
    send_message(dialog, WM_SETFONT, static_cast<WParam>(raw(font)), 0);
    for (const DialogItemTemplate& item : layout.items) {
        const WindowId control = create_window({.class_name = item.class_name,
                                                .text = item.text,
                                                .style = item.style | WS_CHILD,
                                                .extended_style = item.extended_style,
                                                .rect = to_pixels(item.rect, base),
                                                .parent = dialog,
                                                .id = item.id});
        if (control == WindowId::none) {
            // One control that cannot be made gives up the whole dialog; def_dialog_proc drops the
            // record at WM_NCDESTROY.
            destroy_window(dialog);
            return WindowId::none;
        }
        // Controls stay in the template's order, the first in front, which is also the order of Tab.
        set_window_pos(control, {Stacking::bottom}, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        send_message(control, WM_SETFONT, static_cast<WParam>(raw(font)), 0);
    }
    // The template's default button stays the dialog's default while other push buttons borrow its look.
    if (!is_window(dialog)) return WindowId::none;
    for (const WindowId control : child_windows(dialog))
        if (is_push_button(control) && (window_style(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            if (DialogState* state = find_dialog(dialog)) state->default_id = window_control_id(control);
            break;
        }
    const WindowId first = first_tab_stop(dialog);
    // A nonzero answer leaves the focus to the first tab stop; 0 means that the procedure has
    // placed it.
    const LResult wants_focus = send_message(dialog, WM_INITDIALOG, static_cast<WParam>(raw(first)), init);
    if (!is_window(dialog)) return WindowId::none;
    if (DialogState* state = find_dialog(dialog)) {
        // A focus already recorded, as by set_dialog_focus inside the handler, is kept over both
        // choices here.
        if (wants_focus && first != WindowId::none && state->focus == WindowId::none) state->focus = first;
        if (state->focus == WindowId::none && focus_window() != WindowId::none && is_child(dialog, focus_window()))
            state->focus = focus_window();
    }
    show_default_for_focus(dialog, WindowId::none);
    // The template's own style is asked, since the window was created without WS_VISIBLE.
    if (layout.style & WS_VISIBLE) show_window(dialog, SW_SHOWNORMAL);
    return dialog;
}

// The dialog is made hidden, shown once its owner is disabled, and run until end_dialog marks it
// or its record is gone. The owner is widened to its top-level window, so a control may be passed.
// The answer is -1 when the dialog could not be made.
intptr_t dialog_box(const DialogTemplate& layout, WindowId owner, DialogProc procedure, LParam init) {
    const WindowId top = owner == WindowId::none ? WindowId::none : top_level_of(owner);
    DialogTemplate hidden = layout;
    hidden.style &= ~WS_VISIBLE;
    const WindowId dialog = create_dialog(hidden, top, std::move(procedure), init);
    if (dialog == WindowId::none) return -1;
    DialogState* state = find_dialog(dialog);
    // The owner is disabled only when it was enabled, so that nested dialogs give it back in the right order.
    const bool disabled_owner = top != WindowId::none && is_enabled(top);
    if (disabled_owner) enable_window(top, false);
    // A procedure that calls end_dialog during WM_INITDIALOG has its result returned without the
    // dialog being shown.
    if (state && !state->ended) show_window(dialog, SW_SHOWNORMAL);
    run_modal_loop(
        [dialog] {
            const DialogState* running = find_dialog(dialog);
            return !running || running->ended;
        },
        [dialog](Message& message) { return is_dialog_message(dialog, message); });
    // The loop may have destroyed the dialog, so the earlier pointer is not used again. A dialog
    // that went without end_dialog counts as cancelled.
    state = find_dialog(dialog);
    const intptr_t result = state ? state->result : IDCANCEL;
    // The owner is enabled before the dialog goes, so that it is the one activated next.
    if (disabled_owner) enable_window(top, true);
    if (is_window(dialog)) {
        show_window(dialog, SW_HIDE);
        if (top != WindowId::none && is_window(top)) set_active_window(top);
        destroy_window(dialog);
    }
    return result;
}

// Marks the dialog and leaves its window alone, so the calling handler can still use its controls;
// dialog_box destroys it after the loop. A second call replaces the result.
bool end_dialog(WindowId dialog, intptr_t result) {
    DialogState* state = find_dialog(dialog);
    if (!state) return false;
    state->ended = true;
    state->result = result;
    return true;
}

// No value means that the dialog is still running or has no record any more.
std::optional<intptr_t> dialog_result(WindowId dialog) {
    const DialogState* state = find_dialog(dialog);
    if (!state || !state->ended) return std::nullopt;
    return state->result;
}

// The result is set back to 0 before each call of the DialogProc, so another message sent to the
// same dialog clears it. A handler sets it last and then answers nonzero.
void set_dialog_message_result(WindowId dialog, LResult result) {
    if (DialogState* state = find_dialog(dialog)) state->message_result = result;
}

// SDL's dummy video driver shows no window and brings no input, so a modal dialog would wait there
// for an answer that no user can give.
bool dialogs_can_be_answered() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !(driver && std::strcmp(driver, "dummy") == 0);
}

// The DialogProc goes first, and what it leaves unhandled gets the dialog defaults and then
// def_window_proc. A window without a record goes straight to def_window_proc, as happens for the
// messages sent while it is being created.
LResult def_dialog_proc(WindowId dialog, MessageId message, WParam wparam, LParam lparam) {
    DialogState* state = find_dialog(dialog);
    if (state && state->procedure) {
        state->message_result = 0;
        // Called through a copy, because a procedure that destroys its own dialog erases the
        // record and with it the stored function.
        const DialogProc procedure = state->procedure;
        const LResult handled = procedure(dialog, message, wparam, lparam);
        state = find_dialog(dialog);
        if (message == WM_NCDESTROY) {
            // The record goes with the window whatever the procedure answered.
            const LResult done = def_window_proc(dialog, message, wparam, lparam);
            dialogs().erase(dialog);
            return done;
        }
        if (handled) {
            // These messages answer with what the procedure gave; the rest with their message result.
            if (message == WM_INITDIALOG || message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC ||
                message == WM_CTLCOLORBTN || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
                return handled;
            return state ? state->message_result : 0;
        }
        if (message == WM_INITDIALOG) return 0;
    }
    if (!state) return def_window_proc(dialog, message, wparam, lparam);
    switch (message) {
        case WM_INITDIALOG: return 0;
        case WM_ERASEBKGND:
            // Dialogs have the face colour of their controls, whatever their class's background.
            fill_client(dialog, client_rect(dialog), system_color(COLOR_BTNFACE));
            return 1;
        case WM_SETFONT: state->font = gfx::FontId{static_cast<uint32_t>(wparam)}; return 0;
        case WM_GETFONT: return static_cast<LResult>(raw(state->font));
        case WM_CLOSE: {
            // Closing is Cancel, when there is a Cancel to press.
            const WindowId cancel = dialog_item(dialog, IDCANCEL);
            if (cancel != WindowId::none && !is_enabled(cancel)) {
                message_beep();
                return 0;
            }
            // Posted as if Cancel had been clicked, so the DialogProc decides whether the dialog
            // ends. Without a Cancel button the command is still sent on, with no control in its
            // lparam.
            post_message(dialog, WM_COMMAND, command_wparam(IDCANCEL, BN_CLICKED), static_cast<LParam>(raw(cancel)));
            return 0;
        }
        case WM_ACTIVATE:
            if (static_cast<uint16_t>(wparam) == WA_INACTIVE) {
                const WindowId focus = focus_window();
                // Remembered so that activation can give the focus back to the same control. Focus
                // outside the dialog leaves the earlier record as it is.
                if (focus != WindowId::none && is_child(dialog, focus)) state->focus = focus;
            } else {
                WindowId focus = state->focus;
                // The remembered control may have been destroyed since, so it is checked before
                // use.
                if (!is_window(focus) || !is_child(dialog, focus)) focus = first_tab_stop(dialog);
                if (focus != WindowId::none) {
                    set_dialog_focus(dialog, focus);
                } else {
                    set_focus(dialog);
                }
            }
            return 0;
        case WM_SETFOCUS: {
            // The dialog passes the focus on to a control and keeps it just when no tab stop can
            // take it.
            WindowId focus = state->focus;
            if (!is_window(focus) || !is_child(dialog, focus)) focus = first_tab_stop(dialog);
            if (focus != WindowId::none) set_dialog_focus(dialog, focus);
            return 0;
        }
        case DM_GETDEFID: {
            // An id of 0 means none recorded, and the button styles are searched instead.
            if (state->default_id)
                return static_cast<LResult>(make_dword(static_cast<uint16_t>(state->default_id), DC_HASDEFID));
            for (const WindowId control : child_windows(dialog)) {
                if (window_class_name(control) != button_class) continue;
                // The button that was the default before a push button with the focus borrowed the look.
                if ((window_style(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON && control != focus_window())
                    return static_cast<LResult>(
                        make_dword(static_cast<uint16_t>(window_control_id(control)), DC_HASDEFID));
            }
            return 0;
        }
        case DM_SETDEFID:
            state->default_id = static_cast<int32_t>(wparam);
            // The new default shows at once, unless a push button has the focus and keeps the
            // look.
            show_default_for_focus(dialog, focus_window());
            return 1;
        case WM_NEXTDLGCTL: {
            WindowId target{};
            // With a nonzero lparam, wparam is the control itself; otherwise wparam is a
            // direction, nonzero for the previous tab stop and 0 for the next.
            if (lparam) {
                target = WindowId{static_cast<uint32_t>(wparam)};
            } else {
                target = next_dialog_tab_item(dialog, control_of(dialog, focus_window()), wparam != 0);
            }
            if (target != WindowId::none) set_dialog_focus(dialog, target);
            return 0;
        }
        case WM_NCDESTROY: {
            // The default handling runs while the record still exists; `state` is not valid after
            // the erase.
            const LResult done = def_window_proc(dialog, message, wparam, lparam);
            dialogs().erase(dialog);
            return done;
        }
        default: break;
    }
    return def_window_proc(dialog, message, wparam, lparam);
}

}  // namespace qs::ui
