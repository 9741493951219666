/*
 * Plays the sounds of icons and buttons through one shared state, `sound`. A start runs from
 * snd_play_icon through snd_play_data, which stops the sound before it, reads the header, arms the
 * triggers, marks the sound as playing and then starts the wave output. The output's end hook,
 * snd_stop and a failed start all meet in snd_end_playing, which lets the flowline go on. An end
 * met inside snd_service is put off to the periodic end task. snd_init comes before the first
 * play, as it installs the hook and the trigger callback.
 */
#include "engine/icons/sound_icons.h"

#include <algorithm>
#include <cmath>

#include "engine/session/session_timing.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/time/stopwatch.h"
#include "foundation/time/tasks.h"
#include "language/language_ids.h"
#include "media/sound/sound_data.h"
#include "media/sound/sound_errors.h"
#include "media/sound/wave_output.h"

namespace qs {

namespace {

// The system variable SoundPlaying, whose watchers hear when a sound starts or ends.
constexpr VariableId sound_playing_variable = variable_id::first_system + 128;
// An end that snd_service puts off can wait about this long before end_task acts on it.
constexpr uint32_t end_task_period_ms = 100;
// Servicing stops this close to the clock's wrap, where the buffers' timing cannot be trusted.
constexpr uint32_t clock_wrap_margin_ms = 100;
// Percent to 16.16.
constexpr double rate_per_percent = 655.36;
constexpr size_t title_capacity = 256;

struct SoundState {
    // True while snd_service is inside the wave output; snd_end_playing then sets end_deferred and
    // does nothing else.
    bool servicing = false;
    bool end_deferred = false;
    TaskId end_task = TaskId::none;
    bool flowline = false;  // the flowline may wait for this sound
    // 0 for a button's sound as well as for none, so `playing` is what tells those two apart.
    IconId playing_icon = 0;
    IconId waited_icon = 0;    // the icon the kernel waits in
    IconId deferred_icon = 0;  // an icon parked until this sound ends
    bool playing = false;
};
SoundState sound;

// Both callers set `playing` first, so a watcher that reads it from here sees the new value.
void notify_changed(IconId icon) {
    ex_trig_notify(TriggerEvent::media_state, static_cast<int32_t>(icon));
    ex_trig_notify(TriggerEvent::variable_changed, sound_playing_variable);
}

SoundConcurrency concurrency_of(IconId icon) {
    return static_cast<SoundConcurrency>(nd_get_property(icon, selector::sound::concurrency));
}

// Sets the state before the output starts, so that snd_end_playing can undo it when the start
// fails. A sound of length 0 is refused before anything changes.
bool snd_begin_playing(IconId icon, bool flowline, SoundConcurrency concurrency, uint32_t total_length) {
    if (total_length == 0) return false;
    sound.playing_icon = icon;
    sound.flowline = flowline;
    sound.playing = true;
    if (flowline && concurrency == SoundConcurrency::wait) {
        ex_kernel_set_state(KernelState::waiting);
        sound.waited_icon = icon;
    }
    notify_changed(icon);
    (void)ex_perm_sync_reached(sync_mode::started, IconKind::sound, icon);
    return true;
}

void snd_end_playing() {
    // snd_service is called in the middle of drawing and waiting loops, where ending a wait or
    // running a parked calculation would re-enter the engine. The flag leaves that work to
    // end_task.
    if (sound.servicing) {
        sound.end_deferred = true;
        return;
    }
    // An end may be reported twice, by the output's hook and by snd_stop; the second call finds
    // nothing playing and returns.
    if (!sound.playing) return;
    const IconId icon = sound.playing_icon;
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::sound, icon);
    // Cleared before the source is released and the flowline goes on, so that code run from there
    // sees no sound playing and a nested snd_stop leaves the output alone.
    sound.playing = false;
    snd_release_source();
    if (sound.flowline) {
        // A button's sound is icon 0, which is never the icon waited in.
        if (icon != 0 && icon == sound.waited_icon) {
            (void)ex_kernel_end_wait(icon);
        } else if (const IconId parked = std::exchange(sound.deferred_icon, 0); parked != 0) {
            if (ex_kernel_media_done()) ex_eval_run_calc(parked);
        }
    }
    notify_changed(icon);
    sound.playing_icon = 0;
    sound.waited_icon = 0;
}

// Either carries out an end that was put off or feeds the output, and stays scheduled while the
// output asks for more service. `servicing` is not set here, so an end reported during this call
// is handled at once.
TaskResult end_task(Task&) {
    if (sound.end_deferred) {
        sound.end_deferred = false;
        snd_end_playing();
    } else if (snd_out_service()) {
        return TaskResult::keep;
    }
    sound.end_task = TaskId::none;
    return TaskResult::remove;
}

void show_error(IconId icon, int32_t code) { snd_show_error(nd_icon_title(icon, title_capacity), code); }

// Converts a copy, as ev_convert works in place and the caller's value is const. A value that
// cannot be converted counts as 0, which the conditions below read as false.
double as_number(const Value& value) {
    Value copy;
    if (!ev_value_copy(copy, value) || !ev_convert(copy, ValueType::real)) return 0;
    return copy.real();
}

// A playback rate in percent as the wave output takes it, from 1 up; a percentage that is not a number (as
// infinity less infinity is) gives the lowest.
uint32_t output_rate(const Value& percent) {
    // 100 percent gives 65536, which is 1.0 in 16.16, and 50 gives 32768. 1.0 must be the first
    // argument: std::max returns the first when a comparison with NaN fails.
    const double rate = std::max(1.0, as_number(percent) * rate_per_percent);
    // The cap keeps the cast defined, since 4e9 is below the 32-bit limit of 4294967295.
    return static_cast<uint32_t>(std::min(rate, 4e9));
}

void apply_trigger(IconId icon, PropertyTag property, const Value& value) {
    const bool playing_this = sound.playing && icon == sound.playing_icon;
    if (property == tag::expression::playback_rate) {
        if (!playing_this) return;
        (void)snd_out_set_rate(output_rate(value));
    } else if (property == tag::expression::begin_condition) {
        if (!playing_this && as_number(value) != 0) (void)snd_play_icon(icon, true);
    } else if (property == tag::expression::play_until) {
        if (playing_this) {
            if (as_number(value) == 0) return;
            (void)snd_stop(false);
            ex_trig_remove(icon, tag::expression::play_until);
        } else if (concurrency_of(icon) != SoundConcurrency::perpetual) {
            // The sound is no longer the one playing, so its end condition has nothing left to
            // stop.
            ex_trig_remove(icon, tag::expression::play_until);
        }
    }
}

}  // namespace

