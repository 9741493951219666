// The protocol by which the engine starts, saves, restores, pauses and ends its execution modules at once. Each
// module keeps some run state and answers the messages below through one handler; the slot number is also the tag
// of the module's saved block in the session record, so the numbering is part of the user-record file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/os/error.h"

namespace qs {

enum class ModuleCode : uint32_t {
    program_start = 0,  // once, at program start
    new_session = 1,    // create state and records, report the saved size and write the initial block
    restore = 2,        // restore from the saved block
    save = 3,           // write the current state into the saved block
    end_session = 4,    // free the state; the records stay in the file
    discard = 5,        // delete the module's stored records
    pause = 6,
    resume = 7,
    window_activated = 10,  // the presentation window
    window_deactivated = 11,
    window_first_shown = 13,  // also sent when a jump enters a new piece file
    window_closing = 14,      // after the session was saved
    window_moved = 15,
};

enum class ModuleSlot : int {
    kernel = 1,       // exkernel: the kernel context
    timing = 2,       // experm: session timing
    tasks = 3,        // extask: engine tasks
    triggers = 4,     // extrig
    answers = 5,      // exanswer: responses
    judging = 6,      // exjudge
    icon_flags = 7,   // exdata: per-icon flags
    branch_data = 8,  // exbrdata
    variables = 9,    // exvar
    sequence = 10,    // exseq: display sequence numbers
    hot_keys = 11,    // exhotkey
    window = 12,      // exwind: presentation state
    menus = 13,       // exmenu: run-time menus
    videos = 14,      // video devices
    sound = 15,       // exsound
    scores = 16,      // exscore: response statistics
    cursors = 17,     // excurs
    clock = 18,       // exclock: time limits
    jump_queue = 19,  // exqueue
    history = 20,     // exhist: page history
    navigation = 21,  // exhylk
    misc = 22,        // exmisc: the drawing state of the graphics functions
};

inline constexpr int first_module_slot = 1;
inline constexpr int last_module_slot = 22;
// The sender of a new-session message provides at least this much room for the initial block.
inline constexpr size_t module_block_capacity = 384;

namespace session_error {
inline constexpr Error records_in_use{5};    // another running player has the records file open for writing
inline constexpr Error bad_session{5000};    // a slot outside 1..22, or a session header of the wrong size
inline constexpr Error size_mismatch{5001};  // a saved block, or the session header, that does not match
inline constexpr Error no_session{5002};     // the records file holds no saved session
}  // namespace session_error

// Built by the sender for one handler call.
struct ModuleMessage {
    ModuleCode code = ModuleCode::program_start;
    // The size of the module's saved block: set by the handler on new_session, given by the sender on restore.
    int16_t size = 0;
    // new_session: the handler writes its initial block here; restore: it reads from it; save: it writes into it.
    std::span<uint8_t> block;
    // new_session only: true when no session was open before, false when a restart replaces an open one.
    bool fresh = true;
};

// 0 ok, out_of_memory, session_error::size_mismatch, or a record-store error.
using ModuleHandler = Error (*)(ModuleMessage& message);

// The handler of a slot; null for a slot that has no module in this player, and outside 1..22.
ModuleHandler ex_module_handler(int slot);

}  // namespace qs
