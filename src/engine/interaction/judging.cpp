/*
 * Finds the response that a user's action matches and remembers what later matching needs.
 * ex_judge_event walks the active perpetual responses first and then the waiting Interaction's
 * children in order; ex_judge_try_response puts one response to the test by a message, and
 * ex_judge_response ranks a match within the walk. An event is remembered when the matched
 * response's branch is to continue, and ex_judge_continue takes it up behind that response. Events
 * and word matches live in one static state, which ex_judge_state_handler writes to a chunk at
 * save and reads back at restore.
 */
#include "engine/interaction/judging.h"

#include <map>
#include <string>

#include "engine/icons/branch_data.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/perpetual_responses.h"
#include "engine/interaction/response_areas.h"
#include "engine/interaction/responses.h"
#include "engine/kernel/kernel.h"
#include "engine/session/user_records.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_tags.h"
#include "language/variable_store.h"
#include "platform/os/scope.h"

namespace qs {

namespace {

// Stands in place of a count of tries: the response is tested without Tries being raised.
constexpr int32_t perpetual_pass = -1;

struct JudgeState {
    std::map<IconNumber, InputEvent> events;                         // by Interaction
    std::map<IconNumber, std::map<IconNumber, Set16>> word_matches;  // by Interaction, then response
    ChunkNumber chunk = ChunkNumber::none;
};

JudgeState& state() {
    static JudgeState judge;
    return judge;
}

bool is_type(IconId response, ResponseType type) { return nd_get_response_type(response) == type; }

bool is_one_of(ResponseType type, std::initializer_list<ResponseType> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The working record of one walk over responses.
struct JudgePass {
    IconId interaction = 0;
    InputEvent event;
    int32_t tries = perpetual_pass;
    IconId weak = 0;
    JudgeResult result;
};

// A weak match does not by itself end a walk over a click or a key. Conditions and tries limits
// hold whatever the user did, and a text entry is weak while the event is a key. A perpetual
// conditional response counts as firm.
bool is_weak(IconId response, const InputEvent& event) {
    switch (nd_get_response_type(response)) {
        case ResponseType::conditional: return !ex_answer_is_perpetual(response);
        case ResponseType::tries_limit: return true;
        case ResponseType::text_entry: return event.kind == input_kind::key;
        default: return false;
    }
}

// One response of a walk: true when the walk ends.
bool ex_judge_response(IconId response, JudgePass& pass) {
    if (!ex_judge_try_response(pass.interaction, response, pass.event, pass.tries)) {
        if (pass.event.kind != input_kind::click) return false;
        if (is_type(response, ResponseType::hot_object) &&
            ex_answer_lists_object(response, tag::icon::hot_objects, pass.event.object)) {
            ex_brdata_set_object_matched(nd_get_parent(response), pass.event.object);
        }
        // A click on an object that a target area takes starts a drag; later responses never see it as a click.
        return is_type(response, ResponseType::target_area) &&
               ex_answer_lists_object(response, tag::icon::target_objects, pass.event.object);
    }
    // The first weak match is held. A typed text ends the walk with it; for other events the walk
    // goes on, and a later firm match hands the result to it. With a matching conditional A before
    // button B, pressing B gives A; without a firm match A is not taken.
    if (is_weak(response, pass.event)) {
        if (pass.weak == 0) pass.weak = response;
        if (pass.event.kind != input_kind::text) return false;
        pass.result.response = pass.weak;
        return true;
    }
    if ((is_type(response, ResponseType::hot_spot) || is_type(response, ResponseType::hot_object)) &&
        nd_get_property(response, selector::response::highlight_when_matched) != 0) {
        pass.result.flash = response;
    }
    pass.result.response = pass.weak != 0 ? pass.weak : response;
    return true;
}

std::string entry_text(IconId interaction) { return std::string(var_entry_text(interaction).value_or("")); }

IconId waiting_interaction() {
    const IconId icon = ex_kernel_current_icon();
    return nd_get_kind(icon) == IconKind::interaction && ex_kernel_state() == KernelState::waiting ? icon : 0;
}

Bytes encode_memory() {
    ByteWriter out;
    for (const auto& [number, event] : state().events) {
        ByteWriter item;
        event.encode(item);
        mg_write_item(out, number, item.view());
    }
    for (const auto& [number, sets] : state().word_matches) {
        ByteWriter nested;
        for (const auto& [response, set] : sets) {
            ByteWriter item;
            set_encode(item, set);
            mg_write_item(nested, response, item.view());
        }
        mg_write_end(nested);
        // The tag bit tells an Interaction's word matches from its event, so that both can stand
        // in one group under the same number.
        mg_write_item(out, static_cast<uint16_t>(number | word_matches_tag_bit), nested.view());
    }
    mg_write_end(out);
    return Bytes(out.view().begin(), out.view().end());
}

// Items of a size or form other than their own are passed over.
void decode_memory(ChunkNumber chunk) {
    JudgeState& judge = state();
    (void)ex_rec_enum_fields(chunk, [&judge](uint16_t tag, MutableByteSpan data, bool&) {
        const auto number = static_cast<IconNumber>(tag & ~word_matches_tag_bit);
        if ((tag & word_matches_tag_bit) == 0) {
            ByteReader in{data};
            if (data.size() != InputEvent::size) return true;
            if (std::optional<InputEvent> event = InputEvent::decode(in)) judge.events[number] = *event;
            return true;
        }
        Result<MemHandle> nested = mg_from_bytes(data);
        if (!nested) return true;
        const ScopeExit release{[&nested] { mg_free(*nested); }};
        (void)mg_for_each(*nested, [&](uint16_t response, MutableByteSpan set_bytes, bool&) {
            ByteReader in{set_bytes};
            if (Result<Set16> set = set_decode<uint16_t>(in)) judge.word_matches[number][response] = std::move(*set);
            return true;
        });
        return true;
    });
}

void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.u32(0).u16(static_cast<uint16_t>(state().chunk));
    std::copy_n(out.view().begin(), std::min(block.size(), out.size()), block.begin());
}

}  // namespace

bool ex_judge_try_response(IconId interaction, IconId response, const InputEvent& event, int32_t tries) {
    const ResponseType type = nd_get_response_type(response);
    const auto type_kind = static_cast<int32_t>(type);
    // An event can count as another kind for this response. A condition is tested at every event
    // but a tries event, a tries limit at every event. A key tests a text entry as text, and a
    // typed text tests a keypress, hot spot, button or hot object as a key.
    int32_t kind = event.kind;
    if (type == ResponseType::conditional && kind != input_kind::tries) kind = input_kind::conditional;
    if (type == ResponseType::tries_limit) kind = input_kind::tries;
    if (kind == input_kind::key && type == ResponseType::text_entry) kind = input_kind::text;
    const bool keyed = is_one_of(type, {ResponseType::hot_spot, ResponseType::button, ResponseType::hot_object});
    if (kind == input_kind::text && (keyed || type == ResponseType::keypress)) kind = input_kind::key;
    // A key against a hot spot, button or hot object is judged by its optional keys.
    const int32_t judged_as = kind == input_kind::key && keyed ? input_kind::key : type_kind;
    if (kind == input_kind::click && type == ResponseType::hot_object) kind = input_kind::hot_object;
    // A key on a button is a key on both sides and goes on; a click on a button ends here, since
    // the button's own type is expected.
    if (kind != judged_as) return false;

    // While it is tested, Tries includes this attempt.
    const bool counts = tries != perpetual_pass &&
                        !is_one_of(type, {ResponseType::hot_spot, ResponseType::keypress, ResponseType::hot_object});
    // With 2 tries so far, the response's handler and active_if read 3, and 2 is put back below
    // whether or not it matched. The types left out are tested with the count as it is.
    if (counts) ex_brdata_set_tries(interaction, tries + 1);
    ResponseMessage message{.code = ResponseMessageCode::judge, .context = interaction, .event = event};
    message.event.kind = judged_as;
    message.tries = static_cast<int16_t>(tries);
    (void)ex_answer_dispatch(response, message);
    // active_if is evaluated while Tries is still raised, and not at all when the handler found no
    // match. A button's match stands without it here.
    const bool matched = message.result == 1 && (type == ResponseType::button ||
                                                 ex_eval_bool_property(response, tag::expression::active_if, true));
    if (counts) ex_brdata_set_tries(interaction, tries);
    return matched;
}

bool ex_judge_interaction(IconId interaction, const InputEvent& event, JudgeResult& out) {
    JudgePass pass{.interaction = interaction, .event = event, .tries = ex_brdata_get_tries(interaction)};
    std::string text;
    if (event.kind == input_kind::text || event.kind == input_kind::key) {
        // A key needs the entry text as well, since it may be tested against a text entry.
        // pass.event.text is a view of this local string, which outlives the walk.
        text = entry_text(interaction);
        pass.event.text = text;
    }
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (ex_judge_response(response, pass)) break;
    }
    // A walk can also end without a response, as when a click begins a drag. An event remembered
    // earlier is dropped, so that a continuing branch cannot take up a stale one.
    if (pass.result.response == 0) {
        ex_judge_remember_event(interaction, nullptr);
        return false;
    }
    out = pass.result;
    const bool continues = ex_answer_branch(out.response) == ResponseBranch::continue_on;
    // The event is kept as it came and not in the kind it was judged as, since each later response
    // translates it anew.
    ex_judge_remember_event(interaction, continues ? &event : nullptr);
    return true;
}

