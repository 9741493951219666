/*
 * Plays movies on the stage as display objects, either from frames that a renderer draws or
 * through a driver that plays by itself. Starting an icon creates or reuses its object; recompute
 * reads the icon's properties into it, and apply_play_state turns range, rate and motion into a
 * pass length, a starting frame and a finished flag. For frame movies each OBJ_TICK then runs
 * play_step, which takes the next frame from the movie's stopwatch and reports the end. Code that
 * moves the current frame of a clock-paced movie must set the stopwatch to match, or the next tick
 * returns to the frame the clock stands for.
 */
#include "engine/icons/movie_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/display/display_icons.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/icons/sound_icons.h"
#include "engine/motion/motion.h"
#include "engine/session/engine_alerts.h"
#include "engine/session/idle.h"
#include "engine/session/session_timing.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/store/record_files.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/dirty_rectangles.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

// The rate an every-frame movie plays at when its icon gives none.
constexpr double every_frame_rate = 9999;
// Concurrency of a Movie icon.
constexpr uint32_t waits_for_movie = 0;
constexpr uint32_t perpetual_movie = 2;
// The cause of a display failure whose frame could not be read.
constexpr int frame_unreadable = 8;

// Icon 0 means no override. Each start clears it, whether it succeeds or fails, so an override is
// lost if another icon starts before the one it was set for.
struct MovieState {
    IconId layer_icon = 0;  // LayerDisplay's one-shot layer
    int32_t layer = 0;
};
MovieState state;

MovieObject* movie_of(DisplayObject& object) { return dynamic_cast<MovieObject*>(&object); }

MovieObject* find_movie(IconId icon) {
    EngineObject* found = ex_obj_find(icon, object_kind::display);
    return found ? movie_of(*found) : nullptr;
}

// The order of the range's ends is the direction of play; once the range is set, the sign of the
// rate is not needed to step through it.
bool reversed(const MovieObject& movie) { return movie.range_start > movie.range_end; }

int32_t step_of(const MovieObject& movie) { return reversed(movie) ? -1 : 1; }

// The sign is dropped because the range already holds the direction: -12 counts as 12 frames a
// second.
double capped_rate(const MovieObject& movie) { return std::min(std::fabs(movie.rate), highest_movie_rate); }

// Milliseconds into a pass at which the frame shows, just past its start so that the clock lands inside it.
uint32_t elapsed_for_frame(const MovieObject& movie, int32_t frame) {
    const double rate = capped_rate(movie);
    if (rate == 0) return 0;
    // With a range of 10 to 20 at 10 frames a second, frame 13 gives 3 * 1000 / 10 + 1 = 301 ms,
    // just inside the fourth 100 ms slot.
    return static_cast<uint32_t>(std::abs(frame - movie.range_start) * 1000.0 / rate) + 1;
}

bool outside_range(const MovieObject& movie, int32_t frame) {
    const int32_t low = std::min(movie.range_start, movie.range_end);
    const int32_t high = std::max(movie.range_start, movie.range_end);
    return frame < low || frame > high;
}

void show_frame(MovieObject& movie, int32_t frame) {
    movie.current = frame;
    if (!movie.renderer) return;  // a driver shows its frames itself
    // The renderer answers in the movie's own coordinates, so the area is moved to where the movie
    // stands. An empty area means the picture did not change and no update is needed.
    const Rect changed = movie.renderer->show(frame).offset(movie.bounds.top_left());
    if (changed.empty()) return;
    // An opaque frame covers what is below it, so redrawing the movie alone is enough.
    if (movie.renderer->draw_mode() == frame_draw_mode::opaque) {
        dsp_add_redraw_rect(movie, changed);
    } else {
        // What lies below shows through, so it is drawn again first.
        dsp_add_erase_rect(movie, changed);
    }
    dsp_request_update();
}

// Frame indexes counted from 0, in the order the icon gives them; first may be greater than last
// until apply_play_state sorts them.
struct GivenRange {
    int32_t first = 0;
    int32_t last = 0;
};

