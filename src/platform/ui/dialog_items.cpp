// The small operations on a dialog's items: by control id, their texts, numbers and checks.
#include <charconv>

#include "platform/ui/dialogs.h"

namespace qs::ui {

WindowId dialog_item(WindowId dialog, int32_t id) { return child_by_id(dialog, id); }

// A missing item answers 0, which a caller cannot tell from a control that itself answered 0.
LResult send_dialog_item_message(WindowId dialog, int32_t id, MessageId message, WParam wparam, LParam lparam) {
    const WindowId item = dialog_item(dialog, id);
    return item == WindowId::none ? 0 : send_message(item, message, wparam, lparam);
}

bool set_dialog_item_text(WindowId dialog, int32_t id, std::string_view text) {
    const WindowId item = dialog_item(dialog, id);
    return item != WindowId::none && set_window_text(item, text);
}

// The text is fetched by messages, so a control that keeps its own text can answer for itself. A
// missing item gives an empty string.
std::string dialog_item_text(WindowId dialog, int32_t id) {
    const WindowId item = dialog_item(dialog, id);
    if (item == WindowId::none) return {};
    const LResult length = send_message(item, WM_GETTEXTLENGTH);
    // One more than the length leaves room for the terminator: "12" needs a buffer of 3. A
    // negative answer counts as 0.
    std::string text(static_cast<size_t>(std::max<LResult>(length, 0)) + 1, '\0');
    const LResult got = send_message(item, WM_GETTEXT, text.size(), reinterpret_cast<LParam>(text.data()));
    // The control may have copied less than it announced, so the string is cut to what arrived,
    // which also drops the terminator.
    text.resize(static_cast<size_t>(std::max<LResult>(got, 0)));
    return text;
}

std::optional<int32_t> dialog_item_int(WindowId dialog, int32_t id, bool is_signed) {
    std::string text = dialog_item_text(dialog, id);
    // Leading and trailing blanks are allowed, as the system allows them.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    // For " 42 " the first digit is at 1 and the last at 2, so two characters from 1 are kept.
    const std::string_view digits = std::string_view(text).substr(first, last - first + 1);
    if (is_signed) {
        int32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Text left over after the number, as in "12a", and a number too large for the type both
        // give no value.
        if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    }
    if (!digits.empty() && digits.front() == '-') return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // Values above 2147483647 come back negative, 4294967295 as -1; the caller casts to uint32_t
    // to get them back.
    return static_cast<int32_t>(value);
}

bool check_dialog_button(WindowId dialog, int32_t id, WParam check) {
    const WindowId item = dialog_item(dialog, id);
    if (item == WindowId::none) return false;
    send_message(item, BM_SETCHECK, check);
    return true;
}

WParam is_dialog_button_checked(WindowId dialog, int32_t id) {
    return static_cast<WParam>(send_dialog_item_message(dialog, id, BM_GETCHECK));
}

// Ids in the range that have no control are skipped. An id outside the range, or without a
// control, leaves each button found unchecked and answers false.
bool check_radio_button(WindowId dialog, int32_t first, int32_t last, int32_t id) {
    bool found = false;
    for (int32_t button = first; button <= last; ++button) {
        const WindowId item = dialog_item(dialog, button);
        if (item == WindowId::none) continue;
        send_message(item, BM_SETCHECK, button == id ? BST_CHECKED : BST_UNCHECKED);
        found |= button == id;
    }
    return found;
}

}  // namespace qs::ui
