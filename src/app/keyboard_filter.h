// The keyboard filter of the main loop: a held Shift or Ctrl goes down once, not in a stream, and a dead key with
// the key that completes it reaches the windows as one composed character, its own key-up swallowed meanwhile.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"

namespace qs {

// Whether a message goes on to translation and dispatch (true) or has been dealt with here (false).
[[nodiscard]] bool app_filter_key_message(const ui::Message& message);

// While a dead key waits for the key that completes it.
bool app_dead_key_pending();

// Start-up: no dead key pending.
void app_reset_key_filter();

}  // namespace qs