// The play state from the range the icon gives: what the object's motion, the direction and the rate make of it.
void apply_play_state(MovieObject& movie, GivenRange given) {
    const IconId icon = movie.tail.icon;
    const bool motion_mode =
        movie.play_mode == MoviePlayMode::while_moving || movie.play_mode == MoviePlayMode::during_motion;
    bool duration_set = false;
    if (motion_mode) {
        // With nothing moving there is nothing to play along with. The movie counts as finished
        // and shows the first given frame if it has shown none; range, pass length and clock are
        // not worked out.
        if (movie.tail.motion == MotionKind::still) {
            movie.finished = true;
            if (movie.current < 0) show_frame(movie, given.first);
            ex_obj_set_active(movie, false);
            return;
        }
        if (movie.play_mode == MoviePlayMode::during_motion && movie.tail.motion == MotionKind::to_point) {
            // The passes are fitted to the length of the motion and not to the frame rate: 3
            // passes in a motion of 3000 ms take 1000 ms each. A count of 0 avoids the division
            // and makes the movie finished below.
            movie.repeat_count = movie.motion_repeat;
            movie.pass_ms = movie.repeat_count > 0
                                ? ex_motion_get_point_motion(movie).duration / static_cast<uint32_t>(movie.repeat_count)
                                : 0;
            duration_set = true;
            movie.current = -1;
        } else {
            movie.repeat_count = 0;
        }
    }

    const bool backwards = movie.rate < 0;
    // The rate alone decides the direction. Indexes 5 and 20 play from 5 to 20 at a rate of 8 and
    // from 20 to 5 at -8, in whichever order the icon names them.
    movie.range_start = backwards ? std::max(given.first, given.last) : std::min(given.first, given.last);
    movie.range_end = backwards ? std::min(given.first, given.last) : std::max(given.first, given.last);
    // Set only now, because the starting end depends on the direction just chosen.
    if (duration_set) movie.current = movie.range_start;
    const double rate = capped_rate(movie);
    movie.rate_zero = rate == 0;

    if (!duration_set) {
        // A pass length of 0 means that no clock paces the movie. It also keeps a rate of 0 out of
        // the division below.
        const bool instant =
            rate == 0 || movie.range_start == movie.range_end || (movie.every_frame && rate == highest_movie_rate);
        // Both ends count: indexes 5 to 20 are 16 frames, which at 8 a second make a pass of 2000
        // ms.
        const double frames = std::abs(movie.range_end - movie.range_start) + 1;
        movie.pass_ms = instant ? 0 : static_cast<uint32_t>(frames * 1000.0 / rate);
    }

    // The driver's position is fetched before the tests below, which would otherwise judge an
    // outdated frame.
    if (movie.movie_kind == MovieKind::driver && movie.instance) movie.current = xmo_driver_current_frame(movie);
    clk_sw_command(movie.timer, StopwatchCommand::reset);
    movie.last_shown_ms = 0;
    // A frame still within the range is kept, so a new rate or range carries on from the picture
    // shown; otherwise play begins at the start of the range.
    if (movie.current < 0 || outside_range(movie, movie.current)) {
        show_frame(movie, movie.range_start);
    } else if (movie.current != movie.range_start && movie.pass_ms != 0) {
        // The clock is moved on to the kept frame. For a range of 0 to 9 at 10 frames a second,
        // frame 4 sets it to 401 ms; left at zero it would take the movie back to frame 0.
        clk_sw_set_elapsed(movie.timer, elapsed_for_frame(movie, movie.current));
        movie.last_shown_ms = clk_sw_elapsed(movie.timer);
        // The picture may stand for another frame (after a restore, say).
        show_frame(movie, movie.current);
    } else {
        show_frame(movie, movie.current);
    }

    // Counting starts afresh with every new play state, so passes already played do not count
    // towards the repeat count.
    movie.passes = 0;
    movie.stopped = false;
    movie.resume_frame = -1;

    // A repeat count of 0 means no play at all in these two modes; in the others it sets no limit.
    const bool counted = movie.play_mode == MoviePlayMode::times || movie.play_mode == MoviePlayMode::during_motion;
    movie.finished = movie.range_start == movie.range_end ||
                     (movie.play_mode == MoviePlayMode::until &&
                      ex_eval_bool_property(icon, tag::expression::stop_condition, false)) ||
                     (counted && movie.repeat_count == 0);
    ex_obj_set_active(movie, !movie.finished);
    if (movie.movie_kind == MovieKind::driver) (void)xmo_apply_driver_state(movie);
}

GivenRange read_range(const MovieObject& movie) {
    const IconId icon = movie.tail.icon;
    const uint32_t count = static_cast<uint32_t>(movie.last_index) + 1;
    // A missing last frame counts as the frame count less one, counted from 1: the final frame is left out.
    const int32_t first = ex_eval_int_property(icon, tag::expression::first_frame, 0) - 1;
    const int32_t last = ex_eval_int_property(icon, tag::expression::last_frame, static_cast<int32_t>(count) - 1) - 1;
    // The icon counts frames from 1. In a movie of 10 frames, frames 3 to 7 become 2 to 6, and a
    // missing first frame gives -1, raised to 0.
    return {std::clamp(first, 0, movie.last_index), std::clamp(last, 0, movie.last_index)};
}

