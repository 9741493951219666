/*
 * Chooses the cursor the pointer shows and matches pointer-over responses. ex_curs_update takes a
 * point, asks the display objects first, then the listed areas, then falls back to the arrow, and
 * afterwards tests the same point for pointer-over areas. The list, the cursor last set and the
 * pointer-over target sit in one static CursorState that the functions share. Responses enter and
 * leave the list through ex_curs_add_area and ex_curs_remove_area, while flags switch an entry off
 * without losing its place. A new session or a restore must come before a save, since these set
 * the chunk number the areas are written to.
 */
#include "engine/interaction/response_cursors.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/display/display_text.h"
#include "engine/display/engine_objects.h"
#include "engine/display/erasing.h"
#include "engine/icons/branch_data.h"
#include "engine/interaction/click_tracking.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/response_areas.h"
#include "engine/kernel/kernel.h"
#include "engine/session/user_records.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "language/language_ids.h"
#include "platform/ui/cursors.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

// The stored entries: {u16 flags, i32 response, i32 Interaction} at a stride of 16 bytes.
constexpr size_t area_stride = 16;
constexpr size_t unused_block_bytes = 16;

// The Interaction is noted when the entry is made, so that the search can order entries without
// asking the node tree again.
struct CursorArea {
    uint16_t flags = 0;
    IconId response = 0;
    IconId interaction = 0;
};

struct PointerOver {
    IconId response = 0;
    IconId object = 0;
    Rect area;
};

struct CursorState {
    std::vector<CursorArea> areas;  // the Interaction entered last first
    ChunkNumber areas_chunk = ChunkNumber::none;
    ChunkNumber stored_chunk = ChunkNumber::none;
    // Empty while the pointer is hidden and after a reset, which makes ex_curs_set pass the next
    // cursor on even if it is the same.
    std::optional<CursorRef> applied;
    bool hidden = false;
    PointerOver over;
    bool feedback_erase_armed = false;
};

CursorState& state() {
    static CursorState cursors;
    return cursors;
}

std::vector<CursorArea>::iterator find_entry(IconId response) {
    auto& areas = state().areas;
    return std::find_if(areas.begin(), areas.end(), [response](const CursorArea& a) { return a.response == response; });
}

// A response without an entry is ignored, so callers need not ask first. Clearing active (0x04) in
// 0x0D gives 0x09: the entry keeps its place and its other bits.
void set_flag(IconId response, uint16_t flag, bool on) {
    const auto entry = find_entry(response);
    if (entry == state().areas.end()) return;
    entry->flags = static_cast<uint16_t>(on ? entry->flags | flag : entry->flags & ~flag);
}

struct AreaHit {
    IconId response = 0;
    IconId object = 0;
};

bool area_takes(const CursorArea& entry, Point point, AreaHit& hit) {
    if ((entry.flags & cursor_area_flag::enabled) == 0) return false;
    if (nd_get_response_type(entry.response) == ResponseType::hot_object) {
        // The first listed object under the point counts only while nothing covers it there.
        const EngineObject* listed = ex_judge_hot_object_at(entry.response, point);
        if (!listed || ex_obj_find_at_point(point) != listed) return false;
        hit = {entry.response, listed->tail.icon};
        return true;
    }
    Rect area;
    if (!ex_answer_response_rect(entry.response, area) || !area.contains(point)) return false;
    hit = {entry.response, 0};
    return true;
}

// The areas of other Interactions first while one waits, then its own.
std::optional<AreaHit> ex_curs_find_area(uint16_t mode, Point point) {
    const IconId current = ex_kernel_current_icon();
    const bool waiting = ex_kernel_state() == KernelState::waiting && nd_get_kind(current) == IconKind::interaction;
    AreaHit hit;
    for (const bool own : {false, true}) {
        if (own && !waiting) break;
        for (const CursorArea& entry : state().areas) {
            // All bits of the mode must be set, not just one: for has_cursor with active (0x05) an
            // entry of 0x0D passes, and a suspended 0x09 does not.
            if ((entry.flags & mode) != mode) continue;
            // The first pass (own is false) skips the current Interaction's entries and the second
            // skips the rest, so areas still live from other Interactions win an overlap.
            if (waiting && (entry.interaction == current) != own) continue;
            if (area_takes(entry, point, hit)) return hit;
        }
    }
    return std::nullopt;
}

