// Display sequence numbers (module slot 10): every display drawn and every container entered takes the next number,
// so that erasing can tell what was drawn when. Erased numbers are kept as ranges; when the numbers run out they are
// renumbered into as few as still tell the displays apart.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"

namespace qs {

// Numbers live in 9 bits of an icon's entry.
inline constexpr int16_t sequence_highest = 510;
inline constexpr int16_t sequence_stored_limit = 511;
inline constexpr int16_t sequence_block_size = 12;

struct ErasedRange {
    int16_t first = 0;
    int16_t last = 0;
    friend bool operator==(const ErasedRange&, const ErasedRange&) = default;
};

Error ex_seq_state_handler(ModuleMessage& message);

// The counter, which the next display takes.
int16_t ex_seq_counter();
// The counter's value, after which it grows; the numbers are renumbered first when they have run out.
int16_t ex_seq_next();
// An icon's number while its display has not been erased, else 0.
int16_t ex_seq_icon_number(IconId icon);
void ex_seq_set_icon_number(IconId icon, int16_t number);
bool ex_seq_is_erased(int16_t number);
// Last 0 stands for the counter less 1; a range ending before it starts adds nothing.
void ex_seq_add_erased(int16_t first, int16_t last);
const std::vector<ErasedRange>& ex_seq_erased_ranges();
// Whether the numbers could be made fewer; alert 58 tells of the first failure of a run.
bool ex_seq_renumber();

}  // namespace qs