bool ex_judge_event(const InputEvent& event, JudgeResult& out) {
    const IconId waiting = waiting_interaction();
    const WorldNumber world = world_of(ex_kernel_current_icon());
    JudgePass pass{.event = event};
    // A copy: a response that is gone to may change the set.
    const std::vector<uint16_t> perpetual = ex_answer_perpetual_set().items;
    for (const uint16_t number : perpetual) {
        const IconId response = icon_id(world, number);
        pass.interaction = nd_get_parent(response);
        // Perpetual responses of the waiting Interaction are judged in its own walk below, where
        // their place among its children counts.
        if (pass.interaction == waiting && waiting != 0) continue;
        const bool hot = is_type(response, ResponseType::hot_spot) || is_type(response, ResponseType::hot_object);
        const bool takes_part =
            (hot && ex_eval_bool_property(response, tag::expression::active_if, true)) || ex_answer_is_active(response);
        // A click that begins a drag ends a walk without a response; the loop then goes on to the
        // next perpetual one.
        if (takes_part && ex_judge_response(response, pass) && pass.result.response != 0) {
            out = pass.result;
            // The waiting Interaction did not judge this event, so what it remembered no longer
            // belongs to the latest action.
            if (waiting != 0) ex_judge_remember_event(waiting, nullptr);
            return true;
        }
    }
    if (waiting == 0) return false;
    return ex_judge_interaction(waiting, event, out);
}

