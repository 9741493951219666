// Menus: menu bars and pop-up menus with their 32-bit ids, items with command ids, flags, "&" mnemonics and
// accelerator texts after a tab, the menu bar that the layer draws in a window's non-client area, each window's
// system menu, and tracking them by mouse and keyboard with WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT and
// WM_COMMAND or WM_SYSCOMMAND at their Windows values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"

namespace qs::ui {

enum class MenuId : uint32_t { none };

using MenuFlags = uint32_t;

inline constexpr MenuFlags MF_STRING = 0x0000;
inline constexpr MenuFlags MF_ENABLED = 0x0000;
inline constexpr MenuFlags MF_UNCHECKED = 0x0000;
inline constexpr MenuFlags MF_BYCOMMAND = 0x0000;
inline constexpr MenuFlags MF_GRAYED = 0x0001;
inline constexpr MenuFlags MF_DISABLED = 0x0002;
inline constexpr MenuFlags MF_BITMAP = 0x0004;
inline constexpr MenuFlags MF_CHECKED = 0x0008;
inline constexpr MenuFlags MF_POPUP = 0x0010;
inline constexpr MenuFlags MF_MENUBARBREAK = 0x0020;
inline constexpr MenuFlags MF_MENUBREAK = 0x0040;
inline constexpr MenuFlags MF_HILITE = 0x0080;
inline constexpr MenuFlags MF_OWNERDRAW = 0x0100;
inline constexpr MenuFlags MF_BYPOSITION = 0x0400;
inline constexpr MenuFlags MF_SEPARATOR = 0x0800;
inline constexpr MenuFlags MF_SYSMENU = 0x2000;
inline constexpr MenuFlags MF_MOUSESELECT = 0x8000;
// What GetMenuState answers for an item that is not there, and the high word of WM_MENUSELECT when a menu closes.
inline constexpr uint32_t menu_item_absent = 0xFFFFFFFF;
inline constexpr uint16_t menu_closed = 0xFFFF;

// The system menu's own command: a click on the menu bar (wParam of WM_SYSCOMMAND, before masking).
inline constexpr uintptr_t SC_MOUSEMENU = 0xF090;

// ---- Making menus

MenuId create_menu();        // a menu bar
MenuId create_popup_menu();  // a pull-down or pop-up menu
// Also destroys the pop-up menus of its items.
bool destroy_menu(MenuId menu);
bool is_menu(MenuId menu);

// `item` is the command id, or the MenuId of the pull-down for MF_POPUP. MF_SEPARATOR (or an empty text with
// neither MF_STRING nor MF_POPUP) makes a separator.
bool append_menu(MenuId menu, MenuFlags flags, uintptr_t item, std::string_view text);
bool modify_menu(MenuId menu, uint32_t where, MenuFlags flags, uintptr_t item, std::string_view text);
// An item that shows a bitmap in place of a text (the system menu's icon on a bar).
bool append_menu_bitmap(MenuId menu, MenuFlags flags, uintptr_t item, std::shared_ptr<const gfx::Bitmap> bitmap);
// Removing takes the item away and leaves its pull-down alive; deleting destroys the pull-down too.
bool remove_menu(MenuId menu, uint32_t where, MenuFlags flags);
bool delete_menu(MenuId menu, uint32_t where, MenuFlags flags);

// ---- Items

// `where` is a command id, or a position with MF_BYPOSITION; a command id is also looked for in the pull-downs.
// Each answers the previous state (MF_GRAYED | MF_DISABLED, or MF_CHECKED), or menu_item_absent.
uint32_t enable_menu_item(MenuId menu, uint32_t where, MenuFlags flags);
uint32_t check_menu_item(MenuId menu, uint32_t where, MenuFlags flags);
// The item's flags; for a pull-down the count of its items in the high byte.
uint32_t menu_state(MenuId menu, uint32_t where, MenuFlags flags);
int32_t menu_item_count(MenuId menu);  // -1 for no menu
// The command id at a position; -1 (all bits) for a pull-down or no item.
uint32_t menu_item_id(MenuId menu, int32_t position);
MenuId sub_menu(MenuId menu, int32_t position);
std::optional<std::string> menu_string(MenuId menu, uint32_t where, MenuFlags flags);
// An item's rectangle on the screen, once its menu has been shown.
std::optional<Rect> menu_item_rect(WindowId window, MenuId menu, int32_t position);

// ---- Windows and their menus

// Puts a bar on a top-level window (none takes it away); the old bar is the caller's to destroy.
bool set_menu(WindowId window, MenuId menu);
MenuId window_menu(WindowId window);
bool draw_menu_bar(WindowId window);
// A window's system menu: Restore, Move, Size, Minimize, Maximize and Close, with SC_ command ids. The first call
// makes the window a copy that it may change; `revert` puts back the standard one and answers none.
MenuId system_menu(WindowId window, bool revert);

// Whether a menu is being tracked.
bool menu_tracking();

}  // namespace qs::ui
