// The sound's wave output: a ring of buffers that is filled from the playing sound's records, decoded where the
// sound is compressed, written to the wave device and refilled by polling; the device stays open for five seconds
// after a sound so that the next one of the same format starts at once. A playback rate that the device cannot
// set itself is emulated by opening the device at another sample rate.
#pragma once

#include <cstdint>
#include <functional>

#include "media/sound/sound_header.h"
#include "platform/audio/wave_out.h"

namespace qs {

// Results besides the wave device's own: its MMSYSERR and WAVERR values.
namespace wave_result {
inline constexpr int32_t ok = 0;
inline constexpr int32_t not_ready = 3;
inline constexpr int32_t no_device = 6;
inline constexpr int32_t no_memory = 7;
inline constexpr int32_t bad_format = 32;
inline constexpr int32_t data_failed = -1;  // the sound's bytes could not be read or decoded
}  // namespace wave_result

// The bits of the tasks of the sound layer, which every idle loop runs.
inline constexpr uint16_t sound_task_events = 4;

// The playback rate in 16.16 that plays a sound as recorded.
inline constexpr uint32_t normal_playback_rate = 0x10000;

[[nodiscard]] int32_t snd_out_init();
void snd_out_term();
// Called whenever the output ends a sound: by running out, by a stop, or by an error.
void snd_out_set_end_hook(std::function<void()> end);

// Starts the sound whose source was set (sound_data.h), played `repeat` times (-1 for ever) at the rate.
[[nodiscard]] int32_t snd_out_start(const SoundHeader& header, int32_t repeat, uint32_t rate);
// Refills what has played; false when nothing plays or the sound ended by an error.
bool snd_out_service();
[[nodiscard]] int32_t snd_out_stop(bool force);
[[nodiscard]] int32_t snd_out_set_rate(uint32_t rate);
// Ends an endless sound after what is queued, as an until-condition that became true does.
void snd_out_end_repeats();

// The format the device is opened with, given the emulated rate (0 none).
audio::WaveFormat snd_wo_make_format(const SoundHeader& header, uint32_t emulated_rate);

// What the output's settings and state came to, for the player's diagnostics and tests.
struct WaveOutFacts {
    uint32_t wanted_buffers = 0;
    uint32_t buffer_size = 0;
    bool device_open = false;
    audio::WaveFormat format;
    uint32_t emulated_rate = 0;
};
WaveOutFacts snd_out_facts();

}  // namespace qs
