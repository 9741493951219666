// What the control classes share: their registration, notifications and fonts.
#include <map>

#include "platform/ui/control_look.h"
#include "platform/ui/control_parts.h"

namespace qs::ui {

namespace {

// Holds an entry just for controls that were sent WM_SETFONT. Being a local static, the table is
// built on first use and does not depend on the order in which other globals start.
std::map<WindowId, gfx::FontId>& fonts() {
    static std::map<WindowId, gfx::FontId> table;
    return table;
}

}  // namespace

void register_control_classes() {
    detail::register_static_class();
    detail::register_button_class();
    detail::register_edit_class();
    detail::register_list_box_class();
    detail::register_combo_box_class();
}

void notify_parent(WindowId control, uint16_t notification) {
    const WindowId parent = parent_window(control);
    // A control without a parent has nobody to tell, and the notification is dropped.
    if (parent == WindowId::none) return;
    send_message(parent, WM_COMMAND, command_wparam(window_control_id(control), notification),
                 static_cast<LParam>(raw(control)));
}

namespace detail {

gfx::FontId control_font(WindowId control) {
    const auto found = fonts().find(control);
    // The table keeps ids, not fonts, so an id can outlive its font. Such a control falls back to
    // the dialog font instead of drawing with a dead id.
    if (found != fonts().end() && gfx::find_font(found->second)) return found->second;
    return dialog_font();
}

// When this answers false, `answer` is left untouched and the control must handle the message
// itself.
bool font_message(WindowId control, MessageId message, WParam wparam, LParam lparam, LResult& answer) {
    if (message == WM_SETFONT) {
        fonts()[control] = gfx::FontId{static_cast<uint32_t>(wparam)};
        // A nonzero lParam asks for an immediate repaint in the new font.
        if (lparam) invalidate_rect(control, nullptr, true);
        answer = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        const auto found = fonts().find(control);
        // Answers 0 when no font was set, not the dialog font that control_font would choose, so
        // the sender can tell the two cases apart.
        answer = found == fonts().end() ? 0 : static_cast<LResult>(raw(found->second));
        return true;
    }
    return false;
}

// Belongs to the end of a control's life: an entry left behind would pass its font to a later
// window with the same id. Erasing a control that has no entry does nothing.
void forget_control_font(WindowId control) { fonts().erase(control); }

void draw_standard_icon(gfx::DeviceContext& dc, Point at, uint32_t icon) {
    gfx::SavedDc saved(dc);
    const Rect box = Rect::at(at, {32, 32});
    auto disc = [&](const Rect& r, ColorRef fill, ColorRef edge) {
        dc.select_pen(gfx::Pen::solid(edge));
        dc.select_brush(gfx::Brush::solid(fill));
        dc.ellipse(r);
    };
    // The alignment centres the text across, but vertically it hangs from its top, so half the
    // line height is taken off by hand.
    auto glyph = [&](std::string_view text, ColorRef color, int32_t size, Point centre) {
        gfx::LogFont log_font;
        log_font.height = -size;
        log_font.weight = gfx::font_weight::bold;
        log_font.face_name = "Times New Roman";
        const gfx::FontId font = gfx::create_font(log_font);
        dc.select_font(font);
        dc.set_text_color(color);
        dc.set_background_mode(gfx::BackgroundMode::transparent);
        dc.set_text_align(gfx::text_align::center | gfx::text_align::top);
        const int32_t height = dc.text_metrics().height;
        dc.text_out({centre.x, centre.y - height / 2}, text);
        // The font lives for this one glyph and is deselected before it is deleted, so the context
        // is not left holding a deleted font.
        dc.select_font(gfx::FontId::none);
        (void)gfx::delete_font(font);
    };
    switch (icon) {
        case IDI_HAND: {
            disc(box.inflated(-1, -1), rgb(255, 0, 0), rgb(128, 0, 0));
            // The white cross of a stop.
            dc.select_pen(gfx::Pen::solid(colors::white, 3));
            // Both strokes run between 10 and 21, whose midpoint 15.5 is the middle of the pixels
            // 0 to 31.
            dc.move_to({at.x + 10, at.y + 10});
            dc.line_to({at.x + 21, at.y + 21});
            dc.move_to({at.x + 21, at.y + 10});
            dc.line_to({at.x + 10, at.y + 21});
            break;
        }
        case IDI_EXCLAMATION: {
            const Point triangle[] = {{at.x + 16, at.y + 1}, {at.x + 31, at.y + 29}, {at.x + 1, at.y + 29}};
            dc.select_pen(gfx::Pen::solid(colors::black));
            dc.select_brush(gfx::Brush::solid(rgb(255, 255, 0)));
            dc.polygon(triangle);
            // Centred at 18 rather than 16, because the triangle is widest towards its base.
            glyph("!", colors::black, 20, {at.x + 16, at.y + 18});
            break;
        }
        case IDI_QUESTION:
            disc(box.inflated(-1, -1), colors::white, colors::black);
            glyph("?", rgb(0, 0, 255), 22, {at.x + 16, at.y + 16});
            break;
        case IDI_ASTERISK:
            disc(box.inflated(-1, -1), colors::white, colors::black);
            glyph("i", rgb(0, 0, 255), 22, {at.x + 16, at.y + 16});
            break;
        // Any id not handled above ends here too, so an unknown icon still shows something.
        default:
            // The application's icon: a small window.
            fill_color(dc, box.inflated(-3, -5), colors::white);
            dc.frame_rect(box.inflated(-3, -5), gfx::Brush::solid(colors::black));
            // The frame lies 3 pixels in from the sides and 5 from the top; the title band starts
            // one pixel further in, which leaves the frame visible around it.
            fill_color(dc, {box.left + 4, box.top + 6, box.right - 4, box.top + 10}, rgb(0, 0, 128));
            break;
    }
}

}  // namespace detail

}  // namespace qs::ui
