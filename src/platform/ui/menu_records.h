// Inside the menus: the records behind menu ids, the layout of bars and pull-downs, and the hooks that the
// default window procedure calls for the menu bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/ui/menus.h"
#include "platform/ui/messages.h"

namespace qs::ui::detail {

struct MenuItem {
    MenuFlags flags = 0;
    uint32_t id = 0;
    MenuId popup{};
    std::string text;  // with its "&" and the accelerator after a tab
    std::shared_ptr<const gfx::Bitmap> bitmap;
    Rect rect;  // in the bar's window coordinates, or in the pull-down's client area

    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool enabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
    bool selectable() const { return !separator(); }
};

struct MenuRecord {
    bool popup = false;
    bool system = false;  // a window's system menu: its commands go as WM_SYSCOMMAND
    std::vector<MenuItem> items;
};

MenuRecord* find_menu(MenuId menu);
// The record and index of an item by command id (in pull-downs too) or position; the menu it was found in.
struct FoundItem {
    MenuId menu{};
    size_t index = 0;
    MenuItem* item = nullptr;
};
FoundItem find_item(MenuId menu, uint32_t where, MenuFlags flags);

// Item heights and margins of pull-downs.
inline constexpr int32_t popup_frame = 3;  // the raised edge and a pixel of face inside it
inline constexpr int32_t popup_separator_height = 8;
int32_t popup_item_height();
// Lays out a pull-down's items and answers the size of its window.
Size layout_popup(MenuRecord& record);
// Lays out a bar's items across the menu bar of `window`; the rectangles are in window coordinates.
void layout_bar(WindowId window, MenuRecord& record);
// How the bar shows its item `selected` (-1: none): raised when chosen by keyboard, sunken while open.
void paint_bar(WindowId window, int32_t selected, bool open);
void paint_popup_item(gfx::DeviceContext& dc, const MenuItem& item, bool selected, int32_t width);

// Hooks of the default window procedure.
void menu_bar_paint(WindowId window);
void menu_bar_clicked(WindowId window, Point screen);
void menu_key_command(WindowId window, uint8_t character);
void menu_window_destroyed(WindowId window);
void menus_stop();

// Draws the layer's own frame parts a window needs beyond the desktop's: called by WM_NCPAINT.
void register_menu_classes();

}  // namespace qs::ui::detail
