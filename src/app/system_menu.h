// The main window's system menu with the player's "About..." entry, the copy of it that a presentation menu bar
// pulls down from its system-menu box, and that box's bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/os/handles.h"
#include "platform/ui/menus.h"

namespace qs {

// The command of the About box, which the run-time menu layer also answers.
inline constexpr uint32_t about_command = 30002;

// Start-up: "About..." on the main window's system menu, the copy and the bitmap; false when any cannot be had.
[[nodiscard]] bool app_sysmenu_init(WindowId main_window);
void app_sysmenu_term();

// A separator and the item, unless the menu holds the command already.
void app_sysmenu_append(ui::MenuId menu, uint32_t command, std::string_view text);

// Greys what the window's state and style do not allow: sizing, moving, minimizing, maximizing and restoring.
void app_sysmenu_update(WindowId window, ui::MenuId menu);

// The copy of the system menu, none before start-up.
ui::MenuId app_sysmenu_copy();

// The system-menu box: 16 x 16 on the newer shell; on the older one a pixel wider, with a line at its right edge.
std::shared_ptr<const gfx::Bitmap> app_make_sysmenu_bitmap();
// The one made at start-up.
const std::shared_ptr<const gfx::Bitmap>& app_sysmenu_bitmap();

// Whether a command is the system's own: bit 15 of its id.
constexpr bool app_is_sys_command(uintptr_t command) { return (command & 0x8000) != 0; }

}  // namespace qs
