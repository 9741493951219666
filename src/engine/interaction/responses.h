// The responses of Interactions: the handler of each response type, the messages by which an Interaction switches
// its responses on and off, and the trigger procedure of response properties. Their areas are in response_areas.h,
// the perpetual ones and module slot 5 in perpetual_responses.h.
#pragma once

#include <cstdint>

#include "engine/interaction/input_event.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "language/values.h"
#include "platform/gfx/geometry.h"

namespace qs {

class EngineObject;

enum class ResponseMessageCode : int32_t {
    activate = 0,    // the Interaction is entered
    deactivate = 1,  // the Interaction is left, or a perpetual response is dropped
    suspend = 2,     // a response was chosen: the others stop
    reenable = 3,    // the Interaction waits again
    enable = 4,      // active-if became true
    disable = 5,     // active-if became false
    judge = 6,       // does the event answer the response?
    chosen = 9,      // after the response was chosen
    display_erased = 10,
    pause = 11,  // around a call or a jump through the Interaction
    resume = 12,
    reenable_after_call = 14,
    area_changed = 15,       // the area properties changed
    condition_changed = 16,  // the condition changed; the new value in the message
};

struct ResponseMessage {
    ResponseMessageCode code = ResponseMessageCode::activate;
    IconId context = 0;      // the Interaction, or the icon of the judging pass
    InputEvent event;        // judge: its kind is the type the response is judged as
    int32_t result = 0;      // judge: 1 when the event answers the response
    int16_t tries = 0;       // judge: the Interaction's tries counter, -1 in the pass over perpetual responses
    bool condition = false;  // condition_changed
};

// The branch a response takes after its icons ran.
enum class ResponseBranch : int32_t { try_again = 0, exit = 1, continue_on = 2, return_to_caller = 3 };

// How a target area places the object dropped on it.
enum class DropPlacement : int32_t { stays = 0, back = 1, centre = 2 };

// How a conditional response matches by itself.
enum class ConditionalMatching : int32_t { off = 0, while_true = 1, on_change = 2 };

// The period of the poll of a conditional response that matches while its condition holds.
inline constexpr uint32_t conditional_poll_period = 100;

ResponseBranch ex_answer_branch(IconId response);
bool ex_answer_is_perpetual(IconId response);
// The active bit of the response's run-time entry.
bool ex_answer_is_active(IconId response);
void ex_answer_set_active(IconId response, bool active);

// The handler's answer: for a type without a handler 1, and no match.
int32_t ex_answer_dispatch(IconId response, ResponseMessage& message);
// Sends the message to every response of the Interaction (perpetual ones only take activate, which also puts them
// into the perpetual set), then does what the message asks of the Interaction as a whole.
void ex_answer_pass(IconId interaction, ResponseMessageCode code);

// The time limit of the response ran out.
void ex_answer_time_expired(IconId response);
// The trigger procedure of response properties.
void ex_answer_trigger_changed(IconId response, PropertyTag property, const Value& value);
// The poll of a conditional response: false once it matched.
bool ex_answer_condition_task(int32_t response, int32_t unused);

}  // namespace qs
