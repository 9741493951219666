// The per-icon flag array (module slot 7): one entry for every icon number of the running piece, holding its
// display sequence number, whether it was left, whether it is still available as a path, how often it was chosen,
// and whether a trigger watches it. The engine's modules read and change the entries in place.
#pragma once

#include <cstdint>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"

namespace qs {

struct IconRunEntry {
    uint16_t flags = 0;        // icon_flag
    uint8_t times_chosen = 0;  // since its container was last entered; wraps at 256
    uint8_t watch = 0;         // icon_watch
};

namespace icon_flag {
inline constexpr uint16_t sequence_mask = 0x01FF;  // the display sequence number, 0 none
inline constexpr uint16_t left = 0x0200;           // the icon has been left at least once
inline constexpr uint16_t movable = 0x0400;        // a Display, Interaction or Movie the learner may drag
inline constexpr uint16_t started = 0x0800;        // set for every icon at the start
inline constexpr uint16_t available = 0x1000;      // a Decision path not taken yet in this cycle
inline constexpr uint16_t branch_mask = 0x6000;    // a response's branching option, 3 = return
inline constexpr unsigned branch_shift = 13;
inline constexpr uint16_t target_active = 0x8000;  // cleared when a target-area or hot-object response is deactivated
}  // namespace icon_flag

namespace icon_watch {
inline constexpr uint8_t by_trigger = 0x01;
inline constexpr uint8_t response_active = 0x02;
inline constexpr uint8_t button_checked = 0x04;
}  // namespace icon_watch

// The array as it is stored: a u32 1, then u16 flags, u8 times chosen and u8 watch for each icon number.
inline constexpr uint32_t icon_flags_initialised = 1;
inline constexpr size_t icon_entry_size = 4;
inline constexpr int16_t icon_flags_block_size = 10;

Error ex_data_state_handler(ModuleMessage& message);

// The entry of an icon of the running piece; null for an icon outside it, or while no session holds the array.
IconRunEntry* ex_data_entry(IconId icon);
// The flag bits of an icon; 0 without an entry.
uint16_t ex_data_flags(IconId icon);
void ex_data_set_flags(IconId icon, uint16_t bits, bool on);
bool ex_data_is_watched(IconId icon);

}  // namespace qs
