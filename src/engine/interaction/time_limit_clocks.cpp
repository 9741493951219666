/*
 * Runs two kinds of countdown on the engine's task queue: a clock object for an owner icon, and
 * one inactivity time-out held in the `timeout` record. ex_clock_create makes the object and
 * queues its task; a tick reaches ex_clock_task, which asks for a redraw when the pie would look
 * different, then lets ex_clock_check_expired stop the clock and tell the owner. The routine
 * returns whether its task goes on, so a clock that has ended needs its task queued again, as
 * ex_clock_restart does. The time-out shares the routine under its own arguments, and the module
 * handler saves and restores it with the session.
 */
#include "engine/interaction/time_limit_clocks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/display/presentation_state.h"
#include "engine/icons/icon_types.h"
#include "engine/interaction/responses.h"
#include "engine/kernel/jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/session/engine_tasks.h"
#include "engine/session/session.h"
#include "engine/triggers/property_evaluation.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/geometry/fixed_point.h"
#include "foundation/utilities/beep.h"
#include "platform/gfx/gdi_objects.h"
#include "presentation/stage/dirty_rectangles.h"
#include "presentation/stage/symbols.h"

namespace qs {

namespace {

// A clock is a 34-pixel square around its position; the pie is a disc of radius 11 inside the face, and a click
// within 12 pixels of the centre hits it.
constexpr int32_t clock_half_size = 17;
constexpr int32_t pie_radius = 11;
constexpr int32_t hit_radius = 12;
// The sweep of a full pie: 0.96875 of a turn, so that a thin wedge stays until the limit has passed.
constexpr Fixed16 full_sweep = 398908;
// A clock redraws 128 times over its limit, but never more often than every millisecond nor less than every 10 s.
constexpr int32_t sweep_steps = 128;
constexpr uint32_t longest_period = 10000;

constexpr uint8_t flag_for_response = 0x01;
constexpr uint8_t flag_run_out = 0x04;

// The inactivity time-out's task arguments: no icon has number 1 in world 0.
constexpr int32_t timeout_argument = 1;
constexpr int16_t timeout_jump = jump_kind::erase_bit;
constexpr int32_t longest_limit_ms = 2147483647;
constexpr size_t timeout_block_size = 16;

// A limit of 60000 ms gives a tick every 468 ms. Limits under 128 ms, 0 included, are held at 1
// ms, and those from 1280000 ms up at 10 s.
uint32_t period_of(int32_t limit_ms) {
    return static_cast<uint32_t>(std::clamp<int32_t>(limit_ms / sweep_steps, 1, longest_period));
}

// Null when the icon has no clock, or when the object found is of another class.
ClockObject* clock_of(IconId owner) { return dynamic_cast<ClockObject*>(ex_obj_find(owner, object_kind::clock)); }

Point centre_of(const Rect& bounds) { return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2}; }

// The position is two 16-bit numbers, x then y, read from the icon that the library link resolves
// to. A missing or shorter item gives no position, and the clock then runs unseen.
std::optional<Point> clock_position(IconId owner) {
    const IconId holder = lib_resolve_for_prop(owner, tag::icon::clock_position);
    const std::optional<GroupItem> item = mg_find(nd_get_prop_group(holder), tag::icon::clock_position);
    if (!item || item->length < 4) return std::nullopt;
    ByteReader in{nd_get_prop_group(holder).subspan(item->data_offset(), item->length)};
    const int16_t x = in.i16();
    const int16_t y = in.i16();
    return Point{x, y};
}

void redraw(ClockObject& clock) {
    if (!clock.has(object_flag::shown)) return;
    (void)clock.send(OBJ_INVALIDATE);
    dsp_request_update();
}

struct PieShape {
    ClockObject::Pie kind = ClockObject::Pie::empty;
    Point end;  // from the centre, for a sector
};

// Counter-clockwise from 12 o'clock, one pixel left of the centre column; past the limit the whole disc.
PieShape pie_shape(const ClockObject& clock) {
    // At half the limit the angle is about 174 degrees. The sine part, 1.08, is cut to 1 and the
    // cosine part, -10.9, to -10, so the end point is (-2, 10), just left of straight below the
    // centre.
    const Fixed16 fraction = clk_sw_fraction(clock.watch, static_cast<uint32_t>(clock.limit));
    if (fraction > fx16_one) return {ClockObject::Pie::full, {}};
    const Fixed16 angle = fx16_mul(fraction, full_sweep);
    const int32_t dx = fx16_mul(pie_radius * fx16_one, fx16_sin(angle)) / fx16_one;
    const int32_t dy = fx16_mul(pie_radius * fx16_one, fx16_sin(angle + fx16_quarter_turn)) / fx16_one;
    const Point end{-1 - dx, -dy};
    // Equal end points would draw the whole disc.
    if (angle <= 0 || end == Point{-1, -pie_radius}) return {ClockObject::Pie::empty, {}};
    return {ClockObject::Pie::sector, end};
}

// The end point matters for a sector alone. A clock not yet drawn holds Pie::none, which pie_shape
// never returns, so its first comparison reports a change.
bool pie_changed(const ClockObject& clock) {
    const PieShape shape = pie_shape(clock);
    return shape.kind != clock.drawn || (shape.kind == ClockObject::Pie::sector && shape.end != clock.drawn_end);
}

void ex_clock_draw(ClockObject& clock, gfx::DeviceContext& dc) {
    const Point centre = centre_of(clock.bounds);
    sym_draw_at_hotspot(dc, symbol::clock_face, centre);
    // The right and bottom edges are exclusive in GDI, hence the extra 1: the box is 23 pixels
    // wide with the centre pixel in its middle.
    const Rect disc{centre.x - pie_radius, centre.y - pie_radius, centre.x + pie_radius + 1, centre.y + pie_radius + 1};
    const Point twelve{centre.x - 1, centre.y - pie_radius};
    (void)dc.select_pen(gfx::stock::null_pen());
    (void)dc.select_brush(gfx::stock::white_brush());
    const PieShape shape = pie_shape(clock);
    // Recorded at the drawing itself, not when the redraw is asked for, so that pie_changed
    // compares with what was last painted.
    clock.drawn = shape.kind;
    clock.drawn_end = shape.end;
    switch (shape.kind) {
        case ClockObject::Pie::full:
            (void)dc.ellipse(disc);
            (void)dc.select_pen(gfx::stock::black_pen());
            (void)dc.move_to(centre);
            (void)dc.line_to(twelve);
            return;
        case ClockObject::Pie::sector: (void)dc.pie(disc, twelve, centre + shape.end); return;
        case ClockObject::Pie::empty:
        case ClockObject::Pie::none: return;
    }
}

// Whether the clock goes on: false once it was stopped or ran out.
bool ex_clock_check_expired(ClockObject& clock) {
    if (clock.watch.stopped) return false;
    if (clk_sw_fraction(clock.watch, static_cast<uint32_t>(clock.limit)) < fx16_one) return true;
    // Stopped before the owner hears of it, so a further check during the calls below returns at
    // once.
    clk_sw_command(clock.watch, StopwatchCommand::stop);
    const IconId owner = clock.tail.icon;  // the one it is found by, whatever its stored field says
    if (clock.for_response) {
        ResponseMessage ask{.code = ResponseMessageCode::chosen, .context = nd_get_parent(owner)};
        // A response that answers 0 declines the time-out: the clock stays stopped, without a beep
        // and with run_out still false, so ex_clock_restart will start it even under
        // skip_if_run_out.
        if (ex_answer_dispatch(owner, ask) == 0) return false;
    }
    if (clock.has(object_flag::shown)) ut_beep_default();
    clock.run_out = true;
    redraw(clock);
    // Telling the owner comes last, and the clock is not touched afterwards, so the owner may
    // erase it in reply.
    if (clock.for_response) {
        ex_answer_time_expired(owner);
    } else if (nd_get_kind(owner) == IconKind::decision) {
        ex_decision_time_expired(owner);
    } else {
        (void)ex_wait_end(owner);
    }
    return false;
}

// The inactivity time-out; the skip flag is the program's, not the session's.
struct TimeoutState {
    IconId target = 0;
    int32_t limit = 0;  // milliseconds
    // Set while the time-out's task is queued; ex_clock_start_timeout and ex_clock_stop_timeout
    // change it together with also_running.
    bool running = false;
    bool also_running = false;
};

TimeoutState timeout;
bool skip_next_tick = false;

bool can_run() { return !ex_kernel_paused() && dsp_window() != WindowId::none; }

bool timeout_set() { return timeout.target != 0 && timeout.limit != 0; }

void fire_timeout() {
    if (!timeout_set() || !can_run() || !timeout.running) return;
    const IconId target = timeout.target;
    // Clearing both values makes the time-out fire once. It also wipes timeout.target, which is
    // why the target was copied first.
    ex_clock_set_timeout(0, 0);
    if (ex_answer_branch(target) == ResponseBranch::return_to_caller) {
        ex_kernel_call(target, true);
    } else {
        ex_kernel_plan_jump(target, timeout_jump);
    }
}

bool timeout_tick() {
    // The first tick after a start just clears the flag and keeps the task queued; a later one may
    // fire.
    if (skip_next_tick) {
        skip_next_tick = false;
        return true;
    }
    fire_timeout();
    return timeout_set() && can_run();
}

// Four 32-bit fields make the 16 bytes of timeout_block_size, in the order restore_timeout reads
// them. A shorter block receives as much as fits.
void write_timeout(std::span<uint8_t> block) {
    ByteWriter out;
    out.i32(timeout.target).i32(timeout.limit).i32(timeout.running ? 1 : 0).i32(timeout.also_running ? 1 : 0);
    std::copy_n(out.view().begin(), std::min(block.size(), out.size()), block.begin());
}

// A restored time-out starts afresh: the task that was saved with the session would fire at once.
Error restore_timeout(const ModuleMessage& message) {
    if (message.size != static_cast<int16_t>(timeout_block_size) || message.block.size() < timeout_block_size) {
        return session_error::size_mismatch;
    }
    ByteReader in{message.block};
    const IconId target = in.i32();
    const int32_t limit = in.i32();
    // Loaded ahead of the cancel below, which removes the queued task only when running is true.
    // Without this the task that came back with the session would stay in the queue.
    timeout.running = in.i32() != 0;
    timeout.also_running = timeout.running;
    ex_clock_cancel_timeout();
    timeout.target = target;
    timeout.limit = std::max(limit, 0);
    if (timeout_set() && can_run()) ex_clock_start_timeout();
    return Error::none;
}

// Writing the records is saving the session: the modules' state as it stands, then the store to its file.
void request_record_writing(uint32_t) { (void)ex_session_save(false); }

}  // namespace

