/*
 * Keeps the pending transition effect and the keyboard highlight of the presentation window,
 * refreshes the screen, plays zooms and stores the stage in the user records. Icons set an effect
 * before they change the stage; the next update runs it and puts the plain effect in its place.
 * Session and window events arrive at ex_wind_state_handler, which saves, restores or empties the
 * display list and starts or stops the motion timer. All of this shares one state record, whose
 * chunk numbers must be set by a new session or a restore before the stage can be saved or read.
 */
#include "engine/display/presentation_state.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/kernel/kernel.h"
#include "engine/motion/motion.h"
#include "engine/session/idle.h"
#include "engine/session/user_records.h"
#include "foundation/containers/display_list.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "platform/os/clock.h"
#include "platform/ui/windows.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/pictures/picture_placement.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/display_codec.h"
#include "presentation/stage/screen_update.h"
#include "presentation/transitions/transitions.h"

namespace qs {

namespace {

// The chunks of the saved stage, in the order of the block.
enum ChunkRole : size_t { list_chunk = 0, data_chunk = 1, index_chunk = 2, palette_chunk = 3, chunk_count = 4 };

// One entry of the index of the objects' saved data.
struct SavedBlockEntry {
    // Four values of four bytes, written in this order by save_stage and read back by
    // decode_entry.
    static constexpr size_t size = 16;
    ObjectId object = ObjectId::none;
    int32_t tag = 0;
    int32_t offset = 0;
    int32_t length = 0;
};

// Of this record, the chunk numbers and the highlight's object and index are written to the saved
// block; the pending effect starts afresh after a restore.
struct WindowState {
    std::array<ChunkNumber, chunk_count> chunks{};
    PendingEffect effect;
    KeyboardHighlight highlight;
};

WindowState state;

TransitionUse use_of(PropertyTag property) {
    return property == tag::icon::erase_transition_name ? TransitionUse::leaving : TransitionUse::showing;
}

bool is_zoom(int32_t code) { return code == effect_code::zoom_in || code == effect_code::zoom_out; }

// Every object gets the same message structure, so what a handler writes into it is still there
// for the caller afterwards. restore_stage reads its result from the code that way; the answers of
// the single sends are dropped.
void send_to_all(DisplayMessageCode code, DisplayMessage* message) {
    ObjectList& list = dsp_main_list();
    const ListLock lock(list);
    for (DisplayObject& object : list) (void)object.send(code, message);
}

// OBJ_FREE must go out while the objects still exist; clearing the list first would leave nobody
// to receive it.
void free_all_objects() {
    send_to_all(OBJ_FREE, nullptr);
    dsp_main_list().clear();
}

// The picture of an icon, drawn scaled into the zoom's rectangle.
class ZoomObject : public DisplayObject {
public:
    IconGraphic graphic;
};

// The picture is drawn into the object's present bounds, so changing the bounds is all a zoom step
// needs to scale it.
int32_t zoom_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* zoom = dynamic_cast<ZoomObject*>(&object);
    if (zoom && code == OBJ_DRAW && message && message->dc) {
        (void)gfx_graphic_draw(*message->dc, zoom->bounds, zoom->graphic);
        return 0;
    }
    return dsp_default_handler(object, code, message);
}

// OBJ_ERASE has to be sent while the bounds are still the old ones and OBJ_INVALIDATE once they
// are the new ones; otherwise the area just left would not be the one redrawn.
void move_zoom(DisplayObject& zoom, const Rect& rect) {
    (void)zoom.send(OBJ_ERASE);
    zoom.bounds = rect;
    (void)zoom.send(OBJ_INVALIDATE);
}

Error save_stage(std::span<uint8_t> block) {
    // Pending changes are brought to the screen before anything is collected, so no unfinished
    // update or effect has to be saved.
    ex_wind_update_screen();
    const ObjectId next_id = dl_peek_next_id();

    ByteWriter data;
    ByteWriter index;
    StateCallbacks callbacks;
    callbacks.save = [&data, &index](ObjectId object, int32_t tag, ByteSpan saved) {
        // The offset is the size of the data before this block is appended, so the index is
        // written first. A first block of 10 bytes gets offset 0 and length 10, the next one
        // offset 10.
        index.i32(static_cast<int32_t>(object)).i32(tag).i32(static_cast<int32_t>(data.size()));
        index.i32(static_cast<int32_t>(saved.size()));
        data.bytes(saved);
        return true;
    };
    DisplayMessage message;
    message.callbacks = &callbacks;
    send_to_all(OBJ_SAVE_STATE, &message);

    if (Error error = ex_rec_write_chunk(state.chunks[palette_chunk], clr_save_palette()); error != Error::none) {
        return error;
    }
    if (Error error = ex_rec_write_chunk(state.chunks[data_chunk], data.view()); error != Error::none) return error;
    if (Error error = ex_rec_write_chunk(state.chunks[index_chunk], index.view()); error != Error::none) return error;
    const Bytes list = dsp_encode_list(dsp_main_list(), ex_obj_stored_classes(), stored_other_object);
    if (Error error = ex_rec_write_chunk(state.chunks[list_chunk], list); error != Error::none) return error;

    // The block is filled last, after every chunk was written, so an error above leaves it
    // untouched. It holds four chunk numbers of 2 bytes, the highlight in 4 + 2, 4 bytes of zero
    // and the next id in 4, 22 bytes together; restore_stage reads the same order.
    ByteWriter out;
    for (const ChunkNumber chunk : state.chunks) out.u16(static_cast<uint16_t>(chunk));
    out.i32(static_cast<int32_t>(state.highlight.object)).i16(state.highlight.index).i32(0);
    out.i32(static_cast<int32_t>(next_id));
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
    return Error::none;
}

// Negative offsets and lengths are refused here, which lets the load callback convert both to
// size_t without a wrap.
std::optional<SavedBlockEntry> decode_entry(ByteReader& in) {
    SavedBlockEntry entry;
    entry.object = ObjectId{in.i32()};
    entry.tag = in.i32();
    entry.offset = in.i32();
    entry.length = in.i32();
    if (!in.ok() || entry.offset < 0 || entry.length < 0) return std::nullopt;
    return entry;
}

Error restore_stage(ByteSpan block) {
    ByteReader in{block};
    for (ChunkNumber& chunk : state.chunks) chunk = ChunkNumber{in.u16()};
    // The highlight is remembered but not drawn; ex_wind_show_highlight draws it when the window
    // is activated.
    state.highlight = KeyboardHighlight{.object = ObjectId{in.i32()}, .index = in.i16(), .drawn = false};
    in.skip(4);
    const auto next_id = ObjectId{in.i32()};
    state.effect = PendingEffect{};
    // The id counter is set before the list is rebuilt and checked again afterwards, so that new
    // objects do not take ids which restored objects and the index already use.
    dl_set_next_id(next_id);

    // A palette block that does not decode was not saved by this stage: the session cannot go on from these records.
    if (const std::optional<Bytes> palette = ex_rec_read_chunk_bytes(state.chunks[palette_chunk])) {
        if (!clr_restore_palette(*palette)) return session_error::size_mismatch;
    }
    if (const std::optional<Bytes> list = ex_rec_read_chunk_bytes(state.chunks[list_chunk])) {
        free_all_objects();
        // A saved list that cannot be read leaves the stage empty rather than half rebuilt.
        if (!dsp_decode_list(*list, ex_obj_stored_classes(), dsp_main_list())) dsp_main_list().clear();
        // The handlers must be back before OBJ_RESTORE_STATE is sent below, because that message
        // reaches the objects through them.
        ex_obj_after_restore(dsp_main_list());
    }
    if (dl_peek_next_id() < next_id) dl_set_next_id(next_id);

    // The palette and the list are passed over when their chunks cannot be read, but the data and
    // its index are required: without either, the objects are never asked to restore themselves.
    const Result<Bytes> data = ex_rec_read_saved_chunk(state.chunks[data_chunk]);
    if (!data) return data.error();
    const Result<Bytes> index = ex_rec_read_saved_chunk(state.chunks[index_chunk]);
    if (!index) return index.error();
    StateCallbacks callbacks;
    callbacks.load = [&data, &index](ObjectId object, int32_t tag) -> std::optional<Bytes> {
        ByteReader entries{*index};
        while (entries.remaining() >= SavedBlockEntry::size) {
            const std::optional<SavedBlockEntry> entry = decode_entry(entries);
            // The index is searched from the start for each request, and the first entry with both
            // the object and the tag is used. Entries that do not decode are stepped over.
            if (!entry || entry->object != object || entry->tag != tag) continue;
            // An entry that reaches past the data yields nothing: offset 10 and length 5 end at
            // 15, too far for 12 bytes. Two non-negative 32-bit values cannot overflow the sum.
            const auto end = static_cast<size_t>(entry->offset) + static_cast<size_t>(entry->length);
            if (end > data->size()) return std::nullopt;
            return Bytes(data->begin() + entry->offset, data->begin() + static_cast<ptrdiff_t>(end));
        }
        return std::nullopt;
    };
    DisplayMessage message;
    message.callbacks = &callbacks;
    send_to_all(OBJ_RESTORE_STATE, &message);
    dsp_request_update();
    // The handlers report through the code of the shared message. The update is requested whatever
    // they answered.
    if (message.code == state_damaged) return session_error::size_mismatch;
    return message.code == state_out_of_memory ? Error::out_of_memory : Error::none;
}

void forget_stage() {
    free_all_objects();
    (void)bc_clear();
    scr_reset();
}

}  // namespace

