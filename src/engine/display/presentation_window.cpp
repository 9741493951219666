#include "engine/display/presentation_window.h"

#include <bitset>
#include <optional>

#include "engine/interaction/click_tracking.h"
#include "engine/interaction/key_queue.h"
#include "engine/kernel/kernel.h"
#include "engine/session/idle.h"
#include "engine/session/session.h"
#include "engine/triggers/triggers.h"
#include "platform/ui/cursors.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

// The first WM_SHOWWINDOW after WM_CREATE tells the modules that the window is up.
bool first_show_pending = false;
DeadKeyQuery dead_key_pending = nullptr;
// The message the last look saw; none when nothing waited.
std::optional<ui::MessageId> last_peeked;
// The keys that went down on the stage. A key whose down another window had (the key that closed a dialog, say)
// keeps its release from the piece too.
std::bitset<256> keys_down;

bool is_mouse_message(ui::MessageId message) { return message >= ui::WM_MOUSEMOVE && message <= ui::WM_MBUTTONDBLCLK; }

// Only a whole record from a window of this player is taken: nothing else may move the learner's mouse.
bool take_forwarded_mouse(ui::LParam lparam) {
    const auto* copy = reinterpret_cast<const ui::CopyData*>(lparam);
    if (copy == nullptr || copy->kind != forwarded_mouse_kind) return false;
    const std::optional<ForwardedMouse> forwarded = ForwardedMouse::decode(copy->data);
    if (!forwarded || !ui::is_window(forwarded->sender)) return true;
    const WindowId stage = dsp_window();
    if (stage == WindowId::none) return true;
    (void)ui::send_message(forwarded->sender, forwarded_mouse_taken);
    const Point client = ui::screen_to_client(stage, forwarded->screen);
    (void)ui::send_message(stage, forwarded->message, forwarded->wparam, ui::point_lparam(client));
    return true;
}

bool is_key_message(ui::MessageId message) {
    switch (message) {
        case ui::WM_KEYDOWN:
        case ui::WM_KEYUP:
        case ui::WM_CHAR:
        case ui::WM_SYSKEYDOWN:
        case ui::WM_SYSKEYUP: return true;
        default: return false;
    }
}

// System keys count as ordinary keys; the answer says whether the window went while the key was queued.
bool queue_key(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    const bool key_down = message == ui::WM_KEYDOWN || message == ui::WM_SYSKEYDOWN;
    const bool key_up = message == ui::WM_KEYUP || message == ui::WM_SYSKEYUP;
    const size_t key = static_cast<uint8_t>(wparam);
    if (key_down) keys_down.set(key);
    if (key_up) {
        if (!keys_down.test(key)) return false;
        keys_down.reset(key);
    }
    if (key_down && dead_key_pending != nullptr && dead_key_pending()) return false;
    if (ex_kernel_paused() || !ex_w_is_active()) return false;
    KeyEvent event;
    const ui::MessageId as_plain = message == ui::WM_SYSKEYDOWN ? ui::WM_KEYDOWN
                                   : message == ui::WM_SYSKEYUP ? ui::WM_KEYUP
                                                                : message;
    if (key_event_from_msg(as_plain, wparam, lparam, event)) ex_key_post_event(event);
    return !ui::is_window(window);
}

ui::LResult cover_procedure(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    switch (message) {
        case ui::WM_PAINT: (void)ui::take_update(window); return 0;
        case ui::WM_ERASEBKGND:
        case ui::WM_NCHITTEST:
        case ui::WM_NCPAINT: return 0;
        default: return ui::def_window_proc(window, message, wparam, lparam);
    }
}

// What the window lost is drawn again from the back plane up, as any change of the stage is: a plane's pixels are
// not taken on trust for an area the window itself asks for.
void paint_stage(WindowId window) {
    {
        const ui::PaintDc painting(window);
        Rect area = painting.info().paint;
        if (!area.empty()) {
            scr_client_to_stage_rect(area);
            scr_invalidate_rect(area, object_flag::back);
        }
    }
    scr_refresh();
}

}  // namespace

WindowId ex_w_show_cover(WindowId window) {
    if (!ui::is_window(window)) return WindowId::none;
    if (ui::find_class(cover_window_class) == nullptr && !ui::register_class({.name = std::string(cover_window_class),
                                                                              .procedure = cover_procedure,
                                                                              .cursor = ui::load_cursor(ui::IDC_ARROW),
                                                                              .background = {}})) {
        return WindowId::none;
    }
    const Rect over = ui::window_rect(window);
    // A tool window, so that the desktop does not make it the active window either.
    const WindowId cover = ui::create_window({.class_name = cover_window_class,
                                              .style = ui::WS_POPUP,
                                              .extended_style = ui::WS_EX_TOOLWINDOW,
                                              .rect = {over.left, over.top, over.right + 1, over.bottom + 1},
                                              .parent = window});
    if (cover != WindowId::none) (void)ui::show_window(cover, ui::SW_SHOWNOACTIVATE);
    return cover;
}