bool snd_init() {
    sound = SoundState{};
    snd_reset_errors();
    if (snd_out_init() != 0) return false;
    snd_out_set_end_hook(snd_end_playing);
    ex_trig_set_apply(TriggerKind::sound, apply_trigger);
    return true;
}

void snd_term() {
    (void)snd_stop(true);
    if (sound.end_task != TaskId::none) task_remove(sound.end_task);
    // The hook goes before the output shuts down, so that snd_out_term cannot call back into
    // snd_end_playing.
    snd_out_set_end_hook(nullptr);
    snd_out_term();
    sound = SoundState{};
}

bool snd_play_icon(IconId icon, bool check_begin) {
    // The sound data comes from the resolved icon, but the conditions, rate and play mode are read
    // from the icon itself.
    auto records = nd_open_chunks(lib_resolve_icon(icon));
    const bool play = !check_begin || ex_eval_bool_property(icon, tag::expression::begin_condition, true);
    const auto mode = static_cast<SoundPlayMode>(nd_get_property(icon, selector::sound::play_mode));
    if (!records) {
        (void)snd_stop(false);
        return false;
    }
    return snd_play_data(icon, std::move(*records), true, play, concurrency_of(icon), mode);
}

bool snd_play_data(IconId icon, ChunkList records, bool flowline, bool play, SoundConcurrency concurrency,
                   SoundPlayMode mode) {
    (void)snd_stop(false);
    // The sound before this one has been stopped by now, even if a check below refuses the new
    // one.
    const bool perpetual = concurrency == SoundConcurrency::perpetual;
    if (!play && !perpetual) return false;
    const std::optional<SoundHeader> header = snd_read_header(records);
    if (!header) {
        show_error(icon, sound_error::bad_header);
        return false;
    }

    int32_t repeat = 1;
    if (mode == SoundPlayMode::times) {
        repeat = ex_eval_int_property(icon, tag::expression::play_times, 1);
        if (repeat <= 0) return false;
    } else if (mode == SoundPlayMode::until) {
        if (!perpetual && ex_eval_bool_property(icon, tag::expression::play_until, false)) return false;
        (void)ex_trig_add(TriggerKind::sound, icon, tag::expression::play_until, trigger_flag::logical);
        // No count is given; the play_until trigger armed above is what stops the sound.
        repeat = -1;
    }
    if (perpetual) {
        (void)ex_trig_add(TriggerKind::sound, icon, tag::expression::begin_condition, trigger_flag::logical);
        (void)ex_trig_add(TriggerKind::sound, icon, tag::expression::playback_rate, 0);
    }
    // A perpetual sound whose begin condition is false waits for its trigger, and is not playing meanwhile.
    if (!play) return false;
    // Must come before the output starts, so that an end reported during the start finds the state
    // filled in.
    if (!snd_begin_playing(icon, flowline, concurrency, header->total_length)) return false;

    snd_set_source(std::move(records), *header);
    if (const int32_t started = snd_out_start(*header, repeat, snd_rate_of_icon(icon)); started != 0) {
        show_error(icon, started);
        snd_end_playing();
        return false;
    }
    if (sound.end_task == TaskId::none) {
        sound.end_task = task_schedule(TaskId::none, nullptr, end_task, end_task_period_ms, sound_task_events);
        if (sound.end_task == TaskId::none) {
            (void)snd_out_stop(false);
            return false;
        }
    }
    return true;
}

