// Alerts shown as button boxes of the dialog layer.
#include "app/alert_box.h"

#include "foundation/messages/alerts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/windows.h"

namespace qs {

namespace {

uint32_t icon_of(AlertIcon icon) {
    switch (icon) {
        case AlertIcon::stop: return ui::IDI_HAND;
        case AlertIcon::exclamation: return ui::IDI_EXCLAMATION;
        case AlertIcon::question: return ui::IDI_QUESTION;
        case AlertIcon::information: return ui::IDI_ASTERISK;
    }
    return ui::IDI_ASTERISK;
}

}  // namespace

void app_install_alert_box(std::function<WindowId()> owner) {
    msg_set_alert_presenter([owner = std::move(owner)](const AlertBox& alert) -> std::optional<int> {
        if (!ui::ui_started()) return std::nullopt;
        ui::ButtonBox box;
        box.caption = std::string(alert.caption());
        box.text = std::string(alert.text());
        box.icon = icon_of(alert.icon());
        for (const AlertButton& button : alert.buttons()) box.buttons.push_back({button.label, button.id});
        if (box.buttons.empty()) return std::nullopt;
        // The leftmost button is the default; Escape is button 2's command, which only button 2 answers.
        box.default_button = 0;
        box.escape_id = 0;
        const int32_t answer = ui::button_box(owner ? owner() : WindowId::none, box);
        if (const auto closing = alert.command(answer)) return closing;
        return alert.default_button();
    });
}

}  // namespace qs
