// The "Video Setup" dialog: the learner chooses the videodisc player, its serial port and the overlay among the
// devices of the drivers in the program folder, and the choice is tried at once and kept in the settings.
#pragma once

#include <cstdint>

namespace qs {

// Runs the dialog over the main window: 0 when new devices were chosen and opened, 2 when cancelled or when
// there was nothing to choose (video then goes quietly without devices), -1 when the dialog could not be shown.
int32_t vdo_run_setup_dialog();

}  // namespace qs