int32_t snd_stop(bool force) {
    // Read before the output stops, because the end hook may clear `playing` during that call.
    const bool was_playing = sound.playing;
    int32_t result = 0;
    if (was_playing || force) result = snd_out_stop(force);
    if (was_playing) snd_end_playing();
    return result;
}

IconId snd_current_icon() { return sound.playing ? sound.playing_icon : 0; }

bool snd_is_playing() { return sound.playing; }

// There is one slot, so a second call replaces the icon parked before.
void snd_defer_icon(IconId icon) { sound.deferred_icon = icon; }

void snd_service() {
    if (!sound.playing) return;
    if (clk_now_ms() > UINT32_MAX - clock_wrap_margin_ms) return;
    sound.servicing = true;
    (void)snd_out_service();
    sound.servicing = false;
}

uint32_t snd_rate_of_icon(IconId icon) {
    Value value;
    if (ex_eval_property(icon, tag::expression::playback_rate, value) == no_such_property) return normal_playback_rate;
    return output_rate(value);
}

int32_t ex_sound_handler(IconMessage& message) {
    if (message.code == IconMessageCode::enter) (void)snd_play_icon(message.icon, true);
    return 0;
}

Error ex_sound_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: message.size = 0; break;
        case ModuleCode::save:
        case ModuleCode::end_session:
        case ModuleCode::discard:
        case ModuleCode::pause:
        // Stopping releases an icon that waits for the sound. No case here starts it again on
        // resume, so a pause ends the sound.
        case ModuleCode::window_closing: (void)snd_stop(false); break;
        default: break;
    }
    return Error::none;
}

}  // namespace qs
