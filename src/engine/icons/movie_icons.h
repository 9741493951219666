// Movie icons: a movie on the stage as the icon's engine object of kind 0. Its play state (range, rate, direction,
// repeat counts, play mode, waiting) is worked out from the icon's options and expression properties, and each tick
// of the motion timer advances it by the clock. Frames stored in the piece are drawn by the frame-movie renderer.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/engine_objects.h"
#include "engine/kernel/kernel.h"
#include "foundation/time/stopwatch.h"
#include "media/movies/frame_movie.h"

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
    int32_t motion_repeat = 0;             // play mode 4's count
    bool paused = false;                   // by MediaPause
    std::shared_ptr<FrameMovie> renderer;  // shared with a copy made when the element moves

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

// The object handler of frame movies.
int32_t fmv_object_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

}  // namespace qs