// The upper 16 bits are the world, the lower 16 the cursor in it: 0x00020005 gives world 2, number
// 5. The unsigned cast keeps a negative number's sign bits out of the shifted half.
CursorRef cursor_of_number(int32_t number) {
    return cur_number_to_ref(static_cast<WorldNumber>(static_cast<uint32_t>(number) >> 16), number & 0xFFFF);
}

// What the objects under the point say of the cursor: the first that answers the test decides.
struct ObjectCursor {
    bool hidden = false;
    std::optional<CursorRef> cursor;
};

ObjectCursor object_cursor(Point point) {
    ObjectCursor said;
    bool answered = false;
    ex_textd_begin_cursor_pass();
    (void)ex_obj_for_each([&](EngineObject& object) {
        DisplayMessage message;
        message.point = point;
        message.code = 0;
        // Every object hears the test, so that buttons the pointer left show their normal look again.
        if (object.send(OBJ_CURSOR_HIT, &message) == 0 || std::exchange(answered, true)) return true;
        // A picture that is hit but has no cursor of its own lets the response areas decide.
        if (message.object_id == ObjectId{-1}) return true;
        if (message.result == cursor_answer_hidden) {
            said.hidden = true;
        } else {
            said.cursor = cursor_of_number(message.result);
        }
        return true;
    });
    ex_textd_end_cursor_pass();
    return said;
}

// The cursor at the point; none for a hidden pointer.
std::optional<CursorRef> ex_curs_at_point(Point point) {
    const ObjectCursor said = object_cursor(point);
    if (said.hidden) return std::nullopt;
    if (said.cursor) return said.cursor;
    if (const std::optional<AreaHit> hit =
            ex_curs_find_area(cursor_area_flag::has_cursor | cursor_area_flag::active, point)) {
        return cur_of_icon(hit->response);
    }
    return arrow_cursor;
}

// An unchanged cursor returns early and is not set again. Hiding drops the applied cursor, so
// showing the same one afterwards counts as a change.
void ex_curs_set(std::optional<CursorRef> cursor) {
    CursorState& cursors = state();
    if (!cursor) {
        if (cursors.hidden) return;
        cursors.hidden = true;
        cursors.applied.reset();
        cur_set_handle(ui::CursorId{});
        return;
    }
    if (!cursors.hidden && cursors.applied == *cursor) return;
    cursors.hidden = false;
    cursors.applied = *cursor;
    if (*cursor == arrow_cursor) {
        cur_apply_base();
    } else {
        (void)cur_set_ref(*cursor);
    }
}

void erase_pointer_over_feedback() {
    if (!std::exchange(state().feedback_erase_armed, false)) return;
    if (const IconId interaction = ex_kernel_current_interaction(); interaction != 0) {
        ex_erase_container_level(interaction, 0);
    }
}