void ClockObject::encode_class(ByteWriter& out) const {
    // The stopwatch goes out halted at its elapsed time, as the clock's tick means nothing to another process.
    Stopwatch stored = watch;
    // Decoding relies on this: it reads base as the elapsed time and sets the stopwatch from it.
    stored.base = clk_sw_elapsed(watch);
    stopwatch_encode(out, stored);
    // A response's clock that ran out is stored as 1 + 4 = 5. The fields from the limit on take 14
    // bytes, which leaves 6 of stored_size for the stopwatch.
    out.i32(limit).u8(static_cast<uint8_t>((for_response ? flag_for_response : 0) | (run_out ? flag_run_out : 0)));
    out.u8(0).i32(owner).i32(0);
}

// The drawn pie is not copied, so the copy starts at Pie::none and is redrawn at its first tick if
// shown.
std::unique_ptr<EngineObject> ClockObject::clone_class() const {
    auto copy = std::make_unique<ClockObject>();
    copy->watch = watch;
    copy->limit = limit;
    copy->for_response = for_response;
    copy->run_out = run_out;
    copy->owner = owner;
    return copy;
}

std::unique_ptr<EngineObject> ex_clock_decode_class(ByteReader& in) {
    auto clock = std::make_unique<ClockObject>();
    clock->watch = stopwatch_decode(in);
    // Turns the stored elapsed time back into a stopwatch that counts by this process's tick.
    clk_sw_set_elapsed(clock->watch, clock->watch.base);
    clock->limit = std::max(in.i32(), 0);
    const uint8_t flags = in.u8();
    clock->for_response = (flags & flag_for_response) != 0;
    clock->run_out = (flags & flag_run_out) != 0;
    in.skip(1);
    clock->owner = in.i32();
    in.skip(4);
    // One test after the last field covers all the reads, so a record that is too short gives null
    // instead of a half-filled clock.
    if (!in.ok()) return nullptr;
    return clock;
}