// Makes an effect pending for the next update. A plug-in transition that cannot be found is
// reported to the user, yet the result stays Error::none and a plug-in code is still set.
Error ex_wind_set_effect(int32_t code, IconId icon, PropertyTag property) {
    Error result = Error::none;
    if (code == effect_code::plugin) {
        // The icon names its plug-in transition by identifier (the item after the name); one that is not there
        // is reported by its name, and the effect is plug-in 0, a plain copy.
        constexpr size_t name_capacity = 64;
        // The text ends at the first zero byte or after 64 bytes; an absent property gives an
        // empty string.
        const auto text_of = [icon, name_capacity](PropertyTag tag) {
            const PropertyAccess item = nd_lock_prop(icon, tag);
            if (!item) return std::string();
            const ByteSpan data = item.data();
            return std::string(text_before_nul(data.first(std::min(data.size(), name_capacity))));
        };
        const size_t index = trn_find_plugin(text_of(static_cast<PropertyTag>(property + 1)));
        if (index == 0) {
            const std::string name = text_of(property);
            if (!name.empty()) trn_report_missing(name);
        }
        // Plug-ins are numbered upwards from effect_code::plugin, so index 3 becomes that code
        // plus 3.
        code += static_cast<int32_t>(index);
    }
    PendingEffect& effect = state.effect;
    // With an equal code the first icon and property stay in place, so changes that follow one
    // another under the same effect are shown in one update.
    if (code == effect.code) return result;
    // One refresh can run only one effect, so what was changed under the old one is shown before
    // the new one takes over. A plain effect does not displace a locked one. A zoom is not
    // flushed, because ex_w_zoom_object does its own updates.
    if (effect.code != effect_code::none) {
        if (code == effect_code::plain && effect.locked) return result;
        if (!is_zoom(effect.code)) ex_wind_update_screen();
    }
    effect.code = code;
    effect.property = property;
    effect.icon = icon;
    return result;
}

