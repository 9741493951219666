/*
 * Runs Motion icons: it reads an icon's stored target and properties, builds the course its object
 * is to follow, and either starts a timed motion or puts the object at the end at once. Entering
 * the icon and most changes of a watched property lead to ex_anim_start, which works everything
 * out anew from the current values. What must last between calls lives in the object's engine
 * tail: the icon that last set it going, the fraction reached on a path and the running motion. An
 * icon that waits puts the kernel into its waiting state, and ex_anim_release ends that wait.
 * ex_anim_install hooks the property changes up to this code.
 */
#include "engine/motion/motion_icon.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "engine/display/display_icons.h"
#include "engine/display/presentation_state.h"
#include "engine/interaction/response_buttons.h"
#include "engine/motion/motion.h"
#include "engine/session/session_timing.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/geometry/rectangles.h"
#include "platform/gfx/geometry_codec.h"

namespace qs {

namespace {

constexpr double ms_per_second = 1000.0;
// A speed is in seconds per 72 pixels: at a rate of 2, a distance of 144 pixels takes 2 * 144 *
// 1000 / 72 = 4000 ms.
constexpr double pixels_per_speed_unit = 72.0;
constexpr int32_t perpetual_concurrency = 2;
constexpr int32_t wait_concurrency = 0;

// The stored object to move, {i16 icon number, i16 object kind, i16 x, i16 y}: the offset is that of a motion to a
// point.
constexpr size_t motion_object_size = 8;
// The stored ends of a line or corners of an area: a 16-bit rectangle.
constexpr size_t line_or_area_size = 8;

struct MotionObject {
    IconId icon = 0;
    ObjectKind kind = object_kind::display;
    Point offset;
};

// Empty when the property is absent, too short or holds a number that is not positive; callers
// then treat the icon as having no object.
std::optional<MotionObject> motion_object(IconId motion_icon) {
    const PropertyAccess item = nd_lock_prop(motion_icon, tag::icon::motion_object);
    if (!item || item.length() < motion_object_size) return std::nullopt;
    ByteReader in{item.data()};
    const int16_t number = in.i16();
    if (number <= 0) return std::nullopt;
    MotionObject object;
    // The stored number counts within a world, so the target is looked up in the Motion icon's own
    // world.
    object.icon = icon_id(world_of(motion_icon), static_cast<IconNumber>(number));
    object.kind = in.i16();
    object.offset.x = in.i16();
    object.offset.y = in.i16();
    return object;
}

std::optional<Rect> line_or_area(IconId motion_icon) {
    const PropertyAccess item = nd_lock_prop(motion_icon, tag::icon::line_or_area);
    if (!item || item.length() < line_or_area_size) return std::nullopt;
    ByteReader in{item.data()};
    return read_rect16(in);
}

// A stored value above in_area falls back to a motion to a point.
MotionType type_of(IconId icon) {
    const auto type = static_cast<int32_t>(nd_get_property(icon, selector::motion::motion_type));
    return type <= static_cast<int32_t>(MotionType::in_area) ? static_cast<MotionType>(type) : MotionType::to_point;
}

bool perpetual(IconId icon) { return nd_get_property(icon, selector::motion::concurrency) >= perpetual_concurrency; }

BeyondRange beyond_of(IconId icon) {
    const auto mode = static_cast<int32_t>(nd_get_property(icon, selector::motion::beyond_range));
    return mode <= static_cast<int32_t>(BeyondRange::go_past) ? static_cast<BeyondRange>(mode) : BeyondRange::stop;
}

// The conversion changes its value in place, so it works on a copy. A value that cannot be copied
// or converted counts as 0.
double as_real(const Value& value) {
    Value copy;
    if (!ev_value_copy(copy, value) || !ev_convert(copy, ValueType::real)) return 0;
    return copy.real();
}

// Converting a NaN or an out-of-range double to an integer is undefined in C++, so NaN becomes 0
// and the rest is clamped first. Fractions are cut off toward zero.
int32_t as_int(const Value& value) {
    const double real = as_real(value);
    if (std::isnan(real)) return 0;
    return static_cast<int32_t>(std::clamp(real, -2147483648.0, 2147483647.0));
}

// From here on, a change of one of these properties comes back through apply_trigger to
// ex_anim_property_changed.
void watch(IconId icon, std::initializer_list<PropertyTag> properties, uint16_t flags = 0) {
    for (const PropertyTag property : properties) (void)ex_trig_add(TriggerKind::motion, icon, property, flags);
}

Path two_point_path(Point from, Point to) {
    Path path;
    crv_insert_point(path, 0, static_cast<int16_t>(from.x), static_cast<int16_t>(from.y), false);
    crv_insert_point(path, 1, static_cast<int16_t>(to.x), static_cast<int16_t>(to.y), false);
    // The length has to be worked out after both points are in: ex_anim_move_to reads total_length
    // straight from this path.
    crv_recompute(path);
    return path;
}

Fixed16 clamped_fraction(IconId icon, PropertyTag begin, PropertyTag position, PropertyTag end) {
    return ex_anim_clamp(ex_anim_position_fraction(icon, begin, position, end), beyond_of(icon));
}

// A perpetual motion follows its position and range, its rate and its layer as calculations change them.
void watch_while_perpetual(IconId icon, MotionType type) {
    using namespace tag::expression;
    // The other two types follow no position, so for them just the rate and the layer are watched.
    if (type == MotionType::to_path_position || type == MotionType::on_line) {
        watch(icon, {position_x, begin_x, end_x});
    } else if (type == MotionType::in_area) {
        watch(icon, {position_y, begin_y, end_y, position_x, begin_x, end_x});
    }
    watch(icon, {motion_rate, motion_layer});
}

// The path an object goes along from where it stands, and the stretch of it, as fractions of its length, that this
// start covers. A motion to a position along a path goes on from where the last one left the object.
struct Course {
    Path path;
    Fixed16 from = 0;
    // The defaults cover the whole path; of the motion types, to_path_position alone changes them.
    Fixed16 to = fx16_one;
};

// Builds the course from the object's present centre or from the stored path. A path type without
// a stored path gives no points, which ex_anim_start takes as nothing to move along.
Course course_of(IconId icon, MotionType type, Point start, Point offset, Fixed16 previous) {
    Course course;
    switch (type) {
        case MotionType::to_point: course.path = two_point_path(start, start + offset); break;
        case MotionType::to_path_end: {
            const PropertyAccess item = nd_lock_prop(icon, tag::icon::path);
            if (item) crv_set_points(course.path, item.data());
            break;
        }
        case MotionType::to_path_position: {
            const PropertyAccess item = nd_lock_prop(icon, tag::icon::path);
            if (item) crv_set_points(course.path, item.data());
            course.from = previous;
            course.to =
                clamped_fraction(icon, tag::expression::begin_x, tag::expression::position_x, tag::expression::end_x);
            break;
        }
        case MotionType::on_line: {
            const Fixed16 f =
                clamped_fraction(icon, tag::expression::begin_x, tag::expression::position_x, tag::expression::end_x);
            // Without a stored line the end stays at the start, so the object goes nowhere.
            Point end = start;
            if (const std::optional<Rect> line = line_or_area(icon)) {
                // The object heads straight for a point on the line, not along the line: a quarter
                // of the way on a line from x 100 to x 300 gives x 150.
                end = {ex_anim_lerp(f, line->left, line->right), ex_anim_lerp(f, line->top, line->bottom)};
            }
            course.path = two_point_path(start, end);
            break;
        }
        case MotionType::in_area:
            course.path = two_point_path(start, ex_anim_area_point(icon, beyond_of(icon), start));
            break;
    }
    return course;
}

// The object sets off along its course, timed by its own stopwatch, above the objects of its layer.
void start_moving(IconId icon, EngineObject& object, const MotionObject& target, Course course, uint32_t duration,
                  int32_t repeat, int32_t layer) {
    object.tail.movable.icon = icon;
    // Later calls compare mover with their own icon to tell whether this object is moving on their
    // behalf.
    object.tail.mover = icon;
    PointMotion motion;
    motion.duration = duration;
    clk_sw_command(motion.stopwatch, StopwatchCommand::reset);
    // The watch is held until the object is restacked and the screen updated, so that the time
    // these take is not counted as part of the motion.
    clk_sw_command(motion.stopwatch, StopwatchCommand::stop);
    motion.from = course.from;
    motion.to = course.to;
    motion.current = course.from;
    motion.repeat = repeat;
    motion.path = std::move(course.path);
    ex_motion_set_point_motion(object, motion);
    (void)ex_obj_set_layer(target.icon, target.kind, layer, LayerTie::above);
    ex_wind_update_screen();
    // Restacking may have made a new object.
    if (EngineObject* moving = ex_obj_find(target.icon, target.kind)) {
        // The watch to run is the one in the object's tail, not the local one, and the object
        // reference passed in may be stale by now.
        clk_sw_command(moving->tail.point_motion.stopwatch, StopwatchCommand::run);
    }
}

// A motion with no time to take puts the object at the end of its course at once. One that `stays_moving` (a
// perpetual motion that follows a position) keeps the object on the middle plane, ready to move again.
void place_at_end(IconId icon, EngineObject& placed, const MotionObject& target, MotionType type, bool stays_moving,
                  Course& course, int32_t layer) {
    // A pointer rather than the reference, because restacking may replace the object; it is looked
    // up again below, and nothing is placed if it has gone.
    EngineObject* object = &placed;
    if (stays_moving) {
        ex_obj_set_draw_plane(*object, object_flag::middle);
        (void)ex_obj_set_layer(target.icon, target.kind, layer, LayerTie::above);
        if (nd_get_kind(target.icon) == IconKind::interaction) {
            ex_button_walk_planes(target.icon, object_flag::middle);
            ex_button_walk_buttons(target.icon);
        }
        object = ex_obj_find(target.icon, target.kind);
        if (!object) return;
    }
    const Point at = crv_point_at(course.path, course.to);
    // The next start by this icon goes on from this fraction, which ex_anim_start reads back as
    // the previous position.
    if (type == MotionType::to_path_position) object->tail.movable.position = course.to;
    object->tail.movable.icon = icon;
    object->tail.mover = icon;
    (void)object->send(OBJ_SAVE_BOUNDS);
    // The bounds are saved just before this, while they still describe the place the object starts
    // from.
    ex_motion_centre_object(*object, at);
    // An earlier motion left running would carry the object away from its new place at the next
    // step.
    if (!stays_moving && object->tail.motion == MotionKind::to_point) ex_motion_stop(*object);
    ex_wind_update_screen();
}

void apply_trigger(IconId icon, PropertyTag property, const Value& value) {
    ex_anim_property_changed(icon, property, value);
}

}  // namespace

void ex_anim_install() { ex_trig_set_apply(TriggerKind::motion, apply_trigger); }

int32_t ex_motion_icon_handler(IconMessage& message) {
    // A nonzero result means that a timed motion is under way and the icon is to wait for it;
    // ex_anim_release later ends the wait.
    if (message.code == IconMessageCode::enter && ex_anim_start(message.icon) != 0) {
        ex_kernel_set_state(KernelState::waiting);
    }
    return 0;
}

// Returns 1 just when a timed motion was started and the icon's concurrency is to wait, otherwise
// 0. The order matters: the watches are set before the course is built, and the former mover is
// released before its record is overwritten.
int32_t ex_anim_start(IconId icon) {
    const std::optional<MotionObject> target = motion_object(icon);
    EngineObject* object = target ? ex_obj_find(target->icon, target->kind) : nullptr;
    // A hidden object is accepted if it is already moving to a point. Otherwise the icon is
    // reported finished at once, so that a sync on it is not left waiting.
    if (!object || (!object->has(object_flag::shown) && object->tail.motion != MotionKind::to_point)) {
        (void)ex_perm_sync_reached(sync_mode::finished, IconKind::motion, icon);
        return 0;
    }
    const MotionType type = type_of(icon);
    const bool endless = perpetual(icon);
    int32_t repeat = 0;
    if (type == MotionType::to_path_end) {
        Value move_when;
        // Without a move_when property the motion runs once. If it is true, the motion repeats and
        // the property is watched; if it is false, nothing moves, and a perpetual icon alone keeps
        // watching for it to become true.
        if (ex_eval_property(icon, tag::expression::move_when, move_when) != no_such_property) {
            const bool holds = as_real(move_when) != 0;
            if (endless || holds) watch(icon, {tag::expression::move_when}, trigger_flag::logical);
            if (!holds) return 0;
            repeat = 1;
        }
    }
    // Comes after the move_when test, so an icon held back by it does not yet react to its
    // position, rate or layer.
    if (endless) watch_while_perpetual(icon, type);

    // The stored position means something just for the icon that wrote it; after another mover
    // this icon starts from the beginning of its path.
    const Fixed16 previous = object->tail.mover == icon ? object->tail.movable.position : 0;
    Course course = course_of(icon, type, rc_center(object->bounds), target->offset, previous);
    // A single point or none gives no direction to go in, so a motion still running is stopped and
    // no new one starts.
    if (course.path.points.size() < 2) {
        if (object->tail.motion == MotionKind::to_point) ex_motion_stop(*object);
        return 0;
    }
    // Stored paths have not been measured yet, and the duration below depends on total_length.
    crv_recompute(course.path);
    const double rate = ex_eval_real_property(icon, tag::expression::motion_rate, 0);
    const uint32_t duration = ex_anim_duration(icon, rate, course.from, course.to, course.path.total_length);
    const int32_t layer =
        ex_disp_clamp_layer(target->icon, ex_eval_int_property(icon, tag::expression::motion_layer, 0));
    (void)ex_perm_sync_reached(sync_mode::started, IconKind::motion, icon);

    // A Motion icon that waited on this object's motion is done with it.
    if (object->tail.motion == MotionKind::to_point && object->tail.mover != icon) ex_anim_release(object->tail.mover);

    // Equal ends mean the object is already at its fraction, such as a position that was set again
    // to the same value; it is then placed without a timed motion.
    if (duration != 0 && course.from != course.to) {
        start_moving(icon, *object, *target, std::move(course), duration, repeat, layer);
        return nd_get_property(icon, selector::motion::concurrency) == wait_concurrency ? 1 : 0;
    }
    place_at_end(icon, *object, *target, type,
                 endless && type != MotionType::to_point && type != MotionType::to_path_end, course, layer);
    return 0;
}

// A new rate or layer is applied to the running motion without restarting it, and move_when
// switches repeating on or off. Anything else, including a new rate or layer while the object is
// not moving for this icon, falls through to a fresh start.
void ex_anim_property_changed(IconId icon, PropertyTag property, const Value& value) {
    const std::optional<MotionObject> target = motion_object(icon);
    EngineObject* object = target ? ex_obj_find(target->icon, target->kind) : nullptr;
    const bool moving_here = object && object->tail.motion == MotionKind::to_point && object->tail.mover == icon;
    if (moving_here && property == tag::expression::motion_rate) {
        PointMotion& motion = object->tail.point_motion;
        const uint32_t duration =
            ex_anim_duration(icon, as_real(value), motion.from, motion.to, motion.path.total_length);
        // Keeps the share of the way already covered, so the object does not jump: 1000 ms gone of
        // 4000 becomes 500 ms when the new duration is 2000. A duration of 0 would divide by zero
        // and is skipped.
        if (motion.duration != 0) {
            const uint64_t elapsed = clk_sw_elapsed(motion.stopwatch);
            clk_sw_set_elapsed(motion.stopwatch, static_cast<uint32_t>(std::min<uint64_t>(
                                                     elapsed * duration / motion.duration, UINT32_MAX)));
        }
        motion.duration = duration;
        return;
    }
    if (moving_here && property == tag::expression::motion_layer) {
        (void)ex_obj_set_layer(target->icon, target->kind, ex_disp_clamp_layer(target->icon, as_int(value)),
                               LayerTie::keep);
        return;
    }
    if (property == tag::expression::move_when) {
        const bool holds = as_real(value) != 0;
        // A perpetual icon keeps its watches whatever the value. Any other icon drops all of them
        // once move_when turns false, so a later true no longer starts it.
        if (!perpetual(icon)) {
            if (holds && !moving_here) {
                (void)ex_anim_start(icon);
            } else if (holds) {
                object->tail.point_motion.repeat = 1;
            } else {
                // Clearing repeat lets the run under way go on to its end, after which it does not
                // start again.
                if (moving_here) object->tail.point_motion.repeat = 0;
                ex_trig_remove_icon(icon, TriggerKind::motion);
            }
        } else if (!moving_here) {
            if (holds) (void)ex_anim_start(icon);
        } else {
            object->tail.point_motion.repeat = holds ? 1 : 0;
        }
        return;
    }
    (void)ex_anim_start(icon);
}

// Gives the object its layer back and then releases the icon. Icon 0 and icons of another kind are
// ignored, so a mover can be passed in unchecked.
void ex_anim_finished(IconId icon) {
    if (icon == 0 || nd_get_kind(icon) != IconKind::motion) return;
    if (const std::optional<MotionObject> target = motion_object(icon)) ex_obj_reset_layer(target->icon, target->kind);
    ex_anim_release(icon);
}

// Ends the wait and reports the icon finished, but leaves the object's layer alone: ex_anim_start
// calls this when another icon takes the object over and is about to set a layer itself.
void ex_anim_release(IconId icon) {
    if (icon == 0 || nd_get_kind(icon) != IconKind::motion) return;
    (void)ex_kernel_end_wait(icon);
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::motion, icon);
}

