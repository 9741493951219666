#include "support/ui_session.h"

namespace qs::test {

void UiSession::drain() {
    ui::Message message;
    while (ui::peek_message(message, {}, 0, 0, ui::PM_REMOVE)) {
        ui::translate_message(message);
        ui::dispatch_message(message);
    }
}

Pixel UiSession::shown(WindowId window, Point client) {
    ui::present();
    const host::ScriptedHost::WindowState* state = host.window(host_of(ui::top_level_of(window)));
    if (!state) return 0;
    const Point at = ui::client_to_screen(window, client) - state->spec.content.top_left();
    if (!state->frame.bounds().contains(at)) return 0;
    return state->frame.row32(at.y)[at.x];
}

}  // namespace qs::test