int32_t ex_clock_limit_ms(IconId icon, PropertyTag seconds) {
    // The negated test also turns a NaN into 0. The upper bound is tested before the cast, since
    // converting a double beyond the range of int32_t is undefined; 2.5 seconds gives 2500.
    const double ms = ex_eval_real_property(icon, seconds, 0.0) * 1000.0;
    if (!(ms > 0)) return 0;
    return ms >= longest_limit_ms ? longest_limit_ms : static_cast<int32_t>(ms);
}

void ex_clock_create(IconId owner, int32_t limit_ms, bool show, bool for_response) {
    if (owner == 0 || ex_clock_exists(owner)) return;
    auto made = std::make_unique<ClockObject>();
    const std::optional<Point> position = show ? clock_position(owner) : std::nullopt;
    if (position) {
        // A position of (100, 100) gives a box from 83 to 117 in both directions.
        made->bounds = {position->x - clock_half_size, position->y - clock_half_size, position->x + clock_half_size,
                        position->y + clock_half_size};
    }
    clk_sw_command(made->watch, StopwatchCommand::reset);
    made->limit = std::max(limit_ms, 0);
    made->for_response = for_response;
    made->owner = owner;
    if (ex_obj_create(std::move(made), ex_clock_handler, owner, object_kind::clock, object_flag::back, top_layer) ==
        ObjectId::none) {
        return;
    }
    // The object was moved into ex_obj_create, so it is looked up again by its owner before
    // anything more is set on it.
    ClockObject* clock = clock_of(owner);
    if (clock == nullptr) return;
    // An unseen clock keeps ticking and can run out; it merely has nothing to draw, and the hit
    // test passes it by.
    if (!position) {
        clock->set(object_flag::shown, false);
        clock->redraw = RectList{};
    }
    // The second argument 0 keeps the key (owner, 0) apart from the time-out's (1, 1). Removing
    // the task or changing its period must name the same pair.
    ex_task_add(EngineTaskKind::clocks, owner, 0, period_of(clock->limit));
}

