// The combo box: a field (an edit control for a drop-down, a drawn text for a drop-down list) with a button that
// drops a list box below it. The list is a pop-up window of the list box class that reports to the combo box; the
// CB_ messages are the list box's LB_ ones passed on.
#include <algorithm>
#include <map>

#include "platform/os/virtual_keys.h"
#include "platform/ui/control_look.h"
#include "platform/ui/control_parts.h"
#include "platform/ui/list_box_parts.h"
#include "platform/ui/window_dc.h"

namespace qs::ui::detail {

using namespace qs::os;

namespace {

inline constexpr int32_t edit_id = 1001;  // the edit control of a drop-down, as Windows numbers it

// One record for each combo box. The edit stays none for a drop-down list, and the code below
// tells the two kinds apart by that, not by the style.
struct ComboState {
    WindowId list{};
    WindowId edit{};
    int32_t dropped_height = 100;  // the whole height that the template gives, list included
    bool dropped = false;
    bool focused = false;
    bool button_down = false;
    // The list's selection when it was dropped, -1 for none. close_up puts it back on a cancel and
    // compares with it on a choice.
    int32_t selection_at_drop = -1;
};

// Indexing adds an empty record for a window that has none, so code that may run after
// WM_NCDESTROY has to check with count first. References to a record stay good while other combo
// boxes come and go, until that record is erased.
std::map<WindowId, ComboState>& combos() {
    static std::map<WindowId, ComboState> table;
    return table;
}

ControlStyle type_of(WindowId window) { return window_style(window) & CBS_TYPEMASK; }

int32_t field_height(WindowId window) {
    gfx::DeviceContext dc;
    dc.select_font(control_font(window));
    return dc.text_metrics().height + 8;
}

// In client coordinates, inside the 2 pixel edge. With a client area of 100 by 21 and a scroll bar
// width of 16, the button spans 82 to 98 across and 2 to 19 down, and text_rect gets 2 to 82.
Rect button_rect(WindowId window) {
    const Rect inside = client_rect(window).inflated(-2, -2);
    return {inside.right - system_metric(SM_CXVSCROLL), inside.top, inside.right, inside.bottom};
}

Rect text_rect(WindowId window) {
    Rect inside = client_rect(window).inflated(-2, -2);
    inside.right = button_rect(window).left;
    return inside;
}

// Without a list the answer is CB_ERR, which is negative, so callers that test for a result below
// 0 treat it like a missing item.
LResult to_list(WindowId window, MessageId message, WParam wparam = 0, LParam lparam = 0) {
    const ComboState& state = combos()[window];
    return state.list == WindowId::none ? CB_ERR : send_message(state.list, message, wparam, lparam);
}

std::string selected_text(WindowId window) {
    const LResult index = to_list(window, LB_GETCURSEL);
    if (index < 0) return {};
    const LResult length = to_list(window, LB_GETTEXTLEN, static_cast<WParam>(index));
    if (length < 0) return {};
    // The length leaves out the closing NUL that LB_GETTEXT writes, so the buffer is one longer
    // and is cut back afterwards: "Red" has length 3, needs 4 bytes and ends as 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    to_list(window, LB_GETTEXT, static_cast<WParam>(index), reinterpret_cast<LParam>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The field shows the selected item: the edit's text is replaced and selected, and the window's text follows.
void show_selection(WindowId window) {
    ComboState& state = combos()[window];
    const std::string text = selected_text(window);
    if (state.edit != WindowId::none) {
        // With nothing selected, the edit keeps what the user typed.
        if (to_list(window, LB_GETCURSEL) >= 0) {
            set_window_text(state.edit, text);
            send_message(state.edit, EM_SETSEL, 0, -1);
        }
    } else {
        // This goes straight to the default procedure because the combo box's own WM_SETTEXT looks
        // the text up in the list and calls show_selection again. With no selection the stored
        // text becomes empty.
        def_window_proc(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(text.c_str()));
    }
    invalidate_rect(window, nullptr, false);
}

void drop(WindowId window, bool show) {
    ComboState& state = combos()[window];
    if (state.dropped == show || state.list == WindowId::none) return;
    if (show) {
        // The parent hears of the drop before the selection and the item count are read, so items
        // it adds in reply are counted in the list's height.
        notify_parent(window, CBN_DROPDOWN);
        state.selection_at_drop = static_cast<int32_t>(to_list(window, LB_GETCURSEL));
        const Rect field = window_rect(window);
        // An empty list still opens one row high.
        const auto count = static_cast<int32_t>(std::max<LResult>(1, to_list(window, LB_GETCOUNT)));
        const auto item = static_cast<int32_t>(to_list(window, LB_GETITEMHEIGHT));
        // The list gets what the template's height leaves below the field, but at least one row.
        // With a template height of 100, a field of 21 and rows of 13, room is 79: three items
        // give a height of 41, while ten would need 132 and are held to 79.
        const int32_t room = std::max(item + 2, state.dropped_height - field.height());
        const int32_t height = std::min(room, count * item + 2);
        Rect rect{field.left, field.bottom, field.right, field.bottom + height};
        const Rect screen = window_rect(desktop_window());
        // A list that would pass the bottom of the screen goes above the field instead. For a
        // screen ending at 600, a field from 570 to 591 and a height of 41, the offset is 570 - 41
        // - 591 = -62, which puts the list at 529 to 570.
        if (rect.bottom > screen.bottom) rect = rect.offset({0, field.top - height - rect.top});
        move_window(state.list, rect, true);
        if (state.selection_at_drop >= 0) send_message(state.list, LB_SETTOPINDEX, state.selection_at_drop);
        state.dropped = true;
        // Showing puts the list in front; raising it would give it the desktop's keyboard focus too.
        show_window(state.list, SW_SHOWNA);
        // With the capture, the list also gets the mouse presses made outside it.
        set_capture(state.list);
    } else {
        // Cleared before the capture is released and the list hidden, so that a notice from the
        // list in the meantime finds the drop already over and close_up returns at once.
        state.dropped = false;
        // Another window may have taken the capture since, and then it must keep it.
        if (capture_window() == state.list) release_capture();
        show_window(state.list, SW_HIDE);
        notify_parent(window, CBN_CLOSEUP);
    }
    invalidate_rect(window, nullptr, false);
}

// Ends a drop: a choice keeps the list's selection and tells the parent, a cancel puts back the one before.
void close_up(WindowId window, bool chosen) {
    ComboState& state = combos()[window];
    if (!state.dropped) return;
    const int32_t now = static_cast<int32_t>(to_list(window, LB_GETCURSEL));
    // A selection_at_drop of -1 clears the list's selection again.
    if (!chosen) to_list(window, LB_SETCURSEL, static_cast<WParam>(state.selection_at_drop));
    notify_parent(window, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    drop(window, false);
    if (chosen) {
        // The field is brought up to date before CBN_SELCHANGE, so a parent that reads the text in
        // reply gets the new item. Choosing the item that was already selected sends CBN_SELENDOK
        // but no CBN_SELCHANGE.
        show_selection(window);
        if (now != state.selection_at_drop) notify_parent(window, CBN_SELCHANGE);
    }
    if (is_window(window) && state.edit != WindowId::none && focus_window() != state.edit) set_focus(state.edit);
}

// The list box works out the move from the key itself, and comparing its selection before and
// after shows whether anything happened. At either end of the list nothing changes, so nothing is
// reported.
void move_selection(WindowId window, WParam key) {
    const ComboState& state = combos()[window];
    const LResult before = to_list(window, LB_GETCURSEL);
    send_message(state.list, WM_KEYDOWN, key, 0);
    if (to_list(window, LB_GETCURSEL) == before) return;
    // While the list is closed each move counts as a choice and is reported at once. While it is
    // dropped an edit only previews the item, and CBN_SELCHANGE waits for close_up, since the user
    // may still cancel.
    if (!state.dropped) {
        show_selection(window);
        notify_parent(window, CBN_SELCHANGE);
    } else if (state.edit != WindowId::none) {
        show_selection(window);
    }
}

// The keys a combo box takes for itself, from its own field or from its edit control.
bool combo_key(WindowId window, WParam key) {
    ComboState& state = combos()[window];
    const bool alt = key_state(VK_MENU) & 0x8000;
    // This test has to come before the one for plain arrows, or Alt with an arrow would move the
    // selection instead of toggling the list. Closing the list this way accepts the selection.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (state.dropped) {
            close_up(window, true);
        } else {
            drop(window, true);
        }
        return true;
    }
    // Only a dropped list uses Return and Escape; otherwise false hands them back to the caller.
    if (state.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        close_up(window, key == VK_RETURN);
        return true;
    }
    // In an edit, Home and End belong to the text being typed, so the combo box takes them only
    // when it has none.
    if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
        (state.edit == WindowId::none && (key == VK_HOME || key == VK_END))) {
        move_selection(window, key);
        return true;
    }
    return false;
}

void paint(WindowId window) {
    PaintDc dc(window);
    if (!dc) return;
    const ComboState& state = combos()[window];
    const Rect whole = client_rect(window);
    const Rect inside = draw_edge(*dc, whole, Edge::sunken);
    const bool enabled = is_enabled(window);
    fill_system(*dc, inside, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    draw_arrow_button(*dc, button_rect(window), false, state.button_down, enabled);
    // The edit is a child window and paints its own text.
    if (state.edit != WindowId::none) return;
    dc->select_font(control_font(window));
    Rect text = text_rect(window).inflated(-1, -1);
    // While the list is dropped the highlight is left to the list, so the field shows plain text
    // until it closes.
    const bool lit = state.focused && !state.dropped;
    if (lit) fill_system(*dc, text, COLOR_HIGHLIGHT);
    dc->set_text_color(system_color(!enabled ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    draw_label(*dc, text.inflated(-2, 0), window_text(window), label_flag::no_prefix | label_flag::vcenter);
    if (lit) draw_focus_rect(*dc, text);
}

// Stands in front of the edit's own procedure so that the combo box has first pick of the keys.
// Answering 0 for a key it used keeps the edit from acting on it too.
LResult edit_subclass(WindowId edit, MessageId message, WParam wparam, LParam lparam, const WindowProc& previous) {
    const WindowId combo = parent_window(edit);
    if (message == WM_KEYDOWN && combo_key(combo, wparam)) return 0;
    if (message == WM_CHAR && (wparam == '\r' || wparam == os::escape_character) && combos()[combo].dropped) return 0;
    if (message == WM_GETDLGCODE) {
        LResult code = previous(edit, message, wparam, lparam);
        // In a dialog, Return and Escape would otherwise go to the default and cancel buttons
        // instead of closing the list.
        if (combos()[combo].dropped) code |= DLGC_WANTALLKEYS;
        return code;
    }
    return previous(edit, message, wparam, lparam);
}

void create_parts(WindowId window, const CreateWindowSpec& spec) {
    ComboState& state = combos()[window];
    // The template's height must be saved here, because the window itself shrinks to the field
    // further down.
    state.dropped_height = spec.rect.height();
    const WindowStyle style = window_style(window);
    // The list draws its own frame and scroll bar, so the window layer gives it no frame of its own.
    WindowStyle list_style = WS_POPUP;
    if (style & CBS_SORT) list_style |= LBS_SORT;
    // The list is handed a pointer to this local, which is good only until create_parts returns.
    const WindowId owner = window;
    state.list = create_window({.class_name = list_box_class,
                                .style = list_style,
                                .extended_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                .rect = {0, 0, spec.rect.width(), 100},
                                .parent = owner,
                                .create_param = const_cast<WindowId*>(&owner)});
    const int32_t height = field_height(window);
    // The shrinking has to come before the edit is made, since text_rect measures the client area
    // as it is at that moment.
    move_window(window, Rect::at({spec.rect.left, spec.rect.top}, {spec.rect.width(), height}), false);
    if (type_of(window) != CBS_DROPDOWNLIST) {
        WindowStyle edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        state.edit = create_window({.class_name = edit_class,
                                    .text = spec.text,
                                    .style = edit_style,
                                    .rect = text_rect(window).inflated(-1, -1),
                                    .parent = window,
                                    .id = edit_id});
        const WindowProc* current = window_proc(state.edit);
        if (!current) return;
        // The lambda holds its own copy of the edit's procedure, so it can still call it after
        // set_window_proc has put the lambda in its place.
        WindowProc previous = *current;
        set_window_proc(state.edit, [previous](WindowId edit, MessageId m, WParam w, LParam l) {
            return edit_subclass(edit, m, w, l, previous);
        });
    }
}

LResult procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    LResult answer = 0;
    if (font_message(window, message, wparam, lparam, answer)) {
        ComboState& state = combos()[window];
        if (message == WM_SETFONT) {
            // The list and the edit are windows with fonts of their own, so the combo box's font
            // is passed on to them.
            if (state.list != WindowId::none) send_message(state.list, WM_SETFONT, wparam, 0);
            if (state.edit != WindowId::none) send_message(state.edit, WM_SETFONT, wparam, 0);
        }
        return answer;
    }
    switch (message) {
        case WM_CREATE:
            if (const auto* spec = reinterpret_cast<const CreateWindowSpec*>(lparam)) create_parts(window, *spec);
            return 0;
        case WM_PAINT: paint(window); return 0;
        // paint fills the whole field, so erasing first would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_NCCALCSIZE:
        case WM_NCPAINT:
            // The field's sunken edge and its button are drawn inside it: all of the window is client area.
            return 0;
        case WM_GETDLGCODE: {
            LResult code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            if (combos()[window].dropped) code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETFOCUS: {
            ComboState& state = combos()[window];
            // With an edit the focus goes straight on to it, and CBN_SETFOCUS is sent when its
            // EN_SETFOCUS arrives in WM_COMMAND. Returning here avoids reporting it twice.
            if (state.edit != WindowId::none) {
                set_focus(state.edit);
                send_message(state.edit, EM_SETSEL, 0, -1);
                return 0;
            }
            state.focused = true;
            invalidate_rect(window, nullptr, false);
            notify_parent(window, CBN_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            ComboState& state = combos()[window];
            state.focused = false;
            // Losing the focus cancels an open list, so its closing notices reach the parent
            // before CBN_KILLFOCUS.
            close_up(window, false);
            invalidate_rect(window, nullptr, false);
            notify_parent(window, CBN_KILLFOCUS);
            return 0;
        }
        case WM_COMMAND: {
            // From the edit control of a drop-down.
            ComboState& state = combos()[window];
            // The notification code is in the high word of wparam. Notices from the list come
            // through combo_list_notice instead.
            const auto code = static_cast<uint16_t>(wparam >> 16);
            if (code == EN_CHANGE) {
                const std::string text = window_text(state.edit);
                // The typed text is stored by the default procedure; the combo box's own
                // WM_SETTEXT would write it back into the edit that has just changed.
                def_window_proc(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(text.c_str()));
                notify_parent(window, CBN_EDITCHANGE);
            } else if (code == EN_UPDATE) {
                notify_parent(window, CBN_EDITUPDATE);
            } else if (code == EN_SETFOCUS) {
                notify_parent(window, CBN_SETFOCUS);
            } else if (code == EN_KILLFOCUS) {
                close_up(window, false);
                notify_parent(window, CBN_KILLFOCUS);
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            ComboState& state = combos()[window];
            const Point at = lparam_point(lparam);
            // With an edit only the button drops the list; a drop-down list opens from a press
            // anywhere in its field.
            if (state.edit != WindowId::none && !button_rect(window).contains(at)) return 0;
            if (focus_window() != window && !is_child(window, focus_window())) set_focus(window);
            if (state.dropped) {
                close_up(window, false);
            } else {
                drop(window, true);
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (combo_key(window, wparam)) return 0;
            break;
        case WM_CHAR: {
            const ComboState& state = combos()[window];
            // Printable characters go to the list box, which may select an item by them. Spaces
            // and control characters are dropped.
            if (wparam > ' ' && state.edit == WindowId::none) {
                const LResult before = to_list(window, LB_GETCURSEL);
                send_message(state.list, WM_CHAR, wparam, lparam);
                if (to_list(window, LB_GETCURSEL) != before && !state.dropped) {
                    show_selection(window);
                    notify_parent(window, CBN_SELCHANGE);
                }
            }
            return 0;
        }
        case WM_ENABLE: {
            const ComboState& state = combos()[window];
            if (state.edit != WindowId::none) enable_window(state.edit, wparam != 0);
            invalidate_rect(window, nullptr, false);
            return 0;
        }
        case WM_SETTEXT: {
            const ComboState& state = combos()[window];
            if (state.edit != WindowId::none) {
                const char* text = reinterpret_cast<const char*>(lparam);
                set_window_text(state.edit, text ? text : "");
                return 1;
            }
            // A drop-down list shows only its items: a text that names one selects it.
            const LResult found = to_list(window, LB_FINDSTRINGEXACT, static_cast<WParam>(-1), lparam);
            // A text that matches no item leaves the selection and the shown text as they were.
            if (found < 0) return CB_ERR;
            to_list(window, LB_SETCURSEL, static_cast<WParam>(found));
            show_selection(window);
            return 1;
        }
        case CB_ADDSTRING: return to_list(window, LB_ADDSTRING, wparam, lparam);
        case CB_INSERTSTRING: return to_list(window, LB_INSERTSTRING, wparam, lparam);
        case CB_DELETESTRING: return to_list(window, LB_DELETESTRING, wparam, lparam);
        case CB_GETCOUNT: return to_list(window, LB_GETCOUNT);
        case CB_GETCURSEL: return to_list(window, LB_GETCURSEL);
        case CB_GETLBTEXT: return to_list(window, LB_GETTEXT, wparam, lparam);
        case CB_GETLBTEXTLEN: return to_list(window, LB_GETTEXTLEN, wparam, lparam);
        case CB_FINDSTRING: return to_list(window, LB_FINDSTRING, wparam, lparam);
        case CB_FINDSTRINGEXACT: return to_list(window, LB_FINDSTRINGEXACT, wparam, lparam);
        case CB_GETITEMDATA: return to_list(window, LB_GETITEMDATA, wparam, lparam);
        case CB_SETITEMDATA: return to_list(window, LB_SETITEMDATA, wparam, lparam);
        case CB_RESETCONTENT: {
            to_list(window, LB_RESETCONTENT);
            const ComboState& state = combos()[window];
            // Both copies of the text are cleared, the edit's and the window's own, as neither
            // follows the list by itself.
            if (state.edit != WindowId::none) set_window_text(state.edit, "");
            def_window_proc(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(""));
            invalidate_rect(window, nullptr, false);
            return CB_OKAY;
        }
        case CB_SETCURSEL: {
            const LResult result = to_list(window, LB_SETCURSEL, wparam, lparam);
            const ComboState& state = combos()[window];
            // show_selection leaves an edit alone when nothing is selected, so an index of -1, or
            // one out of range, has to empty it here. For a drop-down list, show_selection stores
            // the empty text itself.
            if (result < 0 && state.edit != WindowId::none) set_window_text(state.edit, "");
            show_selection(window);
            return result;
        }
        case CB_SELECTSTRING: {
            const LResult result = to_list(window, LB_SELECTSTRING, wparam, lparam);
            if (result >= 0) show_selection(window);
            return result;
        }
        case CB_SHOWDROPDOWN:
            if (wparam) {
                drop(window, true);
            } else {
                close_up(window, false);
            }
            return 1;
        case CB_GETDROPPEDSTATE: return combos()[window].dropped ? 1 : 0;
        case CB_GETDROPPEDCONTROLRECT: {
            auto* out = reinterpret_cast<Rect*>(lparam);
            if (!out) return CB_ERR;
            // The rectangle is in screen coordinates and always has the template's full height,
            // even if the list opens shorter: three rows under a field of 21 reach only 62 of 100.
            const Rect field = window_rect(window);
            *out = {field.left, field.top, field.right, field.top + combos()[window].dropped_height};
            return CB_OKAY;
        }
        case CB_LIMITTEXT: {
            const ComboState& state = combos()[window];
            if (state.edit == WindowId::none) return CB_ERR;
            send_message(state.edit, EM_LIMITTEXT, wparam);
            return 1;
        }
        case CB_GETEDITSEL: {
            const ComboState& state = combos()[window];
            return state.edit == WindowId::none ? CB_ERR : send_message(state.edit, EM_GETSEL, wparam, lparam);
        }
        case CB_SETEDITSEL: {
            const ComboState& state = combos()[window];
            if (state.edit == WindowId::none) return CB_ERR;
            const auto bits = static_cast<uint32_t>(lparam);
            // The start is in the low word and the end in the high word, both sign-extended so
            // that 0xFFFF becomes -1. An lparam of 0xFFFF0000 gives 0 and -1, which selects all
            // the text.
            send_message(state.edit, EM_SETSEL, static_cast<WParam>(static_cast<int16_t>(bits & 0xFFFF)),
                         static_cast<int16_t>(bits >> 16));
            return 1;
        }
        case WM_NCDESTROY: {
            // A copy, because erasing the record would leave a reference dangling. The record goes
            // before the list is destroyed, so that a last notice from the list finds no combo box
            // in combo_list_notice. The list is a pop-up and not a child, so it is destroyed here
            // by hand if it still exists.
            const ComboState state = combos()[window];
            combos().erase(window);
            forget_control_font(window);
            if (state.list != WindowId::none && is_window(state.list)) destroy_window(state.list);
            break;
        }
        default: break;
    }
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

void combo_list_notice(WindowId combo, uint16_t code) {
    // Asking with count keeps a late notice from creating a new record for a combo box that is
    // gone.
    if (!combos().count(combo)) return;
    ComboState& state = combos()[combo];
    switch (code) {
        case LBN_SELCHANGE:
            // While the list is closed, move_selection updates the field itself. A dropped
            // drop-down list keeps its old text until a choice is made.
            if (state.edit != WindowId::none && state.dropped) show_selection(combo);
            break;
        // The list's double-click notice counts as a choice, and its cancel notice brings back the
        // selection from before the drop.
        case LBN_DBLCLK: close_up(combo, true); break;
        case LBN_SELCANCEL: close_up(combo, false); break;
        default: break;
    }
}

void register_combo_box_class() {
    (void)register_class({.name = combo_box_class, .style = CS_GLOBALCLASS | CS_DBLCLKS, .procedure = procedure});
}

}  // namespace qs::ui::detail