// Moves an object's centre to a point without a Motion icon, so mover is left as it was. A
// duration of 0 moves it at once, and reset matters in that case alone: it also stops a running
// motion. An object already centred there is left untouched.
void ex_anim_move_to(IconId icon, ObjectKind kind, Point to, uint32_t duration_ms, bool reset) {
    EngineObject* object = ex_obj_find(icon, kind);
    if (!object) return;
    const Point centre = rc_center(object->bounds);
    if (centre == to) return;
    if (duration_ms != 0) {
        PointMotion motion;
        motion.duration = duration_ms;
        clk_sw_command(motion.stopwatch, StopwatchCommand::reset);
        // From keeps its default of 0, so the motion covers the whole two-point path.
        motion.to = fx16_one;
        motion.path = two_point_path(centre, to);
        if (motion.path.total_length != 0) ex_motion_set_point_motion(*object, motion);
        return;
    }
    ex_wind_clear_effect_state();
    (void)object->send(OBJ_SAVE_BOUNDS);
    ex_motion_centre_object(*object, to);
    if (reset && object->tail.motion == MotionKind::to_point) ex_motion_stop(*object);
}

uint32_t ex_anim_duration(IconId icon, double rate, Fixed16 from, Fixed16 to, int32_t path_length) {
    // Written as a negation so that NaN gives 0 too.
    if (!(rate > 0)) return 0;
    double ms = rate * ms_per_second;
    if (nd_get_property(icon, selector::motion::rate_is_speed) != 0) {
        const int64_t span = (int64_t{to} - from) * path_length;
        // Half of a 288 pixel path is 144 pixels. The absolute value is needed because a motion
        // along a path may run backwards, from a higher fraction to a lower one.
        const double distance = std::abs(std::round(static_cast<double>(span) / fx16_one));
        ms = rate * distance * ms_per_second / pixels_per_speed_unit;
    }
    // Capped before the cast, which would be undefined for a larger value.
    return static_cast<uint32_t>(std::min(ms, static_cast<double>(UINT32_MAX)));
}

