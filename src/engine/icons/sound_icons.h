// Sound icons: one sound plays at a time, once, a number of times or until a condition; the flowline waits for it
// or goes on, and a perpetual sound starts whenever its begin condition becomes true. The samples stream through
// the wave output, which the player feeds by polling (snd_service) between its long steps and from a task.
#pragma once

#include <cstdint>

#include "engine/kernel/kernel.h"
#include "engine/session/module_protocol.h"
#include "foundation/flowline/chunk_list.h"
#include "foundation/flowline/node_record.h"

namespace qs {

enum class SoundPlayMode : uint8_t { once = 0, times = 1, until = 2 };
enum class SoundConcurrency : uint8_t { wait = 0, concurrent = 1, perpetual = 2 };

[[nodiscard]] bool snd_init();
void snd_term();

// True when the sound started. Unless `check_begin` is false, the icon's begin condition must be true.
bool snd_play_icon(IconId icon, bool check_begin);
bool snd_play_data(IconId icon, ChunkList records, bool flowline, bool play, SoundConcurrency concurrency,
                   SoundPlayMode mode);
// 0 or the wave output's error.
int32_t snd_stop(bool force);

IconId snd_current_icon();
bool snd_is_playing();
// The icon that the kernel parks until the playing sound ends.
void snd_defer_icon(IconId icon);
// Keeps the wave output fed; long drawing and waiting loops call it between their steps.
void snd_service();
// The icon's playback rate in 16.16.
uint32_t snd_rate_of_icon(IconId icon);

int32_t ex_sound_handler(IconMessage& message);
Error ex_sound_state_handler(ModuleMessage& message);

}  // namespace qs
