/*
 * Keeps the ordered set of active perpetual responses for the session and carries it through save
 * and restore. Insert, remove and erase change the set in memory alone; ex_answer_state_handler
 * writes it to a chunk of the user records at new_session and save, and puts the chunk's number in
 * the session block, where restore finds it again. The set holds bare icon numbers, so a world has
 * to be supplied to get back to an IconId.
 */
#include "engine/interaction/perpetual_responses.h"

#include <algorithm>
#include <vector>

#include "engine/interaction/entry_field.h"
#include "engine/interaction/response_areas.h"
#include "engine/interaction/responses.h"
#include "engine/interaction/run_time_menus.h"
#include "engine/kernel/kernel.h"
#include "engine/session/user_records.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"

namespace qs {

namespace {

struct AnswerState {
    Set16 perpetual;  // icon numbers, in judging order
    ChunkNumber chunk = ChunkNumber::none;
};

AnswerState& state() {
    static AnswerState answers;
    return answers;
}

// A session begins, or ends, with no perpetual responses and no calculated areas.
void forget_all(AnswerState& answers) {
    answers = {};
    ex_answer_forget_areas();
}

void write_set(Bytes& out) {
    ByteWriter writer;
    set_encode(writer, state().perpetual);
    out.assign(writer.view().begin(), writer.view().end());
}

void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    // Six bytes: four zeros, which restore skips, then the chunk number at offset 4.
    out.u32(0).u16(static_cast<uint16_t>(state().chunk));
    std::copy_n(out.view().begin(), std::min(block.size(), out.size()), block.begin());
}

Error save_set() {
    Bytes bytes;
    write_set(bytes);
    return ex_rec_write_chunk(state().chunk, bytes);
}

}  // namespace

bool ex_answer_perpetual_contains(IconId response) { return set_contains(state().perpetual, number_of(response)); }

// The position is the response's place in judging order, so the set is not sorted by number.
void ex_answer_perpetual_insert(IconId response, uint16_t position) {
    (void)set_insert_at(state().perpetual, position, number_of(response));
}

void ex_answer_perpetual_remove(IconId response) { (void)set_remove(state().perpetual, number_of(response)); }

const Set16& ex_answer_perpetual_set() { return state().perpetual; }

void ex_answer_erase_path_responses(IconId icon) {
    // The current icon's world is used first, and the given icon's when no icon is current.
    const WorldNumber world = world_of(ex_kernel_current_icon() != 0 ? ex_kernel_current_icon() : icon);
    // Collected first, because the second loop removes entries from the set that the first one
    // walks.
    std::vector<IconId> dropped;
    for (const uint16_t number : state().perpetual.items) {
        const IconId response = icon_id(world, number);
        if (nd_is_within(nd_get_parent(response), icon)) dropped.push_back(response);
    }
    for (const IconId response : dropped) {
        // Deactivated while still in the set, so whatever the dispatch reaches still finds the
        // response listed.
        ResponseMessage message{.code = ResponseMessageCode::deactivate, .context = nd_get_parent(response)};
        (void)ex_answer_dispatch(response, message);
        ex_answer_perpetual_remove(response);
        if (nd_get_response_type(response) == ResponseType::pull_down) ex_menu_remove_items(nd_get_parent(response));
    }
}

Error ex_answer_state_handler(ModuleMessage& message) {
    AnswerState& answers = state();
    switch (message.code) {
        case ModuleCode::program_start:
            ex_trig_set_apply(TriggerKind::response, ex_answer_trigger_changed);
            return Error::none;
        case ModuleCode::new_session:
            forget_all(answers);
            message.size = answer_block_size;
            // Has to follow forget_all, which resets the chunk number, and come before
            // write_block, which stores it.
            answers.chunk = ex_rec_new_chunk();
            if (answers.chunk == ChunkNumber::none) return Error::out_of_memory;
            write_block(message.block);
            return save_set();
        case ModuleCode::restore: {
            if (message.size != answer_block_size || message.block.size() < answer_block_size) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            in.skip(4);  // the run-time handle of the set that was saved
            const ChunkNumber chunk{in.u16()};
            // Reading and decoding come before forget_all, so a chunk that cannot be read or
            // decoded returns an error with the present set untouched.
            const Result<Bytes> stored = ex_rec_read_saved_chunk(chunk);
            if (!stored) return stored.error();
            ByteReader set_bytes{*stored};
            Result<Set16> set = set_decode<uint16_t>(set_bytes);
            if (!set) return session_error::size_mismatch;
            forget_all(answers);
            answers.perpetual = std::move(*set);
            answers.chunk = chunk;
            return Error::none;
        }
        case ModuleCode::save:
            if (message.block.size() < answer_block_size) return session_error::size_mismatch;
            write_block(message.block);
            return save_set();
        case ModuleCode::pause:
        case ModuleCode::resume:
            if (const IconId current = ex_kernel_current_icon(); current != 0 &&
                                                                 nd_get_kind(current) == IconKind::interaction &&
                                                                 ex_kernel_state() == KernelState::waiting) {
                // The flag is true for resume and false for pause; nothing is called unless an
                // Interaction is waiting.
                ex_textq_pause(current, message.code == ModuleCode::resume);
            }
            return Error::none;
        // Memory alone is cleared here; the chunk stays in the user records, unlike with discard.
        case ModuleCode::end_session: forget_all(answers); return Error::none;
        case ModuleCode::discard:
            // Deleted before forget_all, which would lose the chunk's number.
            if (answers.chunk != ChunkNumber::none) ex_rec_delete_chunk(answers.chunk);
            forget_all(answers);
            return Error::none;
        default: return Error::none;
    }
}

}  // namespace qs
