// Movies that a movie driver plays: opening one for a Movie icon's object or ahead of it (Preload), handing the play
// state to the driver, the object handler that passes drawing, the mouse and the play step on to the driver, and
// closing the movie when the object goes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/display/presentation_state.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/session/idle.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/window_table.h"
#include "platform/os/windows_paths.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

// Where the player keeps what the driver tells of a movie in its movie data, {u16 type, u32 frame count, i16 rate,
// i16 width, i16 height, u8 flags}: the frame count and rate, the size, and the flags the piece stored.
constexpr size_t movie_facts_at = 2;
constexpr size_t movie_facts_size = 6;
// The places follow from one another: the facts fill bytes 2 to 7, so the size starts at 2 + 6 = 8
// and the flags at 8 + 4 = 12. A change to one field moves those after it.
constexpr size_t movie_size_at = 8;
constexpr size_t movie_size_size = 4;
constexpr size_t movie_flags_at = 12;

inline constexpr AlertNumber no_movie_driver_alert{101};
// The answer of the alert that silences further missing-driver alerts until xmo_term.
constexpr int dont_show_further_errors = 2;
constexpr uint64_t sound_off = 0;
constexpr uint64_t sound_on = 3;
constexpr uint8_t asks_opened_message = 0x01;

// A preloaded movie stays in the list while its icon shows it, so that the object only forgets it when it goes.
struct PreloadedMovie {
    // Unique in the list, as xmo_preload adds no second entry for an icon.
    IconId icon = 0;
    // Shared with the object that shows the movie. Who closes it is decided by is_preloaded, not
    // by the number of owners.
    std::shared_ptr<MovieInstance> instance;
};

// Shared by all driver movies. xmo_term empties everything here but the finder, which stays set.
struct DriverMovieState {
    std::vector<PreloadedMovie> preloads;
    MovieFileFinder finder = nullptr;
    // The icon whose movie holds the palette, 0 for none. A movie's palette_taken has to agree
    // with it, so both change together in xmo_apply_driver_state and give_back_palette.
    IconId palette_owner = 0;
    bool alerts_off = false;
};
DriverMovieState state;

// Passed to the driver in XmoCreate. Just the low 16 bits of the flag count: 0x10000 clears the
// highlight of the object named by the value, 0x10001 does nothing.
int32_t driver_callback(int32_t flag, int32_t value) {
    if ((flag & 0xFFFF) == 0) ex_wind_set_highlight(static_cast<ObjectId>(value), 0);
    return 0;
}

// The order matters: both messages go through the driver, so it is released last. Their answers
// are ignored, so a driver that refuses one is released all the same.
void close_instance(MovieInstance& instance) {
    if (!instance) return;
    (void)instance.call(XMO_CLOSE_FILE);
    (void)instance.call(XMO_DELETE);
    xmo_release_driver(instance);
}

// Reads through the library link, so a linked icon uses the data of the icon it stands for. The
// functions below that read or write movie data do the same.
std::optional<MovieData> driver_data(IconId icon) {
    const PropertyAccess access = nd_lock_prop(lib_resolve_icon(icon), tag::icon::driver_movie);
    if (!access) return std::nullopt;
    return MovieData::decode(access.data());
}

// Data of 12 bytes or fewer has no flags byte and answers 0, which means that XMO_OPENED is not
// sent.
uint8_t data_flags(IconId icon) {
    const PropertyAccess access = nd_lock_prop(lib_resolve_icon(icon), tag::icon::driver_movie);
    return access && access.length() > movie_flags_at ? access.data()[movie_flags_at] : uint8_t{0};
}