// Where the position lies between begin and end: 50 in a range of 0 to 200 gives a quarter, and so
// does 75 in a range running down from 100 to 0. The result may lie outside 0 to 1; ex_anim_clamp
// deals with that.
Fixed16 ex_anim_position_fraction(IconId icon, PropertyTag begin, PropertyTag position, PropertyTag end,
                                  double* begin_out, double* end_out) {
    const double first = ex_eval_real_property(icon, begin, 0);
    const double last = ex_eval_real_property(icon, end, 0);
    if (begin_out) *begin_out = first;
    if (end_out) *end_out = last;
    // An empty range counts as its end, which also avoids dividing by zero.
    if (first == last) return fx16_one;
    return fx16_from_double((ex_eval_real_property(icon, position, 0) - first) / (last - first));
}

Fixed16 ex_anim_clamp(Fixed16 fraction, BeyondRange mode) {
    switch (mode) {
        case BeyondRange::stop: return std::clamp(fraction, 0, fx16_one);
        case BeyondRange::loop:
            // Exactly 1 is kept, as the remainder would turn it into 0 and the end could not be
            // reached.
            if (fraction >= 0 && fraction <= fx16_one) return fraction;
            // C++ remainders take the sign of the fraction, hence the added turn: 1.25 becomes
            // 0.25, and -0.25 becomes 0.75.
            return ((fraction % fx16_one) + fx16_one) % fx16_one;
        case BeyondRange::go_past: return fraction;
    }
    return fraction;
}

