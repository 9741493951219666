/*
 * Moves display objects along paths, either by time or by the mouse. A timed motion is advanced by
 * ex_motion_step, which turns its stopwatch into a position on the path; a drag is advanced by
 * ex_motion_drag_all, which maps the mouse to a permitted centre and then runs the same step for
 * the timed ones. Both kinds keep their state in the object's tail, where the motion kind says
 * which block is in force. Stopping frees the paths, so a position that must outlast the motion is
 * stored in the movable data beforehand.
 */
#include "engine/motion/motion.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/icons/video_icons.h"
#include "engine/motion/motion_icon.h"
#include "engine/session/engine_tasks.h"
#include "engine/triggers/triggers.h"
#include "foundation/geometry/rectangles.h"
#include "platform/gfx/geometry_codec.h"

namespace qs {

namespace {

// The tags under which an object's two paths are saved with the run state.
constexpr int32_t point_motion_tag = -1;
constexpr int32_t path_motion_tag = -2;
// The period sets only how often positions are refreshed. Where an object stands follows from its
// stopwatch, so a late step makes a longer jump, not a slower motion.
constexpr uint32_t step_period_ms = 1;

// Fires on each change of kind, a start as well as an end, and stays silent when the kind is the
// same. The kind is stored first, so whatever the trigger runs already sees the new one.
void set_kind(EngineObject& object, MotionKind kind) {
    if (object.tail.motion == kind) return;
    object.tail.motion = kind;
    ex_trig_fire_now(TriggerEvent::motion_ended, object.tail.icon);
}

// Moving since the press or the start of its motion: bounds kept, in the middle plane.
void begin_moving(EngineObject& object, MotionKind kind) {
    set_kind(object, kind);
    (void)object.send(OBJ_SAVE_BOUNDS);
    // ex_motion_stop puts the object back in the planes it was created with.
    ex_obj_set_draw_plane(object, object_flag::middle);
}

// The Motion icon that waits on the object's motion to a point is let go.
void release_mover(EngineObject& object) {
    // Tests the current kind, so it must be called before the kind is changed; afterwards the
    // waiting icon would not be released.
    if (object.tail.motion == MotionKind::to_point) ex_anim_release(object.tail.mover);
}

// Advances a motion to a point; true when it has arrived.
bool advance(EngineObject& object) {
    PointMotion& motion = object.tail.point_motion;
    Fixed16 fraction = clk_sw_fraction(motion.stopwatch, motion.duration);
    bool finished = false;
    if (fraction > fx16_one) {
        // A repeating motion never arrives. The step that passes the end still shows the end
        // position, and later rounds run from the path's start even if the first one began
        // partway.
        if (motion.repeat != 0) {
            clk_sw_command(motion.stopwatch, StopwatchCommand::reset);
            motion.from = 0;
        } else {
            // Compares with the position of the step before. The first step past the end therefore
            // only places the object at its goal, and the next one reports the arrival.
            finished = motion.current == motion.to;
        }
        // Holding the fraction at one makes the last position exactly the goal, which the arrival
        // test depends on.
        fraction = fx16_one;
    }
    if (motion.from == 0 && motion.to == fx16_one) {
        motion.current = fraction;
    } else {
        // Positions past the ends (go past) may lie far apart: the span is taken in 64 bits.
        const int64_t span = int64_t{motion.to} - motion.from;
        // From 65536 to 32768 with a quarter elapsed (16384), the step is 32768 * 16384 >> 16 =
        // 8192 and the position 57344. The absolute value matters: shifting a negative product
        // would round down, so a span of -3 at one half would step by -2 instead of -1.
        const int64_t step = (std::abs(span) * fraction) >> 16;  // as a 16.16 product rounds: toward zero
        motion.current =
            static_cast<Fixed16>(std::clamp<int64_t>(motion.from + (span < 0 ? -step : step), INT32_MIN, INT32_MAX));
    }
    const Point at = crv_point_at(motion.path, motion.current);
    const Rect& bounds = object.bounds;
    // The path gives the centre and the object is placed by its corner: with a width of 5 and a
    // centre at 100, left is 100 - 2 = 98.
    const int32_t left = at.x + (bounds.left - bounds.right) / 2;
    const int32_t top = at.y + (bounds.top - bounds.bottom) / 2;
    // Steps come faster than pixels change, so a step that lands on the same pixel causes no
    // redraw and no trigger.
    if (left != bounds.left || top != bounds.top) ex_motion_move_object(object, left, top);
    // Once the object is still, ex_motion_get_movable answers from this field.
    if (finished) object.tail.movable.position = motion.current;
    return finished;
}

// The walk stops at the first object that is in timed motion or wants ticks. Dragged objects do
// not count, as the mouse moves them and not the timer.
bool anything_moves() {
    return ex_obj_for_each([](EngineObject& object) {
               return object.tail.motion != MotionKind::to_point && object.tail.active == 0;
           }) != nullptr;
}

}  // namespace

void MovableSpec::encode(ByteWriter& out) const {
    out.i32(icon).i32(position).f64(begin_x).f64(end_x).f64(begin_y).f64(end_y);
}

MovableSpec MovableSpec::decode(ByteReader& in) {
    MovableSpec spec;
    spec.icon = in.i32();
    spec.position = in.i32();
    spec.begin_x = in.f64();
    spec.end_x = in.f64();
    spec.begin_y = in.f64();
    spec.end_y = in.f64();
    return spec;
}

void PointMotion::encode(ByteWriter& out) const {
    out.u32(duration);
    stopwatch_encode(out, stopwatch);
    out.i32(from).i32(to).i32(current).i32(repeat);
    path.encode(out);
}

PointMotion PointMotion::decode(ByteReader& in) {
    PointMotion motion;
    motion.duration = in.u32();
    motion.stopwatch = stopwatch_decode(in);
    motion.from = in.i32();
    motion.to = in.i32();
    motion.current = in.i32();
    motion.repeat = in.i32();
    motion.path = Path::decode(in);
    return motion;
}

void PathMotion::encode(ByteWriter& out) const {
    out.i32(static_cast<int32_t>(mode)).i32(offset_x).i32(offset_y);
    write_rect32(out, area);
    // The zero holds the callback's place; decode skips the same 4 bytes, and the two must stay in
    // step.
    out.i16(segment).i32(end_reached).u32(0);
    path.encode(out);
}

PathMotion PathMotion::decode(ByteReader& in) {
    PathMotion motion;
    const int32_t mode = in.i32();
    // Any stored number other than 1 or 2 is taken as free, so the switch in ex_track_drag_point
    // never meets an unknown mode.
    motion.mode = mode == 1 || mode == 2 ? static_cast<DragMode>(mode) : DragMode::free;
    motion.offset_x = in.i32();
    motion.offset_y = in.i32();
    motion.area = read_rect32(in);
    motion.segment = in.i16();
    motion.end_reached = in.i32();
    in.skip(4);  // the callback is set again by whoever drags
    motion.path = Path::decode(in);
    return motion;
}

void ex_motion_set_point_motion(EngineObject& object, const PointMotion& block) {
    const bool was_moving = object.tail.motion == MotionKind::to_point;
    object.tail.point_motion = block;
    // An object already under way only gets the new block: its saved bounds stay those of the
    // first start, and no trigger fires.
    if (was_moving) return;
    begin_moving(object, MotionKind::to_point);
    ex_motion_start_timer();
}

const PointMotion& ex_motion_get_point_motion(const EngineObject& object) { return object.tail.point_motion; }

void ex_motion_set_path_motion(EngineObject& object, const PathMotion& block) {
    // Must precede begin_moving, which replaces the kind that release_mover looks at.
    release_mover(object);
    const bool was_dragged = object.tail.motion == MotionKind::along_path;
    object.tail.path_motion = block;
    if (!was_dragged) begin_moving(object, MotionKind::along_path);
}

const PathMotion& ex_motion_get_path_motion(const EngineObject& object) { return object.tail.path_motion; }

void ex_motion_set_movable(EngineObject& object, const MovableSpec& spec) { object.tail.movable = spec; }

// Answers a copy with the live position filled in; the object's own movable data is not touched. A
// free or area drag has no place on a path, so the stored position is returned.
MovableSpec ex_motion_get_movable(EngineObject& object) {
    MovableSpec spec = object.tail.movable;
    if (object.tail.motion == MotionKind::to_point) {
        spec.position = object.tail.point_motion.current;
    } else if (object.tail.motion == MotionKind::along_path && object.tail.path_motion.mode == DragMode::along_path) {
        spec.position = ex_track_path_position(object.tail.path_motion, rc_center(object.bounds));
    }
    return spec;
}

// The trigger fires last, when the paths are gone and the plane is restored. The mover is not told
// here; ex_motion_step does that for arrivals.
void ex_motion_stop(EngineObject& object) {
    crv_free(object.tail.point_motion.path);
    crv_free(object.tail.path_motion.path);
    ex_obj_set_draw_plane(object, object.tail.created_planes);
    set_kind(object, MotionKind::still);
}

// These are the bounds that begin_moving had the object save.
Rect ex_motion_saved_bounds(EngineObject& object) {
    DisplayMessage message;
    (void)object.send(OBJ_GET_SAVED_RECT, &message);
    return message.rect;
}

// The erase message is sent twice, once at the old bounds and once at the new, so that both the
// area left and the area entered are covered.
void ex_motion_move_object(EngineObject& object, int32_t left, int32_t top) {
    (void)object.send(OBJ_ERASE);
    DisplayMessage message;
    // Shifts the whole rectangle and so keeps its size: from a corner at 10, 10 to 30, 15 the
    // offset is 20, 5.
    message.rect = object.bounds.offset(Point{left, top} - object.bounds.top_left());
    (void)object.send(OBJ_SET_RECT, &message);
    (void)object.send(OBJ_ERASE);
    ex_trig_notify(TriggerEvent::display_shown, object.tail.icon);
    // A video overlay framed by the object follows it.
    vdo_on_icon_moved(object.tail.icon);
}

void ex_motion_centre_object(EngineObject& object, Point centre) {
    const Rect& bounds = object.bounds;
    const int32_t left = centre.x + (bounds.left - bounds.right) / 2;
    const int32_t top = centre.y + (bounds.top - bounds.bottom) / 2;
    if (left != bounds.left || top != bounds.top) ex_motion_move_object(object, left, top);
}

// One task serves all objects; ex_motion_stop_timer must name the same kind and zeros to find it.
void ex_motion_start_timer() { ex_task_ensure(EngineTaskKind::motion_step, 0, 0, step_period_ms); }

void ex_motion_stop_timer() { ex_task_remove(EngineTaskKind::motion_step, 0, 0); }

bool ex_motion_step(int32_t, int32_t) {
    std::vector<IconId> arrived;
    (void)ex_obj_for_each([&arrived](EngineObject& object) {
        if (object.tail.motion == MotionKind::to_point && advance(object)) {
            // The mover is noted and told only after the walk. Objects that arrive in the same
            // step have then all been stopped before the first mover goes on, and what it sets
            // going cannot disturb the walk.
            arrived.push_back(object.tail.mover);
            ex_motion_stop(object);
        }
        // Ticks are independent of motion; a nonzero answer means the object wants no more of
        // them.
        if (object.tail.active != 0 && object.send(OBJ_TICK) != 0) object.tail.active = 0;
        return true;
    });
    for (const IconId mover : arrived) ex_anim_finished(mover);
    return anything_moves();
}

Point ex_track_drag_point(PathMotion& block, Point at) {
    // The offset keeps the grip where the object was taken: with an offset of -10, a mouse at 200
    // gives a centre at 190.
    Point centre{at.x + block.offset_x, at.y + block.offset_y};
    switch (block.mode) {
        case DragMode::along_path: {
            int32_t segment = block.segment;
            Point on_path;
            if (crv_track(block.path, centre, segment, on_path) == TrackResult::end_reached) block.end_reached = 1;
            // Kept for the next mouse move, which goes on tracking from this segment. The
            // end_reached mark is only ever set here, not cleared.
            block.segment = static_cast<int16_t>(segment);
            return on_path;
        }
        case DragMode::inside_area:
            // The area's corners may come in either order, while clamp needs the lower bound
            // first: left 300 and right 100 allow 100 to 300.
            centre.x = std::clamp(centre.x, std::min(block.area.left, block.area.right),
                                  std::max(block.area.left, block.area.right));
            centre.y = std::clamp(centre.y, std::min(block.area.top, block.area.bottom),
                                  std::max(block.area.top, block.area.bottom));
            return centre;
        case DragMode::free: return centre;
    }
    return centre;
}

Fixed16 ex_track_path_position(PathMotion& block, Point at) { return crv_position_of(block.path, at, block.segment); }

void ex_motion_drag_all(Point at) {
    (void)ex_obj_for_each([at](EngineObject& object) {
        if (object.tail.motion != MotionKind::along_path) return true;
        PathMotion& block = object.tail.path_motion;
        const Point centre = ex_track_drag_point(block, at);
        // The callback sees the updated block before the object is moved; the centre is already
        // computed, so changes it makes to the block take effect from the next move.
        if (block.callback) block.callback(block);
        ex_motion_centre_object(object, centre);
        return true;
    });
    (void)ex_motion_step(0, 0);
}

// Ends drags only; objects in timed motion go on.
void ex_motion_stop_all() {
    (void)ex_obj_for_each([](EngineObject& object) {
        if (object.tail.motion != MotionKind::along_path) return true;
        if (object.tail.path_motion.mode == DragMode::along_path) {
            // Has to be read before ex_motion_stop, which frees the path it is measured on.
            object.tail.movable.position = ex_track_path_position(object.tail.path_motion, rc_center(object.bounds));
        }
        ex_motion_stop(object);
        return true;
    });
}

void ex_motion_object_message(EngineObject& object, DisplayMessageCode code, DisplayMessage* message) {
    PointMotion& point_motion = object.tail.point_motion;
    PathMotion& path_motion = object.tail.path_motion;
    switch (code) {
        case OBJ_PAUSE:
            if (message && object.tail.motion == MotionKind::to_point) {
                // Code 0 pauses and any other resumes. With the stopwatch held, the fraction stays
                // put and so does the object.
                clk_sw_command(point_motion.stopwatch, message->code == 0 ? StopwatchCommand::set_pause_bit0
                                                                          : StopwatchCommand::clear_pause_bit0);
            }
            return;
        case OBJ_SAVE_STATE:
            if (!message || !message->callbacks || !message->callbacks->save) return;
            for (const auto& [tag, path] :
                 {std::pair{point_motion_tag, &point_motion.path}, std::pair{path_motion_tag, &path_motion.path}}) {
                if (path->points.empty()) continue;
                if (!message->callbacks->save(object.id(), tag, crv_copy_points(*path))) {
                    // The failure is reported through the message, and the loop still tries the
                    // other path.
                    message->code = state_out_of_memory;
                }
            }
            return;
        case OBJ_RESTORE_STATE:
            if (!message || !message->callbacks || !message->callbacks->load) return;
            for (const auto& [tag, path] :
                 {std::pair{point_motion_tag, &point_motion.path}, std::pair{path_motion_tag, &path_motion.path}}) {
                const std::optional<Bytes> points = message->callbacks->load(object.id(), tag);
                // An empty path was not saved, so finding nothing under the tag sets the path to
                // no points instead of leaving old ones.
                crv_set_points(*path, points ? ByteSpan{*points} : ByteSpan{});
            }
            return;
        case OBJ_FREE:
            crv_free(point_motion.path);
            crv_free(path_motion.path);
            return;
        default: return;
    }
}

void ex_motion_object_removed(EngineObject& object) {
    // Released first, while the kind still says to_point. The paths are left to OBJ_FREE.
    release_mover(object);
    if (object.tail.motion != MotionKind::still) set_kind(object, MotionKind::still);
}

}  // namespace qs