IconId ex_judge_continue(IconId interaction, IconId response) {
    std::optional<InputEvent> event = ex_judge_recall_event(interaction);
    if (!event) return 0;
    const std::string text = entry_text(interaction);
    event->text = text;
    for (IconId next = nd_next_sibling(response); next != 0; next = nd_next_sibling(next)) {
        // A fresh copy for each turn keeps the change of kind to one response. After a click or a
        // drop, a text entry further on is tested with the entry text.
        InputEvent tried = *event;
        const bool pointed =
            tried.kind == input_kind::click || tried.kind == input_kind::drop || tried.kind == input_kind::hot_object;
        if (pointed && is_type(next, ResponseType::text_entry)) tried.kind = input_kind::text;
        // The first match is taken, weak or not, and Tries is not raised, as this is still the
        // same attempt.
        if (ex_judge_try_response(interaction, next, tried, perpetual_pass)) return next;
    }
    return 0;
}

IconId ex_judge_tries_limit(IconId interaction) {
    const IconId selected = ex_brdata_get_selected_path(interaction);
    const InputEvent tries{.kind = input_kind::tries};
    // With nothing selected the search starts at the first child. After a selected response it
    // covers the siblings behind it, so a tries limit before it does not come up.
    for (IconId next = selected != 0 ? nd_next_sibling(selected) : nd_first_child(interaction); next != 0;
         next = nd_next_sibling(next)) {
        if (is_type(next, ResponseType::tries_limit) &&
            ex_judge_try_response(interaction, next, tries, perpetual_pass)) {
            return next;
        }
    }
    return 0;
}