// With leave_check, a pointer that has left the remembered target and hits nothing new forgets the
// target and erases its feedback. With go false a new target is reported by true but not
// remembered, so a later call with go still matches it.
bool ex_curs_pointer_over(Point point, bool leave_check, bool go) {
    CursorState& cursors = state();
    PointerOver& over = cursors.over;
    if (over.response != 0 && leave_check) {
        // An object is judged by what lies on top at the point now, so it counts as left when it
        // moves away or is covered.
        const bool inside = over.object != 0 ? (ex_obj_find_at_point(point) != nullptr &&
                                                ex_obj_find_at_point(point)->tail.icon == over.object)
                                             : over.area.contains(point);
        if (inside) leave_check = false;
    }
    const std::optional<AreaHit> hit =
        ex_curs_find_area(cursor_area_flag::pointer_over | cursor_area_flag::active, point);
    if (!hit) {
        if (leave_check) {
            over = {};
            erase_pointer_over_feedback();
        }
        return false;
    }
    // Another listed object of the same response counts as a new target: moving from object 4 to
    // object 9 of one hot-object response matches again.
    if (hit->response == over.response && hit->object == over.object) return false;
    if (!go) return true;
    // Remembered before the response is started, so that an update during the jump finds the
    // target already matched.
    over.response = hit->response;
    over.object = hit->object;
    if (!ex_answer_response_rect(hit->response, over.area)) over.area = {};
    if (hit->object != 0) {
        ex_brdata_set_object_matched(nd_get_parent(hit->response), hit->object);
        ex_trig_notify(TriggerEvent::variable_changed, click_variable::object_matched);
    }
    ex_ques_go_to_response(hit->response, true);
    if (ex_erase_level(hit->response) == 0) cursors.feedback_erase_armed = true;
    return true;
}

Point pointer_position() {
    const WindowId stage = dsp_window();
    if (stage == WindowId::none) return {};
    Point at = ui::screen_to_client(stage, ui::cursor_position());
    scr_client_to_stage_pt(at);
    return at;
}

// Each entry is 2 + 4 + 4 = 10 bytes of data and 6 zero bytes of filling; three areas give 48
// bytes. restore reads the same layout, so both must change together.
Bytes encode_areas() {
    ByteWriter out;
    for (const CursorArea& entry : state().areas) {
        out.u16(entry.flags).i32(entry.response).i32(entry.interaction);
        for (size_t n = 10; n < area_stride; ++n) out.u8(0);
    }
    return out.take();
}

// Lays out 24 bytes: 16 zeros, the areas chunk at 16, the entry count at 18, the stored chunk at
// 20 and two zeros at 22. A shorter block gets the part that fits.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    for (size_t n = 0; n < unused_block_bytes; ++n) out.u8(0);
    out.u16(static_cast<uint16_t>(state().areas_chunk)).u16(static_cast<uint16_t>(state().areas.size()));
    // The areas of calculated responses are recomputed from their properties after a resume.
    out.u16(static_cast<uint16_t>(state().stored_chunk)).u16(0);
    std::copy_n(out.view().begin(), std::min(block.size(), out.size()), block.begin());
}

Error save() { return ex_rec_write_chunk(state().areas_chunk, encode_areas()); }

// Reads into a fresh state and moves it in at the end, so an error on the way leaves the current
// state as it was. The applied cursor, the hidden mark and the pointer-over target are not stored
// and start empty.
Error restore(ModuleMessage& message) {
    if (message.size != cursor_block_size || message.block.size() < cursor_block_size) {
        return session_error::size_mismatch;
    }
    ByteReader in{message.block};
    in.skip(unused_block_bytes);
    const ChunkNumber areas_chunk{in.u16()};
    const uint16_t count = in.u16();
    const ChunkNumber stored_chunk{in.u16()};
    const Result<Bytes> stored = ex_rec_read_saved_chunk(areas_chunk);
    if (!stored) return stored.error();
    // The block's count and the chunk's length must agree: a count of 2 needs exactly 32 bytes.
    if (stored->size() != size_t{count} * area_stride) return session_error::size_mismatch;
    CursorState fresh;
    ByteReader entries{*stored};
    for (uint16_t n = 0; n < count; ++n) {
        CursorArea entry;
        entry.flags = entries.u16();
        entry.response = entries.i32();
        entry.interaction = entries.i32();
        entries.skip(area_stride - 10);
        fresh.areas.push_back(entry);
    }
    if (!entries.ok()) return session_error::size_mismatch;
    fresh.areas_chunk = areas_chunk;
    fresh.stored_chunk = stored_chunk;
    state() = std::move(fresh);
    return Error::none;
}

}  // namespace

