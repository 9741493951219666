// The keyboard interface of dialogs: Tab and Shift+Tab among tab stops, arrows within a group, Enter for the
// default button, Escape for Cancel, and mnemonics, with or without Alt.
#include <algorithm>

#include "platform/os/codepage.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/control_look.h"
#include "platform/ui/dialog_parts.h"

namespace qs::ui {

using namespace detail;
using namespace qs::os;

namespace {

bool takes_focus(WindowId control) { return is_visible(control) && is_enabled(control); }

LResult dialog_code(WindowId window, const Message* message) {
    return send_message(window, WM_GETDLGCODE, message ? message->wparam : 0, reinterpret_cast<LParam>(message));
}

// The group of a control: from the last control with WS_GROUP at or before it, to the next one.
std::vector<WindowId> group_of(WindowId dialog, WindowId control) {
    const std::vector<WindowId> all = child_windows(dialog);
    const auto at = std::find(all.begin(), all.end(), control);
    if (at == all.end()) return {};
    auto first = at;
    while (first != all.begin() && !(window_style(*first) & WS_GROUP)) --first;
    auto last = at + 1;
    while (last != all.end() && !(window_style(*last) & WS_GROUP)) ++last;
    return {first, last};
}

void press_button(WindowId dialog, WindowId button) {
    if (!is_enabled(button)) {
        message_beep();
        return;
    }
    send_message(button, BM_SETSTATE, 1);
    send_message(button, BM_SETSTATE, 0);
    send_message(dialog, WM_COMMAND, command_wparam(window_control_id(button), BN_CLICKED),
                 static_cast<LParam>(raw(button)));
}

void enter(WindowId dialog, WindowId focus) {
    // A push button with the focus is pressed; otherwise the default button, or IDOK when there is none.
    if (focus != WindowId::none && (dialog_code(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        press_button(dialog, focus);
        return;
    }
    const int32_t id = default_id(dialog);
    const WindowId button = id ? dialog_item(dialog, id) : WindowId::none;
    if (button != WindowId::none) {
        if (is_visible(button)) press_button(dialog, button);
        return;
    }
    send_message(dialog, WM_COMMAND, command_wparam(id ? id : IDOK, BN_CLICKED), 0);
}

void escape(WindowId dialog) {
    const WindowId cancel = dialog_item(dialog, IDCANCEL);
    if (cancel != WindowId::none && !is_enabled(cancel)) {
        message_beep();
        return;
    }
    // Escape comes from no control: the dialog tells it from a click on Cancel by the lParam of 0.
    send_message(dialog, WM_COMMAND, command_wparam(IDCANCEL, BN_CLICKED), 0);
}

// A mnemonic chooses its control: a label gives the focus to the control after it, a push button is pressed, a
// check box or radio button takes the focus and is clicked. The search starts after the control with the focus.
bool mnemonic(WindowId dialog, WindowId focus, uint8_t character) {
    const uint8_t wanted = os::upper_of(character);
    const std::vector<WindowId> all = child_windows(dialog);
    if (all.empty()) return false;
    size_t start = 0;
    if (const auto at = std::find(all.begin(), all.end(), focus); at != all.end())
        start = static_cast<size_t>(at - all.begin()) + 1;
    for (size_t step = 0; step < all.size(); ++step) {
        const WindowId control = all[(start + step) % all.size()];
        if (!is_visible(control)) continue;
        const LResult code = dialog_code(control, nullptr);
        const bool is_label = code & DLGC_STATIC;
        if (is_label && (window_style(control) & SS_NOPREFIX) && window_class_name(control) == static_class) continue;
        if (mnemonic_of(window_text(control)) != wanted) continue;
        if (is_label) {
            // The control that the label names is the next one that takes the focus.
            const size_t index = (start + step) % all.size();
            for (size_t next = 1; next < all.size(); ++next) {
                const WindowId target = all[(index + next) % all.size()];
                if (takes_focus(target) && !(dialog_code(target, nullptr) & DLGC_STATIC)) {
                    set_dialog_focus(dialog, target);
                    if (dialog_code(target, nullptr) & DLGC_BUTTON) send_message(target, BM_CLICK);
                    return true;
                }
            }
            return true;
        }
        if (!is_enabled(control)) continue;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            press_button(dialog, control);
        } else {
            set_dialog_focus(dialog, control);
            if (code & DLGC_BUTTON) send_message(control, BM_CLICK);
        }
        return true;
    }
    return false;
}

bool arrow(WindowId dialog, WindowId focus, WParam key) {
    const bool previous = key == VK_LEFT || key == VK_UP;
    const WindowId target = next_dialog_group_item(dialog, focus, previous);
    if (target == WindowId::none || target == focus) return true;
    set_dialog_focus(dialog, target);
    // Arrows among radio buttons move the check with the focus.
    const LResult code = dialog_code(target, nullptr);
    if ((code & DLGC_RADIOBUTTON) && (window_style(target) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        send_message(target, BM_CLICK);
    return true;
}

}  // namespace

WindowId next_dialog_tab_item(WindowId dialog, WindowId control, bool previous) {
    std::vector<WindowId> all = child_windows(dialog);
    if (all.empty()) return WindowId::none;
    if (previous) std::reverse(all.begin(), all.end());
    const auto at = std::find(all.begin(), all.end(), control);
    const size_t start = at == all.end() ? all.size() - 1 : static_cast<size_t>(at - all.begin());
    for (size_t step = 1; step <= all.size(); ++step) {
        const WindowId candidate = all[(start + step) % all.size()];
        if ((window_style(candidate) & WS_TABSTOP) && takes_focus(candidate)) return candidate;
    }
    return control;
}

WindowId next_dialog_group_item(WindowId dialog, WindowId control, bool previous) {
    std::vector<WindowId> group = group_of(dialog, control);
    if (group.empty()) return WindowId::none;
    if (previous) std::reverse(group.begin(), group.end());
    const auto at = std::find(group.begin(), group.end(), control);
    const size_t start = static_cast<size_t>(at - group.begin());
    for (size_t step = 1; step <= group.size(); ++step) {
        const WindowId candidate = group[(start + step) % group.size()];
        if (takes_focus(candidate) && !(dialog_code(candidate, nullptr) & DLGC_STATIC)) return candidate;
    }
    return control;
}

void set_dialog_focus(WindowId dialog, WindowId control) {
    if (control == WindowId::none) return;
    show_default_for_focus(dialog, control);
    if (DialogState* state = find_dialog(dialog)) state->focus = control;
    set_focus(control);
    if (dialog_code(control, nullptr) & DLGC_HASSETSEL) send_message(control, EM_SETSEL, 0, -1);
}

bool is_dialog_message(WindowId dialog, Message& message) {
    if (!is_window(dialog)) return false;
    if (message.window != dialog && !is_child(dialog, message.window)) return false;
    const WindowId focus = control_of(dialog, focus_window());
    const MessageId id = message.message;
    if (id == WM_KEYDOWN) {
        const LResult code = dialog_code(message.window, &message);
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))) {
            switch (message.wparam) {
                case VK_TAB:
                    if (code & DLGC_WANTTAB) break;
                    set_dialog_focus(dialog, next_dialog_tab_item(dialog, focus, (key_state(VK_SHIFT) & 0x8000) != 0));
                    return true;
                case VK_LEFT:
                case VK_RIGHT:
                case VK_UP:
                case VK_DOWN:
                    if (code & DLGC_WANTARROWS) break;
                    return arrow(dialog, focus, message.wparam);
                case VK_RETURN: enter(dialog, focus); return true;
                case VK_ESCAPE: escape(dialog); return true;
                default: break;
            }
        }
    } else if (id == WM_CHAR) {
        const LResult code = dialog_code(message.window, &message);
        // A control that takes characters keeps them; a mnemonic needs Alt there.
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && message.wparam > ' ' &&
            mnemonic(dialog, focus, static_cast<uint8_t>(message.wparam)))
            return true;
        // Enter, Tab and Escape were dealt with as keys; their characters go no further.
        if ((message.wparam == '\r' || message.wparam == '\t' || message.wparam == os::escape_character) &&
            !(code & DLGC_WANTALLKEYS))
            return true;
    } else if (id == WM_SYSCHAR) {
        if (message.wparam > ' ' && mnemonic(dialog, focus, static_cast<uint8_t>(message.wparam))) return true;
    }
    translate_message(message);
    dispatch_message(message);
    return true;
}

}  // namespace qs::ui
