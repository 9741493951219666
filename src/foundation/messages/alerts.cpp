#include "foundation/messages/alerts.h"

#include <algorithm>
#include <cstdio>

#include "foundation/messages/fatal_error.h"
#include "foundation/messages/string_table.h"
#include "platform/host/sdl_host.h"
#include "platform/os/codepage.h"
#include "platform/ui/windows.h"

namespace qs {
namespace {

constexpr int quit_button = 2;  // of alert 207
// The fatal error that ends the player when not even the missing-alert alert can be shown.
constexpr int missing_alert_fatal_line = 272;

AlertPresenter& presenter() {
    static AlertPresenter installed;
    return installed;
}

void expand(const AlertTemplate& alert, std::string_view text, std::span<const FormatArgument> arguments, size_t& next,
            size_t limit, std::string& out) {
    for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
        const bool escape = text[i] == '%' && i + 1 < text.size();
        if (escape && text[i + 1] == 'm') {
            const uint32_t number = next < arguments.size() ? arguments[next++].word() : 0;
            if (number >= 1 && number <= alert.subtexts.size()) {
                expand(alert, alert.subtexts[number - 1], arguments, next, limit, out);
            }
            ++i;
        } else if (escape && text[i + 1] == '%') {
            // "%%m" is a percent sign and an m for the formatter, not a sub-text.
            out.append(text.substr(i, std::min<size_t>(2, limit - out.size())));
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
}

// The label as shown, or nullopt for a hidden button; a leading digit 1 to 3 gives the place instead.
std::optional<AlertButton> button_of(int id, std::string_view label) {
    if (label.empty()) return std::nullopt;
    size_t place = static_cast<size_t>(id - 1);
    if (label.front() >= '1' && label.front() <= '3') {
        place = static_cast<size_t>(label.front() - '1');
        label.remove_prefix(1);
    }
    return AlertButton{id, std::string{label}, place};
}

std::optional<int> show(AlertNumber number, std::span<const FormatArgument> arguments) {
    const AlertTemplate* alert = msg_find_template(number);
    if (alert == nullptr) return std::nullopt;
    const ExpandedText expanded = msg_expand_subtexts(*alert, alert->text, arguments);
    std::array<char, alert_text_room> text;
    const size_t length = vaprintf(text, expanded.text, arguments.subspan(expanded.used));
    const AlertBox box{std::string{res_string(product_name_string)}, alert->icon, alert->labels, {text.data(), length}};
    if (ui::ui_started()) ui::message_beep();
    return msg_present(box);
}

}  // namespace

ExpandedText msg_expand_subtexts(const AlertTemplate& alert, std::string_view text,
                                 std::span<const FormatArgument> arguments, size_t room) {
    ExpandedText expanded;
    expand(alert, text, arguments, expanded.used, room > 0 ? room - 1 : 0, expanded.text);
    return expanded;
}

AlertBox::AlertBox(std::string caption, AlertIcon icon, const std::array<std::string, alert_button_count>& labels,
                   std::string text)
    : caption_(std::move(caption)), icon_(icon), text_(std::move(text)) {
    for (size_t i = 0; i < labels.size(); ++i) {
        if (auto button = button_of(static_cast<int>(i + 1), labels[i])) buttons_.push_back(std::move(*button));
    }
    std::stable_sort(buttons_.begin(), buttons_.end(),
                     [](const AlertButton& a, const AlertButton& b) { return a.place < b.place; });
}

bool AlertBox::has_button(int id) const {
    return std::any_of(buttons_.begin(), buttons_.end(), [id](const AlertButton& button) { return button.id == id; });
}

std::optional<int> AlertBox::command(int id) const {
    constexpr int escape_button = 2;
    if (id == escape_button && !has_button(escape_button)) return std::nullopt;
    if (id < 1 || id > static_cast<int>(alert_button_count)) return std::nullopt;
    return id;
}

void msg_set_alert_presenter(AlertPresenter installed) { presenter() = std::move(installed); }

std::optional<int> msg_present(const AlertBox& box) {
    const std::string line = std::string{box.caption()} + ": " + std::string{box.text()} + "\n";
    std::fputs(os::utf8_from_ansi(line).c_str(), stderr);
    if (!presenter() || host::sdl_host_is_headless()) return box.default_button();
    return presenter()(box);
}

int msg_valert(AlertNumber number, std::span<const FormatArgument> arguments) {
    if (const std::optional<int> answer = show(number, arguments)) return *answer;
    if (number != alert::missing_alert) {
        const FormatArgument missing[] = {FormatArgument{uint32_t{static_cast<uint16_t>(number)}}};
        const std::optional<int> answer = show(alert::missing_alert, missing);
        if (answer && *answer != quit_button) return 1;
    }
    err_fatal("%s, %d", "message", missing_alert_fatal_line);
}

bool msg_set_button_label(WindowId box, int id, const std::array<std::string, alert_button_count>& labels) {
    if (id < 1 || id > static_cast<int>(alert_button_count)) return false;
    const WindowId control = ui::child_by_id(box, id);
    const std::optional<AlertButton> button = button_of(id, labels[static_cast<size_t>(id - 1)]);
    if (!button) {
        ui::show_window(control, ui::SW_HIDE);
        return false;
    }
    ui::set_window_text(control, button->label);
    return true;
}

ButtonRow msg_layout_buttons(const ButtonRowRequest& request, std::span<const AlertButton> buttons) {
    const int32_t margin_unit = 3 * request.base_unit;
    const int32_t gap = 3 * request.base_unit / 2;
    const int32_t narrowest = 9 * request.base_unit;
    const int32_t width = request.client_width;

    std::array<Rect, alert_button_count> places = request.place_rects;
    const auto place_of = [&](const AlertButton& button) -> Rect& { return places[button.place]; };
    const auto move_to = [](Rect& rect, int32_t left) { rect = Rect::at({left, rect.top}, rect.size()); };
    if (buttons.size() == 1) {
        Rect& only = place_of(buttons[0]);
        move_to(only, (width - only.width()) / 2);
    } else if (buttons.size() == 2) {
        Rect& first = place_of(buttons[0]);
        Rect& second = place_of(buttons[1]);
        if (gap + first.width() / 2 + second.width() / 2 < width / 3) {
            move_to(first, width / 3 - first.width() / 2);
            move_to(second, 2 * width / 3 - first.width() / 2);
        } else {
            move_to(first, (width - gap) / 2 - first.width());
            move_to(second, (width + gap) / 2);
        }
    }

    ButtonRow row;
    bool fits = true;
    for (const AlertButton& button : buttons) {
        const Rect& rect = place_of(button);
        row.buttons.emplace_back(button.id, rect);
        fits = fits && rect.width() >= request.label_widths[static_cast<size_t>(button.id - 1)] + margin_unit;
    }
    if (fits) return row;

    int32_t labels = 0;
    for (const AlertButton& button : buttons) labels += request.label_widths[static_cast<size_t>(button.id - 1)];
    int32_t margin = (width - static_cast<int32_t>(buttons.size() + 1) * gap - 3 * margin_unit - labels) / 2;
    if (margin < 0) {
        row.widen_by = -2 * margin;
        margin = 0;
    }
    int32_t x = margin + gap;
    row.buttons.clear();
    for (const AlertButton& button : buttons) {
        const Rect& rect = place_of(button);
        const int32_t button_width =
            std::max(narrowest, request.label_widths[static_cast<size_t>(button.id - 1)] + margin_unit);
        row.buttons.emplace_back(button.id, Rect::at({x, rect.top}, {button_width, rect.height()}));
        x += button_width + gap;
    }
    return row;
}

}  // namespace qs