bool ex_judge_text_entry(std::string_view text) {
    const IconId interaction = waiting_interaction();
    if (interaction == 0) return false;
    // ex_judge_interaction takes the text from the variable store and not from the event, so it
    // has to be stored first.
    var_set_entry_text(interaction, text);
    JudgeResult result;
    const InputEvent event{.kind = input_kind::text};
    if (ex_judge_interaction(interaction, event, result)) {
        ex_ques_go_to_response(result.response, true);
        return true;
    }
    (void)ex_brdata_add_tries(interaction, 1);
    ex_trig_notify(TriggerEvent::interaction_changed, interaction);
    return false;
}

void ex_judge_remember_event(IconId interaction, const InputEvent* event) {
    if (event == nullptr) {
        state().events.erase(number_of(interaction));
        return;
    }
    InputEvent kept = *event;
    // The view points to a string that may be gone by the time the event is recalled;
    // ex_judge_continue reads the entry text anew.
    kept.text = {};
    state().events[number_of(interaction)] = kept;
}

std::optional<InputEvent> ex_judge_recall_event(IconId interaction) {
    const auto found = state().events.find(number_of(interaction));
    if (found == state().events.end()) return std::nullopt;
    return found->second;
}

void ex_judge_save_word_matches(IconId response, const Set16& matches) {
    auto& sets = state().word_matches[number_of(nd_get_parent(response))];
    // An empty set is kept as no entry, and ex_judge_load_word_matches gives an empty set for a
    // missing one, so the two read alike.
    if (matches.items.empty()) {
        sets.erase(number_of(response));
    } else {
        sets[number_of(response)] = matches;
    }
}

Set16 ex_judge_load_word_matches(IconId response) {
    const auto sets = state().word_matches.find(number_of(nd_get_parent(response)));
    if (sets == state().word_matches.end()) return {};
    const auto found = sets->second.find(number_of(response));
    return found == sets->second.end() ? Set16{} : found->second;
}

// Entering an Interaction, the first time or again, calls this, so that words matched on an
// earlier visit do not count.
void ex_judge_forget_word_matches(IconId interaction) { state().word_matches.erase(number_of(interaction)); }

Error ex_judge_state_handler(ModuleMessage& message) {
    JudgeState& judge = state();
    switch (message.code) {
        case ModuleCode::new_session: {
            judge = {};
            message.size = judge_block_size;
            judge.chunk = ex_rec_new_chunk();
            if (judge.chunk == ChunkNumber::none) return Error::out_of_memory;
            write_block(message.block);
            return ex_rec_write_chunk(judge.chunk, encode_memory());
        }
        case ModuleCode::restore: {
            if (message.size != judge_block_size || message.block.size() < judge_block_size) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            in.skip(4);  // the run-time handle of the group that was saved
            // decode_memory adds to what is there, so the state is emptied before it runs.
            judge = {};
            judge.chunk = ChunkNumber{in.u16()};
            decode_memory(judge.chunk);
            return Error::none;
        }
        case ModuleCode::save:
            if (message.block.size() < judge_block_size) return session_error::size_mismatch;
            write_block(message.block);
            return ex_rec_write_chunk(judge.chunk, encode_memory());
        // The chunk stays when a session ends; discard deletes it.
        case ModuleCode::end_session: judge = {}; return Error::none;
        case ModuleCode::discard:
            if (judge.chunk != ChunkNumber::none) ex_rec_delete_chunk(judge.chunk);
            judge = {};
            return Error::none;
        default: return Error::none;
    }
}

}  // namespace qs
