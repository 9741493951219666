// Frame movies drawn over what lies below them: each draw mode's pixels, frames applied from the last key frame,
// and the wrap frame that leads from the last frame back to the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/presentation_state.h"
#include "engine/icons/movie_icons.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/display_objects.h"
#include "support/frame_movies.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A playing movie is ticked by a task that is always due, so the player never runs out of work by itself: each
// turn of the player is a few hundred idle steps.
constexpr int idle_steps = 200;

constexpr uint16_t width = 8;
constexpr uint16_t height = 2;
// The left half of the movie lies over black, the right half over the white stage.
constexpr Rect backdrop{0, 0, 4, 2};

const std::vector<ColorRef> palette_colors = {colors::white, colors::black, rgb(255, 0, 0), rgb(0, 0, 255),
                                              rgb(0, 255, 0)};

std::vector<uint8_t> rows(std::vector<uint8_t> row) {
    std::vector<uint8_t> both = row;
    both.insert(both.end(), row.begin(), row.end());
    return both;
}

// Draw mode 1's stored mask: opaque except over white and at x = 1.
std::vector<uint8_t> mask_of(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> mask(pixels.size());
    for (size_t at = 0; at < pixels.size(); ++at) mask[at] = pixels[at] == 0 || at % width == 1 ? 0 : 255;
    return mask;
}

const std::vector<uint8_t> frame_0 = rows({0, 1, 2, 3, 0, 1, 2, 3});
const std::vector<uint8_t> frame_2 = rows({4, 1, 3, 3, 0, 0, 2, 3});
// The wrap frame leads back to the first frame, with a mark at the end so that the test sees it was the one applied.
const std::vector<uint8_t> after_wrap = rows({0, 1, 2, 3, 0, 1, 2, 4});

FrameMovieSpec wrapping_movie() {
    FrameMovieSpec spec;
    spec.width = width;
    spec.height = height;
    std::vector<ColorRef> table(256, colors::black);
    std::copy(palette_colors.begin(), palette_colors.end(), table.begin());
    spec.color_tables.push_back(table);
    for (const auto& pixels : {frame_0, rows({0, 1, 3, 3, 0, 0, 2, 3}), frame_2, after_wrap}) {
        spec.frames.push_back({.pixels = pixels, .mask = mask_of(pixels)});
    }
    spec.frames[0].key = true;
    spec.wrap = true;
    return spec;
}

Pixel colour(uint8_t index) { return pixel_of(palette_colors[index]); }

// What each mode makes of movie pixel `m` (with its mask value) over `below`, by the raster operations it uses.
Pixel expected(uint8_t mode, bool black_transparent, uint8_t index, uint8_t mask, Pixel below) {
    constexpr Pixel white = 0xFFFFFF;
    const Pixel m = colour(index);
    switch (mode) {
        case frame_draw_mode::transparent_by_color:
            if (black_transparent) return (below & (m == 0 ? white : 0)) | m;
            return (below | (m == white ? 0 : white)) & m;
        case frame_draw_mode::transparent_by_mask: return (below | (mask == 0 ? 0 : white)) & m;
        case frame_draw_mode::opaque: return m;
        default: return ~(m ^ below) & white;
    }
}

std::vector<Pixel> expected_row(uint8_t mode, bool black_transparent, const std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> mask = mask_of(pixels);
    std::vector<Pixel> row;
    for (int32_t x = 0; x < width; ++x) {
        const Pixel below = backdrop.contains(Point{x, 0}) ? 0 : 0xFFFFFF;
        row.push_back(
            expected(mode, black_transparent, pixels[static_cast<size_t>(x)], mask[static_cast<size_t>(x)], below));
    }
    return row;
}

std::vector<Pixel> shown_row(Player& player) {
    std::vector<Pixel> row;
    row.reserve(width);
    for (int32_t x = 0; x < width; ++x) row.push_back(player.ui.shown(dsp_window(), {x, 1}) & 0xFFFFFF);
    return row;
}

const FrameMovie& renderer_of(IconId icon) {
    const auto* movie = dynamic_cast<const MovieObject*>(ex_obj_find(icon, object_kind::display));
    EXPECT_NE(movie, nullptr);
    return *movie->renderer;
}

TEST(FrameMovies, EachDrawModeIsPixelExactOverWhatLiesBelowAndAcrossTheWrapFrame) {
    struct Case {
        uint8_t mode;
        bool black_transparent;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE("draw mode " + std::to_string(c.mode) + (c.black_transparent ? " black" : ""));
        PieceBuilder piece;
        piece.root().add(
            display("Backdrop").with_graphics(piece.add_record(PigWriter(backdrop).rectangle(backdrop).finish())));
        const auto movie = piece.root().add(frame_movie(piece, "Clip", wrapping_movie(), c.mode, 1)
                                                .with(selector::movie::black_transparent, c.black_transparent));
        Player player{piece};
        player.run(idle_steps);
        EXPECT_EQ(shown_row(player), expected_row(c.mode, c.black_transparent, frame_0));

        EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 3)"), "");
        player.run(idle_steps);
        EXPECT_EQ(shown_row(player), expected_row(c.mode, c.black_transparent, frame_2));
        const uint32_t applied = renderer_of(movie.id()).frames_applied();

        EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 1)"), "");
        player.run(idle_steps);
        EXPECT_EQ(shown_row(player), expected_row(c.mode, c.black_transparent, after_wrap));
        EXPECT_EQ(renderer_of(movie.id()).frames_applied(), applied + 1) << "the wrap frame alone";
    }
}

TEST(FrameMovies, ASeekBackwardsAppliesTheFramesFromTheKeyFrameBeforeIt) {
    FrameMovieSpec spec = wrapping_movie();
    spec.wrap = false;
    spec.frames.push_back({.pixels = rows({2, 2, 2, 2, 2, 2, 2, 2})});
    spec.frames[2].key = true;
    PieceBuilder piece;
    const auto movie = piece.root().add(frame_movie(piece, "Clip", spec, frame_draw_mode::opaque, 1));
    Player player{piece};
    player.run(idle_steps);
    const FrameMovie& frames = renderer_of(movie.id());
    EXPECT_EQ(frames.frames_applied(), 1u);

    EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 5)"), "");
    player.run(idle_steps);
    EXPECT_EQ(frames.frames_applied(), 4u) << "frames 3, 4 and 5, from the key frame";
    EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 4)"), "");
    player.run(idle_steps);
    EXPECT_EQ(frames.frames_applied(), 6u) << "frames 3 and 4 again";
    EXPECT_EQ(shown_row(player), expected_row(frame_draw_mode::opaque, false, after_wrap));

    EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 4)"), "");
    player.run(idle_steps);
    EXPECT_EQ(frames.frames_applied(), 6u) << "a frame drawn already changes nothing";
}

}  // namespace
}  // namespace qs::test