// Goes through ex_wind_set_effect, so it may update the screen and gives way to a lock.
void ex_wind_reset_effect() { (void)ex_wind_set_effect(effect_code::plain, 0, 0); }
const PendingEffect& ex_wind_effect() { return state.effect; }
IconId ex_wind_effect_icon() { return state.effect.icon; }
void ex_wind_set_effect_code(int32_t code) { state.effect.code = code; }
// Drops the effect and its lock at once, without the screen update that ex_wind_reset_effect may
// bring.
void ex_wind_clear_effect_state() { state.effect = PendingEffect{}; }
void ex_wind_set_effect_lock(bool locked) { state.effect.locked = locked; }
bool ex_wind_effect_locked() { return state.effect.locked; }

void ex_wind_update(bool clear) {
    // During a walk over the objects nothing is drawn and the effect is not used up; both wait for
    // the next update after it.
    if (ex_obj_walk_depth() > 0) return;
    if (dsp_update_pending()) {
        const PendingEffect effect = state.effect;
        // The comparison relies on the order of the codes: those up to zoom_out are refreshed
        // without a transition, the higher ones run through the front copy hook.
        const bool runs_effect = effect.code > effect_code::zoom_out;
        if (runs_effect) {
            dsp_set_front_copy_hook(
                trn_front_copy_hook(static_cast<TransitionCode>(effect.code), effect.icon, use_of(effect.property)));
        }
        scr_refresh();
        // The hook is taken off at once, or the next refresh would run the same transition again.
        if (runs_effect) dsp_set_front_copy_hook(nullptr);
    }
    // The effect is used up even when nothing was waiting to be drawn, and its lock goes with it.
    // The frames of a zoom pass false to keep it.
    if (clear) state.effect = PendingEffect{.code = effect_code::plain};
}

