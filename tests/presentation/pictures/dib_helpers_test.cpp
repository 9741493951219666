/*
 * Tests the helpers that draw packed DIBs, make them from bitmaps and read their colour tables as
 * palettes. One hand-written 2 x 2 image serves as input for drawing, as the expected result of
 * packing, and as the case that has no palette.
 */
#include "presentation/pictures/dib_helpers.h"

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "support/hex.h"

namespace qs {
namespace {

using test::hex;

// A 2 x 2 24-bit DIB: bottom row red, green; top row blue, white.
Bytes two_by_two() {
    // Rows are stored bottom first and pixels as blue, green, red. A row of 2 x 3 = 6 bytes is
    // padded to 8, hence the two zero bytes at its end.
    return hex(
        "28000000 02000000 02000000 0100 1800 00000000 10000000 00000000 00000000 00000000 00000000"
        "0000FF 00FF00 0000"
        "FF0000 FFFFFF 0000");
}

TEST(DibHelpers, DrawsTheSourceCutToTheImage) {
    gfx::test::Canvas canvas({4, 2});
    // The source runs past the right edge: only the right column is there, stretched over the destination.
    ASSERT_TRUE(dib_draw(canvas.dc, two_by_two(), {1, 0, 3, 2}, {0, 0, 4, 2}, gfx::rop::srccopy));
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(3, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(0, 1), 0x00FF00u);

    // A source wholly beside the image still counts as success, unlike the cut-off header below.
    EXPECT_TRUE(dib_draw(canvas.dc, two_by_two(), {2, 0, 4, 2}, {0, 0, 4, 2}, gfx::rop::srccopy));
    EXPECT_FALSE(dib_draw(canvas.dc, hex("28000000"), {0, 0, 2, 2}, {0, 0, 4, 2}, gfx::rop::srccopy));
}

TEST(DibHelpers, BitmapBecomesAPackedDibThatReadsBack) {
    gfx::Bitmap bitmap(gfx::PixelFormat::rgb32, {2, 2});
    // Row 0 is the top one here, and red is the high byte of a pixel, so this is the same image as
    // two_by_two().
    bitmap.row32(0)[0] = 0x0000FF;
    bitmap.row32(0)[1] = 0xFFFFFF;
    bitmap.row32(1)[0] = 0xFF0000;
    bitmap.row32(1)[1] = 0x00FF00;
    const Result<Bytes> packed = dib_from_bitmap(bitmap, 0, 0, nullptr);
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, two_by_two());

    const Result<Bytes> shorter = dib_from_bitmap(bitmap, dib_flag::one_row_shorter, 0, nullptr);
    ASSERT_TRUE(shorter);
    const Result<gfx::PackedDib> top = gfx::PackedDib::decode(*shorter);
    ASSERT_TRUE(top);
    // The row left out is the bottom one: blue and white from the top remain.
    EXPECT_EQ(top->info.header.height, 1);
    EXPECT_EQ(copy_of(top->bits), hex("FF0000 FFFFFF 0000"));

    const Result<Bytes> coded = dib_from_bitmap(bitmap, 1, 8, nullptr);
    ASSERT_TRUE(coded);
    const Result<gfx::PackedDib> eight = gfx::PackedDib::decode(*coded);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->info.header.compression, gfx::DibCompression::rle8);
    EXPECT_EQ(eight->info.colors.size(), 256u);
    // The length of run-length coded data does not follow from width and height, so the header has
    // to state it.
    EXPECT_NE(eight->info.header.image_size, 0u);

    // With 0 for the depth, the bitmap decides: 32-bit pixels were packed as 24 above, and a
    // monochrome bitmap gives 1.
    const Result<Bytes> mono = dib_from_bitmap(gfx::Bitmap(gfx::PixelFormat::mono, {3, 1}), 0, 0, nullptr);
    ASSERT_TRUE(mono);
    EXPECT_EQ(gfx::PackedDib::decode(*mono)->info.header.bit_count, 1);
}

TEST(DibHelpers, PaletteOfAColourTable) {
    const Bytes packed =
        hex("28000000 01000000 01000000 0100 0800 00000000 00000000 00000000 00000000"
            "02000000 00000000 30201000 F0E0D000 00000000");
    const std::shared_ptr<gfx::Palette> palette = dib_palette(packed);
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->size(), 2u);
    // The table stores blue first and the palette red first, so 30 20 10 becomes 0x10, 0x20, 0x30.
    EXPECT_EQ(palette->entry(0), (gfx::PaletteEntry{0x10, 0x20, 0x30, 0}));
    EXPECT_EQ(palette->entry(1), (gfx::PaletteEntry{0xD0, 0xE0, 0xF0, 0}));
    // A 24-bit image without a colour table gives no palette.
    EXPECT_FALSE(dib_palette(two_by_two()));
}

}  // namespace
}  // namespace qs