// The player writes what the driver tells of the movie into the movie data, in memory only.
void write_movie_data(IconId icon, int32_t frame_count, double rate) {
    const PropertyAccess access = nd_lock_prop(lib_resolve_icon(icon), tag::icon::driver_movie);
    // The facts end at byte 2 + 6 = 8, so shorter data is left untouched and not written in part.
    if (!access || access.length() < movie_facts_at + movie_facts_size) return;
    ByteWriter out;
    // The rate loses its fraction here, so 29.97 is stored as 29. Four bytes of count and two of
    // rate make up movie_facts_size.
    out.u32(static_cast<uint32_t>(frame_count)).i16(static_cast<int16_t>(rate));
    std::copy_n(out.view().begin(), movie_facts_size, access.data().begin() + movie_facts_at);
}

// Stores the size of the picture alone. Callers take off the controller strip first, because it is
// added again whenever the bounds are worked out from this data.
void write_movie_size(IconId icon, Size size) {
    const PropertyAccess access = nd_lock_prop(lib_resolve_icon(icon), tag::icon::driver_movie);
    if (!access || access.length() < movie_size_at + movie_size_size) return;
    ByteWriter out;
    out.i16(static_cast<int16_t>(size.width)).i16(static_cast<int16_t>(size.height));
    std::copy_n(out.view().begin(), movie_size_size, access.data().begin() + movie_size_at);
}

void report_missing_driver(const std::string& path) {
    if (state.alerts_off) return;
    if (msg_alert(no_movie_driver_alert, path.c_str()) == dont_show_further_errors) state.alerts_off = true;
}

// Creates the driver's instance for the file and opens it (XMO_CREATE, XMO_OPENED and XMO_OPEN_FILE).
bool create_and_open(IconId icon, MovieInstance& instance, const std::string& path) {
    // Each failure on the way undoes as much as was done, so on false the caller has nothing to
    // close.
    if (!xmo_load_driver_table()) return false;
    if (!xmo_find_driver_for_file(instance, path)) {
        report_missing_driver(path);
        return false;
    }
    XmoCreate create{.program_instance = 1,
                     .main_window = static_cast<uint32_t>(wnd_main_window()),
                     .icon = static_cast<int32_t>(icon),
                     .callback = driver_callback,
                     .one = 1,
                     .zero = 0};
    if (instance.call_with(XMO_CREATE, create) != 0) {
        // Creating failed, so there is nothing to close or delete and the driver is simply
        // released; after a failed XMO_OPEN_FILE below, the full close_instance is needed.
        xmo_release_driver(instance);
        return false;
    }
    if ((data_flags(icon) & asks_opened_message) != 0) (void)instance.call(XMO_OPENED);
    const auto host = os::resolve(path);
    // Kept in a variable of its own because XmoOpenFile holds bare pointers, which must stay good
    // during the call. It is empty when the path can't be resolved.
    const std::string host_path = host ? host->host : std::string{};
    XmoOpenFile open{.full_path = path.c_str(), .short_path = host_path.c_str()};
    if (instance.call_with(XMO_OPEN_FILE, open) != 0) {
        close_instance(instance);
        return false;
    }
    return true;
}

std::optional<std::string> find_movie_file(IconId icon) {
    if (!state.finder) return std::nullopt;
    const PropertyAccess access = nd_lock_prop(lib_resolve_icon(icon), tag::icon::movie_file);
    if (!access) return std::nullopt;
    return state.finder(icon, access.data());
}

// Converts both corners and takes the size from the results, so that the rectangle fits the client
// area whatever the conversion does to distances.
Rect client_rect(const Rect& stage) {
    Point from = stage.top_left();
    Point to = stage.bottom_right();
    scr_stage_to_client_pt(from);
    scr_stage_to_client_pt(to);
    return Rect::between(from, to);
}

// When the movie is not shown, the driver gets an empty rectangle and window 0, which takes the
// movie off the presentation window. The movie must have an instance.
void place(MovieObject& movie, bool shown) {
    XmoPlace block{};
    if (shown) {
        const Rect r = client_rect(movie.bounds);
        block = {.rect = {r.left, r.top, r.right, r.bottom}, .window = static_cast<uint32_t>(ex_presentation_window())};
    }
    (void)movie.instance->call_with(XMO_PLACE, block);
}