void ex_w_set_dead_key_query(DeadKeyQuery query) { dead_key_pending = query; }

std::optional<ForwardedMouse> ForwardedMouse::decode(ByteSpan bytes) {
    if (bytes.size() != size) return std::nullopt;
    ByteReader in{bytes};
    ForwardedMouse record;
    record.message = in.u16();
    record.wparam = in.u16();
    record.screen.x = in.i16();
    record.screen.y = in.i16();
    record.sender = WindowId{in.u16()};
    if (!in.ok() || !is_mouse_message(record.message)) return std::nullopt;
    return record;
}

bool ex_w_peek_message(bool skip_repeated_timer) {
    ui::Message waiting;
    if (!ui::peek_message(waiting)) {
        last_peeked.reset();
        return false;
    }
    const bool repeated_timer = waiting.message == ui::WM_TIMER && last_peeked == ui::WM_TIMER;
    last_peeked = waiting.message;
    return !(skip_repeated_timer && repeated_timer);
}

bool ex_w_is_active() { return dsp_window() != WindowId::none && ui::active_window() == dsp_window(); }

void ex_w_flush_input(uint32_t flags) {
    const WindowId stage = dsp_window();
    if (stage == WindowId::none) return;
    ui::Message dropped;
    if ((flags & flush_input::mouse) != 0) {
        while (ui::peek_message(dropped, stage, ui::WM_MOUSEFIRST, ui::WM_MOUSELAST, ui::PM_REMOVE)) {
        }
    }
    if ((flags & flush_input::keys) != 0) {
        while (ui::peek_message(dropped, stage, ui::WM_KEYFIRST, ui::WM_KEYLAST, ui::PM_REMOVE)) {
        }
    }
}

void ex_w_mouse_message(ui::MessageId message, Point client) {
    Point point = client;
    scr_client_to_stage_pt(point);
    switch (message) {
        case ui::WM_MOUSEMOVE:
            ex_click_move(point);
            ex_trig_fire_now(TriggerEvent::mouse_moved, 0);
            break;
        case ui::WM_LBUTTONDOWN:
            ex_click_down(point, false);
            ex_trig_fire_now(TriggerEvent::mouse_button, 0);
            break;
        case ui::WM_LBUTTONUP:
            ex_click_up(point);
            ex_trig_fire_now(TriggerEvent::mouse_button, 0);
            break;
        // Double clicks raise no mouse event of their own.
        case ui::WM_LBUTTONDBLCLK: ex_click_down(point, true); break;
        case ui::WM_RBUTTONDBLCLK:
        case ui::WM_MBUTTONDBLCLK: ex_click_other_button(message, point); break;
        case ui::WM_RBUTTONDOWN:
        case ui::WM_RBUTTONUP:
        case ui::WM_MBUTTONDOWN:
        case ui::WM_MBUTTONUP:
            ex_trig_fire_now(TriggerEvent::mouse_button, 0);
            ex_click_other_button(message, point);
            break;
        default: break;
    }
}

bool ex_w_window_message(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam,
                         ui::LResult& result) {
    if (message == ui::WM_CREATE) first_show_pending = true;
    // The stage is painted through its planes whether or not a piece runs in it.
    if (message == ui::WM_PAINT && window == dsp_window()) {
        paint_stage(window);
        result = 0;
        return true;
    }
    // Before a piece runs the engine has nothing to tell of the window.
    if (!ex_session_open()) return false;
    switch (message) {
        case ui::WM_SHOWWINDOW:
            if (first_show_pending) {
                first_show_pending = false;
                ex_module_broadcast(ModuleCode::window_first_shown);
            }
            return false;
        case ui::WM_MOVE: ex_module_broadcast(ModuleCode::window_moved); return false;
        // The stage is the client area: a bar that comes or goes, or a new frame, changes how much of it there is.
        case ui::WM_SIZE: ex_on_window_size(); return false;
        case ui::WM_CAPTURECHANGED: {
            // Only another window taking the mouse ends a tracking; the stage's own release does not.
            const WindowId taker{static_cast<uint32_t>(lparam)};
            if (taker != WindowId::none && taker != dsp_window()) ex_click_cancel();
            return false;
        }
        case ui::WM_COPYDATA:
            if (!take_forwarded_mouse(lparam)) return false;
            result = 1;
            return true;
        case shell_activation_notice:
            if (!ex_kernel_paused()) {
                ex_module_broadcast(wparam != 0 ? ModuleCode::window_activated : ModuleCode::window_deactivated);
            }
            result = 0;
            return true;
        default:
            if (is_key_message(message) && queue_key(window, message, wparam, lparam)) {
                result = 1;
                return true;
            }
            if (is_mouse_message(message) && !ex_kernel_paused()) ex_w_mouse_message(message, ui::lparam_point(lparam));
            return false;
    }
}

}  // namespace qs