// An entry the response already has is replaced, so a response is listed at most once and
// find_entry is unambiguous.
void ex_curs_add_area(IconId response, uint16_t flags) {
    if (ex_curs_has_area(response)) ex_curs_remove_area(response);
    const IconId interaction = nd_get_parent(response);
    // With B1, B2, A1 listed, B3 goes in third, before A1; C1 of a new Interaction goes to the
    // front.
    auto& areas = state().areas;
    // After the entries of the same Interaction, which were entered together, before everything older.
    auto at = areas.begin();
    while (at != areas.end() && at->interaction == interaction) ++at;
    const bool enabled = ex_eval_bool_property(response, tag::expression::active_if, true);
    const auto stored_flags =
        static_cast<uint16_t>(flags | cursor_area_flag::active | (enabled ? cursor_area_flag::enabled : 0));
    areas.insert(at, CursorArea{stored_flags, response, interaction});
}

bool ex_curs_has_area(IconId response) { return find_entry(response) != state().areas.end(); }

void ex_curs_set_active(IconId response, bool on) { set_flag(response, cursor_area_flag::active, on); }

void ex_curs_set_enabled(IconId response, bool on) { set_flag(response, cursor_area_flag::enabled, on); }

void ex_curs_remove_area(IconId response) {
    const auto entry = find_entry(response);
    if (entry == state().areas.end()) return;
    const bool had_cursor = (entry->flags & cursor_area_flag::has_cursor) != 0;
    state().areas.erase(entry);
    // Forgotten with its area, so that the response can match again if it is listed anew under a
    // resting pointer.
    if (state().over.response == response) state().over = {};
    // The area may have given the current cursor. go stays false, so that removing an area does
    // not start another response.
    if (had_cursor) ex_curs_update(nullptr, false, false);
}

void ex_curs_update(const Point* point, bool leave_check, bool go) {
    const Point at = point ? *point : pointer_position();
    ex_curs_set(ex_curs_at_point(at));
    (void)ex_curs_pointer_over(at, leave_check, go);
}

void ex_curs_reset() {
    state().applied.reset();
    state().hidden = false;
    ex_curs_update(nullptr, false, false);
}

bool ex_curs_is_hidden() { return state().hidden; }

void ex_curs_arm_feedback_erase() { state().feedback_erase_armed = true; }

Error ex_curs_state_handler(ModuleMessage& message) {
    CursorState& cursors = state();
    switch (message.code) {
        case ModuleCode::new_session:
            cursors = {};
            message.size = cursor_block_size;
            // The chunks come first, because write_block puts their numbers into the block.
            cursors.areas_chunk = ex_rec_new_chunk();
            cursors.stored_chunk = ex_rec_new_chunk();
            if (cursors.areas_chunk == ChunkNumber::none || cursors.stored_chunk == ChunkNumber::none) {
                return Error::out_of_memory;
            }
            write_block(message.block);
            (void)cur_set_base(arrow_cursor);
            ex_curs_reset();
            return save();
        case ModuleCode::restore: {
            const Error restored = restore(message);
            if (restored != Error::none) return restored;
            cur_apply_base();
            ex_curs_reset();
            return Error::none;
        }
        case ModuleCode::save:
            if (message.block.size() < cursor_block_size) return session_error::size_mismatch;
            write_block(message.block);
            return save();
        case ModuleCode::end_session:
            // The chunks are kept here, so that the saved areas can be restored; discard below
            // deletes them.
            cursors = {};
            ex_click_reset();
            return Error::none;
        case ModuleCode::discard:
            for (const ChunkNumber chunk : {cursors.areas_chunk, cursors.stored_chunk}) {
                if (chunk != ChunkNumber::none) ex_rec_delete_chunk(chunk);
            }
            cursors = {};
            return Error::none;
        case ModuleCode::program_start: return Error::none;
        case ModuleCode::pause:
            ex_click_cancel();
            if (dsp_window() != WindowId::none) ex_curs_reset();
            return Error::none;
        default:
            if (dsp_window() != WindowId::none) ex_curs_reset();
            return Error::none;
    }
}

}  // namespace qs