// The call takes its argument as an integer, so the double travels as its 64 bits unchanged. A
// plain conversion would turn a rate of 0.5 into 0.
uint64_t rate_bits(double rate) { return std::bit_cast<uint64_t>(rate); }

// Asks the driver without changing the movie; follow_frame is what stores the answer. If the
// driver doesn't answer, the last known frame stands.
int32_t current_frame(MovieObject& movie) {
    int32_t frame = movie.current;
    if (movie.instance->call_with(XMO_GET_FRAME, frame) == 0) return frame;
    return movie.current;
}

// The driver's picture reaches the stage only through the object's drawing, so a new frame redraws the object.
void follow_frame(MovieObject& movie) {
    const int32_t frame = current_frame(movie);
    // An unchanged frame costs no redraw, so this can be called on each play step.
    if (frame == movie.current) return;
    movie.current = frame;
    dsp_add_redraw_rect(movie, movie.bounds);
    dsp_request_update();
}

void stop(MovieObject& movie) { (void)movie.instance->call(XMO_STOP, ex_kernel_paused() ? 1 : 0); }

// A movie's own sound takes the wave device, so turning it on stops the sound that plays.
void send_sound(MovieObject& movie, bool on) {
    if (on) (void)snd_stop(false);
    (void)movie.instance->call(XMO_SOUND, on ? sound_on : sound_off);
}

// Leaves the instance open and sound_on unchanged, so that show can bring the movie back with its
// sound as it was.
void hide(MovieObject& movie) {
    stop(movie);
    place(movie, false);
    send_sound(movie, false);
    (void)movie.instance->call(XMO_SHOW, 0);
}

void show(MovieObject& movie) {
    place(movie, true);
    send_sound(movie, movie.sound_on);
    (void)movie.instance->call(XMO_SHOW, 1);
}

// The owner is cleared just when it is this movie's icon, and then another movie can take the
// palette.
void give_back_palette(MovieObject& movie) {
    if (!movie.palette_taken) return;
    movie.palette_taken = false;
    if (state.palette_owner == movie.tail.icon) state.palette_owner = 0;
}

// Compares the instance itself and not the icon, so an object counts as preloaded when it shares
// the very instance in the list.
bool is_preloaded(const std::shared_ptr<MovieInstance>& instance) {
    return std::any_of(state.preloads.begin(), state.preloads.end(),
                       [&](const PreloadedMovie& p) { return p.instance == instance; });
}

// Closed once, whichever of hiding and freeing comes first; a preloaded movie is only forgotten.
void close_movie(MovieObject& movie) {
    // Hiding and freeing both come here; the second finds no instance and returns. Hiding goes
    // before closing because it still sends messages to the driver.
    if (!movie.instance) return;
    hide(movie);
    give_back_palette(movie);
    if (!is_preloaded(movie.instance)) close_instance(*movie.instance);
    movie.instance.reset();
}

// The answer to XMO_QUERY, whose value the player keeps; 1 when the driver does not answer it.
int32_t query(MovieObject& movie) {
    XmoQuery block{};
    return movie.instance->call_with(XMO_QUERY, block) == 0 ? block.value : 1;
}

// A driver that doesn't answer leaves the earlier height in place.
void ask_controller_height(MovieObject& movie) {
    XmoController block{.wanted = movie.controller_wanted ? 1 : 0, .height = 0};
    if (movie.instance->call_with(XMO_CONTROLLER, block) == 0) movie.controller_height = block.height;
}

