// The message box, laid out as the system lays it out: the icon at the top left, the text wrapped beside it, the
// buttons centred in a row below, all in dialog units of the dialog font.
#include "platform/ui/message_box.h"

#include <algorithm>

#include "platform/ui/control_look.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_dc.h"

namespace qs::ui {

namespace {

// In dialog units: the margins, the gap between the icon and the text, a button's size and the gap between
// buttons.
inline constexpr int32_t margin = 7;
inline constexpr int32_t icon_gap = 7;
inline constexpr int32_t button_width = 50;
inline constexpr int32_t button_height = 14;
inline constexpr int32_t button_gap = 4;
// The widest a line of text may be, in pixels, before it wraps.
inline constexpr int32_t widest_text = 420;

std::vector<BoxButton> buttons_of(MessageBoxFlags type) {
    switch (type) {
        case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
        case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
        case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        default: return {{"OK", IDOK}};
    }
}

uint32_t icon_of(MessageBoxFlags flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return 0;
    }
}

inline constexpr int32_t text_id = 0xFFFF;
inline constexpr int32_t icon_id = 20;

DialogTemplate layout_of(const ButtonBox& box) {
    const Size base = dialog_base_units(dialog_font());
    auto units_x = [&](int32_t pixels) { return (pixels * 4 + base.width - 1) / base.width; };
    auto units_y = [&](int32_t pixels) { return (pixels * 8 + base.height - 1) / base.height; };
    gfx::DeviceContext dc;
    dc.select_font(dialog_font());
    // The text wraps at the widest line allowed; the box is as wide as its longest line.
    int32_t text_width = 0;
    const std::vector<std::string> lines = wrap_lines(dc, box.text, widest_text);
    for (const std::string& line : lines) text_width = std::max(text_width, dc.text_extent(line).width);
    const int32_t text_height = static_cast<int32_t>(lines.size()) * dc.text_metrics().height;
    const int32_t icon_units_x = box.icon ? units_x(32) + icon_gap : 0;
    const int32_t icon_units_y = box.icon ? units_y(32) : 0;
    const int32_t text_units_x = units_x(text_width) + 2;
    const int32_t text_units_y = units_y(text_height);
    const auto count = static_cast<int32_t>(box.buttons.size());
    const int32_t row = count * button_width + std::max(0, count - 1) * button_gap;
    const int32_t inner = std::max(icon_units_x + text_units_x, row);
    const int32_t top_height = std::max(icon_units_y, text_units_y);

    DialogTemplate layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    layout.caption = box.caption;
    layout.rect = {0, 0, inner + 2 * margin, margin + top_height + margin + button_height + margin};
    if (box.icon) {
        layout.items.push_back({.class_name = static_class,
                                .text = "#" + std::to_string(box.icon),
                                .id = icon_id,
                                .style = WS_CHILD | WS_VISIBLE | SS_ICON,
                                .rect = Rect::at({margin, margin}, {units_x(32), units_y(32)})});
    }
    // A short text stands level with the middle of the icon.
    const int32_t text_top = margin + std::max(0, (icon_units_y - text_units_y) / 2);
    layout.items.push_back({.class_name = static_class,
                            .text = box.text,
                            .id = text_id,
                            .style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                            .rect = Rect::at({margin + icon_units_x, text_top}, {text_units_x, text_units_y})});
    int32_t x = margin + (inner - row) / 2;
    const int32_t y = margin + top_height + margin;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const bool is_default = i == box.default_button;
        layout.items.push_back({.class_name = button_class,
                                .text = box.buttons[i].label,
                                .id = box.buttons[i].id,
                                .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                                         (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                .rect = Rect::at({x, y}, {button_width, button_height})});
        x += button_width + button_gap;
    }
    return layout;
}

}  // namespace

int32_t button_box(WindowId owner, const ButtonBox& box) {
    if (box.buttons.empty()) return 0;
    const size_t chosen = std::min(box.default_button, box.buttons.size() - 1);
    if (!dialogs_can_be_answered()) return box.buttons[chosen].id;
    const DialogTemplate layout = layout_of(box);
    const intptr_t answer =
        dialog_box(layout, owner, [&box, chosen](WindowId dialog, MessageId message, WParam wparam, LParam) -> LResult {
            if (message == WM_INITDIALOG) {
                set_dialog_focus(dialog, dialog_item(dialog, box.buttons[chosen].id));
                return 0;
            }
            if (message != WM_COMMAND) return 0;
            const auto id = static_cast<int32_t>(static_cast<uint16_t>(wparam));
            // Escape and the close box come as IDCANCEL: a button of that id answers them, else the box's escape.
            const bool is_button =
                std::any_of(box.buttons.begin(), box.buttons.end(), [id](const BoxButton& b) { return b.id == id; });
            if (is_button) {
                end_dialog(dialog, id);
            } else if (id == IDCANCEL && box.escape_id) {
                end_dialog(dialog, box.escape_id);
            }
            return 1;
        });
    return answer < 0 ? box.buttons[chosen].id : static_cast<int32_t>(answer);
}

int32_t message_box(WindowId owner, std::string_view text, std::string_view caption, MessageBoxFlags flags) {
    ButtonBox box;
    box.caption = caption.empty() ? std::string("Error") : std::string(caption);
    box.text = std::string(text);
    box.icon = icon_of(flags);
    box.buttons = buttons_of(flags & MB_TYPEMASK);
    box.default_button = std::min<size_t>((flags & MB_DEFMASK) >> 8, box.buttons.size() - 1);
    // Escape means Cancel where there is one, and OK when OK stands alone.
    for (const BoxButton& button : box.buttons)
        if (button.id == IDCANCEL) box.escape_id = IDCANCEL;
    if ((flags & MB_TYPEMASK) == MB_OK) box.escape_id = IDOK;
    return button_box(owner, box);
}

}  // namespace qs::ui
