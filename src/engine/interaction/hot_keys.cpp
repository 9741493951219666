/*
 * Turns the keys text of responses into sets of key codes, finds whether a pressed key is in them,
 * and hands such a key to the judging. ex_hotkey_collect fills a static pair of sets through
 * ex_hotkey_parse_keys; ex_hotkey_dispatch looks there first and then lets ex_judge_event choose
 * the response, so the sets are a filter and not the decision. ex_hotkey_key_matches parses one
 * response's text afresh and leaves the shared sets alone. In a session, new_session or restore
 * has to supply the chunk numbers before save can write the sets.
 */
#include "engine/interaction/hot_keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "engine/display/engine_objects.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/key_queue.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/responses.h"
#include "engine/interaction/text_matching.h"
#include "engine/session/user_records.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/keys/key_names.h"

namespace qs {

namespace {

constexpr char escape = '\\';
constexpr char separator = '|';
constexpr char any_key_item = '?';

// A menu's plain key is its Ctrl accelerator: "s" stands for Ctrl+S.
KeyCode as_menu_key(KeyCode code) {
    // Codes of virtual keys and codes with Alt pass unchanged. Otherwise the letter goes to upper
    // case and Ctrl is added, so that "s" and "S" give one code; the other modifier bits stay.
    if ((code & (key_bit::virtual_key | key_bit::alt)) != 0) return code;
    const KeyCode key = code & key_bit::key_mask;
    const KeyCode upper = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    return (code & ~key_bit::key_mask) | upper | key_bit::ctrl;
}

void add(Set32& keys, KeyCode code) {
    if (code != 0) (void)set_add32(keys, static_cast<int32_t>(code));
}

struct HotKeyState {
    Set32 normal;     // the keys of the active Interaction's responses
    Set32 perpetual;  // the keys of perpetual responses collected so far; it is saved with the session
    ChunkNumber normal_chunk = ChunkNumber::none;
    ChunkNumber perpetual_chunk = ChunkNumber::none;
};

HotKeyState& state() {
    static HotKeyState hot_keys;
    return hot_keys;
}

bool takes_keys(ResponseType type) {
    switch (type) {
        case ResponseType::hot_spot:
        case ResponseType::pull_down:
        case ResponseType::keypress:
        case ResponseType::button:
        case ResponseType::hot_object: return true;
        default: return false;
    }
}

// A set holding any_key takes every code, so a single "?" item among the responses' keys makes the
// whole set match.
bool holds(const Set32& keys, KeyCode code) {
    return set_contains32(keys, static_cast<int32_t>(code)) || set_contains32(keys, static_cast<int32_t>(any_key));
}

// The stored block: the run-time handles of the two sets, written as 0, and the numbers of their chunks.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.u32(0)
        .u32(0)
        .u16(static_cast<uint16_t>(state().normal_chunk))
        .u16(static_cast<uint16_t>(state().perpetual_chunk));
    // 4 + 4 + 2 + 2 bytes make the 12 of hot_key_block_size; a shorter block gets just the bytes
    // that fit.
    std::copy_n(out.view().begin(), std::min(block.size(), out.size()), block.begin());
}

Error write_set(ChunkNumber chunk, const Set32& keys) {
    ByteWriter out;
    set_encode(out, keys);
    return ex_rec_write_chunk(chunk, Bytes(out.view().begin(), out.view().end()));
}

Error save_sets() {
    if (const Error error = write_set(state().normal_chunk, state().normal); failed(error)) return error;
    return write_set(state().perpetual_chunk, state().perpetual);
}

Result<Set32> read_set(ChunkNumber chunk) {
    const Result<Bytes> stored = ex_rec_read_saved_chunk(chunk);
    if (!stored) return stored.error();
    ByteReader in{*stored};
    Result<Set32> keys = set_decode<int32_t>(in);
    if (!keys) return session_error::size_mismatch;
    return keys;
}

Error restore(const ModuleMessage& message) {
    if (message.size != hot_key_block_size || message.block.size() < hot_key_block_size) {
        return session_error::size_mismatch;
    }
    ByteReader in{message.block};
    in.skip(8);  // the run-time handles of the sets that were saved
    const ChunkNumber normal_chunk{in.u16()};
    const ChunkNumber perpetual_chunk{in.u16()};
    // Both sets are read before the state is touched, so a failed restore leaves the sets and
    // chunk numbers as they were.
    Result<Set32> normal = read_set(normal_chunk);
    if (!normal) return normal.error();
    Result<Set32> perpetual = read_set(perpetual_chunk);
    if (!perpetual) return perpetual.error();
    state() = {std::move(*normal), std::move(*perpetual), normal_chunk, perpetual_chunk};
    return Error::none;
}

}  // namespace