int32_t ex_clock_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    (void)ex_obj_move_keep_size(object, code, message);
    auto* clock = dynamic_cast<ClockObject*>(&object);
    if (clock == nullptr) return dsp_default_handler(object, code, message);
    switch (code) {
        case OBJ_DRAW:
            if (message && message->dc && clock->has(object_flag::shown)) {
                const gfx::SavedDc saved(*message->dc);
                if (rl_select_clip(clock->redraw, &clock->bounds, *message->dc)) ex_clock_draw(*clock, *message->dc);
            }
            return 0;
        case OBJ_HIT_TEST: {
            if (!message) return 0;
            const Point centre = centre_of(clock->bounds);
            const int32_t dx = message->point.x - centre.x;
            const int32_t dy = message->point.y - centre.y;
            // Squares are compared to do without a root: 8 across and 8 down gives 128, within
            // 144, and is a hit; 8 and 9 gives 145 and is a miss.
            if (!clock->has(object_flag::shown) || dx * dx + dy * dy > hit_radius * hit_radius) return 0;
            message->hit = clock;
            return -1;
        }
        // With its task gone the clock is no longer checked and cannot run out; the default
        // handling then goes on.
        case OBJ_HIDE: ex_task_remove(EngineTaskKind::clocks, clock->tail.icon, 0); break;
        // This pause has bit 0 and ex_clock_pause has bit 1, so lifting one leaves the other in
        // force.
        case OBJ_PAUSE:
            if (message && message->code == 0) {
                clk_sw_command(clock->watch, StopwatchCommand::set_pause_bit0);
                redraw(*clock);
            } else {
                clk_sw_command(clock->watch, StopwatchCommand::clear_pause_bit0);
            }
            return 0;
        default: break;
    }
    return dsp_default_handler(object, code, message);
}