void ex_wind_update_screen() { ex_wind_update(true); }

void ex_wind_invalidate() {
    if (const WindowId window = dsp_window(); window != WindowId::none) (void)ui::validate_rect(window, nullptr);
    scr_invalidate_rect(dsp_stage_rect(), object_flag::back);
    dsp_request_update();
}

Rect ex_wind_get_rect() { return dsp_stage_rect(); }

void ex_wind_erase_all() {
    // The highlight is switched off first, while its object can still be found and told.
    ex_wind_clear_highlight();
    (void)ex_obj_for_each([](EngineObject& object) {
        dsp_hide_object(object);
        return true;
    });
}

const KeyboardHighlight& ex_wind_get_highlight() { return state.highlight; }

namespace {

// The highlight stores an id, not a pointer, because its object may go at any time. An object
// marked as removed counts as gone.
DisplayObject* object_of(ObjectId id) {
    if (id == ObjectId::none) return nullptr;
    for (DisplayObject& object : dsp_main_list()) {
        if (object.id() == id && !object.has(object_flag::removed)) return &object;
    }
    return nullptr;
}

void send_highlight(DisplayObject& object, bool on) {
    DisplayMessage message;
    message.code = on ? 1 : 0;
    (void)object.send(OBJ_FOCUS_HIGHLIGHT, &message);
}

}  // namespace

void ex_wind_set_highlight(ObjectId object, int16_t index) {
    KeyboardHighlight& highlight = state.highlight;
    if (highlight.object == object && highlight.index == index) return;
    // Without a window the highlight is only remembered, with drawn false, so that
    // ex_wind_show_highlight can draw it later.
    if (dsp_window() == WindowId::none) {
        highlight = KeyboardHighlight{.object = object, .index = index, .drawn = false};
        return;
    }
    if (DisplayObject* old = object_of(highlight.object); old && highlight.drawn) send_highlight(*old, false);
    DisplayObject* now = object_of(object);
    // An id without a live object, ObjectId::none included, leaves no highlight at all.
    if (!now) {
        highlight = KeyboardHighlight{};
        return;
    }
    // The new state is stored before the object is told, so code that its handler runs already
    // sees the new highlight.
    highlight = KeyboardHighlight{.object = object, .index = index, .drawn = true};
    send_highlight(*now, true);
}

