// The dialog framework: the two dialog classes and their translator from window messages to numbered events, the
// life of a floating dialog, its default handler, and modal dialogs in the window table.
#include "presentation/windows/floating_dialogs.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "foundation/containers/tagged_group.h"
#include "foundation/memory/memory.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/case_blind.h"
#include "platform/ui/control_look.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "presentation/buttons/button_windows.h"
#include "presentation/windows/dialog_controls.h"
#include "presentation/windows/floating_windows.h"

namespace qs {

namespace {

constexpr AlertNumber dialog_problem{9};
constexpr int32_t creation_failed_subtext = 1;
constexpr int32_t setup_failed_subtext = 2;
constexpr int32_t cancel_refused_subtext = 3;
constexpr int32_t default_inset = 4;  // a dialog placed by default sits this far inside the main window's corner
constexpr size_t drawn_text_room = 255;
constexpr int16_t newer_shell_layouts = 3000;
constexpr uint16_t custbutt_clicked = 1;
constexpr int32_t ok_result = 1;
constexpr int32_t cancel_result = 2;

// The layouts compiled in, by number; the newer shell's have their own.
struct LayoutName {
    int16_t number;
    std::string_view name;
};
constexpr std::array<LayoutName, 7> layouts = {{
    {100, "find_word"},
    {101, "find_word_in_context"},
    {102, "recent_pages"},
    {221, "video_setup"},
    {3100, "find_word_tool"},
    {3101, "find_word_in_context_tool"},
    {3102, "recent_pages_tool"},
}};

struct DialogRecord {
    int16_t layout = 0;
    intptr_t user_data = 0;
    int32_t value = 0;
    MemHandle group{};
    WindowId focus{};
    bool reentered = false;  // while a move, size or size-limit event is handled
    uint8_t* creation_data = nullptr;
    std::vector<uint8_t> class_data;
    // The windows this dialog disabled, which it alone enables again.
    std::vector<WindowId> disabled;
};

struct Framework {
    std::map<int16_t, WoidHandler> handlers;
    std::map<WindowId, DialogRecord> records;
    int16_t creating = 0;       // the floating dialog whose window is being made
    int16_t running_modal = 0;  // the modal dialog being run
    WindowId active{};          // the active floating dialog
};
Framework framework;

DialogRecord* record_of(WindowId window) {
    const auto found = framework.records.find(window);
    return found == framework.records.end() ? nullptr : &found->second;
}

WoidEvent event_for(WindowId window) {
    WoidEvent event;
    event.window = window;
    if (const DialogRecord* record = record_of(window)) {
        event.layout = record->layout;
        event.user_data = record->user_data;
    }
    return event;
}

int32_t send(WindowId window, int32_t code) {
    WoidEvent event = event_for(window);
    return dlg_woid_dispatch(code, event);
}

bool registered(WindowId window) { return wnd_get_kind(window) != WindowKind::none; }

bool is_class(WindowId window, std::string_view name) {
    return os::equal_case_blind(ui::window_class_name(window), name);
}

bool is_push_button(WindowId control) {
    const ui::ControlStyle type = ui::window_style(control) & ui::BS_TYPEMASK;
    return type == ui::BS_PUSHBUTTON || type == ui::BS_DEFPUSHBUTTON;
}

// Disables the windows behind the dialog that are the player's and enabled, except floating dialogs that ask to
// stay enabled; each one is remembered so that closing enables exactly those.
void disable_behind(WindowId dialog, DialogRecord& record) {
    for (WindowId window = ui::related_window(dialog, ui::Relation::next); window != WindowId::none;
         window = ui::related_window(window, ui::Relation::next)) {
        if (!ui::is_enabled(window)) continue;
        if (dlg_is_woid_template(window)) {
            WoidEvent query = event_for(window);
            if (dlg_woid_dispatch(woid_event::modality, query) == woid_stays_enabled) continue;
        }
        (void)ui::enable_window(window, false);
        record.disabled.push_back(window);
    }
}

void enable_again(DialogRecord& record) {
    for (const WindowId window : std::exchange(record.disabled, {}))
        if (ui::is_window(window)) (void)ui::enable_window(window, true);
}

void close_with(WindowId window, int32_t result) {
    if (dlg_is_modal_window(window)) {
        dlg_end_modal(window, result, result);
    } else {
        dlg_close_woid(window, result);
    }
}

// ---- The translator

ui::LResult on_create(WindowId window) {
    const int16_t layout = framework.creating != 0 ? framework.creating : framework.running_modal;
    WoidEvent asked;
    asked.layout = layout;
    asked.window = window;
    uint8_t* creation_data = nullptr;
    if (dlg_woid_dispatch(woid_event::creation_data, asked) != 0) {
        creation_data = static_cast<uint8_t*>(asked.pointer);
        if (!creation_data) return -1;
    }
    WoidEvent sized;
    sized.layout = layout;
    sized.window = window;
    const int32_t size = std::max(0, dlg_woid_dispatch(woid_event::class_data_size, sized));
    DialogRecord& record = framework.records[window];
    record = DialogRecord{};
    record.layout = layout;
    record.creation_data = creation_data;
    record.class_data.assign(static_cast<size_t>(size), 0);
    return 0;
}

// Event 23, 24, 25 or 30 under the re-entry flag, so that what the handler moves or sizes sends nothing further.
template <typename Fill>
void send_guarded(WindowId window, int32_t code, Fill fill) {
    DialogRecord* record = record_of(window);
    if (!record || record->reentered || !registered(window)) return;
    record->reentered = true;
    WoidEvent event = event_for(window);
    fill(event);
    (void)dlg_woid_dispatch(code, event);
    if (DialogRecord* still = record_of(window)) still->reentered = false;
}

void on_min_max(WindowId window, ui::MinMaxInfo* info) {
    if (!info) return;
    DialogRecord* record = record_of(window);
    if (!record || record->reentered || !registered(window)) return;
    WoidEvent maximised = event_for(window);
    maximised.pointer = &info->maximized_size;
    (void)dlg_woid_dispatch(woid_event::max_size, maximised);
    WoidEvent minimum = event_for(window);
    minimum.pointer = &info->min_track_size;
    (void)dlg_woid_dispatch(woid_event::min_track_size, minimum);
}

ui::LResult on_measure(WindowId window, ui::MeasureItem* measure) {
    if (!measure || measure->control_type != ui::ODT_LISTBOX) return 0;
    WoidEvent event = event_for(window);
    event.item = measure->control_id;
    event.reason = woid_reason::measure_item;
    measure->item_height = dlg_woid_dispatch(woid_event::control, event);
    return 1;
}

ui::LResult on_draw(WindowId window, ui::DrawItem* draw) {
    if (!draw) return 0;
    const bool list = draw->control_type == ui::ODT_LISTBOX;
    if (!list && draw->control_type != ui::ODT_BUTTON) return 0;
    const bool focused = (draw->state & ui::ODS_FOCUS) != 0;
    if ((draw->action & (ui::ODA_DRAWENTIRE | ui::ODA_SELECT)) != 0) {
        WoidDrawItem block;
        block.whole = (draw->action & ui::ODA_DRAWENTIRE) != 0;
        block.selected = (draw->state & ui::ODS_SELECTED) != 0;
        block.dc = draw->dc;
        block.rect = draw->rect;
        if (list && draw->item_id >= 0) {
            block.item = draw->item_id + 1;
            block.item_data = draw->item_data;
            const auto length = ui::send_message(draw->item_window, ui::LB_GETTEXTLEN, draw->item_id);
            if (length >= 0 && static_cast<size_t>(length) <= drawn_text_room) {
                std::array<char, drawn_text_room + 1> text{};
                (void)ui::send_message(draw->item_window, ui::LB_GETTEXT, draw->item_id,
                                       reinterpret_cast<ui::LParam>(text.data()));
                block.text = text.data();
            }
        }
        WoidEvent event = event_for(window);
        event.item = draw->control_id;
        event.reason = woid_reason::draw_item;
        event.pointer = &block;
        (void)dlg_woid_dispatch(woid_event::control, event);
        if (list && focused && draw->dc) ui::draw_focus_rect(*draw->dc, draw->rect);
    } else if ((draw->action & ui::ODA_FOCUS) != 0 && list && draw->dc) {
        ui::draw_focus_rect(*draw->dc, draw->rect);
    }
    return 1;
}

// The reason of a control's notification; nothing for one that is ignored.
std::optional<int32_t> reason_of(WindowId dialog, WindowId control, uint16_t code, int32_t& number) {
    if (is_class(control, ui::button_class)) {
        if (code != ui::BN_CLICKED) return std::nullopt;
        if (number == woid_ok_alias) number = ok_result;
        return woid_reason::pressed;
    }
    if (dlg_window_is_edit(control)) {
        if (code == ui::EN_CHANGE) return woid_reason::changed;
        if (code == ui::EN_SETFOCUS) return woid_reason::focus_gained;
        if (code == ui::EN_KILLFOCUS) return woid_reason::focus_lost;
        return std::nullopt;
    }
    if (is_class(control, ui::combo_box_class)) {
        if (code == ui::CBN_SELCHANGE) return woid_reason::changed;
        if (code == ui::CBN_DBLCLK) return woid_reason::double_click;
        return std::nullopt;
    }
    if (is_class(control, ui::list_box_class)) {
        if (code == ui::LBN_SELCHANGE) return woid_reason::changed;
        if (code == ui::LBN_DBLCLK) return woid_reason::double_click;
        if (code == ui::LBN_SETFOCUS) return woid_reason::focus_gained;
        if (code == ui::LBN_KILLFOCUS) return woid_reason::focus_lost;
        return std::nullopt;
    }
    if (is_class(control, custbutt_class_name)) {
        if (code != custbutt_clicked) return std::nullopt;
        number = ui::window_control_id(control);
        return woid_reason::pressed;
    }
    (void)dialog;
    return woid_reason::other;
}

bool gains_focus(WindowId control, uint16_t code) {
    if (dlg_window_is_edit(control)) return code == ui::EN_SETFOCUS;
    if (is_class(control, ui::combo_box_class)) return code == ui::CBN_SETFOCUS;
    if (is_class(control, ui::list_box_class)) return code == ui::LBN_SETFOCUS;
    return false;
}

// A press that OK-like buttons make is checked by event 27 first.
void press(WindowId dialog, int32_t number) {
    WoidEvent check = event_for(dialog);
    check.item = number;
    check.reason = woid_reason::pressed;
    if (dlg_woid_dispatch(woid_event::ok_check, check) == 0) return;
    WoidEvent event = event_for(dialog);
    event.item = number;
    event.reason = woid_reason::pressed;
    (void)dlg_woid_dispatch(woid_event::control, event);
}

void on_command(WindowId dialog, ui::WParam wparam, ui::LParam lparam) {
    int32_t number = low_word(static_cast<uint32_t>(wparam));
    const uint16_t code = high_word(static_cast<uint32_t>(wparam));
    const WindowId control{static_cast<uint32_t>(lparam)};
    if (control != WindowId::none && ui::is_window(control)) {
        if (gains_focus(control, code)) {
            if (DialogRecord* record = record_of(dialog)) record->focus = control;
        }
        const std::optional<int32_t> reason = reason_of(dialog, control, code, number);
        if (!reason) return;
        if (*reason == woid_reason::pressed && is_class(control, ui::button_class) && is_push_button(control)) {
            press(dialog, number);
            return;
        }
        WoidEvent event = event_for(dialog);
        event.item = number;
        event.reason = *reason;
        (void)dlg_woid_dispatch(woid_event::control, event);
        return;
    }
    if (number == ok_result && code == 0) {
        // Enter with no button under it presses the default button.
        const int32_t default_button = dlg_default_button_id(dialog);
        press(dialog, default_button != 0 && default_button != ok_result ? default_button : ok_result);
        return;
    }
    WoidEvent event = event_for(dialog);
    event.item = number;
    event.reason = woid_reason::other;
    (void)dlg_woid_dispatch(woid_event::control, event);
}

void on_destroyed(WindowId window) {
    const auto found = framework.records.find(window);
    if (found == framework.records.end()) return;
    if (found->second.creation_data) mem_free_ptr(found->second.creation_data);
    if (found->second.group != MemHandle{}) mg_free(found->second.group);
    framework.records.erase(found);
}

std::optional<ui::LResult> translate(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    switch (message) {
        case ui::WM_CREATE: return on_create(window);
        case ui::WM_MOVE:
            send_guarded(window, woid_event::moved, [window](WoidEvent& event) {
                const Rect rect = dlg_window_rect_in_main(window);
                event.x = rect.left;
                event.y = rect.top;
            });
            return 0;
        case ui::WM_SIZE:
            send_guarded(window, woid_event::resized, [wparam, lparam](WoidEvent& event) {
                event.x = static_cast<int16_t>(low_word(static_cast<uint32_t>(lparam)));
                event.y = static_cast<int16_t>(high_word(static_cast<uint32_t>(lparam)));
                event.flag = wparam == ui::SIZE_MAXIMIZED ? 1 : 0;
            });
            return 0;
        case ui::WM_GETMINMAXINFO: on_min_max(window, reinterpret_cast<ui::MinMaxInfo*>(lparam)); return 0;
        case ui::WM_CLOSE: (void)send(window, woid_event::close_box); return 0;
        case ui::WM_MEASUREITEM: return on_measure(window, reinterpret_cast<ui::MeasureItem*>(lparam));
        case ui::WM_DRAWITEM: return on_draw(window, reinterpret_cast<ui::DrawItem*>(lparam));
        case ui::WM_COMMAND: on_command(window, wparam, lparam); return 0;
        case ui::WM_NCDESTROY: on_destroyed(window); return std::nullopt;
        default: return std::nullopt;
    }
}

ui::LResult modal_class_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    if (const std::optional<ui::LResult> answer = translate(window, message, wparam, lparam)) return *answer;
    return ui::def_dialog_proc(window, message, wparam, lparam);
}

ui::LResult woid_class_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    if (message == ui::WM_ACTIVATE) {
        const bool active = low_word(static_cast<uint32_t>(wparam)) != ui::WA_INACTIVE;
        if (active) {
            framework.active = window;
        } else if (framework.active == window) {
            framework.active = WindowId::none;
        }
        WoidEvent event = event_for(window);
        event.flag = active ? 1 : 0;
        (void)dlg_woid_dispatch(woid_event::activation, event);
    } else if (message == ui::WM_DESTROY && framework.active == window) {
        framework.active = WindowId::none;
    }
    if (const std::optional<ui::LResult> answer = translate(window, message, wparam, lparam)) return *answer;
    if (ui::LResult answer = 0; wdd_nonclient_proc(window, message, wparam, lparam, answer)) return answer;
    return ui::def_dialog_proc(window, message, wparam, lparam);
}

