/*
 * Drives real windows through the scripted host: input enters at the host, drain dispatches the
 * messages it causes, and pixels come back from a window's own device context or from the
 * presented frame of its top-level window.
 */
#include "support/ui_session.h"

#include "platform/ui/window_dc.h"

namespace qs::test {

namespace {
constexpr const char* plain_class = "Plain";
}  // namespace

WindowId UiSession::plain_window(const Rect& rect) {
    // The class is registered once and found again by later calls.
    if (ui::find_class(plain_class) == nullptr) {
        (void)ui::register_class({.name = plain_class, .procedure = ui::def_window_proc});
    }
    return ui::create_window({.class_name = plain_class, .style = ui::WS_POPUP | ui::WS_VISIBLE, .rect = rect});
}

std::vector<ColorRef> UiSession::pixels(WindowId window, Size size) {
    ui::WindowDc dc = ui::get_dc(window);
    std::vector<ColorRef> all;
    // Unreadable pixels become a default colour, so the result has width times height entries and
    // (x, y) is at y * width + x.
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) all.push_back(dc->pixel({x, y}).value_or(ColorRef{}));
    }
    return all;
}

void UiSession::then(const std::function<void(WindowId)>& act) {
    ui::set_timer({}, 0, 30, [act](WindowId, uint32_t id, uint32_t) {
        const auto run = act;  // killing the timer lets go of this closure
        // Killed before the act runs: an act that opens a modal loop would otherwise have this
        // timer fire again inside it.
        ui::kill_timer({}, id);
        run(ui::active_window());
    });
}

void UiSession::press_and_drag(WindowId window, Point from, Point to) {
    const host::HostWindow pressed = host_of(window);
    // Set before the press, since the tracking loop may run inside drain's dispatch. The first
    // wait for input moves the pointer, later ones release it.
    host.on_starved = [pressed, to, waits = 0](host::ScriptedHost& scripted) mutable {
        if (++waits == 1) {
            scripted.move_mouse(pressed, to);
        } else {
            scripted.release(pressed, to);
        }
    };
    host.move_mouse(pressed, from);
    host.press(pressed, from);
    drain();
}

void UiSession::drain() {
    ui::Message message;
    while (ui::peek_message(message, {}, 0, 0, ui::PM_REMOVE)) {
        ui::translate_message(message);
        ui::dispatch_message(message);
    }
}

Point UiSession::host_point(WindowId window, Point client) {
    const host::ScriptedHost::WindowState* state = host.window(host_of(ui::top_level_of(window)));
    if (!state) return client;
    // With the host content at (100, 50), a client point at screen (130, 70) gives (30, 20).
    return ui::client_to_screen(window, client) - state->spec.content.top_left();
}

Pixel UiSession::shown(WindowId window, Point client) {
    ui::present();
    const host::ScriptedHost::WindowState* state = host.window(host_of(ui::top_level_of(window)));
    if (!state) return 0;
    const Point at = host_point(window, client);
    // The row is indexed unchecked below, so a point outside the frame gives 0, as a window
    // without host state does.
    if (!state->frame.bounds().contains(at)) return 0;
    return state->frame.row32(at.y)[at.x];
}

}  // namespace qs::test
