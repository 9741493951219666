// The response statistics module (slot 16): the counters behind JudgedInteractions and its companions, kept with
// the session.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"

namespace qs {

// The system variables the counters stand behind, in their stored order.
namespace score_variable {
inline constexpr int32_t judged_interactions = 8219;
inline constexpr int32_t judged_responses = 8220;
inline constexpr int32_t total_correct = 8221;
inline constexpr int32_t total_wrong = 8222;
inline constexpr int32_t first_try_correct = 8223;
inline constexpr int32_t first_try_wrong = 8224;
inline constexpr int32_t percent_correct = 8225;
inline constexpr int32_t percent_wrong = 8226;
}  // namespace score_variable

// A response's judgement (selector::response::judged_status).
namespace judged {
inline constexpr int32_t correct = 1;
inline constexpr int32_t wrong = 2;
}  // namespace judged

inline constexpr int16_t score_block_size = 12;

Error ex_score_state_handler(ModuleMessage& message);

// An Interaction that judges some of its responses is counted, and a response of it that matched; on its first try
// also as right or wrong at once.
void ex_score_count_interaction(IconId interaction);
void ex_score_count_response(IconId interaction, IconId response);

// The value of one of the score variables; none for another id.
std::optional<int32_t> ex_score_get_var(int32_t id);
// Sets one of the six counters (negative values as 0); whether the id is one.
bool ex_score_set_var(int32_t id, int32_t value);

}  // namespace qs
