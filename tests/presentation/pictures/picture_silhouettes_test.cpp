/*
 * Draws one picture holding a shape, an embedded object and two bitmaps as a black mask, and
 * compares the whole canvas as text.
 */
#include "presentation/pictures/picture_silhouettes.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"
#include "platform/gfx/canvas.h"
#include "presentation/pictures/picture_stream.h"
#include "support/hex.h"
#include "support/picture_images.h"

namespace qs {
namespace {

using gfx::test::Canvas;

// Whatever their colours, shapes, embedded objects and bitmaps turn black on white, moved by the offset.
TEST(PictureSilhouettes, EverythingShownTurnsBlack) {
    const MemHandle picture =
        mem_alloc_copy(PigWriter({0, 0, 12, 4})
                           .fill_color(rgb(0, 255, 0))
                           .pen_color(rgb(255, 0, 0))
                           .draw_mode(1)
                           .rectangle({0, 0, 3, 3})
                           .embedded(pig_op::text_object, {4, 0, 6, 2}, test::hex("00"))
                           .color_table(std::vector<uint32_t>{0x00FF00, 0xFF0000})
                           .bitmap({0, 0, 2, 1}, {7, 0, 9, 1}, test::pig_image(8, {"01"}))
                           .bitmap({0, 0, 2, 1}, {10, 0, 12, 1}, test::pig_image(8, {"11"}), test::pig_mask({"#."}))
                           .finish());
    // One pixel wider and higher than the picture, which makes room for the offset of (1, 1).
    Canvas canvas({13, 5}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ASSERT_EQ(pig_draw_mask(canvas.dc, picture, 1, {1, 1}), PigResult::done);
    // The first bitmap lands on columns 8 and 9. Its pixel of index 0 stays white although the
    // table makes it green, and index 1 turns black. The second has index 1 twice on columns 11
    // and 12, but its mask clears the latter.
    EXPECT_EQ(canvas.picture(),
              ".............\n"
              ".###.##..#.#.\n"
              ".###.##......\n"
              ".###.........\n"
              ".............\n");
    // The offset must be taken back once the mask is drawn.
    EXPECT_EQ(canvas.dc.window_origin(), Point{});
    mem_free(picture);
}

}  // namespace
}  // namespace qs