// The driver's play step, on OBJ_TICK: whether the movie is finished.
int32_t driver_play_step(MovieObject& movie) {
    // Without a presentation window the step reports the movie as finished and leaves its state
    // alone.
    if (ex_presentation_window() == WindowId{}) return 1;
    const bool not_playing = movie.instance->call(XMO_IS_STOPPED) != 0;
    // Any one of the three holds the movie. The stopped flag records that a hold has been dealt
    // with, so the bookkeeping below runs once for each hold and not on every tick.
    const bool held = movie.paused || movie.finished || movie.timer.halted();
    if (not_playing) {
        if (held) {
            if (!movie.stopped) {
                stop(movie);
                movie.resume_frame = current_frame(movie);
                movie.stopped = true;
                // Going on after a hold counts a pass again, so the broken-off one is taken back.
                // With 2 repeats and passes at 1, the hold makes it 0 and going on makes it 1
                // again, which leaves the second pass to come.
                if (movie.repeat_count != 0) movie.passes = std::max(0, movie.passes - 1);
            }
            return 0;
        }
        if (movie.stopped) {
            movie.stopped = false;
            if (movie.repeat_count != 0) ++movie.passes;
        } else if (movie.repeat_count != 0) {
            // The driver stopped by itself, so a pass has ended or none has begun. With 2 repeats,
            // passes goes from 0 to 1 and then to 2 as the passes start, and the next stop
            // finishes the movie. A repeat_count of 0 skips the counting and plays on without end.
            if (movie.passes >= movie.repeat_count) {
                // The frame it stopped on may not have been drawn yet, and stays on the stage.
                follow_frame(movie);
                movie.finished = true;
                xmo_report_finished(movie);
                return 1;
            }
            ++movie.passes;
        }
        if (movie.rate_zero) {
            stop(movie);
            return 0;
        }
        // A negative resume_frame means that there is none and the pass begins at the start of the
        // range; after a hold it goes on from the frame it stopped on.
        const int32_t from = movie.resume_frame >= 0 ? movie.resume_frame : movie.range_start;
        if (movie.instance->call(XMO_SEEK, static_cast<uint64_t>(from)) == 0) {
            // Cleared once the driver has accepted the seek; after a refusal the frame is kept and
            // play does not start.
            movie.resume_frame = -1;
            // The range may run backwards: from 90 to 10 gives forward 0.
            XmoPlayTo play{.target = movie.range_end, .forward = movie.range_start < movie.range_end ? 1 : 0};
            (void)movie.instance->call_with(XMO_PLAY_TO, play);
        }
    } else if (held && !movie.stopped) {
        // The hold came while the driver was still playing, so it is stopped here, with the same
        // bookkeeping as above.
        stop(movie);
        movie.resume_frame = current_frame(movie);
        movie.stopped = true;
        if (movie.repeat_count != 0) movie.passes = std::max(0, movie.passes - 1);
    }
    follow_frame(movie);
    return movie.finished ? 1 : 0;
}

void draw(MovieObject& movie, gfx::DeviceContext& dc) {
    if (!movie.instance || !dc.surface()) return;
    // Multiplied in 64 bits, as a product like 70000 by 70000 doesn't fit in 32. The check comes
    // before the bitmap is made, so an oversized movie takes no memory for it.
    if (int64_t{movie.bounds.width()} * movie.bounds.height() > movie_pixel_limit) return;
    // The driver draws into a bitmap of the movie's size with its corner at 0, 0. The copy to the
    // stage then puts it in place and clips it, so the driver needs to know neither.
    gfx::Bitmap canvas_bitmap(gfx::PixelFormat::rgb32, movie.bounds.size());
    XmoCanvas canvas{.pixels = canvas_bitmap.row32(0),
                     .width = canvas_bitmap.width(),
                     .height = canvas_bitmap.height(),
                     .stride = static_cast<int32_t>(canvas_bitmap.stride())};
    if (canvas_bitmap.empty()) return;
    XmoDraw block{.canvas = &canvas, .rect = {0, 0, canvas.width, canvas.height}};
    // If the driver doesn't draw, nothing is copied and the stage keeps what it had.
    if (movie.instance->call_with(XMO_DRAW, block) != 0) return;
    const gfx::SavedDc saved(dc);
    if (!rl_select_clip(movie.redraw, &movie.bounds, dc)) return;
    gfx::DeviceContext memory = gfx::DeviceContext::compatible_with(dc);
    // Selecting the bitmap takes a shared pointer, so it is moved into one here. The canvas that
    // described it to the driver is not used after this.
    auto shared = std::make_shared<gfx::Bitmap>(std::move(canvas_bitmap));
    (void)memory.select_bitmap(shared);
    (void)dc.bit_blt(movie.bounds.top_left(), movie.bounds.size(), &memory, {}, gfx::rop::srccopy);
    (void)memory.select_bitmap(nullptr);
}

