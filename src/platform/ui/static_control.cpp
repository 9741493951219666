// The static control: a label left, centred or right, with or without word wrap; a standard icon; filled and framed
// rectangles and etched lines.
#include <charconv>
#include <map>

#include "platform/ui/control_look.h"
#include "platform/ui/control_parts.h"
#include "platform/ui/window_dc.h"

namespace qs::ui::detail {

namespace {

// Holds an entry only for windows that were sent STM_SETICON; the others take their icon from
// their text.
std::map<WindowId, uint32_t>& icons() {
    static std::map<WindowId, uint32_t> table;
    return table;
}

// An icon static names its icon in its text: "#32515", or one of the standard ids' names.
uint32_t icon_of_text(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number counts only if it uses up the whole text: "32515" passes with or without the "#",
    // while "12ab", an empty text or a number too large for 32 bits goes on to the names and,
    // matching none, ends as IDI_APPLICATION.
    if (error == std::errc{} && end == text.data() + text.size()) return number;
    if (text == "IDI_HAND") return IDI_HAND;
    if (text == "IDI_QUESTION") return IDI_QUESTION;
    if (text == "IDI_EXCLAMATION") return IDI_EXCLAMATION;
    if (text == "IDI_ASTERISK") return IDI_ASTERISK;
    return IDI_APPLICATION;
}

void paint(WindowId window) {
    PaintDc dc(window);
    if (!dc) return;
    const Rect rect = client_rect(window);
    const WindowStyle style = window_style(window);
    const ControlStyle type = style & SS_TYPEMASK;
    switch (type) {
        case SS_ICON: {
            fill_system(*dc, rect, COLOR_BTNFACE);
            const auto found = icons().find(window);
            // An icon set by message wins over the one named in the text.
            draw_standard_icon(*dc, {}, found == icons().end() ? icon_of_text(window_text(window)) : found->second);
            return;
        }
        case SS_BLACKRECT: fill_system(*dc, rect, COLOR_WINDOWFRAME); return;
        case SS_GRAYRECT: fill_system(*dc, rect, COLOR_BTNSHADOW); return;
        case SS_WHITERECT: fill_system(*dc, rect, COLOR_BTNHIGHLIGHT); return;
        case SS_BLACKFRAME: dc->frame_rect(rect, gfx::Brush::solid(system_color(COLOR_WINDOWFRAME))); return;
        case SS_GRAYFRAME: dc->frame_rect(rect, gfx::Brush::solid(system_color(COLOR_BTNSHADOW))); return;
        case SS_WHITEFRAME: dc->frame_rect(rect, gfx::Brush::solid(system_color(COLOR_BTNHIGHLIGHT))); return;
        case SS_ETCHEDFRAME: draw_edge(*dc, rect, Edge::etched); return;
        // Two lines of one pixel each, dark above light: with the top at 0 they fill rows 0 and 1,
        // however tall the control is.
        case SS_ETCHEDHORZ:
            fill_system(*dc, {rect.left, rect.top, rect.right, rect.top + 1}, COLOR_BTNSHADOW);
            fill_system(*dc, {rect.left, rect.top + 1, rect.right, rect.top + 2}, COLOR_BTNHIGHLIGHT);
            return;
        default: break;
    }
    // The background has to be filled here, as the procedure answers WM_ERASEBKGND without
    // drawing.
    fill_system(*dc, rect, COLOR_BTNFACE);
    Rect inside = rect;
    if (style & SS_SUNKEN) inside = draw_edge(*dc, rect, Edge::sunken_thin);
    dc->select_font(control_font(window));
    dc->set_text_color(system_color(COLOR_WINDOWTEXT));
    uint32_t flags = 0;
    if (type == SS_CENTER) flags |= label_flag::center;
    if (type == SS_RIGHT) flags |= label_flag::right;
    // Other types that get this far are drawn from the left without wrapping.
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) flags |= label_flag::wrap;
    if (style & SS_NOPREFIX) flags |= label_flag::no_prefix;
    if (!is_enabled(window)) flags |= label_flag::grayed;
    draw_label(*dc, inside, window_text(window), flags);
}

LResult procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    LResult answer = 0;
    if (font_message(window, message, wparam, lparam, answer)) return answer;
    switch (message) {
        case WM_PAINT: paint(window); return 0;
        // Reports the background as erased although nothing was drawn; paint covers the whole
        // client area for text and icons, while frames and etched lines leave the rest as it was.
        case WM_ERASEBKGND: return 1;
        // Lets the mouse through to the window underneath, so a label takes no clicks.
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_SETTEXT: {
            const LResult done = def_window_proc(window, message, wparam, lparam);
            // The text is read afresh at each paint, so a new one shows only after this; for an
            // icon static it may also change the icon.
            invalidate_rect(window, nullptr, true);
            return done;
        }
        case WM_ENABLE: invalidate_rect(window, nullptr, true); return 0;
        case STM_SETICON: {
            const auto found = icons().find(window);
            // Copied before the assignment below overwrites the same entry; 0 means no icon had
            // been set.
            const LResult previous = found == icons().end() ? 0 : found->second;
            icons()[window] = static_cast<uint32_t>(wparam);
            invalidate_rect(window, nullptr, true);
            return previous;
        }
        case STM_GETICON: {
            const auto found = icons().find(window);
            return found == icons().end() ? 0 : found->second;
        }
        // Drops what is kept per window, or a later window with the same id would inherit the
        // icon; the default procedure still gets the message.
        case WM_NCDESTROY:
            icons().erase(window);
            forget_control_font(window);
            break;
        default: break;
    }
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

// No class background is given, and none is needed, since the procedure answers WM_ERASEBKGND
// itself.
void register_static_class() {
    (void)register_class({.name = static_class, .style = CS_GLOBALCLASS, .procedure = procedure});
}

}  // namespace qs::ui::detail
