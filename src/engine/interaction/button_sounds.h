// The sounds of button states: pressing a button plays the sound of its pressed state, once, while the flowline
// goes on.
#pragma once

#include "presentation/buttons/button_record.h"
#include "presentation/buttons/button_table.h"

namespace qs {

// True when a sound started; a state without a sound plays nothing.
bool btn_play_state_sound(ButtonId id, DrawingState state);

}  // namespace qs
