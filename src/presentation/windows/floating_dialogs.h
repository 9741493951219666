// The player's dialogs over the dialog manager. Floating dialogs are modeless, owned by the main window and made
// from a numbered layout; the handler installed for the layout's number hears of them as numbered events, and the
// framework does the common work: placing, closing with OK or Cancel, edit commands, owner-drawn list items, and
// disabling the player's windows behind a dialog that wants the learner's whole attention. Modal dialogs run the
// dialog manager's own loop and are known to the window table while they are up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"
#include "platform/ui/dialogs.h"

namespace qs {

namespace woid_event {
inline constexpr int32_t place_at = 0;
inline constexpr int32_t place_default = 1;
inline constexpr int32_t set_up = 2;  // 0: creation fails
inline constexpr int32_t cancel = 3;  // 0: cancelling refused
inline constexpr int32_t destroy = 4;
inline constexpr int32_t before_show = 5;  // 0: creation fails
inline constexpr int32_t closing = 9;
inline constexpr int32_t control = 10;        // a control acted, or OK or Cancel closes
inline constexpr int32_t unnamed_query = 11;  // sent by no layout; the default handler answers 1
inline constexpr int32_t first_query = 12;
inline constexpr int32_t last_query = 21;
inline constexpr int32_t shown = 22;
inline constexpr int32_t resized = 23;
inline constexpr int32_t min_track_size = 24;
inline constexpr int32_t moved = 25;
inline constexpr int32_t modality = 26;  // non-zero: others stay enabled; 2: this one stays enabled for others
inline constexpr int32_t ok_check = 27;  // 0: the press is ignored
inline constexpr int32_t max_size = 30;
inline constexpr int32_t close_box = 32;
inline constexpr int32_t cut = 40;
inline constexpr int32_t copy = 41;
inline constexpr int32_t paste = 42;
inline constexpr int32_t clear = 43;
inline constexpr int32_t undo = 44;
inline constexpr int32_t select_all = 45;
inline constexpr int32_t class_data_size = 47;
inline constexpr int32_t activation = 51;
inline constexpr int32_t creation_data = 53;
}  // namespace woid_event

// Why a control event came.
namespace woid_reason {
inline constexpr int32_t other = 0;
inline constexpr int32_t pressed = 2;
inline constexpr int32_t double_click = 3;
inline constexpr int32_t changed = 4;
inline constexpr int32_t focus_gained = 5;
inline constexpr int32_t focus_lost = 6;
inline constexpr int32_t measure_item = 8;
inline constexpr int32_t draw_item = 9;
}  // namespace woid_reason

// The answer to the modality query that keeps a floating dialog enabled when another one opens.
inline constexpr int32_t woid_stays_enabled = 2;
// A button numbered so reports itself as OK.
inline constexpr int32_t woid_ok_alias = 99;

// What a control event for drawing an item points to.
struct WoidDrawItem {
    int32_t item = 0;  // 1-based for list boxes, 0 for buttons
    bool whole = false;
    bool selected = false;
    gfx::DeviceContext* dc = nullptr;
    Rect rect;
    uintptr_t item_data = 0;
    std::string text;  // empty when longer than 255 characters
};

struct WoidEvent {
    int16_t layout = 0;
    WindowId window{};
    intptr_t user_data = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t item = 0;
    int32_t reason = 0;
    // The size-limit events: a Size to change; a control event for drawing an item: a WoidDrawItem; the creation
    // data event: the creation data, a block from mem_alloc_lock that the dialog frees with its window.
    void* pointer = nullptr;
    int32_t flag = 0;
};

// A layout's handler; what it does not handle it passes to dlg_woid_default_handler.
using WoidHandler = std::function<int32_t(int32_t code, WoidEvent& event)>;
// The Parts that own the floating layouts install their handlers; a layout without one answers 0 to everything.
void dlg_set_woid_handler(int16_t layout, WoidHandler handler);

// Start-up: the two dialog classes, once.
[[nodiscard]] bool dlg_register_classes();
inline constexpr char modal_dialog_class[] = "QSModalDialog";
inline constexpr char woid_dialog_class[] = "QSWoidDialog";

WindowId dlg_create_woid(int16_t layout, intptr_t user_data, const Point* at);
void dlg_woid_end(WindowId window, int32_t result);
void dlg_close_woid(WindowId window, int32_t result);
void dlg_end_modal(WindowId window, int32_t code, int32_t result);
int32_t dlg_woid_dispatch(int32_t code, WoidEvent& event);
int32_t dlg_woid_default_handler(int32_t code, WoidEvent& event);

// The floating dialog that the message loop gives the keyboard to first.
WindowId dlg_active_woid();

// The class data of a dialog's handler; null when it has none.
void* dlg_get_context(WindowId window);
intptr_t dlg_get_user_data(WindowId window);
void dlg_set_user_data(WindowId window, intptr_t user_data);
MemHandle dlg_get_group(WindowId window);
void dlg_set_group(WindowId window, MemHandle group);
void dlg_set_value(WindowId window, int32_t value);
// The control remembered as the one with the focus; 0 when none.
int32_t dlg_focus_item_id(WindowId dialog);
bool dlg_is_modal_window(WindowId window);
bool dlg_is_woid_template(WindowId window);

// Runs a modal dialog of a compiled-in layout with the caller's procedure, which calls dlg_modal_base_proc for every
// message; the dialog's result, or -1 when it could not be made.
intptr_t dlg_run_modal(uint16_t layout, WindowId parent, ui::DialogProc procedure, ui::LParam init);
ui::LResult dlg_modal_base_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam);

// The layout compiled in for a number, the newer shell's where it has its own.
std::optional<ui::DialogTemplate> dlg_find_layout(int16_t layout);

}  // namespace qs