// Answers 1 when the driver took the message, which it says with 0. A movie without mouse support
// answers 0 and the driver is not asked.
int32_t mouse(MovieObject& movie, int32_t message, const DisplayMessage* block) {
    if (!movie.mouse_support || !block) return 0;
    XmoPoint point{block->point.x, block->point.y};
    return movie.instance->call_with(message, point) == 0 ? 1 : 0;
}

}  // namespace

void xmo_set_file_finder(MovieFileFinder finder) { state.finder = finder; }

// Has three outcomes: no value when the icon's data is not that of a driver movie,
// movie_start::no_movie when the file, its driver or its facts can't be had, and 0 when the movie
// is open and its fields are filled in.
std::optional<int32_t> xmo_open_movie(IconId icon, MovieObject& movie) {
    const std::optional<MovieData> data = driver_data(icon);
    if (!data || data->type != MovieData::driver_movie_type) return std::nullopt;
    const auto preloaded =
        std::find_if(state.preloads.begin(), state.preloads.end(), [&](const auto& p) { return p.icon == icon; });
    if (preloaded != state.preloads.end()) {
        // The preloaded instance is already created and open, so finding and opening the file are
        // skipped.
        movie.instance = preloaded->instance;
    } else {
        const std::optional<std::string> path = find_movie_file(icon);
        auto instance = std::make_shared<MovieInstance>();
        if (!path || !create_and_open(icon, *instance, *path)) return movie_start::no_movie;
        movie.instance = std::move(instance);
    }
    XmoMovieInfo info{};
    if (movie.instance->call_with(XMO_MOVIE_INFO, info) != 0) {
        // A preloaded instance stays open, since the list still holds it and would otherwise offer
        // a closed one next time.
        if (!is_preloaded(movie.instance)) close_instance(*movie.instance);
        movie.instance.reset();
        return movie_start::no_movie;
    }
    movie.query_value = query(movie);
    movie.option_support = info.option_support != 0;
    if (movie.option_support) {
        (void)movie.instance->call(XMO_OPTION,
                                   static_cast<uint64_t>(nd_get_property(icon, selector::movie::driver_option)));
    }
    if (info.key_color_wish != 0) {
        XmoKeyColor key{.index = -1, .color = static_cast<uint32_t>(clr_get_key_color())};
        (void)movie.instance->call_with(XMO_KEY_COLOR, key);
    }
    movie.controller_available = info.controller != 0;
    movie.mouse_support = info.mouse_support != 0;
    movie.command_support = info.command_support != 0;
    movie.middle_plane = info.middle_plane != 0;
    movie.controller_wanted = nd_get_property(icon, selector::movie::play_mode) == 5;
    if (movie.controller_available && movie.controller_wanted) ask_controller_height(movie);
    write_movie_data(icon, info.frame_count, info.rate);
    movie.movie_kind = MovieKind::driver;
    // Frames count from 0, so 100 frames end at 99; a count of 0 gives 0 and not -1.
    movie.last_index = std::max(0, info.frame_count - 1);
    movie.sound_on = nd_get_property(icon, selector::movie::plays_sound) != 0;
    const int32_t controller = movie.controller_wanted && movie.controller_available ? movie.controller_height : 0;
    // The controller strip lies below the picture: 320 by 240 with a strip of 16 gives bounds of
    // 320 by 256. They start at the origin, and the caller sets the position.
    movie.bounds = Rect::at({}, {data->width, data->height + controller});
    return 0;
}

