#include "app/alert_box.h"

#include <gtest/gtest.h>

#include "foundation/messages/alerts.h"
#include "platform/host/scripted_host.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/windows.h"

namespace qs {
namespace {

class AlertBoxes : public ::testing::Test {
protected:
    AlertBoxes() : installed_(host) {
        ui::ui_start(host);
        app_install_alert_box([] { return WindowId::none; });
    }
    ~AlertBoxes() override {
        msg_set_alert_presenter(nullptr);
        ui::ui_stop();
    }
    // A key for the box once it is up, from a timer: the box's loop never starves while its caret and timers run.
    void then_key(uint8_t virtual_key, uint8_t character) {
        ui::set_timer({}, 0, 30, [this, virtual_key, character](WindowId, uint32_t id, uint32_t) {
            auto* test = this;
            const uint8_t key = virtual_key;
            const uint8_t typed = character;
            ui::kill_timer({}, id);
            const WindowId box = ui::active_window();
            test->caption = ui::window_text(box);
            test->host.key_down(ui::host_window_of(box), key, typed);
            test->host.key_up(ui::host_window_of(box), key);
        });
    }

    host::ScriptedHost host;
    std::string caption;

private:
    host::Installed installed_;
};

TEST_F(AlertBoxes, AnAlertIsShownAndAnswersTheButtonPressed) {
    const AlertBox alert("Quillscape", AlertIcon::stop, {"&Continue", "&Quit", ""}, "The file cannot be opened.");
    then_key('Q', 'q');
    EXPECT_EQ(msg_present(alert), 2);
    EXPECT_EQ(caption, "Quillscape");
    then_key(os::VK_RETURN, '\r');
    EXPECT_EQ(msg_present(alert), 1);  // Enter is the leftmost button
}

TEST_F(AlertBoxes, EscapeNeedsASecondButton) {
    const AlertBox alert("Quillscape", AlertIcon::information, {"OK", "", ""}, "Done.");
    // Escape does nothing here; a timer then presses Enter.
    then_key(os::VK_ESCAPE, 0x1B);
    ui::set_timer({}, 0, 200, [this](WindowId, uint32_t id, uint32_t) {
        auto* test = this;
        ui::kill_timer({}, id);
        const WindowId box = ui::active_window();
        test->host.key_down(ui::host_window_of(box), os::VK_RETURN, '\r');
    });
    EXPECT_EQ(msg_present(alert), 1);
}

}  // namespace
}  // namespace qs