// The direction is lost here on purpose of use: apply_play_state takes it again from the sign of
// the rate.
GivenRange stored_range(const MovieObject& movie) {
    return {std::min(movie.range_start, movie.range_end), std::max(movie.range_start, movie.range_end)};
}

void recompute(MovieObject& movie) {
    const IconId icon = movie.tail.icon;
    const auto mode = static_cast<int32_t>(nd_get_property(icon, selector::movie::play_mode));
    const MoviePlayMode before = movie.play_mode;
    movie.play_mode = mode >= 1 && mode <= 5 ? static_cast<MoviePlayMode>(mode) : MoviePlayMode::times;
    movie.controller_wanted = movie.play_mode == MoviePlayMode::user_control;
    // The flag is only raised here and not lowered, so a change that has not been dealt with yet
    // survives another recompute.
    if ((before == MoviePlayMode::user_control) != movie.controller_wanted) movie.controller_changed = true;
    // The count belongs to the times mode. The other modes start from 0, and apply_play_state
    // replaces it when a motion to a point sets the number of passes.
    movie.repeat_count =
        movie.play_mode == MoviePlayMode::times ? ex_eval_int_property(icon, tag::expression::repeat_count, 1) : 0;
    movie.motion_repeat = movie.play_mode == MoviePlayMode::during_motion
                              ? ex_eval_int_property(icon, tag::expression::repeat_count_until, 0)
                              : 0;
    movie.paused = false;

    const GivenRange given = read_range(movie);
    movie.wait = nd_get_property(icon, selector::movie::concurrency) == waits_for_movie;
    movie.every_frame = nd_get_property(icon, selector::movie::every_frame) != 0;
    // Without a rate, an every-frame movie runs as fast as the cap allows, while any other gets 0
    // and stands still on its frame.
    movie.rate = ex_eval_real_property(icon, tag::expression::frame_rate, movie.every_frame ? every_frame_rate : 0);
    // A movie standing on its last frame would have nothing left to play, so it is sent back to
    // the start of the range.
    if (movie.current == given.last) movie.current = -1;
    apply_play_state(movie, given);
}

// The frame the clock has reached, or the current one when the movie stays.
int32_t next_frame(MovieObject& movie) {
    if (movie.range_start == movie.range_end) return movie.current;
    const int32_t step = step_of(movie);
    if (movie.every_frame) {
        // A rate of 0 also makes the pass length 0, and with it the interval below; without this
        // test the movie would advance on every tick.
        if (movie.rate_zero) return movie.current;
        const uint32_t elapsed = clk_sw_elapsed(movie.timer);
        // Paced by the whole movie's last index, not the range's.
        const uint32_t interval = movie.last_index > 0 ? movie.pass_ms / static_cast<uint32_t>(movie.last_index) : 0;
        // A pass of 2000 ms and a last index of 20 give 100 ms between frames. A late tick still
        // moves one frame, so the movie falls behind but skips nothing.
        if (elapsed - movie.last_shown_ms < interval) return movie.current;
        movie.last_shown_ms = elapsed;
        const int32_t next = movie.current + step;
        if (!outside_range(movie, next)) return next;
        ++movie.passes;
        // With a repeat count of 2, the first overrun makes passes 1 and starts again; the second
        // makes it 2 and the movie ends on its last frame. A count of 0 goes round without end.
        if (movie.repeat_count == 0 || movie.passes < movie.repeat_count) return movie.range_start;
        movie.finished = true;
        return movie.range_end;
    }
    // Without a pass length the clock cannot choose a frame, so the movie keeps the one it has.
    if (movie.pass_ms == 0) return movie.current;
    const int32_t frames = std::abs(movie.range_end - movie.range_start) + 1;
    // A negative count goes in as 0, since as an unsigned number -1 would become over four
    // thousand million passes.
    const StopwatchCycle cycle =
        clk_sw_cycle(movie.timer, movie.pass_ms, frames, static_cast<uint32_t>(std::max(0, movie.repeat_count)));
    if (cycle.finished) {
        movie.finished = true;
        return movie.range_end;
    }
    // The position comes straight from the clock, so a late tick skips frames. Playing backwards
    // from 20, position 3 is frame 17.
    return movie.range_start + step * cycle.position;
}

}  // namespace

void xmo_report_finished(MovieObject& movie) {
    const IconId icon = movie.tail.icon;
    if (movie.wait) (void)ex_kernel_end_wait(icon);
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::movie, icon);
    ex_trig_notify(TriggerEvent::media_state, static_cast<int32_t>(icon));
}

