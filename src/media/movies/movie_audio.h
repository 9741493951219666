// The audio output that the player lends to movie drivers: each stream a movie opens is a wave device of its own,
// fed with the driver's samples in buffers that are given back as they are heard.
#pragma once

#include "quillscape/movie_driver.h"

namespace qs {

const XmoAudioOutput& xmo_audio_output();
// Closes every stream a driver left open (when drivers are freed).
void xmo_close_audio_streams();

}  // namespace qs