void ex_wind_show_highlight(bool on) {
    KeyboardHighlight& highlight = state.highlight;
    if (highlight.drawn == on) return;
    if (DisplayObject* object = object_of(highlight.object)) {
        send_highlight(*object, on);
        // The flag follows only a message that was really sent; with no object to tell it stays as
        // it was.
        highlight.drawn = on;
    }
}

// The drawn flag is not asked, so the answer stays true while the window is inactive and the
// highlight is hidden.
bool ex_wind_highlight_is_on(IconId icon, ObjectKind kind) {
    const EngineObject* object = ex_obj_find(icon, kind);
    return object && state.highlight.object != ObjectId::none && object->id() == state.highlight.object;
}

void ex_wind_clear_highlight() {
    if (DisplayObject* object = object_of(state.highlight.object); object && state.highlight.drawn) {
        send_highlight(*object, false);
    }
    state.highlight = KeyboardHighlight{};
}

ZoomPlan ex_w_zoom_plan(const Rect& bounds, int32_t code, int32_t smoothness) {
    // The minimum of 1 keeps the divisions below from dividing by zero at the highest smoothness.
    const int32_t speed = std::max(1, max_smoothness - smoothness);
    const int32_t width = code == effect_code::zoom_in ? bounds.width() : 0;
    ZoomPlan plan;
    // With speed 10 and bounds 300 wide and 200 high, zoom_in steps by (200 + 5 + 300) / 10 = 50
    // and any other code by (200 + 5) / 10 = 20.
    plan.step = std::max(1, (bounds.height() + speed / 2 + width) / speed);
    // Top and bottom both move at each step, hence twice the step; the extra step makes up for the
    // rounding. The example gives 200 / 100 + 1 = 3 steps for zoom_in and 200 / 40 + 1 = 6
    // otherwise.
    plan.steps = bounds.height() / (2 * plan.step) + 1;
    return plan;
}

void ex_w_zoom_object(IconId icon, ObjectKind kind, ZoomDirection direction) {
    const int32_t code = state.effect.code;
    if (kind != object_kind::display || !is_zoom(code)) return;
    EngineObject* object = ex_obj_find(icon, kind);
    if (!object || !object->has(object_flag::shown)) return;
    auto zoom = std::make_unique<ZoomObject>();
    // The picture is opened before the object is hidden, so a failure here leaves the object on
    // the stage as it was.
    if (!gfx_graphic_open(icon, zoom->graphic)) return;

    const Rect bounds = object->bounds;
    (void)object->send(OBJ_ERASE);
    object->set(object_flag::shown, false);

    TransitionParams params;
    (void)trn_get_params(icon, direction == ZoomDirection::showing ? TransitionUse::showing : TransitionUse::leaving,
                         params);
    const ZoomPlan plan = ex_w_zoom_plan(bounds, code, params.smoothness);
    // Only zoom_in changes the width; zoom_out opens and closes vertically at full width.
    const int32_t dx = code == effect_code::zoom_in ? plan.step : 0;
    Rect rect = bounds;
    if (direction == ZoomDirection::showing) {
        if (code == effect_code::zoom_in) {
            // The start is a small rectangle around the centre. For 300 by 200 the inset is 99 on
            // each side, which leaves 102 by 2.
            const int32_t inset = std::min(bounds.width(), bounds.height()) / 2 - 1;
            rect = bounds.inflated(-inset, -inset);
        } else {
            rect = bounds.inflated(0, -(bounds.height() / 2 - 1));
        }
    }
    zoom->handler = zoom_handler;
    zoom->flags = object_flag::middle | object_flag::shown;
    zoom->bounds = rect;
    // The list owns the temporary object from here on, and the loop moves it through the
    // reference.
    DisplayObject& temporary = dsp_main_list().insert(std::move(zoom), nullptr);
    (void)temporary.send(OBJ_INVALIDATE);

    const uint32_t start = os::now_ms();
    for (int32_t step = 1; step <= plan.steps; ++step) {
        if (direction == ZoomDirection::showing) {
            // The last step can overshoot, so the result is cut to the bounds: 102 by 2 grows by
            // 50 a side to 202 by 102, then to 302 by 202, which is cut to 300 by 200.
            rect = rect.inflated(dx, plan.step).intersection(bounds);
        } else {
            rect = rect.inflated(-dx, -plan.step);
        }
        move_zoom(temporary, rect);
        ex_wind_update(false);
        // All steps are paced from one start time. When trn_pace answers false the loop ends
        // early, and the code after it still removes the temporary object and brings up the real
        // one.
        if (!trn_pace(start, params.duration_ms, plan.steps, step)) break;
    }
    dsp_hide_object(temporary);
    if (direction == ZoomDirection::showing) {
        // The object is looked up again, as the updates in the loop may have let it go or be
        // replaced. When it is leaving, it simply stays hidden.
        if (EngineObject* shown = ex_obj_find(icon, kind)) {
            shown->set(object_flag::shown, true);
            (void)shown->send(OBJ_INVALIDATE);
        }
        ex_wind_update(false);
    }
}