// Accepts fractions outside 0 to 1, as go_past yields them, and then goes on beyond a or b.
int32_t ex_anim_lerp(Fixed16 fraction, int32_t a, int32_t b) {
    const int64_t span = int64_t{fraction} * (int64_t{b} - a);
    // Halves round away from zero in both directions, as plain integer division would cut toward
    // zero: half of a span of 5 gives 3, and half of -5 gives -3.
    const int64_t rounded = span >= 0 ? (span + fx16_one / 2) / fx16_one : -((-span + fx16_one / 2) / fx16_one);
    return static_cast<int32_t>(std::clamp<int64_t>(a + rounded, INT32_MIN, INT32_MAX));
}

// Each axis has its own range and fraction, and both obey the same mode. Without a stored area the
// start comes back, so the course has no length.
Point ex_anim_area_point(IconId icon, BeyondRange mode, Point start) {
    const std::optional<Rect> area = line_or_area(icon);
    if (!area) return start;
    using namespace tag::expression;
    const Fixed16 fx = ex_anim_clamp(ex_anim_position_fraction(icon, begin_x, position_x, end_x), mode);
    const Fixed16 fy = ex_anim_clamp(ex_anim_position_fraction(icon, begin_y, position_y, end_y), mode);
    return {ex_anim_lerp(fx, area->left, area->right), ex_anim_lerp(fy, area->top, area->bottom)};
}

}  // namespace qs
