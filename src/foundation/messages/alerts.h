// Numbered alerts: a template's text with its sub-texts chosen and its values filled in, shown in a box with up to
// three buttons. The box itself belongs to the dialog layer, which installs a presenter; until one is installed,
// and whenever nobody can answer, an alert takes its default button. Every alert's text also goes to standard
// error.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/alert_template.h"
#include "foundation/strings/formatted_output.h"
#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"

namespace qs {

// Room for an alert's text, its NUL included, before and after formatting.
inline constexpr size_t alert_text_room = 300;

// Copies the text with each "%m" replaced by the sub-text whose number is the next argument, itself expanded the
// same way; stops when only one character of room is left. `used` counts the arguments taken as sub-text numbers.
struct ExpandedText {
    std::string text;
    size_t used = 0;
};
ExpandedText msg_expand_subtexts(const AlertTemplate& alert, std::string_view text,
                                 std::span<const FormatArgument> arguments, size_t room = alert_text_room);

struct AlertButton {
    int id;             // 1 to 3, what the box answers
    std::string label;  // as shown, without the digit that gave its place
    size_t place;       // 0 for the leftmost
};

// An alert as its box shows it.
class AlertBox {
public:
    AlertBox(std::string caption, AlertIcon icon, const std::array<std::string, alert_button_count>& labels,
             std::string text);

    std::string_view caption() const { return caption_; }
    AlertIcon icon() const { return icon_; }
    std::string_view text() const { return text_; }
    // The visible buttons, leftmost first.
    std::span<const AlertButton> buttons() const { return buttons_; }
    bool has_button(int id) const;
    // The leftmost button, which Enter presses and which an alert nobody can answer takes.
    int default_button() const { return buttons_.empty() ? 1 : buttons_.front().id; }

    // The answer of the box to a button's command, or nullopt while it stays open. Esc is the command of button
    // 2, so it closes the box only when that button is there.
    std::optional<int> command(int id) const;

private:
    std::string caption_;
    AlertIcon icon_;
    std::string text_;
    std::vector<AlertButton> buttons_;
};

// Shows the box modally and answers the button pressed, or nullopt when no box could be shown.
using AlertPresenter = std::function<std::optional<int>(const AlertBox&)>;
void msg_set_alert_presenter(AlertPresenter installed);

// Shows a box through the presenter; takes its default button when there is none, or when the display is one that
// nobody sees (SDL_VIDEODRIVER=dummy). Echoes the text to standard error.
std::optional<int> msg_present(const AlertBox& box);

// Shows alert `number` (with a beep; the presenter shows and does not beep): the leading arguments are the sub-text
// numbers of its "%m"s in order, the others the values of its format. The answer is the button pressed, 1 to 3. An
// alert that cannot be shown is reported by alert 207; when that one cannot be shown either, or the user quits, it is a
// fatal error.
int msg_valert(AlertNumber number, std::span<const FormatArgument> arguments);

template <typename... Arguments>
int msg_alert(AlertNumber number, const Arguments&... arguments) {
    const FormatArgument list[] = {FormatArgument{arguments}..., FormatArgument{}};
    return msg_valert(number, std::span<const FormatArgument>{list, sizeof...(Arguments)});
}

// Puts label `id` (1 to 3) into the box's button control of that id, without the digit that gives its place, or
// hides the control when the label is empty; whether the button is shown.
bool msg_set_button_label(WindowId box, int id, const std::array<std::string, alert_button_count>& labels);

// The row of buttons: each visible button moved to the rectangle of its place in the template, one or two buttons
// spread over the width, and the row laid out afresh, widening the box when it must, where a label does not fit.
struct ButtonRowRequest {
    int32_t base_unit;                                     // the horizontal dialog base unit
    int32_t client_width;                                  // of the box
    std::array<Rect, alert_button_count> place_rects;      // the template's rectangles, leftmost first
    std::array<int32_t, alert_button_count> label_widths;  // by button id - 1, in the box's button font
};
struct ButtonRow {
    std::vector<std::pair<int, Rect>> buttons;  // button id and rectangle, leftmost first
    int32_t widen_by = 0;                       // the box grows by this and moves left by half of it
};
ButtonRow msg_layout_buttons(const ButtonRowRequest& request, std::span<const AlertButton> buttons);

}  // namespace qs
