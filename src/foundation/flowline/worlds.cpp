/*
 * Keeps a table of worlds and takes each through load, setup, use and release. nd_world_init must
 * come first, since the table and the hooks live in memory it allocates. Loading fills a slot with
 * the header and marks it loaded; from then on the other functions reach it through nd_world,
 * which hides slots that are not loaded. Tables named by the header are read on first request and
 * stay in the slot until release, except the name index, which can be dropped early.
 */
#include "foundation/flowline/worlds.h"

#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"

namespace qs {

namespace {

// The slots are indexed by world number directly, so entry 0 is there only to keep 1 to 25 in
// place; any_slot never hands it out.
struct WorldTable {
    std::array<WorldSlot, world_slot_count> slots;
    WorldSetupHooks hooks;
};
std::unique_ptr<WorldTable> table;

// Finds the slot whether or not its world is loaded, which loading, clearing and closing need;
// other callers want nd_world.
WorldSlot* any_slot(WorldNumber world) {
    return table && world >= 1 && world <= highest_world ? &table->slots[world] : nullptr;
}

}  // namespace

// Without a table the hooks are dropped silently, so this must follow nd_world_init. nd_world_term
// discards them with the table.
void nd_set_world_hooks(const WorldSetupHooks& hooks) {
    if (table) table->hooks = hooks;
}

bool nd_world_init() {
    if (!table) table = std::make_unique<WorldTable>();
    return true;
}

// Worlds are released while the table still exists, because nd_world_release reads both the slot
// and the hooks from it. The record files are not closed here.
void nd_world_term() {
    if (!table) return;
    for (WorldNumber world = 1; world <= highest_world; ++world) nd_world_release(world);
    table.reset();
}

WorldSlot* nd_world(WorldNumber world) {
    WorldSlot* slot = any_slot(world);
    return slot != nullptr && slot->loaded ? slot : nullptr;
}

bool nd_is_world_open(WorldNumber world) { return nd_world(world) != nullptr; }

// Assigning an empty slot gives back the records it held, but runs neither the hooks nor
// lib_unload_world; nd_world_release does those.
void nd_clear_world_slot(WorldNumber world) {
    if (WorldSlot* slot = any_slot(world)) *slot = WorldSlot{};
}

// The slot is wiped before anything is read, so a world that is already open should go through
// nd_world_release first. On failure the slot is left unloaded.
Error nd_world_load(WorldNumber world) {
    WorldSlot* slot = any_slot(world);
    if (slot == nullptr) return flowline_error::missing_record;
    *slot = WorldSlot{};
    slot->header_record = HeldRecord::load(world, world_header_record);
    if (!slot->header_record) return flowline_error::missing_record;
    slot->header = WorldHeader::decode(slot->header_record.bytes());
    // Set before the root icon is looked up, since nd_world returns null for a slot that is not
    // marked loaded.
    slot->loaded = true;
    slot->flags = world_flag::links_valid;
    if (nd_get_kind(icon_id(world, icon_number::root)) == IconKind::none) {
        *slot = WorldSlot{};
        return flowline_error::out_of_memory;
    }
    return Error::none;
}

// Only a failing load_styles stops the setup; the other steps report nothing or have their result
// ignored. An error leaves the world loaded, and nd_world_open then releases it.
Error nd_world_setup(WorldNumber world) {
    if (!nd_is_world_open(world)) return flowline_error::missing_record;
    const WorldSetupHooks& hooks = table->hooks;
    // A piece whose links cannot be read opens without them.
    (void)lib_load_world(world);
    if (hooks.load_styles != nullptr) {
        if (const Error error = hooks.load_styles(world); failed(error)) return error;
    }
    if (hooks.load_cursors != nullptr) hooks.load_cursors(world);
    // Every world's buttons are checked; only the running piece's styles go into the standard buttons.
    if (hooks.init_standard_buttons != nullptr) hooks.init_standard_buttons(world);
    (void)nd_load_name_table(world);
    if (world == running_piece_world && hooks.build_variable_names != nullptr) hooks.build_variable_names(world);
    return Error::none;
}

Error nd_world_open(WorldNumber world) {
    // A failed load has already emptied its slot, so only a failed setup needs the release below.
    if (const Error error = nd_world_load(world); failed(error)) return error;
    if (const Error error = nd_world_setup(world); failed(error)) {
        nd_world_release(world);
        return error;
    }
    return Error::none;
}

// The slot stays marked loaded until the last line, so lib_unload_world and the hooks can still
// reach the world and its header through nd_world. A second call finds no loaded slot and does
// nothing.
void nd_world_release(WorldNumber world) {
    WorldSlot* slot = nd_world(world);
    if (slot == nullptr) return;
    for (GroupNodes& group : slot->node_blocks) {
        // The nodes go while their record is still held. The final slot assignment would work in
        // member order and let the record go first.
        group.nodes.reset();
        group.record.reset();
    }
    for (GroupProperties& group : slot->property_blocks) group.record.reset();
    lib_unload_world(world);
    const WorldSetupHooks& hooks = table->hooks;
    if (hooks.free_styles != nullptr) hooks.free_styles(world);
    if (world == running_piece_world && hooks.drop_variable_names != nullptr) hooks.drop_variable_names(world);
    slot->link_name_record.reset();
    slot->name_record.reset();
    slot->flag_table.reset();
    slot->name_index.reset();
    slot->header_record.reset();
    *slot = WorldSlot{};
}

void nd_world_close(WorldNumber world) {
    nd_world_release(world);
    // Checks any_slot because the release has just unloaded the world. The file is therefore
    // closed even for a world that never loaded, and always after its records were given back.
    if (any_slot(world) != nullptr && nd_records() != nullptr) nd_records()->close_file(world);
}

void nd_world_mark_relinked(WorldNumber world) {
    if (WorldSlot* slot = nd_world(world)) slot->flags &= ~world_flag::links_valid;
}

bool nd_world_is_untitled(WorldNumber world) {
    const WorldSlot* slot = nd_world(world);
    return slot != nullptr && (slot->flags & world_flag::untitled) != 0;
}

bool nd_world_is_library(WorldNumber world) {
    const WorldSlot* slot = nd_world(world);
    return slot != nullptr && (slot->flags & world_flag::library) != 0;
}

bool nd_world_flag2(WorldNumber world) {
    const WorldSlot* slot = nd_world(world);
    return slot != nullptr && (slot->flags & world_flag::closing_note) != 0;
}

namespace {
// Does nothing for a world that is not loaded. Loading resets the flags to links_valid alone, so a
// flag has to be set after the load: 0x01 with library switched on becomes 0x09.
void set_flag(WorldNumber world, uint8_t flag, bool on) {
    if (WorldSlot* slot = nd_world(world)) slot->flags = on ? slot->flags | flag : slot->flags & ~flag;
}
}  // namespace

void nd_world_set_library(WorldNumber world, bool library) { set_flag(world, world_flag::library, library); }

bool nd_load_flag_table(WorldNumber world) {
    WorldSlot* slot = nd_world(world);
    if (slot == nullptr) return false;
    // The state remembers a failed attempt, so a missing table is looked for once and not again
    // until the world is reloaded.
    if (slot->flag_table_state == BlockState::not_loaded) {
        slot->flag_table = HeldRecord::load(world, slot->header.record(header_word::flag_table));
        slot->flag_table_state = slot->flag_table ? BlockState::loaded : BlockState::missing;
    }
    return static_cast<bool>(slot->flag_table);
}

bool nd_load_name_table(WorldNumber world) {
    WorldSlot* slot = nd_world(world);
    if (slot == nullptr) return false;
    // No state is kept here, unlike the flag table: a missing record is tried again on each call.
    // The string area is attached to the new block with each attempt.
    if (!slot->name_record) {
        slot->name_record = HeldRecord::load(world, slot->header.record(header_word::name_table));
        sa_attach(slot->names, slot->name_record.handle());
    }
    return static_cast<bool>(slot->name_record);
}

// Brings in the flag table as well, but the result tells only whether the link names are there.
bool nd_load_link_names(WorldNumber world) {
    WorldSlot* slot = nd_world(world);
    if (slot == nullptr) return false;
    (void)nd_load_flag_table(world);
    if (!slot->link_name_record) {
        slot->link_name_record = HeldRecord::load(world, slot->header.record(header_word::link_names));
        sa_attach(slot->link_names, slot->link_name_record.handle());
    }
    return static_cast<bool>(slot->link_name_record);
}

bool nd_load_name_index(WorldNumber world) {
    WorldSlot* slot = nd_world(world);
    if (slot == nullptr) return false;
    if (!slot->name_index) slot->name_index = HeldRecord::load(world, slot->header.record(header_word::name_index));
    return static_cast<bool>(slot->name_index);
}

// The next nd_load_name_index loads the index again, so bytes taken from it must not be kept
// across this call.
void nd_free_name_index(WorldNumber world) {
    if (WorldSlot* slot = nd_world(world)) slot->name_index.reset();
}

uint32_t nd_icon_flag_word(IconId icon) {
    const WorldNumber world = world_of(icon);
    if (!nd_load_flag_table(world)) return 0;
    // Words are 4 bytes and indexed by icon number, so icon 3 is read at byte 12. A table too
    // short for the icon fails the read and gives 0. The slot cannot be null here, because the
    // flag table has just been found in it.
    ByteReader in{nd_world(world)->flag_table.bytes(), 4 * size_t{number_of(icon)}};
    const uint32_t word = in.u32();
    return in.ok() ? word : 0;
}

}  // namespace qs