bool xmo_apply_driver_state(MovieObject& movie) {
    if (!movie.instance) return false;
    const IconId icon = movie.tail.icon;
    // The value 1 also stands for a driver that doesn't answer, so it leaves controller_available
    // as it was when the movie was opened.
    if (const int32_t value = query(movie); value != 1) {
        movie.controller_available = value != 0;
        if (movie.controller_available) ask_controller_height(movie);
    }
    if (movie.controller_changed) {
        movie.controller_changed = false;
        const std::optional<MovieData> data = driver_data(icon);
        if (data) {
            const int32_t controller = movie.controller_wanted ? movie.controller_height : 0;
            DisplayMessage message;
            // Works from the stored picture size, not from the present bounds, so a strip that
            // comes and goes doesn't add up. The handler of OBJ_SET_RECT takes the strip off again
            // before it stores the size.
            message.rect = Rect::at(movie.bounds.top_left(), {data->width, data->height + controller});
            (void)movie.send(OBJ_SET_RECT, &message);
            (void)movie.send(OBJ_ERASE);
        }
    }
    if (movie.option_support) {
        (void)movie.instance->call(XMO_OPTION,
                                   static_cast<uint64_t>(nd_get_property(icon, selector::movie::driver_option)));
    }
    movie.sound_on = nd_get_property(icon, selector::movie::plays_sound) != 0;
    send_sound(movie, movie.sound_on);
    place(movie, true);
    const bool wants_palette = nd_get_property(icon, selector::movie::takes_palette) != 0;
    // First come, first served: while one movie holds the palette, others that want it go without,
    // and a movie that has it keeps it.
    if (wants_palette && !movie.palette_taken && state.palette_owner == 0) {
        state.palette_owner = icon;
        movie.palette_taken = true;
    } else if (!wants_palette) {
        give_back_palette(movie);
    }
    (void)movie.instance->call(XMO_SET_RATE, rate_bits(movie.rate));
    (void)movie.instance->call(XMO_USE_PALETTE, movie.palette_taken ? 1 : 0);
    // Leaves the movie stopped on its current frame; it is driver_play_step that sets it going. A
    // current frame below 0 is sent as 0.
    if (movie.instance->call(XMO_SEEK, static_cast<uint64_t>(std::max(0, movie.current))) == 0) stop(movie);
    return true;
}

int32_t xmo_driver_current_frame(MovieObject& movie) { return current_frame(movie); }

void xmo_driver_seek(MovieObject& movie, int32_t frame) {
    const bool was_paused = movie.paused;
    if (!was_paused) stop(movie);
    (void)movie.instance->call(XMO_SEEK, static_cast<uint64_t>(frame));
    // Reads back where the driver really is, which may not be the frame asked for, and redraws if
    // that has changed.
    follow_frame(movie);
    if (!was_paused) movie.stopped = true;
}

void xmo_driver_set_rate(MovieObject& movie) { (void)movie.instance->call(XMO_SET_RATE, rate_bits(movie.rate)); }

bool xmo_preload(IconId icon) {
    if (std::any_of(state.preloads.begin(), state.preloads.end(), [&](const auto& p) { return p.icon == icon; })) {
        return true;
    }
    // A movie already on screen shares its open instance with the list and is not opened twice.
    // From then on close_movie merely forgets it, and the list has to close it.
    if (EngineObject* shown = ex_obj_find(icon, object_kind::display)) {
        auto* movie = dynamic_cast<MovieObject*>(shown);
        if (!movie || !movie->instance) return false;
        state.preloads.push_back({icon, movie->instance});
        return true;
    }
    const std::optional<MovieData> data = driver_data(icon);
    if (!data || data->type != MovieData::driver_movie_type) return false;
    const std::optional<std::string> path = find_movie_file(icon);
    auto instance = std::make_shared<MovieInstance>();
    if (!path || !create_and_open(icon, *instance, *path)) return false;
    state.preloads.push_back({icon, std::move(instance)});
    return true;
}