bool register_dialog_class(std::string_view name, ui::WindowProc procedure) {
    ui::WindowClass dialog_class;
    dialog_class.name = std::string(name);
    dialog_class.style = ui::CS_DBLCLKS;
    dialog_class.procedure = std::move(procedure);
    dialog_class.window_extra = ui::DLGWINDOWEXTRA;
    dialog_class.background = ui::ClassBackground::of_system(ui::COLOR_WINDOW);
    return ui::register_class(std::move(dialog_class));
}

// Under the older shell the caption is the player's, inside the window that the dialog manager sized for a plain
// frame: the window grows until its client area holds the layout again.
void fit_client_to_layout(WindowId window, const ui::DialogTemplate& layout) {
    const Rect wanted = ui::map_dialog_rect(window, {0, 0, layout.rect.width(), layout.rect.height()});
    const Size have = ui::client_rect(window).size();
    const Size outer = ui::window_rect(window).size();
    const int32_t grow_x = wanted.width() - have.width;
    const int32_t grow_y = wanted.height() - have.height;
    if (grow_x != 0 || grow_y != 0) wnd_resize(window, outer.width + grow_x, outer.height + grow_y);
}

// ---- The default handler's edit commands

WindowId edit_target(WindowId dialog) {
    const WindowId focus = ui::focus_window();
    if (focus != WindowId::none && ui::parent_window(focus) == dialog) return focus;
    const DialogRecord* record = record_of(dialog);
    if (record && ui::is_window(record->focus)) return record->focus;
    return WindowId::none;
}