Error ex_hotkey_state_handler(ModuleMessage& message) {
    HotKeyState& hot_keys = state();
    switch (message.code) {
        case ModuleCode::new_session:
            ex_key_reset();
            hot_keys = {};
            message.size = hot_key_block_size;
            // The block stores the chunk numbers and save_sets writes to them, so both chunks must
            // exist before either is written.
            hot_keys.normal_chunk = ex_rec_new_chunk();
            hot_keys.perpetual_chunk = ex_rec_new_chunk();
            if (hot_keys.normal_chunk == ChunkNumber::none || hot_keys.perpetual_chunk == ChunkNumber::none) {
                return Error::out_of_memory;
            }
            write_block(message.block);
            return save_sets();
        case ModuleCode::restore: ex_key_reset(); return restore(message);
        case ModuleCode::save:
            if (message.block.size() < hot_key_block_size) return session_error::size_mismatch;
            write_block(message.block);
            return save_sets();
        // Ending drops the sets in memory and leaves the chunks in place; discard deletes the
        // chunks as well.
        case ModuleCode::end_session: hot_keys = {}; return Error::none;
        case ModuleCode::discard:
            for (const ChunkNumber chunk : {hot_keys.normal_chunk, hot_keys.perpetual_chunk}) {
                if (chunk != ChunkNumber::none) ex_rec_delete_chunk(chunk);
            }
            hot_keys = {};
            return Error::none;
        default: return Error::none;
    }
}

std::string ex_hotkey_key_text(IconId response) {
    // A keypress response without a library link has its keys in its title. The others, linked
    // keypress responses included, have them in a property, read from the icon that
    // lib_resolve_for_prop gives.
    if (nd_get_response_type(response) == ResponseType::keypress && nd_get_lib_link(response) == 0) {
        return nd_get_title(response, anticipated_text_capacity);
    }
    const IconId owner = lib_resolve_for_prop(response, tag::icon::optional_keys);
    std::array<uint8_t, anticipated_text_capacity + 1> buffer{};
    const size_t end = mg_get_string(nd_get_prop_group(owner), tag::icon::optional_keys, buffer);
    return {reinterpret_cast<const char*>(buffer.data()), std::min(end, anticipated_text_capacity)};
}

void ex_hotkey_parse_keys(IconId response, Set32& keys) {
    std::string text = ex_hotkey_key_text(response);
    // Text from an unescaped "--" on is cut off before the items are read: "a|b--old" leaves
    // "a|b". The character after a back-slash is stepped over, so the "-" of "\-" cannot begin
    // such a cut.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == escape) {
            ++i;
        } else if (text[i] == '-' && text[i + 1] == '-') {
            text.resize(i);
            break;
        }
    }
    const bool menu = nd_get_response_type(response) == ResponseType::pull_down;
    const std::string_view all{text};
    for (size_t at = 0; at < all.size();) {
        if (all[at] == escape) {
            // The character itself; a back-slash at the very end stands for itself.
            add(keys, static_cast<uint8_t>(at + 1 < all.size() ? all[at + 1] : escape));
            // Past the back-slash, its character and the separator after them: in "a|\||b" the
            // back-slash is at 2, the escaped bar at 3, the separator at 4, and reading goes on at
            // 5 with "b".
            at += 3;
            continue;
        }
        const size_t bar = all.find(separator, at);
        const std::string_view item = all.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at);
        if (item.size() == 1 && item[0] == any_key_item) {
            add(keys, any_key);
        } else if (!item.empty()) {
            const KeyCode code = key_from_text(item);
            // The test for 0 keeps an item without a code from becoming a bare Ctrl code, which
            // add would accept.
            add(keys, menu && code != 0 ? as_menu_key(code) : code);
        }
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
}

bool ex_hotkey_key_matches(KeyCode code, IconId response) {
    Set32 keys;
    ex_hotkey_parse_keys(response, keys);
    return holds(keys, code);
}

void ex_hotkey_collect(IconId interaction) {
    // The normal set is rebuilt for each Interaction, while perpetual keys are added to those
    // already there, since a perpetual response can be judged while another Interaction is
    // current.
    set_clear(state().normal);
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (!takes_keys(nd_get_response_type(response))) continue;
        ex_hotkey_parse_keys(response, ex_answer_is_perpetual(response) ? state().perpetual : state().normal);
    }
}

void ex_hotkey_clear_sets() { set_clear(state().normal); }

bool ex_hotkey_is_hot_key(KeyCode code) { return holds(state().normal, code) || holds(state().perpetual, code); }

bool ex_hotkey_dispatch(KeyCode code) {
    // The sets may hold a key whose response does not match at the moment; ex_judge_event then
    // finds nothing and the result is false.
    if (!ex_hotkey_is_hot_key(code)) return false;
    JudgeResult result;
    if (!ex_judge_event(InputEvent{.kind = input_kind::key, .key = code}, result)) return false;
    // The flash belongs to the hot spot or hot object that matched, which differs from
    // result.response when an earlier weak match is taken instead.
    if (result.flash != 0) ex_button_flash_hot(result.flash);
    const IconId response = result.response;
    if (nd_get_response_type(response) == ResponseType::button && ex_button_enabled(response, object_kind::response)) {
        // The flash presses the button, which chooses its response: going to it here as well would tell the
        // Interaction twice and count the choice twice.
        ex_button_click_flash(response, object_kind::response);
        return true;
    }
    ex_ques_go_to_response(response, true);
    return true;
}

}  // namespace qs
