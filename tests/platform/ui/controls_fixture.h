/*
 * Opens a dialog from template text and plays the user against it. Host input is queued by click,
 * type and key, each of which then pumps until the queue is empty, and the dialog's callback
 * records what the controls report. Tests read those records afterwards, so open must come before
 * any of the input helpers.
 */
#include "platform/os/virtual_keys.h"
#include "platform/ui/dialogs.h"
#include "ui_fixture.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;

// A modeless dialog made from a template's source, fed by the fixture's loop through is_dialog_message.
class Controls : public UiTest {
protected:
    WindowId open(std::string_view source) {
        std::string error;
        auto layout = parse_dialog_template(source, &error);
        EXPECT_TRUE(layout) << error;
        layout->style |= WS_VISIBLE;
        dialog = create_dialog(*layout, owner, [this](WindowId, MessageId m, WParam w, LParam l) -> LResult {
            if (m == WM_COMMAND) {
                commands.push_back(w);
                if ((w & 0xFFFF) == IDCANCEL) escape_lparam = l;
            }
            if (m == WM_MEASUREITEM) reinterpret_cast<MeasureItem*>(l)->item_height = 20;
            if (m == WM_DRAWITEM) drawn.push_back(*reinterpret_cast<const DrawItem*>(l));
            // A non-zero answer marks a message as handled; WM_COMMAND is recorded but left
            // unhandled.
            return m == WM_MEASUREITEM || m == WM_DRAWITEM;
        });
        pump();
        return dialog;
    }
    void pump() {
        Message message;
        while (peek_message(message, {}, 0, 0, PM_REMOVE)) {
            // The dialog gets first refusal, which is how Tab, Enter and Escape become navigation.
            // What it declines takes the ordinary route.
            if (is_window(dialog) && is_dialog_message(dialog, message)) continue;
            translate_message(message);
            dispatch_message(message);
        }
    }
    host::HostWindow host_window() { return host_of(dialog); }
    // Host clicks count from the dialog's client origin: edges 110 and 150 with the origin at 100
    // give 130 - 100 = 30.
    Point centre_of(int32_t id) {
        const Rect r = window_rect(dialog_item(dialog, id));
        const Point content = client_to_screen(dialog, {});
        return {(r.left + r.right) / 2 - content.x, (r.top + r.bottom) / 2 - content.y};
    }
    void click(int32_t id) {
        host.click(host_window(), centre_of(id));
        pump();
    }
    void type(std::string_view text) {
        host.type(host_window(), text);
        pump();
    }
    void key(uint8_t virtual_key, uint8_t character = 0) {
        host.key_down(host_window(), virtual_key, character);
        host.key_up(host_window(), virtual_key);
        pump();
    }
    // The low word of a command is the control's id and the high word its code, kept in order of
    // arrival. An id of -1 never matches, since the low word is compared as 0 to 65535.
    std::vector<uint16_t> notifications(int32_t id) const {
        std::vector<uint16_t> codes;
        for (const WParam w : commands)
            if (static_cast<int32_t>(w & 0xFFFF) == id) codes.push_back(static_cast<uint16_t>(w >> 16));
        return codes;
    }

    WindowId owner = top({0, 0, 640, 480}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    WindowId dialog{};
    std::vector<WParam> commands;
    // Starts at -1 so that a command carrying 0 can be told from none.
    LParam escape_lparam = -1;    // of the last IDCANCEL command
    std::vector<DrawItem> drawn;  // what owner-drawn controls asked the dialog to draw
};

}  // namespace
}  // namespace qs::ui::test
