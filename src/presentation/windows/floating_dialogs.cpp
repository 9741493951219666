// The dialog framework: the life of a floating dialog, its default handler, the layouts compiled in, and modal
// dialogs in the window table. The translator from window messages to events is dialog_translator.cpp.
#include "presentation/windows/floating_dialogs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/containers/tagged_group.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/case_blind.h"
#include "platform/ui/windows.h"
#include "presentation/windows/dialog_controls.h"
#include "presentation/windows/dialog_records.h"

namespace qs {

namespace dialog_records {

// Opens, runs and closes dialogs by sending numbered events to the handler installed for a
// window's layout, with one shared Framework object holding the handlers, the record of each
// dialog and the layouts being created or run. Creation asks for modality, then places, sets up,
// checks before showing and shows; closing runs from a control event through dlg_close_woid or
// dlg_end_modal into dlg_woid_end. Handlers pass what they do not treat to the default handler,
// which may dispatch further events to the same layout's handler. A handler can run arbitrary
// code, so records are looked up again after events instead of being held.
Framework& framework() {
    static Framework state;
    return state;
}

// The pointer leads into the framework's own table and is good only while the entry exists; null
// means the window has no dialog record.
DialogRecord* record_of(WindowId window) {
    const auto found = framework().records.find(window);
    return found == framework().records.end() ? nullptr : &found->second;
}

// A window without a record still yields an event, with layout 0, so a send to a dialog already
// gone answers 0 unless a handler is installed for that number.
WoidEvent event_for(WindowId window) {
    WoidEvent event;
    event.window = window;
    if (const DialogRecord* record = record_of(window)) {
        event.layout = record->layout;
        event.user_data = record->user_data;
    }
    return event;
}

// The event is a local one, so whatever the handler writes into it is lost. Callers that fill in
// or read fields build their own event and dispatch it.
int32_t send(WindowId window, int32_t code) {
    WoidEvent event = event_for(window);
    return dlg_woid_dispatch(code, event);
}

bool is_class(WindowId window, std::string_view name) {
    return os::equal_case_blind(ui::window_class_name(window), name);
}

}  // namespace dialog_records

using namespace dialog_records;

namespace {

constexpr int32_t default_inset = 4;  // a dialog placed by default sits this far inside the main window's corner
constexpr int16_t newer_shell_layouts = 3000;

// The floating layouts, Find Word's two and Recent Pages, which are also the window-table kinds of their windows.
bool is_floating_layout(int32_t layout) {
    return layout >= static_cast<int32_t>(WindowKind::find) && layout <= static_cast<int32_t>(WindowKind::recent_pages);
}

// The layouts compiled in, by number; the newer shell's have their own.
struct LayoutName {
    int16_t number;
    std::string_view name;
};
// A floating layout needs two rows, its number and that number plus 3000, because dlg_find_layout
// looks only for the shifted one under the newer shell.
constexpr std::array<LayoutName, 7> layouts = {{
    {100, "find_word"},
    {101, "find_word_in_context"},
    {102, "recent_pages"},
    {221, "video_setup"},
    {3100, "find_word_tool"},
    {3101, "find_word_in_context_tool"},
    {3102, "recent_pages_tool"},
}};

// Disables the windows behind the dialog that are the player's and enabled, except floating dialogs that ask to
// stay enabled; each one is remembered so that closing enables exactly those.
void disable_behind(WindowId dialog, DialogRecord& record) {
    // The walk covers only windows below the dialog in the stacking order, so the dialog has to be
    // on top before this is called.
    for (WindowId window = ui::related_window(dialog, ui::Relation::next); window != WindowId::none;
         window = ui::related_window(window, ui::Relation::next)) {
        // A window that an earlier dialog disabled stays off this record's list. Closing the later
        // dialog therefore leaves it disabled until the earlier one closes.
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
    // The list is emptied before the loop, so a second call does nothing. Windows destroyed while
    // the dialog was up are passed over.
    for (const WindowId window : std::exchange(record.disabled, {}))
        if (ui::is_window(window)) (void)ui::enable_window(window, true);
}

// A modal dialog has to leave through the dialog manager's loop, so it is ended, not destroyed.
// Its result serves both as the code its events carry and as the value the loop returns.
void close_with(WindowId window, int32_t result) {
    if (dlg_is_modal_window(window)) {
        dlg_end_modal(window, result, result);
    } else {
        dlg_close_woid(window, result);
    }
}

// Under the older shell the caption is the player's, inside the window that the dialog manager sized for a plain
// frame: the window grows until its client area holds the layout again.
void fit_client_to_layout(WindowId window, const ui::DialogTemplate& layout) {
    // The template is in dialog units and the mapping turns it into pixels. If the layout needs
    // 200 by 100 and the client area is 198 by 88, the outer size grows by 2 and 12; a negative
    // difference shrinks it.
    const Rect wanted = ui::map_dialog_rect(window, {0, 0, layout.rect.width(), layout.rect.height()});
    const Size have = ui::client_rect(window).size();
    const Size outer = ui::window_rect(window).size();
    const int32_t grow_x = wanted.width() - have.width;
    const int32_t grow_y = wanted.height() - have.height;
    if (grow_x != 0 || grow_y != 0) wnd_resize(window, outer.width + grow_x, outer.height + grow_y);
}

// ---- The default handler's edit commands

WindowId edit_target(WindowId dialog) {
    // The live focus counts only when it is a direct child of the dialog. Otherwise, as when a
    // menu command comes from elsewhere, the remembered control is used if its window still
    // exists.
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
            // The selection messages are meant for edit controls, so other targets are left alone;
            // 0 to -1 selects the whole text.
            if (!dlg_window_is_edit(target)) break;
            (void)ui::send_message(target, ui::EM_SETSEL, 0, -1);
            (void)ui::send_message(target, ui::EM_SCROLLCARET);
            break;
        default: break;
    }
}

// Placing at a point: the corner at the point, then the whole window inside the main window's client area, its left and
// top edges winning when it is larger.
void place_at(WindowId window, Point at) {
    const Size size = ui::window_rect(window).size();
    const Size room = wnd_get_client_size(wnd_main_window());
    // The outer max makes the left edge win. With 640 of room and a window 200 wide, 500 becomes
    // 440; with a window 700 wide, min gives -60 and max brings it back to 0.
    at.x = std::max(0, std::min(at.x, room.width - size.width));
    at.y = std::max(0, std::min(at.y, room.height - size.height));
    dlg_move_window_to(window, at.x, at.y);
}

}  // namespace

// An empty handler removes the entry. Later events then answer 0, which makes dlg_create_woid fail
// at set_up.
void dlg_set_woid_handler(int16_t layout, WoidHandler handler) {
    if (handler) {
        framework().handlers[layout] = std::move(handler);
    } else {
        framework().handlers.erase(layout);
    }
}

std::optional<ui::DialogTemplate> dlg_find_layout(int16_t layout) {
    // Under the newer shell 101 is looked up as 3101, with no second try under 101 if that row is
    // absent. Other numbers are looked up as they are.
    const int16_t wanted =
        ut_new_shell() && is_floating_layout(layout) ? static_cast<int16_t>(layout + newer_shell_layouts) : layout;
    for (const LayoutName& known : layouts)
        if (known.number == wanted) return ui::find_dialog_template(known.name);
    return std::nullopt;
}

int32_t dlg_woid_dispatch(int32_t code, WoidEvent& event) {
    const auto found = framework().handlers.find(event.layout);
    // What 0 means depends on the event: to set_up and before_show it is a refusal, to modality it
    // asks for the windows behind to be disabled.
    if (found == framework().handlers.end()) return 0;
    // A copy: the handler may replace itself.
    const WoidHandler handler = found->second;
    return handler(code, event);
}

// The order of events is modality, placing, set_up, before_show and shown, the last sent just
// before the window becomes visible. A failure is undone here and not through dlg_close_woid, so
// the handler hears no closing event; it hears destroy only if set_up had succeeded.
WindowId dlg_create_woid(int16_t layout, intptr_t user_data, const Point* at) {
    const std::optional<ui::DialogTemplate> found = dlg_find_layout(layout);
    // The number stands in the shared state only while create_dialog runs, for code called during
    // creation, and is cleared whether or not a window came of it.
    framework().creating = layout;
    const WindowId window = found ? ui::create_dialog(*found, wnd_main_window(),
                                                      [](WindowId, ui::MessageId message, ui::WParam, ui::LParam) {
                                                          // Answering 1 to WM_INITDIALOG lets the dialog
                                                          // manager set the first focus; 0 leaves other
                                                          // messages to their default treatment.
                                                          return message == ui::WM_INITDIALOG ? 1 : 0;
                                                      })
                                  : WindowId::none;
    framework().creating = 0;
    // The steps below use the record without testing it, so a window that has none is destroyed
    // here.
    if (window == WindowId::none || !record_of(window)) {
        if (window != WindowId::none) (void)ui::destroy_window(window);
        (void)msg_alert(alert::dialog_problem, dialog_problem_subtext::creation_failed);
        return WindowId::none;
    }
    // A window exists only if the layout was found, so the template can be read without another
    // test.
    if (!ut_new_shell()) fit_client_to_layout(window, *found);
    // The layout's number becomes the window's kind, which is how dlg_is_woid_template recognises
    // it when a later dialog opens.
    wnd_register(window, static_cast<WindowKind>(layout), reinterpret_cast<void*>(user_data));
    (void)ui::set_window_pos(window, {ui::Stacking::top}, {}, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
    // This comes after the window is raised, since disable_behind looks only below it. The user
    // data is stored only afterwards, so a handler should not rely on it when answering this
    // query.
    if (send(window, woid_event::modality) == 0) disable_behind(window, *record_of(window));

    DialogRecord& record = *record_of(window);
    record.user_data = user_data;
    record.value = 0;
    // The record owns this group. It is freed in the failure path below or in dlg_woid_end.
    record.group = mg_new();
    bool ready = record.group != MemHandle{};
    if (ready) {
        // The handler, or the default handler it passes on to, does the moving; nothing here moves
        // the window if the event is swallowed.
        WoidEvent placing = event_for(window);
        if (at) {
            placing.x = at->x;
            placing.y = at->y;
        }
        (void)dlg_woid_dispatch(at ? woid_event::place_at : woid_event::place_default, placing);
        ready = send(window, woid_event::set_up) != 0;
        if (ready) {
            // set_up has already succeeded at this point, so a refusal sends destroy to let the
            // handler release what it made.
            ready = send(window, woid_event::before_show) != 0;
            if (!ready) {
                (void)send(window, woid_event::destroy);
            }
        }
    }
    if (!ready) {
        // The handler may have replaced the group or lost its record during set-up, so both are
        // read afresh.
        if (DialogRecord* failed = record_of(window)) {
            if (failed->group != MemHandle{}) mg_free(std::exchange(failed->group, MemHandle{}));
        }
        // The handler has to answer modality here as it did on opening; a non-zero answer now
        // would leave the listed windows disabled.
        if (send(window, woid_event::modality) == 0) {
            if (DialogRecord* failed = record_of(window)) enable_again(*failed);
        }
        wnd_destroy(window);
        (void)msg_alert(alert::dialog_problem, dialog_problem_subtext::setup_failed);
        return WindowId::none;
    }
    (void)send(window, woid_event::shown);
    (void)ui::show_window(window, ui::SW_SHOWNORMAL);
    return window;
}

// Sends the closing events and frees the group but leaves the window standing; the caller destroys
// it or ends its modal loop.
void dlg_woid_end(WindowId window, int32_t result) {
    DialogRecord* record = record_of(window);
    if (!record) return;
    // A pending edit is taken before the dialog hears that it closes.
    if (ui::is_window(record->focus) && dlg_window_is_edit(record->focus)) {
        // The edit's owner is told that the focus left it, so text still being typed is handled as
        // it would be on moving to another control. The old record pointer is not used after this
        // dispatch.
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
    // The group outlives the destroy event, so the handler can still use it there. The exchange
    // leaves an empty handle, and a later dlg_get_group cannot return a freed one.
    if (DialogRecord* still = record_of(window); still && still->group != MemHandle{})
        mg_free(std::exchange(still->group, MemHandle{}));
}

void dlg_close_woid(WindowId window, int32_t result) {
    if (!record_of(window)) return;
    dlg_woid_end(window, result);
    // The windows behind are enabled before this one is destroyed, because Windows hands the
    // activation on at that moment and a disabled window cannot take it.
    if (send(window, woid_event::modality) == 0) {
        if (DialogRecord* record = record_of(window)) enable_again(*record);
    }
    wnd_destroy(window);
}

// The code reaches the handler as the item of its closing events, while the result is what
// dlg_run_modal returns. A dialog without a record gets no events and simply ends.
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
            // The default place is the top right corner: with 800 of room and a window 200 wide, x
            // is 800 - 4 - 200 = 596 and y is 4. It goes out as place_at so that the layout's
            // handler can still change it.
            event.x = room.width - default_inset - ui::window_rect(window).width();
            event.y = default_inset;
            return dlg_woid_dispatch(woid_event::place_at, event);
        }
        // For these questions 1 means go ahead, so a handler that passes them on agrees to being
        // set up, shown and closed.
        case woid_event::set_up:
        case woid_event::cancel:
        case woid_event::before_show:
        case woid_event::unnamed_query:
        case woid_event::ok_check: return 1;
        case woid_event::control:
            if (event.item == ok_result) {
                close_with(window, ok_result);
            } else if (event.item == cancel_result) {
                if (send(window, woid_event::cancel) == 0)
                    (void)msg_alert(alert::dialog_problem, dialog_problem_subtext::cancel_refused);
                close_with(window, cancel_result);
            }
            return 0;
        case woid_event::close_box: {
            // The close box acts as OK while the OK button is enabled and as Cancel otherwise.
            // Both go out as control events, so the layout's handler sees them like real presses.
            if (dlg_item_enabled(window, ok_result)) {
                WoidEvent check = event;
                check.item = ok_result;
                check.reason = woid_reason::pressed;
                // An answer of 0 leaves the dialog open and sends no control event.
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
    // The queries answer 1 unless the dialog's modality answer is 2, in which case they answer 0.
    if (code >= woid_event::first_query && code <= woid_event::last_query) {
        WoidEvent query = event;
        return dlg_woid_dispatch(woid_event::modality, query) == woid_stays_enabled ? 0 : 1;
    }
    // The range test relies on the edit commands being numbered without gaps, 40 to 45.
    if (code >= woid_event::cut && code <= woid_event::select_all) edit_command(window, code);
    return 0;
}

WindowId dlg_active_woid() { return framework().active; }

// The pointer leads into the record's own storage, so it must not be kept beyond the dialog's
// life.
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

// The former group is not freed here, so the caller must deal with it; the one set last is freed
// when the dialog ends.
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

// Goes by the kind in the window table, not by the window class, so a dialog counts only once it
// has been registered.
bool dlg_is_woid_template(WindowId window) { return is_floating_layout(static_cast<uint16_t>(wnd_get_kind(window))); }

intptr_t dlg_run_modal(uint16_t layout, WindowId parent, ui::DialogProc procedure, ui::LParam init) {
    const std::optional<ui::DialogTemplate> found = dlg_find_layout(static_cast<int16_t>(layout));
    if (!found) return -1;
    // dlg_modal_base_proc reads this number while the dialog starts. A modal dialog opened from
    // another sets its own number and puts the outer one back when its loop ends.
    const int16_t outer = std::exchange(framework().running_modal, static_cast<int16_t>(layout));
    const intptr_t result =
        ui::dialog_box(*found, parent != WindowId::none ? parent : wnd_main_window(), std::move(procedure), init);
    framework().running_modal = outer;
    return result;
}

ui::LResult dlg_modal_base_proc(WindowId window, ui::MessageId message, ui::WParam, ui::LParam lparam) {
    // Registration waits for WM_INITDIALOG, whose lParam is the caller's init value, and ends with
    // WM_NCDESTROY, the window's last message. A procedure that keeps either back leaves the
    // window table wrong.
    if (message == ui::WM_INITDIALOG) {
        wnd_register(window, static_cast<WindowKind>(framework().running_modal), reinterpret_cast<void*>(lparam));
    } else if (message == ui::WM_NCDESTROY) {
        wnd_unregister(window);
    }
    return 0;
}

}  // namespace qs
