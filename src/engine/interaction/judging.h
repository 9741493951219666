// Judging (module slot 6): a user's action tried against the active perpetual responses, then against the
// responses of the Interaction that waits, in flowline order, where a conditional or tries-limit response only
// wins when a firmer match follows it. Also the memory of the event last judged in each Interaction (for the
// continue branch) and of the words already matched by incremental text responses, both kept with the session.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/interaction/input_event.h"
#include "engine/session/module_protocol.h"
#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"

namespace qs {

struct JudgeResult {
    IconId response = 0;
    IconId flash = 0;  // a matched hot spot or hot object that highlights
};

// Tags of the judging memory as the session keeps it: an Interaction's remembered event under its icon number,
// its responses' word matches in a nested group under the number with the high bit, which no icon number has.
inline constexpr uint16_t word_matches_tag_bit = 0x8000;
inline constexpr int16_t judge_block_size = 6;

Error ex_judge_state_handler(ModuleMessage& message);

// The perpetual pass, then the waiting Interaction.
bool ex_judge_event(const InputEvent& event, JudgeResult& out);
bool ex_judge_interaction(IconId interaction, const InputEvent& event, JudgeResult& out);
// Whether the response accepts the event; `tries` is the Interaction's counter, -1 in the perpetual pass.
bool ex_judge_try_response(IconId interaction, IconId response, const InputEvent& event, int32_t tries);
// The next response after the given one that accepts the remembered event; 0 when none does.
IconId ex_judge_continue(IconId interaction, IconId response);
// The first tries-limit response after the selected one whose limit is reached; 0 when none.
IconId ex_judge_tries_limit(IconId interaction);
// The current Interaction's entry was completed with the text: judged against its responses only, and gone to.
// Whether a response matched.
bool ex_judge_text_entry(std::string_view text);

void ex_judge_remember_event(IconId interaction, const InputEvent* event);
std::optional<InputEvent> ex_judge_recall_event(IconId interaction);
void ex_judge_save_word_matches(IconId response, const Set16& matches);
Set16 ex_judge_load_word_matches(IconId response);
void ex_judge_forget_word_matches(IconId interaction);

}  // namespace qs