bool ex_clock_task(int32_t first, int32_t second) {
    if (first == timeout_argument && second == timeout_argument) return timeout_tick();
    ClockObject* clock = clock_of(first);
    // The clock may have been erased since the last tick; returning false lets its task end.
    if (clock == nullptr) return false;
    if (clock->watch.pause_bits == 0 && pie_changed(*clock)) redraw(*clock);
    return ex_clock_check_expired(*clock);
}

void ex_clock_restart(IconId owner, int32_t limit_ms, bool skip_if_run_out) {
    ClockObject* clock = clock_of(owner);
    if (clock == nullptr || (skip_if_run_out && clock->run_out)) return;
    redraw(*clock);
    clk_sw_command(clock->watch, StopwatchCommand::reset);
    clock->run_out = false;
    limit_ms = std::max(limit_ms, 0);
    // With the same limit the period still fits, so the task is queued only if it had ended.
    // Another limit needs another period: going from 12800 to 25600 ms changes it from 100 to 200
    // ms, so the task is replaced.
    if (limit_ms == clock->limit) {
        ex_task_ensure(EngineTaskKind::clocks, owner, 0, period_of(limit_ms));
        return;
    }
    clock->limit = limit_ms;
    ex_task_remove(EngineTaskKind::clocks, owner, 0);
    ex_task_add(EngineTaskKind::clocks, owner, 0, period_of(limit_ms));
}

void ex_clock_pause(IconId owner) {
    if (ClockObject* clock = clock_of(owner)) clk_sw_command(clock->watch, StopwatchCommand::set_pause_bit1);
}

void ex_clock_resume(IconId owner) {
    if (ClockObject* clock = clock_of(owner)) clk_sw_command(clock->watch, StopwatchCommand::clear_pause_bit1);
}

// Neither run_out nor the owner is touched. The next tick finds the stopwatch stopped and returns
// false, which ends the task.
void ex_clock_stop_children(IconId interaction) {
    for (IconId child = nd_first_child(interaction); child != 0; child = nd_next_sibling(child)) {
        if (ClockObject* clock = clock_of(child)) clk_sw_command(clock->watch, StopwatchCommand::stop);
    }
}

bool ex_clock_exists(IconId owner) { return clock_of(owner) != nullptr; }

int32_t ex_clock_time_remaining(IconId icon) {
    int32_t least = 0;
    const auto consider = [&least](IconId owner) {
        const ClockObject* clock = clock_of(owner);
        if (clock == nullptr) return;
        // Taken in 64 bits so that a clock past its limit gives a negative number, which is passed
        // over; 0 in `least` means none found yet. With 5000 and 3000 ms left the result is 3000.
        const int64_t left = static_cast<int64_t>(clock->limit) - clk_sw_elapsed(clock->watch);
        if (left > 0 && (least == 0 || left < least)) least = static_cast<int32_t>(left);
    };
    consider(icon);
    for (IconId child = nd_first_child(icon); child != 0; child = nd_next_sibling(child)) consider(child);
    return least;
}