void edit_command(WindowId dialog, int32_t code) {
    const WindowId target = edit_target(dialog);
    if (target == WindowId::none) return;
    switch (code) {
        case woid_event::cut: (void)ui::send_message(target, ui::WM_CUT); break;
        case woid_event::copy: (void)ui::send_message(target, ui::WM_COPY); break;
        case woid_event::paste: (void)ui::send_message(target, ui::WM_PASTE); break;
        case woid_event::clear: (void)ui::send_message(target, ui::WM_CLEAR); break;
        case woid_event::undo: (void)ui::send_message(target, ui::WM_UNDO); break;
        case woid_event::select_all:
            if (!dlg_window_is_edit(target)) break;
            (void)ui::send_message(target, ui::EM_SETSEL, 0, -1);
            (void)ui::send_message(target, ui::EM_SCROLLCARET);
            break;
        default: break;
    }
}

// Event 0: the corner at the point, then the whole window inside the main window's client area, its left and top
// edges winning when it is larger.
void place_at(WindowId window, Point at) {
    const Size size = ui::window_rect(window).size();
    const Size room = wnd_get_client_size(wnd_main_window());
    at.x = std::max(0, std::min(at.x, room.width - size.width));
    at.y = std::max(0, std::min(at.y, room.height - size.height));
    dlg_move_window_to(window, at.x, at.y);
}

}  // namespace

