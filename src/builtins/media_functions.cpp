/*
 * Gives scripts five functions that start, pause, seek and release media. Handlers that need a
 * player choose it by the kind of the icon whose id is the first argument, and an icon of another
 * kind is passed over quietly. They keep no state here: what is playing is known to the movie,
 * sound and video engines. Except for GetMovieInstance, each answers 0 whether or not anything
 * happened, so a script learns nothing from the result.
 */
#include "builtins/media_functions.h"

#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/icons/video_window.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "media/video/video_devices.h"

namespace qs {

namespace {

// Id 0 means no icon, so it is answered here and nd_get_kind is not asked about it.
IconKind kind_of(IconId icon) { return icon != 0 ? nd_get_kind(icon) : IconKind::none; }

// A sound started by a function plays beside the flowline, whatever its icon says.
void play_sound(IconId icon) {
    // The data comes from the icon that lib_resolve_icon gives, while the play mode and the
    // identity handed to the player stay those of the icon passed in.
    std::optional<ChunkList> records = nd_open_chunks(lib_resolve_icon(icon));
    if (!records) return;
    const auto mode = static_cast<SoundPlayMode>(nd_get_property(icon, selector::sound::play_mode));
    (void)snd_play_data(icon, std::move(*records), true, true, SoundConcurrency::concurrent, mode);
}

void sf_MediaPlay(std::span<Value> arguments, Value& result) {
    const auto icon = static_cast<IconId>(arguments[0].integer());
    switch (kind_of(icon)) {
        case IconKind::movie: (void)xmo_play(icon); break;
        case IconKind::sound: play_sound(icon); break;
        case IconKind::video:
            // Playing and the control window both depend on the devices being ready; if they are
            // not, the case ends and the script still gets 0.
            if (vdo_ensure_devices(true) != video_result::ready) break;
            vdo_play_icon(icon, false);
            if (nd_get_property(icon, selector::video::control_window) != 0) (void)vdo_create_window(icon);
            break;
        default: break;
    }
    result.set_int(0);
}

void sf_MediaPause(std::span<Value> arguments, Value& result) {
    const auto icon = static_cast<IconId>(arguments[0].integer());
    const bool pause = arguments[1].integer() != 0;
    switch (kind_of(icon)) {
        case IconKind::movie: (void)xmo_pause(icon, pause); break;
        case IconKind::sound:
            // A sound is stopped rather than held, so a second argument of 0 has nothing to resume
            // and does nothing.
            if (pause) (void)snd_stop(false);
            break;
        case IconKind::video:
            if (pause) vdo_player_stop();
            break;
        default: break;
    }
    result.set_int(0);
}

void sf_MediaSeek(std::span<Value> arguments, Value& result) {
    const auto icon = static_cast<IconId>(arguments[0].integer());
    if (kind_of(icon) == IconKind::movie) (void)xmo_seek(icon, arguments[1].integer());
    if (kind_of(icon) == IconKind::video) vdo_seek(arguments[1].integer());
    result.set_int(0);
}

// -1 closes every preloaded movie that is not on the stage.
void sf_Unload(std::span<Value> arguments, Value& result) {
    const auto icon = static_cast<IconId>(arguments[0].integer());
    // The marker for all movies is compared first, so that it is not looked up as if it were an
    // icon.
    if (icon == unload_all_movies || kind_of(icon) == IconKind::movie) xmo_unload(icon);
    result.set_int(0);
}

void sf_GetMovieInstance(std::span<Value> arguments, Value& result) {
    const auto icon = static_cast<IconId>(arguments[0].integer());
    result.set_int(kind_of(icon) == IconKind::movie ? xmo_get_instance(icon) : 0);
}

constexpr SysFuncBinding bindings[] = {
    {"GetMovieInstance", sf_GetMovieInstance},
    {"Unload", sf_Unload},
    {"MediaPlay", sf_MediaPlay},
    {"MediaPause", sf_MediaPause},
    {"MediaSeek", sf_MediaSeek},
};

}  // namespace

std::span<const SysFuncBinding> sf_media_functions() { return bindings; }

}  // namespace qs
