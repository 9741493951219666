// The run-time menu bar of the presentation window (module slot 13): the built-in File menu with Quit, a pull-down
// for each Interaction with pull-down-menu responses (its title the menu, theirs the items), and the copy of the
// system menu when the window covers the screen without a title bar. Choosing an item, or typing its accelerator,
// judges a menu event for its response. The bar's list of menus is kept with the session and rebuilt on resume.
#pragma once

#include <cstdint>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "foundation/keys/key_codes.h"
#include "presentation/windows/presentation_menus.h"

namespace qs {

// The built-in commands, apart from every icon number: a pull-down response's item has its icon number as its
// command, so these are given ids that no icon has while the bar runs.
namespace menu_command {
inline constexpr uint32_t quit = 0;  // the File menu's Quit: no icon is numbered 0
inline constexpr uint32_t about = 30002;
inline constexpr uint32_t file_menu = 0x10000 | 30000;
inline constexpr uint32_t system_menu = system_popup_id;
}  // namespace menu_command

// How the bar's menus are written in the session: an Interaction by its icon number, the two built-in menus so.
namespace stored_menu {
inline constexpr uint16_t file_menu = 30000;
inline constexpr uint16_t system_menu = 0x7FFF;
}  // namespace stored_menu

inline constexpr int16_t menu_block_size = 10;

Error ex_menu_state_handler(ModuleMessage& message);

// A command of the bar: false when it is ignored (the engine paused, a system command, or an id that is neither
// a built-in command nor a pull-down response of the bar).
bool ex_menu_command(uint32_t id);
// Runs the command of the enabled item whose accelerator the key is: true when there was one.
bool ex_menu_accelerator(KeyCode key);

// Adds the Interaction's pull-down with all its pull-down responses, unless the bar has it already.
void ex_menu_add_item(IconId interaction);
// Refills the Interaction's pull-down with all its pull-down responses or only the perpetual ones: false when the
// bar has no pull-down for it.
bool ex_menu_build_items(IconId interaction, bool all);
void ex_menu_remove_items(IconId interaction);
void ex_menu_enable_item(IconId response, bool enable);

// ShowMenuBar and ShowTaskBar.
void ex_menu_show_menu_bar(bool show, bool over_stage, bool skip);
void ex_menu_show_task_bar(bool show);
// Puts the bar on the presentation window, or takes it away.
void ex_menu_attach(bool attach);
void ex_menu_free_menu_bar();

}  // namespace qs
