// The set of perpetual responses, which stay active after their Interaction was left, and the state of module
// slot 5, which keeps that set in the user records from one session to the next.
#pragma once

#include <cstdint>

#include "engine/session/module_protocol.h"
#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"

namespace qs {

// The size of module slot 5's block in a saved session.
inline constexpr int16_t answer_block_size = 6;

Error ex_answer_state_handler(ModuleMessage& message);

// The set of active perpetual responses, most recently entered Interaction first.
bool ex_answer_perpetual_contains(IconId response);
void ex_answer_perpetual_insert(IconId response, uint16_t position);
void ex_answer_perpetual_remove(IconId response);
const Set16& ex_answer_perpetual_set();
// Drops the active perpetual responses whose Interaction lies inside the icon, as a path or page is left.
void ex_answer_erase_path_responses(IconId icon);

}  // namespace qs
