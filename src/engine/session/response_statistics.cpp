/*
 * Counts judged interactions and their responses in six 16-bit counters and serves them as
 * numbered variables, with two percentages worked out on reading. The counting calls pass over an
 * interaction none of whose responses is judged correct or wrong. The session handler clears,
 * saves and restores the counters as one block.
 */
#include "engine/session/response_statistics.h"

#include <algorithm>

#include "engine/icons/branch_data.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "platform/os/bytes.h"

namespace qs {

namespace {

// The order matters twice: it is the layout of the saved block, and a variable's id less
// score_variable::judged_interactions is the index here.
enum Counter : size_t {
    judged_interactions,
    judged_responses,
    total_correct,
    total_wrong,
    first_try_correct,
    first_try_wrong,
    counter_count
};
std::array<uint16_t, counter_count> counters{};

int32_t status_of(IconId response) { return nd_get_property(response, selector::response::judged_status); }

// Only an Interaction that judges some of its responses is counted.
bool judges(IconId interaction) {
    for (IconId child = nd_first_child(interaction); child != 0; child = nd_next_sibling(child)) {
        const int32_t status = status_of(child);
        if (status == judged::correct || status == judged::wrong) return true;
    }
    return false;
}

void count(Counter counter) { counters[counter] = static_cast<uint16_t>(counters[counter] + 1); }

// Share of the correct and wrong answers together, rounded down: 2 correct and 1 wrong give 66 and
// 33. With nothing judged yet the result is 0, which also avoids dividing by zero.
int32_t percent(uint16_t part) {
    const int32_t judged_total = int32_t{counters[total_correct]} + counters[total_wrong];
    return judged_total == 0 ? 0 : part * 100 / judged_total;
}

}  // namespace

Error ex_score_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session:
            counters = {};
            message.size = score_block_size;
            return Error::none;
        case ModuleCode::restore: {
            if (message.size != score_block_size || message.block.size() < size_t{score_block_size}) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            for (uint16_t& counter : counters) counter = in.u16();
            return Error::none;
        }
        case ModuleCode::save: {
            ByteWriter out;
            for (const uint16_t counter : counters) out.u16(counter);
            std::copy_n(out.view().begin(), std::min(out.size(), message.block.size()), message.block.begin());
            return Error::none;
        }
        default: return Error::none;
    }
}

void ex_score_count_interaction(IconId interaction) {
    if (judges(interaction)) count(judged_interactions);
}

void ex_score_count_response(IconId interaction, IconId response) {
    if (!judges(interaction)) return;
    // Counts a response even if its own status is neither correct nor wrong, so this can exceed
    // the two totals together.
    count(judged_responses);
    const int32_t status = status_of(response);
    if (status == judged::correct) count(total_correct);
    if (status == judged::wrong) count(total_wrong);
    // The tries must already include this response when this runs: exactly 1 means the first try.
    if (ex_brdata_get_tries(interaction) != 1) return;
    if (status == judged::correct) count(first_try_correct);
    if (status == judged::wrong) count(first_try_wrong);
}

// The percentages have no counter of their own, so they are matched before the id is turned into
// an index.
std::optional<int32_t> ex_score_get_var(int32_t id) {
    if (id == score_variable::percent_correct) return percent(counters[total_correct]);
    if (id == score_variable::percent_wrong) return percent(counters[total_wrong]);
    if (id < score_variable::judged_interactions || id > score_variable::first_try_wrong) return std::nullopt;
    return counters[static_cast<size_t>(id - score_variable::judged_interactions)];
}

// A negative value is stored as 0, and an id outside the counters' range changes nothing.
bool ex_score_set_var(int32_t id, int32_t value) {
    if (id < score_variable::judged_interactions || id > score_variable::first_try_wrong) return false;
    counters[static_cast<size_t>(id - score_variable::judged_interactions)] = static_cast<uint16_t>(std::max(value, 0));
    return true;
}

}  // namespace qs
