// The sample course's movie file with sound: a little xylophone whose bars light up one after the other, each with
// its own bell-like tone, written as an uncompressed AVI (24-bit frames and 16-bit mono samples, interleaved).
#pragma once

#include <cstdint>

#include "platform/gfx/color.h"
#include "platform/os/bytes.h"

namespace qs::sample {

struct ChimeLook {
    ColorRef paper;
    ColorRef bars;
    ColorRef lit;
    ColorRef ink;
};

inline constexpr uint16_t chime_width = 240;
inline constexpr uint16_t chime_height = 120;
inline constexpr uint32_t chime_frame_rate = 10;  // frames a second
inline constexpr uint32_t chime_frames = 30;
inline constexpr uint32_t chime_sample_rate = 22050;

Bytes chime_movie(const ChimeLook& look);

}  // namespace qs::sample
