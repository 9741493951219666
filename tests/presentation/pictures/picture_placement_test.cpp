/*
 * Places one tiny picture on a canvas in three ways, by moving it, by stretching it and by scaling
 * the device context, and compares the canvas as text. In that text '#' is black, '.' white and
 * 'o' the grey left untouched. Each test gets its own block from checker and has to free it.
 */
#include "presentation/pictures/picture_placement.h"

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "support/picture_images.h"

namespace qs {
namespace {

using gfx::test::Canvas;

constexpr Pixel grey = 0x808080;

// A 2 x 2 picture at (4, 4): black above, white below.
MemHandle checker() {
    return mem_alloc_copy(PigWriter({4, 4, 6, 6})
                              .color_table(std::vector<uint32_t>{0xFFFFFF, 0x000000})
                              .bitmap({0, 0, 2, 2}, {4, 4, 6, 6}, test::pig_image(8, {"11", "00"}))
                              .finish());
}

TEST(PicturePlacement, ClippedAndPlacedInARectangle) {
    const MemHandle picture = checker();
    EXPECT_EQ(pig_get_bounds(picture), (Rect{4, 4, 6, 6}));
    Canvas canvas({6, 4}, gfx::PixelFormat::rgb32, grey);
    // Placed at (2, 1) by a destination two to the right of and one below the clip, which keeps the top row.
    ASSERT_EQ(pig_draw_in_rect(canvas.dc, picture, 1, {4, 4, 6, 5}, {6, 5, 10, 10}), PigResult::done);
    // The destination is 4 x 5, yet the row keeps its width of two: only the distance between the
    // corners, (6 - 4, 5 - 4), is used.
    EXPECT_EQ(canvas.picture(), "oooooo\noo##oo\noooooo\noooooo\n");
    mem_free(picture);
}

TEST(PicturePlacement, StretchedThroughAnOffscreenBitmap) {
    const MemHandle picture = checker();
    Canvas canvas({4, 4}, gfx::PixelFormat::rgb32, grey);
    ASSERT_EQ(pig_draw_stretched(canvas.dc, picture, 1, {4, 4, 6, 6}, {0, 0, 4, 4}), PigResult::done);
    EXPECT_EQ(canvas.picture(), "####\n####\n....\n....\n");
    mem_free(picture);
}

TEST(PicturePlacement, MappingScalesAPictureIntoARectangle) {
    const MemHandle picture = checker();
    Canvas canvas({4, 4}, gfx::PixelFormat::rgb32, grey);
    // Two logical units span four pixels, so everything drawn until the reset is doubled.
    pig_set_mapping(canvas.dc, {0, 0, 4, 4}, {0, 0, 2, 2});
    ASSERT_EQ(pig_draw_clipped(canvas.dc, picture, 1, {0, 0}, {4, 4, 6, 6}), PigResult::done);
    pig_reset_mapping(canvas.dc);
    EXPECT_EQ(canvas.picture(), "####\n####\n....\n....\n");
    // The mapping belongs to the device context and outlasts the drawing call, so it has to be
    // reset explicitly.
    EXPECT_EQ(canvas.dc.map_mode(), gfx::MapMode::text);
    mem_free(picture);
}

}  // namespace
}  // namespace qs
