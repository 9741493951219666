// The page history: the last 100 Framework pages entered, newest last, with a cursor that a move back through the
// history walks down without adding pages. Its saved state is the block of module slot 20 and a chunk that holds
// the array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"

namespace qs {

inline constexpr size_t page_history_capacity = 100;
inline constexpr int16_t page_history_block_size = 22;

Error ex_hist_state_handler(ModuleMessage& message);

// True when the page was added (or was already the newest entry, where only the cursor moves to it).
bool ex_hist_add_page(IconId page, bool skip);
// The n-th most recent page, 1 the newest; 0 when n is 0 or beyond the count.
IconId ex_hist_page_back(int32_t n);
// The page before the cursor, the cursor moving back; 0 when there is none.
IconId ex_hist_go_back();
void ex_hist_clear();
size_t ex_hist_count();
int32_t ex_hist_cursor();

}  // namespace qs
