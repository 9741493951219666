// The Interaction icon: it activates its responses when entered and waits; a response that matches runs, and its
// branch says whether the Interaction waits again, is left, looks for the next response that matches, or returns
// to where a perpetual response was called from.
#pragma once

#include <cstdint>

#include "engine/kernel/kernel.h"
#include "language/language_ids.h"

namespace qs {

// The system variables whose stored values the Interaction reads and empties.
namespace interaction_variable {
inline constexpr VariableId judge_string = 8217;
inline constexpr VariableId preset_entry = 8218;
}  // namespace interaction_variable

int32_t ex_ques_handler(IconMessage& message);

// Goes to a matched response; `judged` counts it as a try.
void ex_ques_go_to_response(IconId response, bool judged);
// A pull-down menu item or a button was chosen.
void ex_ques_choose_response(IconId response);
// After a response ran: true when its branch chose what comes next, false when the Interaction waits again.
bool ex_ques_child_done(IconId interaction, IconId response);
// Enter pressed: the default button, when it is a response's and can be pressed, flashes and chooses its response
// once. Whether it did.
bool ex_ques_enter_key();
// A text that a calculation put into JudgeString is judged as the Interaction's entry: true when it matched.
bool ex_ques_judge_preset(IconId interaction);

}  // namespace qs