// Takes one icon, or unload_all_movies for the whole list. Entries whose instance is on screen are
// passed over in both cases and stay in the list.
void xmo_unload(IconId icon) {
    for (auto at = state.preloads.begin(); at != state.preloads.end();) {
        const auto* shown = dynamic_cast<const MovieObject*>(ex_obj_find(at->icon, object_kind::display));
        const bool on_screen = shown && shown->instance == at->instance;
        if ((icon != unload_all_movies && at->icon != icon) || on_screen) {
            ++at;
            continue;
        }
        // Closed before the entry goes, because erasing it may drop the last pointer to the
        // instance.
        close_instance(*at->instance);
        at = state.preloads.erase(at);
    }
}

void xmo_unload_all() { xmo_unload(unload_all_movies); }

// Looks in the list first and then at the icon's display object. Without an open instance, or when
// the driver gives no handle, the answer is 0.
int32_t xmo_get_instance(IconId icon) {
    MovieInstance* instance = nullptr;
    for (PreloadedMovie& preloaded : state.preloads) {
        if (preloaded.icon == icon) instance = preloaded.instance.get();
    }
    if (!instance) {
        if (auto* movie = dynamic_cast<MovieObject*>(ex_obj_find(icon, object_kind::display))) {
            instance = movie->instance.get();
        }
    }
    int32_t handle = 0;
    if (!instance || !*instance || instance->call_with(XMO_GET_HANDLE, handle) != 0) return 0;
    return handle;
}

void xmo_term() {
    // The instances are closed while the driver table is still there; it is freed last. Unlike
    // xmo_unload, this doesn't pass over movies on screen.
    for (PreloadedMovie& preloaded : state.preloads) close_instance(*preloaded.instance);
    state.preloads.clear();
    state.palette_owner = 0;
    state.alerts_off = false;
    xmo_free_driver_table();
}

