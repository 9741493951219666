// Movie icons: a movie on the stage as the icon's engine object of kind 0. Its play state (range, rate, direction,
// repeat counts, play mode, waiting) is worked out from the icon's options and expression properties, and each tick
// of the motion timer advances it by the clock. Frames stored in the piece are drawn by the frame-movie renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/engine_objects.h"
#include "engine/kernel/kernel.h"
#include "foundation/time/stopwatch.h"
#include "media/movies/frame_movie.h"
#include "media/movies/movie_drivers.h"

namespace qs {

enum class MovieKind : int32_t { none = 0, driver = 1, frames = 2 };

// The play modes of a Movie icon.
enum class MoviePlayMode : int32_t { times = 1, until = 2, while_moving = 3, during_motion = 4, user_control = 5 };

// What xmo_start_icon answers.
namespace movie_start {
inline constexpr int32_t no_movie = 1;
inline constexpr int32_t playing = 3;
inline constexpr int32_t finished = 4;
inline constexpr int32_t no_memory = 5;
}  // namespace movie_start

// Rates above this many frames a second play at it.
inline constexpr double highest_movie_rate = 240;

class MovieObject final : public EngineObject {
public:
    static constexpr size_t class_size = 84;

    MovieKind movie_kind = MovieKind::none;
    bool finished = false;
    int32_t resume_frame = -1;
    bool stopped = false;
    int32_t repeat_count = 0;
    int32_t passes = 0;
    int32_t current = -1;  // 0-based; -1 before the first
    int32_t last_index = 0;
    int32_t range_start = 0;  // in the playing direction
    int32_t range_end = 0;
    uint32_t pass_ms = 0;
    bool every_frame = false;
    bool rate_zero = false;
    Stopwatch timer;
    uint32_t last_shown_ms = 0;
    MoviePlayMode play_mode = MoviePlayMode::times;
    bool wait = false;
    double rate = 0;
    int32_t motion_repeat = 0;  // play mode 4's count
    bool paused = false;        // by MediaPause
    // Shared with a copy made when the element moves.
    std::shared_ptr<FrameMovie> renderer;
    // A driver movie's instance, reopened after a restore; what its driver told of it when it opened.
    std::shared_ptr<MovieInstance> instance;
    int32_t query_value = 1;
    bool controller_available = false;
    bool controller_wanted = false;
    bool controller_changed = false;
    int16_t controller_height = 0;
    bool option_support = false;
    bool mouse_support = false;
    bool command_support = false;
    bool middle_plane = false;
    bool sound_on = false;
    bool palette_taken = false;

    size_t class_data_size() const override { return class_size; }
    void encode_class(ByteWriter& out) const override;

protected:
    std::unique_ptr<EngineObject> clone_class() const override;
};

[[nodiscard]] bool xmo_init();
std::unique_ptr<EngineObject> xmo_decode_class(ByteReader& in);

// The kernel step of a Movie icon.
int32_t ex_movie_handler(IconMessage& message);
void xmo_run_icon(IconId icon);
int32_t xmo_start_icon(IconId icon);
void xmo_set_layer_override(IconId icon, int32_t layer);

// The media functions and variables of a Movie icon.
bool xmo_play(IconId icon);
bool xmo_pause(IconId icon, bool pause);
bool xmo_seek(IconId icon, int32_t frame);
int32_t xmo_position(IconId icon);
// Icon 0: any movie on the stage.
bool xmo_is_playing(IconId icon);
uint32_t xmo_frame_count(IconId icon);

// The object handlers of frame movies and of driver movies.
int32_t fmv_object_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message);
int32_t xmo_driver_object_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message);

// Where the movie file of a Movie icon is, from its stored file reference (item 54): its Windows path, or none.
// app/ installs the finder, which knows the running piece's folders.
using MovieFileFinder = std::optional<std::string> (*)(IconId icon, ByteSpan reference);
void xmo_set_file_finder(MovieFileFinder finder);

// The Preload, Unload and GetMovieInstance functions of driver movies; -1 unloads every movie not on the stage.
inline constexpr IconId unload_all_movies = static_cast<IconId>(-1);
bool xmo_preload(IconId icon);
void xmo_unload(IconId icon);
void xmo_unload_all();
int32_t xmo_get_instance(IconId icon);
void xmo_term();

// Shared by the two kinds of movie.
void xmo_recompute(MovieObject& movie);
void xmo_report_finished(MovieObject& movie);
void xmo_report_hidden(MovieObject& movie);
// A movie is hit anywhere in its rectangle.
int32_t xmo_hit_test(MovieObject& movie, DisplayMessage* message);
// A driver movie of the icon opened into the object: 0, a start failure, or none when the icon has no driver movie.
std::optional<int32_t> xmo_open_movie(IconId icon, MovieObject& movie);
bool xmo_apply_driver_state(MovieObject& movie);
int32_t xmo_driver_current_frame(MovieObject& movie);
void xmo_driver_seek(MovieObject& movie, int32_t frame);
void xmo_driver_set_rate(MovieObject& movie);

}  // namespace qs
