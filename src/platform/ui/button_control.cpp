// The button control: push and default push buttons, check boxes and radio buttons (plain and automatic, two- and
// three-state) and group boxes, pressed by the mouse or the space bar, with the focus rectangle of the keyboard.
#include <map>

#include "platform/os/virtual_keys.h"
#include "platform/ui/control_look.h"
#include "platform/ui/control_parts.h"
#include "platform/ui/window_dc.h"

namespace qs::ui::detail {

using namespace qs::os;

namespace {

// What a button remembers between messages. pushed is only the look; tracking and space_down say
// which input holds the button down and decide whether letting go counts as a click.
struct ButtonState {
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE, that is 0, 1 or 2; clicked counts on these
    // numbers for the three-state cycle.
    WParam check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool tracking = false;  // the mouse pressed it and has not let go
    bool space_down = false;
};

// An entry appears with the defaults when a window's state is first asked for, and WM_NCDESTROY
// removes it. References into a map survive the adding of other entries, so callers can hold one
// while another button gets its own.
std::map<WindowId, ButtonState>& buttons() {
    static std::map<WindowId, ButtonState> table;
    return table;
}

// The kind of button is a number in the low bits of the style, not a flag, so it is masked out and
// compared whole. It is read afresh each time, so a change by BM_SETSTYLE takes effect at once.
ControlStyle type_of(WindowId window) { return window_style(window) & BS_TYPEMASK; }

bool is_push(ControlStyle type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool is_radio(ControlStyle type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool is_check(ControlStyle type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// Draws from the outside in: face, default frame, bevel, label and focus rectangle. Each works on
// a rectangle made smaller by what surrounds it.
void paint_push(gfx::DeviceContext& dc, WindowId window, const ButtonState& state) {
    Rect rect = client_rect(window);
    const bool default_button = type_of(window) == BS_DEFPUSHBUTTON;
    fill_system(dc, rect, COLOR_BTNFACE);
    if (default_button) {
        // The default button wears a black frame around its bevel.
        dc.frame_rect(rect, gfx::Brush::solid(system_color(COLOR_WINDOWFRAME)));
        // Moves in by the width of the frame, or the bevel would cover it.
        rect = rect.inflated(-1, -1);
    }
    if (state.pushed) {
        // A pressed default button gets a flat shadow line inside its black frame instead of the
        // sunken bevel.
        if (default_button) {
            dc.frame_rect(rect, gfx::Brush::solid(system_color(COLOR_BTNSHADOW)));
        } else {
            draw_edge(dc, rect, Edge::pressed);
        }
    } else {
        draw_edge(dc, rect, Edge::raised);
    }
    Rect text = rect.inflated(-2, -2);
    // The label moves a pixel right and down with the press.
    if (state.pushed) text = text.offset({1, 1});
    dc.set_text_color(system_color(COLOR_BTNTEXT));
    draw_label(dc, text, window_text(window),
               label_flag::center | label_flag::vcenter | (is_enabled(window) ? 0 : label_flag::grayed));
    if (state.focused) draw_focus_rect(dc, rect.inflated(-3, -3));
}

void paint_mark(gfx::DeviceContext& dc, const Rect& box, ControlStyle type, const ButtonState& state, bool enabled) {
    const ColorRef ink = system_color(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // The inside turns to the face colour while the button is held down or disabled.
    const ColorRef well = system_color(state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    if (is_radio(type)) {
        // A sunken disc of twelve pixels: shadow arcs above and left, light arcs below and right.
        gfx::SavedDc saved(dc);
        // The disc is filled without an outline, as the arcs drawn next form its edge. SavedDc
        // restores the pen and brush at the end of the branch.
        dc.select_pen(gfx::Pen::null());
        dc.select_brush(gfx::Brush::solid(well));
        dc.ellipse(box);
        // Both halves run between the top right and bottom left corners; swapping start and end
        // picks the other half.
        auto arc = [&](const Rect& r, ColorIndex color, bool upper) {
            dc.select_pen(gfx::Pen::solid(system_color(color)));
            const Point a{r.right, r.top};
            const Point b{r.left, r.bottom};
            if (upper) {
                dc.arc(r, a, b);
            } else {
                dc.arc(r, b, a);
            }
        };
        arc(box, COLOR_BTNSHADOW, true);
        arc(box, COLOR_BTNHIGHLIGHT, false);
        arc(box.inflated(-1, -1), COLOR_3DDKSHADOW, true);
        arc(box.inflated(-1, -1), COLOR_3DLIGHT, false);
        if (state.check != BST_UNCHECKED) {
            dc.select_pen(gfx::Pen::solid(ink));
            dc.select_brush(gfx::Brush::solid(ink));
            // Four pixels less on each side of the twelve-pixel box leave a dot of four.
            dc.ellipse(box.inflated(-4, -4));
        }
        return;
    }
    const Rect inside = draw_edge(dc, box, Edge::sunken);
    fill_color(dc, inside, state.check == BST_INDETERMINATE ? system_color(COLOR_BTNFACE) : well);
    if (state.check == BST_UNCHECKED) return;
    // The third state shows the same tick as the checked one, but in the shadow colour on a
    // face-coloured ground.
    const ColorRef tick = state.check == BST_INDETERMINATE ? system_color(COLOR_BTNSHADOW) : ink;
    // The tick: seven columns three pixels tall, falling for three and rising for four.
    const int32_t x = inside.left + 1;
    const int32_t y = inside.top + 3;
    for (int32_t i = 0; i < 7; ++i) {
        // Measured from y, the columns start at 0, 1, 2 and then 2, 1, 0, -1.
        const int32_t top = i < 3 ? y + i : y + 2 - (i - 3) + 1 - 1;
        fill_color(dc, {x + i, top, x + i + 1, top + 3}, tick);
    }
}

void paint_check(gfx::DeviceContext& dc, WindowId window, const ButtonState& state) {
    const Rect rect = client_rect(window);
    const ControlStyle type = type_of(window);
    fill_system(dc, rect, COLOR_BTNFACE);
    const int32_t size = is_radio(type) ? 12 : 13;
    const bool left_text = (window_style(window) & BS_LEFTTEXT) != 0;
    // Centres the box in the height: 13 pixels in a control of 21 start 4 below its top.
    const int32_t top = rect.top + (rect.height() - size) / 2;
    const Rect box = left_text ? Rect{rect.right - size, top, rect.right, top + size}
                               : Rect{rect.left, top, rect.left + size, top + size};
    paint_mark(dc, box, type, state, is_enabled(window));
    dc.set_text_color(system_color(COLOR_BTNTEXT));
    const std::string text = window_text(window);
    const int32_t width = label_width(dc, text);
    const int32_t height = dc.text_metrics().height;
    // The label has what the box leaves, with four pixels between them, on whichever side
    // BS_LEFTTEXT puts it.
    const Rect label = left_text ? Rect{rect.left, rect.top, box.left - 4, rect.bottom}
                                 : Rect{box.right + 4, rect.top, rect.right, rect.bottom};
    draw_label(dc, label, text, label_flag::vcenter | (is_enabled(window) ? 0 : label_flag::grayed));
    if (state.focused && !text.empty()) {
        const int32_t y = label.top + (label.height() - height) / 2;
        // The rectangle hugs the text rather than the control, and is cut to the control when the
        // text is too long for it.
        draw_focus_rect(dc, Rect{label.left - 1, y, label.left + width + 1, y + height}.intersection(rect));
    }
}

void paint_group(gfx::DeviceContext& dc, WindowId window) {
    // Only the frame and the title are drawn: the controls inside the box show through it.
    const Rect rect = client_rect(window);
    const std::string text = window_text(window);
    const int32_t height = dc.text_metrics().height;
    // The frame starts at half the title's height, so that its upper line runs through the middle
    // of the title.
    draw_edge(dc, {rect.left, rect.top + height / 2, rect.right, rect.bottom}, Edge::etched);
    if (text.empty()) return;
    const Rect label{rect.left + 8, rect.top, rect.left + 8 + label_width(dc, text) + 4, rect.top + height};
    // Wipes out the piece of frame behind the title. The four extra pixels and the shift by two
    // leave a gap of two on either side of the text.
    fill_system(dc, label, COLOR_BTNFACE);
    dc.set_text_color(system_color(COLOR_BTNTEXT));
    draw_label(dc, label.offset({2, 0}), text, is_enabled(window) ? 0 : label_flag::grayed);
}

void paint(WindowId window) {
    PaintDc dc(window);
    if (!dc) return;
    // Chosen before any drawing, since the check box and group box layouts measure text with the
    // font of the context.
    dc->select_font(control_font(window));
    const ButtonState& state = buttons()[window];
    const ControlStyle type = type_of(window);
    if (type == BS_GROUPBOX) {
        paint_group(*dc, window);
    } else if (type == BS_OWNERDRAW) {
        // The parent draws the button; it is told the state of the press and the focus.
        fill_system(*dc, client_rect(window), COLOR_BTNFACE);
        // Lives on the stack and travels as a pointer in lparam, so it holds good only until
        // send_message returns.
        DrawItem draw{.control_type = ODT_BUTTON,
                      .control_id = window_control_id(window),
                      .item_id = 0,
                      .action = ODA_DRAWENTIRE,
                      .state = (state.pushed ? ODS_SELECTED : 0u) | (state.focused ? ODS_FOCUS : 0u) |
                               (is_enabled(window) ? 0u : ODS_DISABLED),
                      .item_window = window,
                      .dc = dc.operator->(),
                      .rect = client_rect(window)};
        send_message(parent_window(window), WM_DRAWITEM, static_cast<WParam>(draw.control_id),
                     reinterpret_cast<LParam>(&draw));
    } else if (is_push(type)) {
        paint_push(*dc, window, state);
    } else {
        paint_check(*dc, window, state);
    }
}

void set_pushed(WindowId window, bool pushed) {
    ButtonState& state = buttons()[window];
    // A drag sends many moves with the same answer; only a real change costs a repaint. The
    // repaint asks for no erasing, as painting fills what it needs.
    if (state.pushed == pushed) return;
    state.pushed = pushed;
    invalidate_rect(window, nullptr, false);
}

void set_check(WindowId window, WParam check) {
    ButtonState& state = buttons()[window];
    if (state.check == check) return;
    state.check = check;
    invalidate_rect(window, nullptr, false);
}

// An automatic radio button takes the check from the others of its group: the siblings from the last WS_GROUP
// before it to the next one.
void check_in_group(WindowId window) {
    const WindowId parent = parent_window(window);
    // A dialog keeps its controls in creation order, the first in front.
    const std::vector<WindowId> siblings = child_windows(parent);
    auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end()) return;
    // Walks back to the nearest sibling with WS_GROUP, this button included, or to the first
    // sibling when none has it. For A (WS_GROUP), B, C, D (WS_GROUP), a click on C starts at A,
    // clears A and B and stops at D.
    auto first = at;
    while (first != siblings.begin() && !(window_style(*first) & WS_GROUP)) --first;
    for (auto it = first; it != siblings.end(); ++it) {
        // The first one may carry WS_GROUP itself, as it opens this group; on a later one the flag
        // opens the next.
        if (it != first && (window_style(*it) & WS_GROUP)) break;
        // The class is compared too, because the same low style bits mean something else in other
        // kinds of control. Plain radio buttons in the group keep their check.
        if (*it != window && type_of(*it) == BS_AUTORADIOBUTTON && window_class_name(*it) == button_class)
            set_check(*it, BST_UNCHECKED);
    }
    set_check(window, BST_CHECKED);
}

// The check changes before the parent hears of the click, so a handler that asks with BM_GETCHECK
// gets the new value. Types that are not automatic only notify, and their check changes when
// BM_SETCHECK is sent.
void clicked(WindowId window) {
    const ControlStyle type = type_of(window);
    ButtonState& state = buttons()[window];
    if (type == BS_AUTOCHECKBOX) set_check(window, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // Goes round from unchecked to checked to indeterminate and back: 0, 1, 2, 0.
    if (type == BS_AUTO3STATE) set_check(window, (state.check + 1) % 3);
    if (type == BS_AUTORADIOBUTTON) check_in_group(window);
    notify_parent(window, BN_CLICKED);
}

// Font messages are answered first. In the switch, a return means that the message is dealt with,
// and a break hands it on to def_window_proc.
LResult procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    LResult answer = 0;
    if (font_message(window, message, wparam, lparam, answer)) return answer;
    const ControlStyle type = type_of(window);
    switch (message) {
        case WM_PAINT: paint(window); return 0;
        // Claims the background as erased without touching it; the paint functions fill their own
        // ground, so the button does not flicker.
        case WM_ERASEBKGND: return 1;
        case WM_NCHITTEST:
            // Lets the mouse through to the controls that the box surrounds.
            if (type == BS_GROUPBOX) return HTTRANSPARENT;
            break;
        case WM_GETDLGCODE:
            if (type == BS_GROUPBOX) return DLGC_STATIC;
            // Tells the dialog code which push button is the default one and which could become
            // it.
            if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (is_radio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        case WM_LBUTTONDOWN:
        // The class asks for double clicks, so the second of two quick presses comes as this
        // message; taken as an ordinary press, it makes its own click.
        case WM_LBUTTONDBLCLK:
            if (type == BS_GROUPBOX) return 0;
            buttons()[window].tracking = true;
            // With the capture, the moves and the release still arrive here when the pointer has
            // left the button.
            set_capture(window);
            if (focus_window() != window) set_focus(window);
            set_pushed(window, true);
            return 0;
        case WM_MOUSEMOVE:
            // While the mouse button is held, the control comes up when the pointer leaves it and
            // goes down again when it returns.
            if (buttons()[window].tracking) set_pushed(window, client_rect(window).contains(lparam_point(lparam)));
            return 0;
        case WM_LBUTTONUP: {
            ButtonState& state = buttons()[window];
            if (!state.tracking) return 0;
            // Cleared before the capture is released, so that a WM_CAPTURECHANGED brought on by
            // the release finds no press to cancel.
            state.tracking = false;
            const bool inside = client_rect(window).contains(lparam_point(lparam));
            if (capture_window() == window) release_capture();
            set_pushed(window, false);
            // A release outside the button is no click. The notification comes last, after the
            // press has been wound up, since the parent may do anything in answer to it.
            if (inside) clicked(window);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture in the middle of a press: the button comes up and no
            // click is sent.
            if (buttons()[window].tracking) {
                buttons()[window].tracking = false;
                set_pushed(window, false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_SPACE && type != BS_GROUPBOX) {
                // Key repeat sends this again while the space bar is held; set_pushed then finds
                // nothing changed.
                buttons()[window].space_down = true;
                set_pushed(window, true);
                return 0;
            }
            break;
        case WM_KEYUP:
            // Without space_down, letting go of a space bar that was pressed in another control
            // would click this one.
            if (wparam == VK_SPACE && buttons()[window].space_down) {
                buttons()[window].space_down = false;
                set_pushed(window, false);
                clicked(window);
                return 0;
            }
            break;
        case WM_CHAR:
            // The space has already acted as a key, so its character goes no further.
            if (wparam == ' ') return 0;
            break;
        case WM_SETFOCUS:
            buttons()[window].focused = true;
            invalidate_rect(window, nullptr, false);
            return 0;
        case WM_KILLFOCUS: {
            // Losing the focus gives up a press by mouse or space bar without a click, so a later
            // release finds neither flag set.
            ButtonState& state = buttons()[window];
            state.focused = false;
            state.space_down = false;
            if (state.tracking && capture_window() == window) release_capture();
            state.tracking = false;
            state.pushed = false;
            invalidate_rect(window, nullptr, false);
            return 0;
        }
        case WM_ENABLE: invalidate_rect(window, nullptr, false); return 0;
        case WM_SETTEXT: {
            // The default handling stores the text first; the repaint then shows the new one.
            const LResult done = def_window_proc(window, message, wparam, lparam);
            invalidate_rect(window, nullptr, false);
            return done;
        }
        // Push buttons and group boxes have no check and answer 0.
        case BM_GETCHECK: return (is_check(type) || is_radio(type)) ? static_cast<LResult>(buttons()[window].check) : 0;
        case BM_SETCHECK:
            if (is_check(type) || is_radio(type)) {
                const bool three = type == BS_3STATE || type == BS_AUTO3STATE;
                // Radio buttons and two-state boxes cannot show the third state, so
                // BST_INDETERMINATE becomes a plain check for them.
                set_check(window, wparam == BST_INDETERMINATE && !three ? BST_CHECKED : std::min<WParam>(wparam, 2));
            }
            return 0;
        case BM_GETSTATE: {
            const ButtonState& state = buttons()[window];
            // The check takes the low two bits and the flags lie above them: a checked button held
            // down without the focus gives 1 | 4 = 5.
            return static_cast<LResult>(state.check) | (state.pushed ? BST_PUSHED : 0) |
                   (state.focused ? BST_FOCUS : 0);
        }
        // Changes the look alone; no click follows and the check stays.
        case BM_SETSTATE: set_pushed(window, wparam != 0); return 0;
        case BM_SETSTYLE:
            // Only the low half, which holds the button's own styles, is replaced. The upper half
            // has the window styles, among them WS_GROUP, on which check_in_group relies.
            set_window_style(window, (window_style(window) & ~0xFFFFu) | (static_cast<uint32_t>(wparam) & 0xFFFF));
            if (lparam) invalidate_rect(window, nullptr, false);
            return 0;
        case BM_CLICK:
            // Acts as a finished click without showing a press; a disabled button ignores it.
            if (is_enabled(window)) clicked(window);
            return 0;
        case WM_NCDESTROY:
            // The last message of a window: without this the table would keep an entry for each
            // button that is gone. The break still passes the message on.
            buttons().erase(window);
            forget_control_font(window);
            break;
        default: break;
    }
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

// Must run before a button window is created by this class name. CS_DBLCLKS is what brings
// WM_LBUTTONDBLCLK to the procedure.
void register_button_class() {
    (void)register_class(
        {.name = button_class, .style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC, .procedure = procedure});
}

}  // namespace qs::ui::detail
