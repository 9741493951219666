// The world table: one entry for each record-file slot, a world being an open piece (1), library or user-record
// file (23) seen as a flowline. A world holds its header for its whole life and loads the node and property block
// of each icon group, the name tables and the name index when they are first asked for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/containers/string_area.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/world_header.h"
#include "foundation/flowline/world_records.h"
#include "platform/os/error.h"

namespace qs {

inline constexpr WorldNumber world_slot_count = 26;
inline constexpr WorldNumber highest_world = 25;
inline constexpr WorldNumber running_piece_world = 1;
inline constexpr WorldNumber user_records_world = 23;

namespace world_flag {
inline constexpr uint8_t links_valid = 0x01;   // cleared when the links are rewritten
inline constexpr uint8_t closing_note = 0x02;  // read when a file closes, to no effect
inline constexpr uint8_t untitled = 0x04;      // the file has no name yet
inline constexpr uint8_t library = 0x08;       // a library opened as a piece's library world
}  // namespace world_flag

// Whether a group's block has been looked for; a block that is missing stays missing for the life of the world.
enum class BlockState : uint8_t { not_loaded, loaded, missing };

struct GroupNodes {
    BlockState state = BlockState::not_loaded;
    HeldRecord record;
    std::unique_ptr<NodeBlock> nodes;
};

struct GroupProperties {
    BlockState state = BlockState::not_loaded;
    HeldRecord record;
};

struct WorldSlot {
    bool loaded = false;
    WorldHeader header;
    HeldRecord header_record;
    std::array<GroupNodes, icon_group_count> node_blocks;
    std::array<GroupProperties, icon_group_count> property_blocks;
    BlockState flag_table_state = BlockState::not_loaded;
    HeldRecord flag_table;
    HeldRecord name_record;
    StringArea names;
    HeldRecord link_name_record;
    StringArea link_names;
    HeldRecord name_index;
    uint8_t flags = 0;
};

// The parts of opening and closing a world that belong to floors above: text styles, cursors, buttons and the
// variable names. The application fills them at start-up; any left empty is skipped.
struct WorldSetupHooks {
    Error (*load_styles)(WorldNumber) = nullptr;
    void (*free_styles)(WorldNumber) = nullptr;
    void (*load_cursors)(WorldNumber) = nullptr;
    void (*init_standard_buttons)(WorldNumber) = nullptr;
    void (*build_variable_names)(WorldNumber) = nullptr;
    void (*drop_variable_names)(WorldNumber) = nullptr;
};
void nd_set_world_hooks(const WorldSetupHooks& hooks);

[[nodiscard]] bool nd_world_init();
void nd_world_term();

// The world's entry when the number is 1 to 25 and its header is loaded, else null.
WorldSlot* nd_world(WorldNumber world);

// Loads the header and checks the root icon, then sets the world up: 0, 5002 (no header) or 8 (no root).
[[nodiscard]] Error nd_world_open(WorldNumber world);
[[nodiscard]] Error nd_world_load(WorldNumber world);
[[nodiscard]] Error nd_world_setup(WorldNumber world);
bool nd_is_world_open(WorldNumber world);
// Releases everything the world holds; closing also closes its record file.
void nd_world_release(WorldNumber world);
void nd_world_close(WorldNumber world);
void nd_clear_world_slot(WorldNumber world);

void nd_world_mark_relinked(WorldNumber world);
bool nd_world_is_untitled(WorldNumber world);
bool nd_world_is_library(WorldNumber world);
bool nd_world_flag2(WorldNumber world);
void nd_world_set_library(WorldNumber world, bool library);

bool nd_load_flag_table(WorldNumber world);
bool nd_load_name_table(WorldNumber world);
bool nd_load_link_names(WorldNumber world);
bool nd_load_name_index(WorldNumber world);
void nd_free_name_index(WorldNumber world);

// The icon's word in the per-icon flag table; 0 without the table.
uint32_t nd_icon_flag_word(IconId icon);

}  // namespace qs
