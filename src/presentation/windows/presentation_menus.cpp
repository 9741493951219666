/*
 * Keeps each menu of the window layer in step with a parallel list of item records, and answers
 * lookups from the records. Items enter through menu_append_item, and an item's index in the
 * records serves as its position in the window layer's menu, so both sides must be changed in the
 * same order. A pull-down is built as a Menu of its own and then handed to its parent, which keeps
 * its records under the item's id. The system-menu bitmap, the attach hook, the title margin and
 * the shown state of the bar are shared by all menus through one static record.
 */
#include "presentation/windows/presentation_menus.h"

#include <algorithm>

#include "foundation/flowline/nodes.h"
#include "foundation/keys/key_names.h"
#include "foundation/messages/window_table.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/windows.h"
#include "presentation/stage/screen_update.h"
#include "presentation/stage/stage_window.h"
#include "presentation/text/standard_fonts.h"

namespace qs {

namespace {

// A text keeps its first 59 characters; an accelerator's name goes after it only while it is shorter than 55.
constexpr size_t text_limit = menu_text_capacity - 1;
// Example: a 54-character text still takes the tab and the first four characters of the name,
// which fills the 59; a 55-character text gets no name at all.
constexpr size_t accelerator_room = 55;
// The texts of copied pull-down items and of the system menu's items are read at these lengths.
constexpr size_t copied_text_limit = 200;
constexpr size_t system_text_limit = 256;

// State shared by all menus. menu_reset restores only the margin and bar_shown; the bitmap and the
// hook stay until they are set again.
struct MenuLayer {
    std::shared_ptr<const gfx::Bitmap> sysmenu_bitmap;
    std::function<void(bool)> attach_hook;
    std::optional<int32_t> margin;  // measured on first use
    bool bar_shown = true;
};
MenuLayer layer;

// The space on each side of a title: half the menu font's greatest width, rounded up, plus one. A
// greatest width of 15 gives 9, so a title is 18 pixels wider than its text. The value is kept
// until menu_reset.
int32_t title_margin() {
    if (!layer.margin) layer.margin = (fnt_stock_max_width(standard_font::menu) + 1) / 2 + 1;
    return *layer.margin;
}

// The system title is as wide as its bitmap, hence 0 when none was given, and its text is not
// measured.
int32_t item_width(uint32_t id, std::string_view text) {
    if (id == system_popup_id) return menu_sysmenu_bitmap_width();
    return fnt_stock_text_width(nullptr, standard_font::menu, text) + 2 * title_margin();
}

// The result is cut to text_limit twice: once before the accelerator's name is added and once
// after, since the name may run past the end.
std::string item_text(std::string_view text, KeyCode accelerator) {
    std::string shown{text.substr(0, text_limit)};
    if (accelerator != 0 && shown.size() < accelerator_room) {
        const std::string name = key_to_text(key_name_flag::separate, accelerator);
        if (!name.empty()) shown = (shown + '\t' + name).substr(0, text_limit);
    }
    return shown;
}

// Only the start counts, so a longer text beginning with a dash is a separator too.
bool is_separator(std::string_view text) { return text.starts_with("-") || text.starts_with("(-"); }

// Closes the gap a deleted item leaves. Widths come from the old edges, not from the font: with
// titles of 40, 30 and 50, deleting the second puts the third at 40 to 90.
void lay_out_titles(Menu& menu) {
    menu.running_width = 0;
    for (MenuItemRecord& item : menu.items) {
        const int32_t width = item.width();
        item.left = menu.running_width;
        item.right = item.left + width;
        menu.running_width = item.right;
    }
}

}  // namespace

void menu_set_sysmenu_bitmap(std::shared_ptr<const gfx::Bitmap> bitmap) { layer.sysmenu_bitmap = std::move(bitmap); }

void menu_set_attach_hook(std::function<void(bool)> hook) { layer.attach_hook = std::move(hook); }

// Overwrites `out` without destroying a menu it may hold, so the caller passes an empty or already
// released one.
bool menu_create(Menu& out, MenuCallback callback, bool popup) {
    out = Menu{};
    out.handle = popup ? ui::create_popup_menu() : ui::create_menu();
    out.callback = std::move(callback);
    (void)title_margin();
    return out.handle != ui::MenuId::none;
}

bool menu_append_item(Menu& menu, uint32_t id, uint16_t state, std::string_view text, KeyCode accelerator,
                      Menu* popup) {
    MenuItemRecord item{.id = id, .state = state, .accelerator = accelerator, .text = item_text(text, accelerator)};
    item.left = menu.running_width;
    item.right = item.left + item_width(id, item.text);

    ui::MenuFlags flags = menu_flags_to_mf(state);
    if (is_separator(item.text)) flags |= ui::MF_SEPARATOR;
    bool appended = false;
    if (popup != nullptr && id == system_popup_id && layer.sysmenu_bitmap) {
        appended = ui::append_menu_bitmap(menu.handle, flags | ui::MF_POPUP, static_cast<uint32_t>(popup->handle),
                                          layer.sysmenu_bitmap);
    } else if (popup != nullptr) {
        appended = ui::append_menu(menu.handle, flags | ui::MF_POPUP, static_cast<uint32_t>(popup->handle), item.text);
    } else {
        appended = ui::append_menu(menu.handle, flags, id, item.text);
    }
    // Leaving before the records are touched keeps them matched to the window layer; the pull-down
    // then still belongs to the caller.
    if (!appended) return false;
    menu.running_width = item.right;
    menu.items.push_back(std::move(item));
    if (popup != nullptr) {
        // The pull-down's handle now belongs to this menu.
        menu.popups[id] = std::move(popup->items);
        *popup = Menu{};
    }
    return true;
}

bool menu_add_system_popup(Menu& menu) {
    Menu popup;
    if (!menu_create(popup, menu.callback, true)) return false;
    const ui::MenuId system = ui::system_menu(wnd_main_window(), false);
    // Separators get ids of their own, 0x7FFE, then 0x7FFD and so on, so that each can be told
    // apart in the records.
    uint32_t next_separator = first_system_separator_id;
    for (int32_t at = 0; at < ui::menu_item_count(system); ++at) {
        const uint32_t state = ui::menu_state(system, static_cast<uint32_t>(at), ui::MF_BYPOSITION);
        if ((state & ui::MF_SEPARATOR) != 0) {
            (void)menu_append_item(popup, next_separator--, 0, "-", 0);
            continue;
        }
        // An item whose text cannot be read goes in with an empty one. menu_append_item then
        // shortens the text further, to 59 characters.
        const std::string text = ui::menu_string(system, static_cast<uint32_t>(at), ui::MF_BYPOSITION)
                                     .value_or(std::string{})
                                     .substr(0, system_text_limit - 1);
        (void)menu_append_item(popup, ui::menu_item_id(system, at), 0, text, 0);
    }
    if (menu_append_item(menu, system_popup_id, 0, "", 0, &popup)) return true;
    // The refused pull-down was not taken over, so it is destroyed here.
    menu_destroy(popup);
    return false;
}

// The first match wins when an id occurs twice. The index returned is also used for the window
// layer's calls by position.
int32_t menu_item_position(const Menu& menu, uint32_t id) {
    const auto found =
        std::find_if(menu.items.begin(), menu.items.end(), [id](const MenuItemRecord& item) { return item.id == id; });
    return found == menu.items.end() ? -1 : static_cast<int32_t>(found - menu.items.begin());
}

bool menu_has_item(const Menu& menu, uint32_t id) { return menu_item_position(menu, id) >= 0; }

// An absent item gives 0, the same as one neither greyed nor checked; menu_has_item tells the two
// apart.
uint16_t menu_get_item_flags(const Menu& menu, uint32_t id) {
    const int32_t at = menu_item_position(menu, id);
    return at < 0 ? 0 : menu.items[static_cast<size_t>(at)].state;
}

// Replaces the whole state, so a caller changing one bit starts from menu_get_item_flags. An
// unknown id is ignored.
void menu_set_item_flags(Menu& menu, uint32_t id, uint16_t flags) {
    const int32_t at = menu_item_position(menu, id);
    if (at < 0) return;
    menu.items[static_cast<size_t>(at)].state = flags;
    (void)ui::enable_menu_item(menu.handle, static_cast<uint32_t>(at), ui::MF_BYPOSITION | menu_flags_to_mf(flags));
}

// Bits other than these two are dropped.
ui::MenuFlags menu_flags_to_mf(uint16_t flags) {
    ui::MenuFlags mf = 0;
    if ((flags & menu_state::greyed) != 0) mf |= ui::MF_GRAYED | ui::MF_DISABLED;
    if ((flags & menu_state::checked) != 0) mf |= ui::MF_CHECKED;
    return mf;
}

// The menu's own items come before those of the pull-downs, and within a list the earliest match
// wins. Accelerator 0 means none and never matches.
std::optional<uint32_t> menu_find_accelerator(const Menu& menu, KeyCode key) {
    const auto search = [key](const std::vector<MenuItemRecord>& items) -> std::optional<uint32_t> {
        for (const MenuItemRecord& item : items) {
            if (item.accelerator != 0 && (item.state & menu_state::greyed) == 0 && key_equal(item.accelerator, key)) {
                return item.id;
            }
        }
        return std::nullopt;
    };
    if (const std::optional<uint32_t> id = search(menu.items)) return id;
    for (const MenuItemRecord& item : menu.items) {
        const auto popup = menu.popups.find(item.id);
        // A greyed title greys its whole pull-down.
        if (popup == menu.popups.end() || (item.state & menu_state::greyed) != 0) continue;
        if (const std::optional<uint32_t> id = search(popup->second)) return id;
    }
    return std::nullopt;
}

bool menu_copy_popup(const Menu& menu, uint32_t id, Menu& out) {
    const int32_t at = menu_item_position(menu, id);
    const auto records = menu.popups.find(id);
    if (at < 0 || records == menu.popups.end()) return false;
    const ui::MenuId source = ui::sub_menu(menu.handle, at);
    if (!menu_create(out, menu.callback, true)) return false;
    for (int32_t n = 0; n < ui::menu_item_count(source); ++n) {
        const auto where = static_cast<uint32_t>(n);
        const uint32_t state = ui::menu_state(source, where, ui::MF_BYPOSITION);
        if ((state & ui::MF_POPUP) != 0) continue;
        // This text already carries the tab and the accelerator's name, so it is appended
        // directly; menu_append_item would add the name again.
        const std::string text =
            ui::menu_string(source, where, ui::MF_BYPOSITION).value_or(std::string{}).substr(0, copied_text_limit);
        const ui::MenuFlags kept = state & (ui::MF_GRAYED | ui::MF_DISABLED | ui::MF_CHECKED | ui::MF_SEPARATOR);
        (void)ui::append_menu(out.handle, kept, ui::menu_item_id(source, n), text);
    }
    // The accelerators come from the records, as they are not read from the window layer.
    out.items = records->second;
    return true;
}

bool menu_replace_popup(Menu& menu, uint32_t id, Menu& popup) {
    const int32_t at = menu_item_position(menu, id);
    if (at < 0) return false;
    const MenuItemRecord& item = menu.items[static_cast<size_t>(at)];
    if (!ui::modify_menu(menu.handle, static_cast<uint32_t>(at),
                         ui::MF_BYPOSITION | ui::MF_POPUP | menu_flags_to_mf(item.state),
                         static_cast<uint32_t>(popup.handle), item.text)) {
        // The given pull-down stays with the caller, and the old records remain.
        return false;
    }
    menu.popups[id] = std::move(popup.items);
    // Emptied without destroying the handle, which the menu now holds.
    popup = Menu{};
    return true;
}

bool menu_delete_item(Menu& menu, uint32_t id) {
    const int32_t at = menu_item_position(menu, id);
    if (at < 0) return false;
    (void)ui::delete_menu(menu.handle, static_cast<uint32_t>(at), ui::MF_BYPOSITION);
    menu.items.erase(menu.items.begin() + at);
    menu.popups.erase(id);
    // Needed because later titles, and the place where the next one starts, still count the
    // deleted width.
    lay_out_titles(menu);
    return true;
}

void menu_clear(Menu& menu) {
    // Deletes position 0 each time because the remaining items move down. The handle and callback
    // stay, so the menu can be filled again.
    for (int32_t n = ui::menu_item_count(menu.handle); n > 0; --n) {
        (void)ui::delete_menu(menu.handle, 0, ui::MF_BYPOSITION);
    }
    menu.items.clear();
    menu.popups.clear();
    menu.running_width = 0;
}

void menu_destroy(Menu& menu) {
    if (menu.handle != ui::MenuId::none) (void)ui::destroy_menu(menu.handle);
    // Clearing the handle keeps a second call from destroying the same menu again.
    menu = Menu{};
}

const std::vector<MenuItemRecord>& menu_items(const Menu& menu) { return menu.items; }

void menu_attach(const Menu& menu) {
    const WindowId window = wnd_main_window();
    if (window == WindowId::none) return;
    // The caption is turned on before the bar is set; menu_detach does not turn it off.
    wnd_show_caption(true);
    (void)ui::set_menu(window, menu.handle);
}

// Only takes the bar off the window: the Menu keeps its handle and can be attached again.
void menu_detach() {
    if (const WindowId window = wnd_main_window(); window != WindowId::none) (void)ui::set_menu(window, {});
}

void menu_redraw_bar() {
    if (const WindowId window = wnd_main_window(); window != WindowId::none) (void)ui::draw_menu_bar(window);
}

ui::MenuId menu_get_window_menu() {
    const WindowId window = wnd_main_window();
    return window == WindowId::none ? ui::MenuId::none : ui::window_menu(window);
}

// For a bare handle that no Menu holds; a Menu still holding it would be left with a dead handle.
void menu_destroy_handle(ui::MenuId handle) {
    if (handle != ui::MenuId::none) (void)ui::destroy_menu(handle);
}

int32_t menu_sysmenu_bitmap_width() { return layer.sysmenu_bitmap ? layer.sysmenu_bitmap->width() : 0; }

void menu_show_bar(bool show, bool over_stage) {
    // The origin moves down by the bar's height only while a bar lies over the stage; in the other
    // cases it returns to zero.
    scr_set_origin({0, show && over_stage ? wnd_menu_height() : 0});
    // The hook runs on each call, even when the bar's state does not change.
    if (layer.attach_hook) layer.attach_hook(show);
    const WindowId window = wnd_main_window();
    if (show != layer.bar_shown && !over_stage && window != WindowId::none) {
        // The window keeps its width and its stage: it grows by the bar it gains and shrinks by one it loses.
        const Rect frame = ui::window_rect(window);
        // With a bar 20 pixels high, a frame whose bottom is at 400 goes to 420 on showing and 380
        // on hiding. The top stays where it is.
        const int32_t change = show ? wnd_menu_height() : -wnd_menu_height();
        (void)ui::move_window(window, {frame.left, frame.top, frame.right, frame.bottom + change});
    }
    // Stored last, because the test above compares with the previous state to avoid resizing
    // twice.
    layer.bar_shown = show;
}

bool menu_bar_is_shown() { return layer.bar_shown; }

// False when no piece runs or neither side is asked about. An 800 by 600 stage on a 1024 by 600
// screen fills it by height alone, but not when width is asked too.
bool menu_window_fills_screen(bool check_height, bool check_width) {
    if (nd_running_root() == 0 || (!check_height && !check_width)) return false;
    const StageKind kind = wnd_stage_kind();
    if (kind == StageKind::screen) return true;
    const Size stage = wnd_stage_size(kind);
    const int32_t screen_width = ui::system_metric(ui::SM_CXSCREEN);
    const int32_t screen_height = ui::system_metric(ui::SM_CYSCREEN);
    return (!check_height || stage.height >= screen_height) && (!check_width || stage.width >= screen_width);
}

// Once bar_shown is true again, a first call to show the bar does not resize the window.
void menu_reset() {
    layer.margin.reset();
    layer.bar_shown = true;
}

}  // namespace qs
