// The presentation window's menus: a Menu pairs a menu of the window layer with the records of its items (state,
// accelerator, place in the bar and text) and the records of each pull-down's items, so that the engine can find
// accelerators, grey items and lay titles out without asking the window layer. Also the copy of the system menu
// at the left end of a bar, and showing or hiding the bar on the presentation window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/keys/key_codes.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/menus.h"

namespace qs {

namespace menu_state {
inline constexpr uint16_t greyed = 0x0001;
inline constexpr uint16_t checked = 0x0002;
}  // namespace menu_state

// The system-menu pull-down at the left end of a bar, kept apart from the icon numbers that name the other
// titles; the separators inside it count down from 0x7FFE.
inline constexpr uint32_t system_popup_id = 0x10000 | 0x7FFF;
inline constexpr uint32_t first_system_separator_id = 0x7FFE;
// An item's text holds at most this many characters, the terminator of the stored form included.
inline constexpr size_t menu_text_capacity = 60;

struct MenuItemRecord {
    uint32_t id = 0;
    uint16_t state = 0;  // menu_state
    KeyCode accelerator = 0;
    int32_t left = 0;  // in the bar
    int32_t right = 0;
    std::string text;  // as shown, with the accelerator's name after a tab
    int32_t width() const { return right - left; }
};

// What choosing an item runs, with the item's id.
using MenuCallback = std::function<int32_t(uint32_t id)>;

struct Menu {
    ui::MenuId handle = ui::MenuId::none;
    std::vector<MenuItemRecord> items;
    // The item records of the pull-down under each item that has one.
    std::map<uint32_t, std::vector<MenuItemRecord>> popups;
    MenuCallback callback;
    int32_t running_width = 0;  // where the next title starts in the bar
};

// The bitmap of the system-menu box, given by the shell at start-up.
void menu_set_sysmenu_bitmap(std::shared_ptr<const gfx::Bitmap> bitmap);
// What showing and hiding the bar asks of the engine: attach (true) or detach its run-time bar.
void menu_set_attach_hook(std::function<void(bool attach)> hook);

// A new empty bar (`popup` false) or pull-down.
[[nodiscard]] bool menu_create(Menu& out, MenuCallback callback, bool popup = false);
// Appends an item; a pull-down given is taken over and left empty. False when the window layer refused it.
bool menu_append_item(Menu& menu, uint32_t id, uint16_t state, std::string_view text, KeyCode accelerator,
                      Menu* popup = nullptr);
bool menu_add_system_popup(Menu& menu);
int32_t menu_item_position(const Menu& menu, uint32_t id);
bool menu_has_item(const Menu& menu, uint32_t id);
uint16_t menu_get_item_flags(const Menu& menu, uint32_t id);
void menu_set_item_flags(Menu& menu, uint32_t id, uint16_t flags);
ui::MenuFlags menu_flags_to_mf(uint16_t flags);
// The id of an enabled item with the accelerator, in the menu or its pull-downs.
std::optional<uint32_t> menu_find_accelerator(const Menu& menu, KeyCode key);
// A copy of the pull-down under the item: a new pull-down with its items' states, ids and texts.
[[nodiscard]] bool menu_copy_popup(const Menu& menu, uint32_t id, Menu& out);
// Puts the pull-down under the item in place of the one there, which is destroyed; the given one is left empty.
bool menu_replace_popup(Menu& menu, uint32_t id, Menu& popup);
// Deletes the item and its pull-down and lays the titles out again; false when absent.
bool menu_delete_item(Menu& menu, uint32_t id);
void menu_clear(Menu& menu);
void menu_destroy(Menu& menu);
// The records of the menu's own items, not of its pull-downs.
const std::vector<MenuItemRecord>& menu_items(const Menu& menu);

// The main window's bar.
void menu_attach(const Menu& menu);
void menu_detach();
void menu_redraw_bar();
ui::MenuId menu_get_window_menu();
void menu_destroy_handle(ui::MenuId handle);
int32_t menu_sysmenu_bitmap_width();

// Shows or hides the presentation window's bar; `over_stage` when the bar lies over the stage rather than above it.
void menu_show_bar(bool show, bool over_stage);
bool menu_bar_is_shown();
// Whether the running piece's window fills the screen, by its height and/or its width as asked.
bool menu_window_fills_screen(bool check_height, bool check_width);

// Start-up and shutdown: the bar counts as shown and the measures are taken afresh.
void menu_reset();

}  // namespace qs