Error ex_wind_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: {
            // save_stage below writes into these chunks, so all four must exist first; an empty
            // chunk number means that none could be made.
            for (ChunkNumber& chunk : state.chunks) {
                chunk = ex_rec_new_chunk();
                if (chunk == ChunkNumber{}) return Error::out_of_memory;
            }
            (void)clr_load_file_palette();
            state.effect = PendingEffect{};
            state.highlight = KeyboardHighlight{};
            ex_wind_erase_all();
            message.size = window_block_size;
            return save_stage(message.block);
        }
        case ModuleCode::restore:
            if (message.size != window_block_size || message.block.size() < size_t{window_block_size}) {
                return session_error::size_mismatch;
            }
            return restore_stage(message.block);
        case ModuleCode::save: return save_stage(message.block);
        // Ending a session forgets the chunk numbers but leaves the chunks in the records for a
        // later restore; discard deletes them as well.
        case ModuleCode::end_session:
            forget_stage();
            state = WindowState{};
            return Error::none;
        case ModuleCode::discard:
            ex_wind_erase_all();
            forget_stage();
            // Every chunk goes, the palette's too: keeping it would leave one record behind at each restart.
            for (const ChunkNumber chunk : state.chunks) ex_rec_delete_chunk(chunk);
            // The numbers are cleared only after the loop has used them to delete the chunks.
            state = WindowState{};
            return Error::none;
        case ModuleCode::pause:
        case ModuleCode::resume: {
            DisplayMessage pause;
            // The objects read 1 as resume and 0 as pause.
            pause.code = message.code == ModuleCode::resume ? 1 : 0;
            send_to_all(OBJ_PAUSE, &pause);
            if (message.code == ModuleCode::pause) {
                ex_motion_stop_timer();
            } else if (ex_presentation_window() != WindowId::none) {
                ex_motion_start_timer();
            }
            return Error::none;
        }
        case ModuleCode::window_activated: ex_wind_show_highlight(true); return Error::none;
        case ModuleCode::window_deactivated: ex_wind_show_highlight(false); return Error::none;
        case ModuleCode::window_first_shown:
            // If the kernel is paused when the window first appears, the timer stays off until the
            // resume message starts it.
            if (!ex_kernel_paused()) ex_motion_start_timer();
            send_to_all(OBJ_WINDOW_SHOWN, nullptr);
            return Error::none;
        case ModuleCode::window_closing:
            // The objects are told while they are still in the list; the purge comes after that.
            send_to_all(OBJ_WINDOW_CLOSING, nullptr);
            (void)dsp_purge_list(dsp_main_list(), true);
            ex_motion_stop_timer();
            return Error::none;
        default: return Error::none;
    }
}

}  // namespace qs
