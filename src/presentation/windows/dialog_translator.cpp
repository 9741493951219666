// The dialog framework's translator: the window procedures of the two dialog classes, which turn the window
// messages of a dialog and of its controls into the numbered events that the layout's handler hears.
#include <algorithm>
#include <array>
#include <optional>

#include "foundation/containers/tagged_group.h"
#include "foundation/memory/memory.h"
#include "foundation/messages/window_table.h"
#include "platform/ui/control_look.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "presentation/buttons/button_windows.h"
#include "presentation/windows/dialog_controls.h"
#include "presentation/windows/dialog_records.h"
#include "presentation/windows/floating_dialogs.h"
#include "presentation/windows/floating_windows.h"

namespace qs {

using namespace dialog_records;

namespace {

// The longest list item text, in characters, that is handed to a drawing handler; the buffer in
// on_draw adds one more for the NUL.
constexpr size_t drawn_text_room = 255;
constexpr uint16_t custbutt_clicked = 1;

bool registered(WindowId window) { return wnd_get_kind(window) != WindowKind::none; }

// The type is a value within the masked bits and not a set of flags, so it is compared whole.
// Check boxes, radio buttons and owner-drawn buttons therefore give false, and their clicks reach
// the handler without the OK check.
bool is_push_button(WindowId control) {
    const ui::ControlStyle type = ui::window_style(control) & ui::BS_TYPEMASK;
    return type == ui::BS_PUSHBUTTON || type == ui::BS_DEFPUSHBUTTON;
}

// Runs while the window is being made, before it has a record, so the layout comes from the
// framework's state: the floating dialog being created if there is one, otherwise the modal dialog
// being run. The events are filled by hand for the same reason.
ui::LResult on_create(WindowId window) {
    const int16_t layout = framework().creating != 0 ? framework().creating : framework().running_modal;
    WoidEvent asked;
    asked.layout = layout;
    asked.window = window;
    uint8_t* creation_data = nullptr;
    // Any answer but 0 says that the handler supplies creation data; a null pointer then refuses
    // the dialog, and -1 makes window creation fail with no record left behind. An answer of 0
    // goes on without data.
    if (dlg_woid_dispatch(woid_event::creation_data, asked) != 0) {
        creation_data = static_cast<uint8_t*>(asked.pointer);
        if (!creation_data) return -1;
    }
    WoidEvent sized;
    sized.layout = layout;
    sized.window = window;
    // A negative answer counts as 0; cast to size_t unclamped, -1 would ask for an enormous block.
    const int32_t size = std::max(0, dlg_woid_dispatch(woid_event::class_data_size, sized));
    DialogRecord& record = framework().records[window];
    record = DialogRecord{};
    record.layout = layout;
    // The record owns this pointer from here on; on_destroyed releases it with mem_free_ptr, so
    // the handler must supply memory which that call can free.
    record.creation_data = creation_data;
    record.class_data.assign(static_cast<size_t>(size), 0);
    return 0;
}

// A move, size or size-limit event under the re-entry flag, so that what the handler moves or sizes sends nothing
// further.
template <typename Fill>
void send_guarded(WindowId window, int32_t code, Fill fill) {
    DialogRecord* record = record_of(window);
    // Messages that arrive while the window is not in the window table are dropped, as are those
    // caused by a handler already at work on this dialog.
    if (!record || record->reentered || !registered(window)) return;
    record->reentered = true;
    WoidEvent event = event_for(window);
    fill(event);
    (void)dlg_woid_dispatch(code, event);
    // The record is looked up again because the handler may have destroyed the window, which
    // erases the record and leaves the earlier pointer dangling.
    if (DialogRecord* still = record_of(window)) still->reentered = false;
}

void on_min_max(WindowId window, ui::MinMaxInfo* info) {
    if (!info) return;
    DialogRecord* record = record_of(window);
    if (!record || record->reentered || !registered(window)) return;
    WoidEvent maximised = event_for(window);
    // The handler gets a pointer into the system's own structure and changes the limit in place;
    // if it writes nothing, the value that came with the message stands.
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
    // The handler's answer to this event is itself the item height.
    measure->item_height = dlg_woid_dispatch(woid_event::control, event);
    return 1;
}

ui::LResult on_draw(WindowId window, ui::DrawItem* draw) {
    if (!draw) return 0;
    const bool list = draw->control_type == ui::ODT_LISTBOX;
    if (!list && draw->control_type != ui::ODT_BUTTON) return 0;
    const bool focused = (draw->state & ui::ODS_FOCUS) != 0;
    // A full redraw or a change of selection goes to the handler; a change of focus alone is dealt
    // with below without an event.
    if ((draw->action & (ui::ODA_DRAWENTIRE | ui::ODA_SELECT)) != 0) {
        WoidDrawItem block;
        block.whole = (draw->action & ui::ODA_DRAWENTIRE) != 0;
        block.selected = (draw->state & ui::ODS_SELECTED) != 0;
        block.dc = draw->dc;
        block.rect = draw->rect;
        // An empty list box can ask for drawing with item -1, which has no text or data to fetch.
        // Handlers count items from 1, so the system's item 0 becomes 1.
        if (list && draw->item_id >= 0) {
            block.item = draw->item_id + 1;
            block.item_data = draw->item_data;
            const auto length = ui::send_message(draw->item_window, ui::LB_GETTEXTLEN, draw->item_id);
            // LB_GETTEXT takes no buffer size, so the length is checked first. A text of 255
            // characters just fits with its NUL; one of 256 is not fetched at all, rather than
            // cut, and a negative length is an error.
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
        // The block lives on this stack frame, so the handler may use the pointer only until it
        // returns.
        event.pointer = &block;
        (void)dlg_woid_dispatch(woid_event::control, event);
        // Drawn after the handler, whose painting would otherwise cover the focus rectangle.
        if (list && focused && draw->dc) ui::draw_focus_rect(*draw->dc, draw->rect);
    } else if ((draw->action & ui::ODA_FOCUS) != 0 && list && draw->dc) {
        ui::draw_focus_rect(*draw->dc, draw->rect);
    }
    return 1;
}

// The reason of a control's notification; nothing for one that is ignored.
std::optional<int32_t> reason_of(WindowId control, uint16_t code, int32_t& number) {
    if (is_class(control, ui::button_class)) {
        if (code != ui::BN_CLICKED) return std::nullopt;
        // The number is the caller's variable, so a button numbered with the alias is reported as
        // 1, the OK result, both to the OK check and in the event.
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
        // For this class the number is read from the control itself and replaces the one taken
        // from the message.
        number = ui::window_control_id(control);
        return woid_reason::pressed;
    }
    return woid_reason::other;
}

bool gains_focus(WindowId control, uint16_t code) {
    if (dlg_window_is_edit(control)) return code == ui::EN_SETFOCUS;
    if (is_class(control, ui::combo_box_class)) return code == ui::CBN_SETFOCUS;
    if (is_class(control, ui::list_box_class)) return code == ui::LBN_SETFOCUS;
    return false;
}

// A press that OK-like buttons make is checked by the OK check first.
void press(WindowId dialog, int32_t number) {
    WoidEvent check = event_for(dialog);
    check.item = number;
    check.reason = woid_reason::pressed;
    // An answer of 0 from the check ends the press here, and the handler never hears of it. The
    // second event is built afresh, so nothing written into the first carries over.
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
        // The focus is noted before the notification is sorted, because a combo box gaining focus
        // has no reason of its own and would return below unrecorded.
        if (gains_focus(control, code)) {
            if (DialogRecord* record = record_of(dialog)) record->focus = control;
        }
        const std::optional<int32_t> reason = reason_of(control, code, number);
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
        // With button 5 as the default, Enter presses 5; with no default button, or with OK as the
        // default, it presses 1.
        press(dialog, default_button != 0 && default_button != ok_result ? default_button : ok_result);
        return;
    }
    WoidEvent event = event_for(dialog);
    event.item = number;
    event.reason = woid_reason::other;
    (void)dlg_woid_dispatch(woid_event::control, event);
}

// Frees what the record owns and then erases it, in that order, since erasing ends the iterator's
// life. A window whose creation was refused has no record and returns at once.
void on_destroyed(WindowId window) {
    const auto found = framework().records.find(window);
    if (found == framework().records.end()) return;
    if (found->second.creation_data) mem_free_ptr(found->second.creation_data);
    if (found->second.group != MemHandle{}) mg_free(found->second.group);
    framework().records.erase(found);
}

// A value is the final answer to the message; nothing means that the calling procedure passes it
// on to the default handling.
std::optional<ui::LResult> translate(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    switch (message) {
        case ui::WM_CREATE: return on_create(window);
        case ui::WM_MOVE:
            send_guarded(window, woid_event::moved, [window](WoidEvent& event) {
                // The position is taken from the window relative to the main window, not from the
                // message's own coordinates.
                const Rect rect = dlg_window_rect_in_main(window);
                event.x = rect.left;
                event.y = rect.top;
            });
            return 0;
        case ui::WM_SIZE:
            send_guarded(window, woid_event::resized, [wparam, lparam](WoidEvent& event) {
                // The client size is packed in one number: 0x01E00280 gives x 640 and y 480.
                event.x = static_cast<int16_t>(low_word(static_cast<uint32_t>(lparam)));
                event.y = static_cast<int16_t>(high_word(static_cast<uint32_t>(lparam)));
                event.flag = wparam == ui::SIZE_MAXIMIZED ? 1 : 0;
            });
            return 0;
        case ui::WM_GETMINMAXINFO: on_min_max(window, reinterpret_cast<ui::MinMaxInfo*>(lparam)); return 0;
        // Answered here, so the default handling never sees it, and the dialog stays open unless
        // the handler closes it.
        case ui::WM_CLOSE: (void)send(window, woid_event::close_box); return 0;
        case ui::WM_MEASUREITEM: return on_measure(window, reinterpret_cast<ui::MeasureItem*>(lparam));
        case ui::WM_DRAWITEM: return on_draw(window, reinterpret_cast<ui::DrawItem*>(lparam));
        case ui::WM_COMMAND: on_command(window, wparam, lparam); return 0;
        // This is the last message a window gets, so the record stays usable throughout
        // WM_DESTROY; the default handling still follows.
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
            // Set before the activation event goes out, so the handler already finds the new
            // state. On deactivation it is cleared only if it still names this window, so that
            // another dialog that has become active meanwhile is not forgotten.
            framework().active = window;
        } else if (framework().active == window) {
            framework().active = WindowId::none;
        }
        WoidEvent event = event_for(window);
        event.flag = active ? 1 : 0;
        (void)dlg_woid_dispatch(woid_event::activation, event);
    } else if (message == ui::WM_DESTROY && framework().active == window) {
        framework().active = WindowId::none;
    }
    if (const std::optional<ui::LResult> answer = translate(window, message, wparam, lparam)) return *answer;
    // Tried only for messages that the translator left alone; true means that the answer has been
    // filled in.
    if (ui::LResult answer = 0; wdd_nonclient_proc(window, message, wparam, lparam, answer)) return answer;
    return ui::def_dialog_proc(window, message, wparam, lparam);
}

bool register_dialog_class(std::string_view name, ui::WindowProc procedure) {
    ui::WindowClass dialog_class;
    dialog_class.name = std::string(name);
    dialog_class.style = ui::CS_DBLCLKS;
    dialog_class.procedure = std::move(procedure);
    // The default dialog procedure keeps its own state in these extra bytes, so a class that
    // relies on it must reserve them.
    dialog_class.window_extra = ui::DLGWINDOWEXTRA;
    dialog_class.background = ui::ClassBackground::of_system(ui::COLOR_WINDOW);
    return ui::register_class(std::move(dialog_class));
}

}  // namespace

bool dlg_register_classes() {
    // The floating class is registered last, and only if the modal one succeeded, so finding it
    // means that both are there and a repeated call does nothing.
    if (ui::find_class(woid_dialog_class)) return true;
    return register_dialog_class(modal_dialog_class, modal_class_proc) &&
           register_dialog_class(woid_dialog_class, woid_class_proc);
}

}  // namespace qs
