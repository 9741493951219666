// The host that the player uses: SDL for windows, input, the cursor, the clipboard and audio.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace qs::host {

// Starts SDL's video, events and (when there is a device) audio. Fails when no display can be had.
Result<std::unique_ptr<Host>> start_sdl_host();

// True when SDL runs without a display that anybody can see (SDL_VIDEODRIVER=dummy), so nobody can answer.
bool sdl_host_is_headless();

}  // namespace qs::host
