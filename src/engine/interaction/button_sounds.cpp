#include "engine/interaction/button_sounds.h"

#include <utility>

#include "engine/icons/sound_icons.h"

namespace qs {

bool btn_play_state_sound(ButtonId id, DrawingState state) {
    std::optional<ChunkList> sound = btn_state_sound(id, state);
    if (!sound) return false;
    // No icon owns it and nothing waits for it.
    return snd_play_data(0, std::move(*sound), true, true, SoundConcurrency::concurrent, SoundPlayMode::once);
}

}  // namespace qs