void dlg_set_woid_handler(int16_t layout, WoidHandler handler) {
    if (handler) {
        framework.handlers[layout] = std::move(handler);
    } else {
        framework.handlers.erase(layout);
    }
}

bool dlg_register_classes() {
    if (ui::find_class(woid_dialog_class)) return true;
    return register_dialog_class(modal_dialog_class, modal_class_proc) &&
           register_dialog_class(woid_dialog_class, woid_class_proc);
}

std::optional<ui::DialogTemplate> dlg_find_layout(int16_t layout) {
    const int16_t wanted =
        ut_new_shell() && layout >= 100 && layout <= 102 ? static_cast<int16_t>(layout + newer_shell_layouts) : layout;
    for (const LayoutName& known : layouts)
        if (known.number == wanted) return ui::find_dialog_template(known.name);
    return std::nullopt;
}

int32_t dlg_woid_dispatch(int32_t code, WoidEvent& event) {
    const auto found = framework.handlers.find(event.layout);
    if (found == framework.handlers.end()) return 0;
    // A copy: the handler may replace itself.
    const WoidHandler handler = found->second;
    return handler(code, event);
}

WindowId dlg_create_woid(int16_t layout, intptr_t user_data, const Point* at) {
    const std::optional<ui::DialogTemplate> found = dlg_find_layout(layout);
    framework.creating = layout;
    const WindowId window = found ? ui::create_dialog(*found, wnd_main_window(),
                                                      [](WindowId, ui::MessageId message, ui::WParam, ui::LParam) {
                                                          return message == ui::WM_INITDIALOG ? 1 : 0;
                                                      })
                                  : WindowId::none;
    framework.creating = 0;
    if (window == WindowId::none || !record_of(window)) {
        if (window != WindowId::none) (void)ui::destroy_window(window);
        (void)msg_alert(dialog_problem, creation_failed_subtext);
        return WindowId::none;
    }
    if (!ut_new_shell()) fit_client_to_layout(window, *found);
    wnd_register(window, static_cast<WindowKind>(layout), reinterpret_cast<void*>(user_data));
    (void)ui::set_window_pos(window, {ui::Stacking::top}, {}, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
    if (send(window, woid_event::modality) == 0) disable_behind(window, *record_of(window));

    DialogRecord& record = *record_of(window);
    record.user_data = user_data;
    record.value = 0;
    record.group = mg_new();
    bool ready = record.group != MemHandle{};
    if (ready) {
        WoidEvent placing = event_for(window);
        if (at) {
            placing.x = at->x;
            placing.y = at->y;
        }
        (void)dlg_woid_dispatch(at ? woid_event::place_at : woid_event::place_default, placing);
        ready = send(window, woid_event::set_up) != 0;
        if (ready) {
            ready = send(window, woid_event::before_show) != 0;
            if (!ready) {
                (void)send(window, woid_event::destroy);
            }
        }
    }
    if (!ready) {
        if (DialogRecord* failed = record_of(window)) {
            if (failed->group != MemHandle{}) mg_free(std::exchange(failed->group, MemHandle{}));
        }
        if (send(window, woid_event::modality) == 0) {
            if (DialogRecord* failed = record_of(window)) enable_again(*failed);
        }
        wnd_destroy(window);
        (void)msg_alert(dialog_problem, setup_failed_subtext);
        return WindowId::none;
    }
    (void)send(window, woid_event::shown);
    (void)ui::show_window(window, ui::SW_SHOWNORMAL);
    return window;
}

void dlg_woid_end(WindowId window, int32_t result) {
    DialogRecord* record = record_of(window);
    if (!record) return;
    // A pending edit is taken before the dialog hears that it closes.
    if (ui::is_window(record->focus) && dlg_window_is_edit(record->focus)) {
        WoidEvent taken = event_for(window);
        taken.item = ui::window_control_id(record->focus);
        taken.reason = woid_reason::focus_lost;
        (void)dlg_woid_dispatch(woid_event::control, taken);
    }
    WoidEvent closing = event_for(window);
    closing.item = result;
    (void)dlg_woid_dispatch(woid_event::closing, closing);
    WoidEvent destroying = event_for(window);
    destroying.item = result;
    (void)dlg_woid_dispatch(woid_event::destroy, destroying);
    if (DialogRecord* still = record_of(window); still && still->group != MemHandle{})
        mg_free(std::exchange(still->group, MemHandle{}));
}

void dlg_close_woid(WindowId window, int32_t result) {
    if (!record_of(window)) return;
    dlg_woid_end(window, result);
    if (send(window, woid_event::modality) == 0) {
        if (DialogRecord* record = record_of(window)) enable_again(*record);
    }
    wnd_destroy(window);
}

void dlg_end_modal(WindowId window, int32_t code, int32_t result) {
    dlg_woid_end(window, code);
    (void)ui::end_dialog(window, result);
}

int32_t dlg_woid_default_handler(int32_t code, WoidEvent& event) {
    const WindowId window = event.window;
    switch (code) {
        case woid_event::place_at: place_at(window, {event.x, event.y}); return 0;
        case woid_event::place_default: {
            const Size room = wnd_get_client_size(wnd_main_window());
            event.x = room.width - default_inset - ui::window_rect(window).width();
            event.y = default_inset;
            return dlg_woid_dispatch(woid_event::place_at, event);
        }
        case woid_event::set_up:
        case woid_event::cancel:
        case woid_event::before_show:
        case 11:
        case woid_event::ok_check: return 1;
        case woid_event::control:
            if (event.item == ok_result) {
                close_with(window, ok_result);
            } else if (event.item == cancel_result) {
                if (send(window, woid_event::cancel) == 0) (void)msg_alert(dialog_problem, cancel_refused_subtext);
                close_with(window, cancel_result);
            }
            return 0;
        case woid_event::close_box: {
            if (dlg_item_enabled(window, ok_result)) {
                WoidEvent check = event;
                check.item = ok_result;
                check.reason = woid_reason::pressed;
                if (dlg_woid_dispatch(woid_event::ok_check, check) == 0) return 0;
                return dlg_woid_dispatch(woid_event::control, check);
            }
            WoidEvent cancelling = event;
            cancelling.item = cancel_result;
            cancelling.reason = woid_reason::pressed;
            return dlg_woid_dispatch(woid_event::control, cancelling);
        }
        default: break;
    }
    if (code >= woid_event::first_query && code <= woid_event::last_query) {
        WoidEvent query = event;
        return dlg_woid_dispatch(woid_event::modality, query) == woid_stays_enabled ? 0 : 1;
    }
    if (code >= woid_event::cut && code <= woid_event::select_all) edit_command(window, code);
    return 0;
}

WindowId dlg_active_woid() { return framework.active; }

void* dlg_get_context(WindowId window) {
    DialogRecord* record = record_of(window);
    if (!record || record->class_data.empty()) return nullptr;
    return record->class_data.data();
}

intptr_t dlg_get_user_data(WindowId window) {
    const DialogRecord* record = record_of(window);
    return record ? record->user_data : 0;
}

void dlg_set_user_data(WindowId window, intptr_t user_data) {
    if (DialogRecord* record = record_of(window)) record->user_data = user_data;
}

MemHandle dlg_get_group(WindowId window) {
    const DialogRecord* record = record_of(window);
    return record ? record->group : MemHandle{};
}

void dlg_set_group(WindowId window, MemHandle group) {
    if (DialogRecord* record = record_of(window)) record->group = group;
}

void dlg_set_value(WindowId window, int32_t value) {
    if (DialogRecord* record = record_of(window)) record->value = value;
}

int32_t dlg_focus_item_id(WindowId dialog) {
    const DialogRecord* record = record_of(dialog);
    if (!record || !ui::is_window(record->focus)) return 0;
    return ui::window_control_id(record->focus);
}

bool dlg_is_modal_window(WindowId window) { return is_class(window, modal_dialog_class); }

bool dlg_is_woid_template(WindowId window) {
    const auto kind = static_cast<uint16_t>(wnd_get_kind(window));
    return kind >= static_cast<uint16_t>(WindowKind::find) && kind <= static_cast<uint16_t>(WindowKind::recent_pages);
}

intptr_t dlg_run_modal(uint16_t layout, WindowId parent, ui::DialogProc procedure, ui::LParam init) {
    const std::optional<ui::DialogTemplate> found = dlg_find_layout(static_cast<int16_t>(layout));
    if (!found) return -1;
    const int16_t outer = std::exchange(framework.running_modal, static_cast<int16_t>(layout));
    const intptr_t result =
        ui::dialog_box(*found, parent != WindowId::none ? parent : wnd_main_window(), std::move(procedure), init);
    framework.running_modal = outer;
    return result;
}

ui::LResult dlg_modal_base_proc(WindowId window, ui::MessageId message, ui::WParam, ui::LParam lparam) {
    if (message == ui::WM_INITDIALOG) {
        wnd_register(window, static_cast<WindowKind>(framework.running_modal), reinterpret_cast<void*>(lparam));
    } else if (message == ui::WM_NCDESTROY) {
        wnd_unregister(window);
    }
    return 0;
}

}  // namespace qs
