// Frame movies made for tests: frames given as 8-bit pixels (rows top-down) are stored as the piece keeps them, a
// key frame whole and every other frame as run-length coded differences to the frame before, with the movie data
// item and the frame index written field by field. It is no part of the player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"
#include "support/piece_builder.h"

namespace qs::test {

struct MovieFrame {
    std::vector<uint8_t> pixels;  // width x height colour indices, top row first
    bool key = false;
    std::vector<uint8_t> mask;  // draw mode 1's stored mask (0 transparent, 255 opaque); empty for none
    uint16_t color_table = 0;
};

struct FrameMovieSpec {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<std::vector<ColorRef>> color_tables;  // 256 colours each
    std::vector<MovieFrame> frames;
    // The last frame stored is the wrap frame, from the last frame back to the first, and is not counted.
    bool wrap = false;
    uint32_t palette_hash = 0;
    std::vector<std::vector<uint16_t>> index_tables;  // palette indices, one table per colour table
};

// A Movie icon with its frames; play mode 1 and the given concurrency (0 waits) and draw mode.
IconSpec frame_movie(PieceBuilder& piece, std::string title, const FrameMovieSpec& spec, uint8_t draw_mode = 3,
                     uint8_t concurrency = 0);

}  // namespace qs::test