int32_t xmo_driver_object_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message) {
    auto* movie = dynamic_cast<MovieObject*>(&base);
    if (!movie) return gfx_group_handler(base, code, message);
    switch (code) {
        case OBJ_DRAW:
            // The movie's picture is drawn first, and the group handler follows whether or not the
            // driver drew anything.
            if (message && message->dc) draw(*movie, *message->dc);
            return gfx_group_handler(base, code, message);
        case OBJ_HIT_TEST: return xmo_hit_test(*movie, message);
        case OBJ_MOUSE_MOVE: return mouse(*movie, XMO_MOUSE_MOVE, message);
        case OBJ_CURSOR_HIT: {
            if (!message || !movie->bounds.contains(message->point) || !movie->mouse_support) return 0;
            XmoPoint point{message->point.x, message->point.y};
            // Unlike in mouse, the driver's answer is itself the result here and goes back in the
            // message. An icon with its driver option set answers -2 instead, though the driver
            // has still been told of the move.
            int32_t answer = movie->instance->call_with(XMO_MOUSE_MOVE, point);
            if (movie->option_support && nd_get_property(movie->tail.icon, selector::movie::driver_option) != 0) {
                answer = -2;
            }
            message->result = answer;
            return answer != 0 ? 1 : 0;
        }
        case OBJ_MOUSE_UP: return mouse(*movie, XMO_MOUSE_UP, message);
        case OBJ_MOUSE_DOWN:
            return mouse(*movie, message && message->code != 0 ? XMO_DOUBLE_CLICK : XMO_MOUSE_DOWN, message);
        case OBJ_RBUTTON_DOWN: return mouse(*movie, XMO_RIGHT_DOWN, message);
        case OBJ_RBUTTON_UP: return mouse(*movie, XMO_RIGHT_UP, message);
        case OBJ_MBUTTON_DOWN: return mouse(*movie, XMO_MIDDLE_DOWN, message);
        case OBJ_MBUTTON_UP: return mouse(*movie, XMO_MIDDLE_UP, message);
        case OBJ_RBUTTON_DOUBLE: return mouse(*movie, XMO_RIGHT_DOUBLE, message);
        case OBJ_MBUTTON_DOUBLE: return mouse(*movie, XMO_MIDDLE_DOUBLE, message);
        case OBJ_SET_RECT: {
            if (!message) return 0;
            const Size before = movie->bounds.size();
            const int32_t answer = gfx_group_handler(base, code, message);
            // Comes after the group handler, because place reads the new bounds.
            if (movie->instance) place(*movie, true);
            // A mere move writes nothing. On a change of size the strip comes off first: bounds
            // 256 high with a strip of 16 store 240.
            if (movie->bounds.size() != before) {
                const int32_t controller = movie->controller_wanted ? movie->controller_height : 0;
                write_movie_size(movie->tail.icon, {movie->bounds.width(), movie->bounds.height() - controller});
            }
            return answer;
        }
        case OBJ_FREE:
            // The driver's movie is closed before the group handler deals with the object itself.
            close_movie(*movie);
            ex_trig_remove_icon(movie->tail.icon, TriggerKind::movie);
            return gfx_group_handler(base, code, message);
        case OBJ_TICK: return driver_play_step(*movie);
        case OBJ_HIDE:
            close_movie(*movie);
            xmo_report_hidden(*movie);
            return gfx_group_handler(base, code, message);
        case OBJ_WINDOW_CLOSING:
            // The instance stays open while the window is away, unlike on OBJ_HIDE, so
            // OBJ_WINDOW_SHOWN can show the same movie again.
            if (movie->instance) hide(*movie);
            return gfx_group_handler(base, code, message);
        case OBJ_WINDOW_SHOWN:
            if (movie->instance && movie->has(object_flag::shown)) show(*movie);
            return gfx_group_handler(base, code, message);
        case OBJ_KEY_DOWN:
        case OBJ_FOCUS_HIGHLIGHT:
        case OBJ_KEY_UP:
        case OBJ_CHAR:
            if (!movie->command_support) return gfx_group_handler(base, code, message);
            // The driver's code is found by distance from the first key message, so both sets of
            // codes must run in the same order. The message travels as a pointer in the integer
            // argument.
            return movie->instance->call(static_cast<int32_t>(XMO_KEY_DOWN + (code - OBJ_KEY_DOWN)),
                                         static_cast<uint64_t>(reinterpret_cast<uintptr_t>(message)));
        case OBJ_PAUSE: {
            if (!message || movie->paused) return gfx_group_handler(base, code, message);
            const bool resume = message->code != 0;
            if (ex_kernel_paused() || resume) (void)movie->instance->call(XMO_PAUSED, ex_kernel_paused() ? 1 : 0);
            // The timer can be halted for more than one reason, and this message changes just one
            // of them. Comparing before and after shows whether the movie really stops or goes on.
            const bool was_halted = movie->timer.halted();
            clk_sw_command(movie->timer,
                           resume ? StopwatchCommand::clear_pause_bit0 : StopwatchCommand::set_pause_bit0);
            // Applies the change at once and doesn't wait for the next tick.
            if (was_halted != movie->timer.halted()) (void)driver_play_step(*movie);
            return gfx_group_handler(base, code, message);
        }
        case OBJ_SAVE_STATE: return 0;
        case OBJ_RESTORE_STATE: {
            const int32_t answer = gfx_group_handler(base, code, message);
            // Emptied first, so that the object holds no instance if the movie can't be opened
            // again.
            movie->instance.reset();
            // Opening sizes the movie from its data; it stays where it was shown.
            const Point shown_at = movie->bounds.top_left();
            // An empty answer is not equal to 0, so an icon that no longer has a driver movie is
            // passed over just like one whose file can't be opened.
            if (xmo_open_movie(movie->tail.icon, *movie) == 0) {
                movie->bounds = Rect::at(shown_at, movie->bounds.size());
                xmo_recompute(*movie);
            }
            return answer;
        }
        default: return gfx_group_handler(base, code, message);
    }
}

}  // namespace qs