void ex_clock_set_timeout_icon(IconId icon) {
    // Changing from one icon to another leaves the countdown running. Setting a first icon starts
    // it if a limit is known, and 0 turns it off but keeps the limit.
    if (timeout.target != 0 && icon != 0) {
        timeout.target = icon;
        return;
    }
    if (icon != timeout.target) ex_clock_set_timeout(icon, timeout.limit);
}

void ex_clock_set_timeout_limit(double seconds) {
    int32_t ms = 0;
    if (seconds > 0) {
        const double wanted = seconds * 1000.0;
        ms = wanted >= longest_limit_ms ? longest_limit_ms : static_cast<int32_t>(wanted);
    }
    // Setting the limit it already has does not restart the countdown. Zero, a negative number and
    // NaN all come here as 0, which switches the time-out off.
    if (ms != timeout.limit) ex_clock_set_timeout(timeout.target, ms);
}

double ex_clock_get_timeout_limit() { return timeout.limit * 0.001; }

void ex_clock_start_timeout() {
    // Makes a repeated start harmless, which ex_clock_keep_timeout depends on: no second task is
    // queued and the time already passed is kept.
    if (timeout.running) return;
    skip_next_tick = true;
    timeout.running = true;
    timeout.also_running = true;
    ex_task_add(EngineTaskKind::clocks, timeout_argument, timeout_argument, static_cast<uint32_t>(timeout.limit));
}

void ex_clock_stop_timeout() {
    if (timeout.running) {
        timeout.running = false;
        timeout.also_running = false;
        ex_task_remove(EngineTaskKind::clocks, timeout_argument, timeout_argument);
    }
    // Cleared even when nothing was running, so that no leftover flag swallows a later tick.
    skip_next_tick = false;
}

void ex_clock_cancel_timeout() { ex_clock_stop_timeout(); }

void ex_clock_set_timeout(IconId icon, int32_t ms) {
    // Cancelled before the limit changes, because the queued task still has the old limit as its
    // period.
    ex_clock_cancel_timeout();
    timeout.target = icon;
    timeout.limit = std::max(ms, 0);
    if (timeout_set() && can_run()) ex_clock_start_timeout();
}

void ex_clock_input_arrived() {
    if (!timeout_set() || !can_run()) return;
    // Stopping keeps the target and the limit, so the start that follows queues the task again
    // with the whole period.
    ex_clock_stop_timeout();
    ex_clock_start_timeout();
}

void ex_clock_keep_timeout() {
    if (timeout_set() && can_run()) ex_clock_start_timeout();
}

Error ex_clock_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session:
            // The cancel has to come before the record is cleared: once running is false it would
            // leave the task in the queue.
            ex_clock_cancel_timeout();
            timeout = {};
            message.size = static_cast<int16_t>(timeout_block_size);
            write_timeout(message.block);
            return Error::none;
        case ModuleCode::restore: return restore_timeout(message);
        case ModuleCode::save:
            if (message.block.size() < timeout_block_size) return session_error::size_mismatch;
            write_timeout(message.block);
            return Error::none;
        case ModuleCode::end_session:
            ex_clock_cancel_timeout();
            timeout = {};
            return Error::none;
        // A time-out restored while the engine could not run it starts once it can.
        case ModuleCode::resume:
        case ModuleCode::window_first_shown:
            if (timeout_set() && can_run()) ex_clock_start_timeout();
            return Error::none;
        default: return Error::none;
    }
}

bool ex_task_save_records(int32_t flag, int32_t) {
    // The kernel holds one request at a time: with another waiting, the writing waits for the next tick.
    if (ex_kernel_request_pending()) return true;
    ex_kernel_request({.kind = KernelRequestKind::callback, .callback = request_record_writing});
    // The saving is done when the kernel takes up the request, not here. A flag of 0 makes the
    // task run once; any other value keeps it coming back.
    return flag != 0;
}

}  // namespace qs