// A movie hidden before its end still counts as finished for whatever is synchronised with it,
// which would otherwise wait for an end that no longer comes.
void xmo_report_hidden(MovieObject& movie) {
    const IconId icon = movie.tail.icon;
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::movie, icon);
    ex_trig_notify(TriggerEvent::media_state, static_cast<int32_t>(icon));
    if (movie.play_mode == MoviePlayMode::while_moving || movie.play_mode == MoviePlayMode::during_motion) {
        ex_trig_remove_icon(icon, TriggerKind::movie);
    }
}

void xmo_recompute(MovieObject& movie) { recompute(movie); }

// The whole rectangle of the movie counts as hit, transparent parts included. The answer is -1 for
// a hit and 0 for none or for a missing message.
int32_t xmo_hit_test(MovieObject& movie, DisplayMessage* message) {
    if (!message || !movie.bounds.contains(message->point)) return 0;
    message->hit = &movie;
    message->data = &movie;
    return -1;
}

namespace {

int32_t play_step(MovieObject& movie) {
    const bool motion_mode =
        movie.play_mode == MoviePlayMode::while_moving || movie.play_mode == MoviePlayMode::during_motion;
    // Catches an object that has come to rest since its play state was worked out. A movie with
    // counted passes is left to play them to the end.
    if (motion_mode && movie.repeat_count == 0 && movie.tail.motion == MotionKind::still && !movie.finished) {
        movie.finished = true;
    }
    // Without a presentation window nothing advances and nothing is reported, not even the end of
    // a finished movie.
    if (ex_presentation_window() == WindowId{}) return 1;
    if (!movie.paused && !movie.finished && !movie.timer.halted()) {
        const int32_t next = next_frame(movie);
        if (next != movie.current && next >= 0 && next <= movie.last_index) show_frame(movie, next);
    }
    // Sent on every step that gets this far, even if the frame stayed the same. The end is
    // reported after it, when the last frame has already been shown.
    ex_trig_notify(TriggerEvent::movie_state, static_cast<int32_t>(movie.tail.icon));
    if (movie.finished) xmo_report_finished(movie);
    return movie.finished ? 1 : 0;
}

void draw(MovieObject& movie, gfx::DeviceContext& dc) {
    if (!movie.renderer) return;
    // Must stand before the clip is selected, so that the caller's device context gets its old
    // clipping back on every way out.
    const gfx::SavedDc saved(dc);
    if (!rl_select_clip(movie.redraw, &movie.bounds, dc)) return;
    Rect area;
    (void)dc.clip_box(area);
    // A frame that cannot be read is reported, but drawing goes on with what the renderer holds.
    if (!movie.renderer->update()) ex_report_display_error(movie.tail.icon, frame_unreadable);
    movie.renderer->draw(dc, movie.bounds.top_left(), area);
    // The list walk clears the redraw list once the members have drawn in it too.
    movie.renderer->prefetch();
}

// The draw mode comes from the library icon when there is one, black transparency from the linking
// icon itself, so two links to one movie can differ in the latter.
FrameMovieOptions renderer_options(IconId icon) {
    const IconId source = lib_resolve_icon(icon);
    FrameMovieOptions options;
    options.draw_mode = static_cast<uint8_t>(nd_get_property(source, selector::movie::draw_mode));
    options.black_transparent = nd_get_property(icon, selector::movie::black_transparent) != 0;
    // A palette matters only on a display of at most 256 colours; deeper ones leave these options
    // at their defaults.
    if (clr_color_depth() <= 8) {
        options.palette = clr_get_palette();
        options.palette_hash = clr_get_palette_hash();
    }
    return options;
}

std::optional<MovieData> movie_data(IconId icon, PropertyTag item) {
    // The access must last until decode has returned, because it reads straight from the
    // property's bytes.
    const PropertyAccess access = nd_lock_prop(lib_resolve_icon(icon), item);
    if (!access) return std::nullopt;
    return MovieData::decode(access.data());
}

// Opens the frame movie of the icon (or of the library icon it links to); none when it has none.
std::shared_ptr<FrameMovie> open_frames(IconId icon, const MovieData& data) {
    std::optional<ChunkList> chunks = nd_open_chunks(lib_resolve_icon(icon));
    if (!chunks) return nullptr;
    return FrameMovie::open(std::move(*chunks), data, renderer_options(icon));
}

// A perpetual movie follows its expressions while it is on the stage, and apply_trigger receives
// the new values. The stop condition is watched in the until mode whatever the concurrency.
void add_triggers(IconId icon, MoviePlayMode mode) {
    if (nd_get_property(icon, selector::movie::concurrency) == perpetual_movie) {
        for (const PropertyTag property :
             {tag::expression::frame_rate, tag::expression::first_frame, tag::expression::last_frame,
              tag::expression::repeat_count, tag::expression::repeat_count_until, tag::expression::layer}) {
            (void)ex_trig_add(TriggerKind::movie, icon, property, 0);
        }
    }
    if (mode == MoviePlayMode::until) {
        (void)ex_trig_add(TriggerKind::movie, icon, tag::expression::stop_condition, trigger_flag::logical);
    }
}

// Places a new object, from its own size, where the author put it.
void place_new(IconId icon, MovieObject& object) {
    // The position is where the centre goes. A movie of 100 by 80 placed at (300, 200) gets its
    // top left corner at (250, 160); without a position it stays where it was created.
    if (const std::optional<Point> at = ex_disp_item_position(icon, object.bounds)) {
        const Rect& b = object.bounds;
        object.bounds = b.offset(*at - Point{(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    }
}

int32_t create_object(IconId icon) {
    auto object = std::make_unique<MovieObject>();
    DisplayHandler handler = fmv_object_handler;
    bool front = false;
    if (const std::optional<MovieData> data = movie_data(icon, tag::icon::frame_movie)) {
        std::shared_ptr<FrameMovie> renderer = open_frames(icon, *data);
        if (!renderer) return movie_start::no_movie;
        object->movie_kind = MovieKind::frames;
        object->last_index = static_cast<int32_t>(data->frame_count) - 1;
        object->bounds = Rect::at({}, {data->width, data->height});
        // The front plane is granted only to opaque movies, as the others need what lies below
        // them to show through.
        front = nd_get_property(icon, selector::movie::front_plane) != 0 &&
                renderer->draw_mode() == frame_draw_mode::opaque;
        object->renderer = std::move(renderer);
    } else {
        // A movie whose frame data could not be read for memory is a display failure.
        if (rm_get_last_error() == Error::out_of_memory) return movie_start::no_memory;
        const std::optional<int32_t> opened = xmo_open_movie(icon, *object);
        if (!opened) return movie_start::no_movie;
        // Any other code is a failure that the driver side has already classified, and it is
        // passed on unchanged.
        if (*opened != 0) return *opened;
        handler = xmo_driver_object_handler;
        front = !object->middle_plane;
    }
    place_new(icon, *object);
    // An override set for this very icon takes the place of its layer expression; both ways keep
    // the layer's own limits.
    const int32_t layer = state.layer_icon == icon ? ex_disp_clamp_layer(icon, state.layer)
                                                   : ex_disp_icon_layer(icon, tag::expression::layer);
    if (ex_obj_create(std::move(object), handler, icon, object_kind::display,
                      front ? object_flag::front : object_flag::middle, layer) == ObjectId::none) {
        return movie_start::no_memory;
    }
    // The object was moved into ex_obj_create and the local pointer is empty, so it has to be
    // looked up again.
    MovieObject* made = find_movie(icon);
    if (!made) return movie_start::no_memory;
    made->tail.erasable = nd_get_property(icon, selector::computed::no_automatic_erase) != 0 ? 0 : 1;
    made->tail.mover = icon;
    // Read from the icon because the object has no play mode yet; recompute sets it after
    // creation, with the same fallback to times.
    const auto mode = static_cast<int32_t>(nd_get_property(icon, selector::movie::play_mode));
    add_triggers(icon, mode >= 1 && mode <= 5 ? static_cast<MoviePlayMode>(mode) : MoviePlayMode::times);
    return 0;
}

void apply_trigger(IconId icon, PropertyTag property, const Value& value) {
    MovieObject* movie = find_movie(icon);
    if (!movie) return;
    // The conversion changes the value in place, so it is done on a copy and the caller's value
    // stays as it was.
    Value copy;
    const bool real = property == tag::expression::frame_rate;
    if (!ev_value_copy(copy, value) || !ev_convert(copy, real ? ValueType::real : ValueType::integer)) return;
    const double number = real ? copy.real() : copy.integer();
    // In a movie of 20 frames, frame 25 becomes index 19 and frame 0 becomes index 0.
    const auto as_index = [&] { return std::clamp(static_cast<int32_t>(number) - 1, 0, movie->last_index); };
    GivenRange range = stored_range(*movie);
    switch (property) {
        case tag::expression::first_frame:
        case tag::expression::last_frame:
            (property == tag::expression::first_frame ? range.first : range.last) = as_index();
            apply_play_state(*movie, range);
            // A driver that is finished will not reach the new frame by playing, so it is sent
            // there.
            if (movie->movie_kind == MovieKind::driver && movie->finished) xmo_driver_seek(*movie, movie->current);
            (void)movie->send(OBJ_TICK);
            return;
        case tag::expression::frame_rate:
            movie->rate = number;
            apply_play_state(*movie, range);
            if (movie->movie_kind == MovieKind::driver) xmo_driver_set_rate(*movie);
            return;
        // The second property feeds motion_repeat, which apply_play_state turns into the repeat
        // count once the object moves to a point.
        case tag::expression::repeat_count:
        case tag::expression::repeat_count_until:
            (property == tag::expression::repeat_count ? movie->repeat_count : movie->motion_repeat) =
                static_cast<int32_t>(number);
            apply_play_state(*movie, range);
            return;
        case tag::expression::stop_condition:
            // The test keeps a movie that is already finished from being reported again. The flag
            // is set before the report, and the object made inactive, because no further tick is
            // needed to end it.
            if (number != 0 && !movie->finished) {
                movie->finished = true;
                ex_obj_set_active(*movie, false);
                xmo_report_finished(*movie);
            }
            return;
        case tag::expression::layer:
            (void)ex_obj_set_layer(icon, object_kind::display, ex_disp_clamp_layer(icon, static_cast<int32_t>(number)),
                                   LayerTie::keep);
            return;
        default: return;
    }
}

void service_sound() { snd_service(); }

}  // namespace

// xmo_decode_class reads these fields in the same order and widths, so both must change together.
// The renderer, the driver instance and the controller state are not written.
void MovieObject::encode_class(ByteWriter& out) const {
    out.i32(static_cast<int32_t>(movie_kind)).i32(finished ? 1 : 0).i32(resume_frame).i32(stopped ? 1 : 0);
    out.i32(repeat_count).i32(passes).i32(current).i32(last_index).i32(range_start).i32(range_end);
    out.u32(pass_ms).i32(every_frame ? 1 : 0).i32(rate_zero ? 1 : 0);
    stopwatch_encode(out, timer);
    out.u16(0);  // keeps what follows aligned
    out.i32(static_cast<int32_t>(play_mode)).i32(wait ? 1 : 0).f64(rate).i32(motion_repeat).i32(paused ? 1 : 0);
}

// A field added to the class must be added here by hand, or the copy silently keeps its default.
// Bounds and tail are not copied here.
std::unique_ptr<EngineObject> MovieObject::clone_class() const {
    auto copy = std::make_unique<MovieObject>();
    copy->movie_kind = movie_kind;
    copy->finished = finished;
    copy->resume_frame = resume_frame;
    copy->stopped = stopped;
    copy->repeat_count = repeat_count;
    copy->passes = passes;
    copy->current = current;
    copy->last_index = last_index;
    copy->range_start = range_start;
    copy->range_end = range_end;
    copy->pass_ms = pass_ms;
    copy->every_frame = every_frame;
    copy->rate_zero = rate_zero;
    copy->timer = timer;
    copy->last_shown_ms = last_shown_ms;
    copy->play_mode = play_mode;
    copy->wait = wait;
    copy->rate = rate;
    copy->motion_repeat = motion_repeat;
    copy->paused = paused;
    // The renderer is shared and not duplicated, so a frame shown through one object also changes
    // the picture the other draws.
    copy->renderer = renderer;
    copy->instance = instance;
    copy->query_value = query_value;
    copy->controller_available = controller_available;
    copy->controller_wanted = controller_wanted;
    copy->controller_changed = controller_changed;
    copy->controller_height = controller_height;
    copy->option_support = option_support;
    copy->mouse_support = mouse_support;
    copy->command_support = command_support;
    copy->middle_plane = middle_plane;
    copy->sound_on = sound_on;
    copy->palette_taken = palette_taken;
    return copy;
}

// An unknown kind becomes none and an unknown play mode becomes times, so no value outside the
// enumerations gets in. The object comes back without a renderer; OBJ_RESTORE_STATE opens it
// again.
std::unique_ptr<EngineObject> xmo_decode_class(ByteReader& in) {
    auto movie = std::make_unique<MovieObject>();
    const int32_t kind = in.i32();
    movie->movie_kind = kind == 1 || kind == 2 ? static_cast<MovieKind>(kind) : MovieKind::none;
    movie->finished = in.i32() != 0;
    movie->resume_frame = in.i32();
    movie->stopped = in.i32() != 0;
    movie->repeat_count = in.i32();
    movie->passes = in.i32();
    movie->current = in.i32();
    movie->last_index = in.i32();
    movie->range_start = in.i32();
    movie->range_end = in.i32();
    movie->pass_ms = in.u32();
    movie->every_frame = in.i32() != 0;
    movie->rate_zero = in.i32() != 0;
    movie->timer = stopwatch_decode(in);
    in.skip(2);
    const int32_t mode = in.i32();
    movie->play_mode = mode >= 1 && mode <= 5 ? static_cast<MoviePlayMode>(mode) : MoviePlayMode::times;
    movie->wait = in.i32() != 0;
    movie->rate = in.f64();
    movie->motion_repeat = in.i32();
    movie->paused = in.i32() != 0;
    // One check after the last read covers them all; a block that is too short yields no object at
    // all.
    if (!in.ok()) return nullptr;
    return movie;
}

bool xmo_init() {
    state = MovieState{};
    ex_trig_set_apply(TriggerKind::movie, apply_trigger);
    FrameMovie::set_service_hook(service_sound);
    return true;
}

// An object already on the stage is used again with a new sequence number; display_shown fires
// only for a newly created one. The answer is playing, finished or the reason for the failure.
int32_t xmo_start_icon(IconId icon) {
    MovieObject* movie = find_movie(icon);
    if (movie) {
        (void)movie->send(OBJ_ERASE);
        movie->tail.sequence = ex_seq_next();
    } else {
        if (const int32_t failed = create_object(icon); failed != 0) {
            state.layer_icon = 0;
            return failed;
        }
        movie = find_movie(icon);
        movie->tail.sequence = ex_seq_next();
        (void)movie->send(OBJ_INVALIDATE);
        ex_trig_fire_now(TriggerEvent::display_shown, static_cast<int32_t>(icon));
    }
    ex_seq_set_icon_number(icon, movie->tail.sequence);
    recompute(*movie);
    const int32_t result = movie->finished ? movie_start::finished : movie_start::playing;
    (void)ex_perm_sync_reached(sync_mode::started, IconKind::movie, icon);
    ex_wind_update_screen();
    state.layer_icon = 0;
    return result;
}

void xmo_run_icon(IconId icon) {
    const int32_t result = xmo_start_icon(icon);
    // A movie that is finished at once, such as a single frame, must not hold the flowline, since
    // no later step would end the wait.
    if (result == movie_start::playing && nd_get_property(icon, selector::movie::concurrency) == waits_for_movie) {
        ex_kernel_set_state(KernelState::waiting);
    } else if (result != movie_start::playing && result != movie_start::finished) {
        // The flowline goes on past a movie that could not be shown.
        if (result == movie_start::no_memory) ex_report_display_memory(icon);
        (void)ex_perm_sync_reached(sync_mode::started, IconKind::movie, icon);
        (void)ex_perm_sync_reached(sync_mode::finished, IconKind::movie, icon);
    }
    ex_trig_notify(TriggerEvent::media_state, static_cast<int32_t>(icon));
}

void xmo_set_layer_override(IconId icon, int32_t layer) { state = {icon, layer}; }

int32_t ex_movie_handler(IconMessage& message) {
    if (message.code == IconMessageCode::enter) xmo_run_icon(message.icon);
    return 0;
}

// Leaves the kernel's state alone, so the flowline does not wait here even if the icon asks for
// it.
bool xmo_play(IconId icon) {
    if (MovieObject* movie = find_movie(icon)) {
        // Forgetting the current frame makes recompute begin at the start of the range instead of
        // carrying on.
        movie->current = -1;
        recompute(*movie);
        ex_wind_update_screen();
        return !movie->finished;
    }
    return xmo_start_icon(icon) == movie_start::playing;
}

bool xmo_pause(IconId icon, bool pause) {
    MovieObject* movie = find_movie(icon);
    if (!movie) return false;
    DisplayMessage message;
    if (pause) {
        // The message goes out before paused is set, because the object's handler ignores
        // OBJ_PAUSE for a paused movie; on resuming, the flag is cleared first for the same
        // reason.
        message.code = 0;
        (void)movie->send(OBJ_PAUSE, &message);
        movie->paused = true;
    } else if (movie->paused) {
        // The clock is set from the frame on show, so play resumes from that picture. Without this
        // the first tick could jump to another frame.
        clk_sw_command(movie->timer, StopwatchCommand::reset);
        if (movie->pass_ms != 0 && movie->current != movie->range_start) {
            clk_sw_set_elapsed(movie->timer, elapsed_for_frame(*movie, movie->current));
        }
        movie->last_shown_ms = clk_sw_elapsed(movie->timer);
        movie->paused = false;
        message.code = 1;
        (void)movie->send(OBJ_PAUSE, &message);
    }
    return !movie->finished;
}

// Frames count from 1: a movie of 10 accepts 1 to 10, even outside the range being played, and
// refuses 0 and 11.
bool xmo_seek(IconId icon, int32_t frame) {
    MovieObject* movie = find_movie(icon);
    if (!movie) return false;
    const int32_t index = frame - 1;
    if (index < 0 || index > movie->last_index) return false;
    if (movie->movie_kind == MovieKind::driver) {
        xmo_driver_seek(*movie, index);
        ex_wind_update_screen();
        return !movie->finished;
    }
    show_frame(*movie, index);
    clk_sw_command(movie->timer, StopwatchCommand::reset);
    // The clock of a paused movie is halted again after the reset, so that no time runs on while
    // it waits.
    if (movie->paused) clk_sw_command(movie->timer, StopwatchCommand::set_pause_bit0);
    if (movie->pass_ms != 0 && index != movie->range_start) {
        clk_sw_set_elapsed(movie->timer, elapsed_for_frame(*movie, index));
    }
    movie->last_shown_ms = clk_sw_elapsed(movie->timer);
    ex_wind_update_screen();
    // Seeking does not revive a finished movie: the frame is shown, but the answer is false.
    return !movie->finished;
}

int32_t xmo_position(IconId icon) {
    MovieObject* movie = find_movie(icon);
    if (!movie) return 1;
    // A driver plays on by itself, so it is asked where it stands.
    if (movie->movie_kind == MovieKind::driver && movie->instance) movie->current = xmo_driver_current_frame(*movie);
    return movie->current + 1;
}

bool xmo_is_playing(IconId icon) {
    if (icon != 0) {
        const MovieObject* movie = find_movie(icon);
        return movie && !movie->finished;
    }
    // Icon 0 asks about all movies. The walk is stopped at the first one still playing, so a
    // result other than null means that one was found.
    return ex_obj_for_each([](EngineObject& object) {
               const MovieObject* movie = movie_of(object);
               return !(movie && object.tail.kind == object_kind::display && !movie->finished);
           }) != nullptr;
}

// Reads the stored data, so the movie need not be on the stage. Frame data is tried before driver
// data, and the first that exists decides, giving 0 if it is too short.
uint32_t xmo_frame_count(IconId icon) {
    for (const PropertyTag item : {tag::icon::frame_movie, tag::icon::driver_movie}) {
        const PropertyAccess access = nd_lock_prop(lib_resolve_icon(icon), item);
        if (!access) continue;
        ByteReader in{access.data(), 2};
        const uint32_t count = in.u32();
        return in.ok() ? count : 0;
    }
    return 0;
}

int32_t fmv_object_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message) {
    MovieObject* movie = movie_of(base);
    if (!movie) return gfx_group_handler(base, code, message);
    (void)ex_obj_move_keep_size(base, code, message);
    switch (code) {
        case OBJ_DRAW:
            if (message && message->dc) draw(*movie, *message->dc);
            return gfx_group_handler(base, code, message);
        case OBJ_HIT_TEST: return xmo_hit_test(*movie, message);
        case OBJ_SAVE_BOUNDS: {
            const bool motion_mode =
                movie->play_mode == MoviePlayMode::while_moving || movie->play_mode == MoviePlayMode::during_motion;
            // The object's motion may have changed, and in these modes it decides the pass length
            // and whether the movie is finished, so the state is worked out again over the same
            // range.
            if (motion_mode) apply_play_state(*movie, stored_range(*movie));
            return gfx_group_handler(base, code, message);
        }
        case OBJ_TICK: return play_step(*movie);
        case OBJ_HIDE: xmo_report_hidden(*movie); return gfx_group_handler(base, code, message);
        case OBJ_PAUSE:
            // A movie paused through xmo_pause keeps its clock halted, so a general resume message
            // cannot set it going.
            if (message && !movie->paused) {
                clk_sw_command(movie->timer, message->code == 0 ? StopwatchCommand::set_pause_bit0
                                                                : StopwatchCommand::clear_pause_bit0);
            }
            return gfx_group_handler(base, code, message);
        case OBJ_RESTORE_STATE: {
            // The base state is restored first, because the lookup below needs the icon held in
            // the tail.
            const int32_t answer = gfx_group_handler(base, code, message);
            if (const std::optional<MovieData> data = movie_data(movie->tail.icon, tag::icon::frame_movie)) {
                movie->renderer = open_frames(movie->tail.icon, *data);
            }
            // Frame movies alone get here with a renderer. The saved frame is kept if it still
            // lies in the range, unless it is the last one, and the clock is set to match.
            if (movie->renderer) recompute(*movie);
            return answer;
        }
        case OBJ_FREE:
            // Gives up only this object's share; a clone that uses the same renderer can go on
            // drawing.
            movie->renderer.reset();
            ex_trig_remove_icon(movie->tail.icon, TriggerKind::movie);
            return gfx_group_handler(base, code, message);
        default: return gfx_group_handler(base, code, message);
    }
}

}  // namespace qs
