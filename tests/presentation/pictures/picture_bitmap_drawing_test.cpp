/*
 * Tests how a picture's bitmap is put on the screen in the different drawing modes, with and
 * without a mask, a colour table or a clip. The draw() helper decodes the image and mask bytes,
 * fills in the attributes and draws at original size, taking the colours from the stream that
 * Colours has prepared. Canvases start out grey, so a pixel that drawing left alone can be told
 * from one painted black or white.
 */
#include "presentation/pictures/picture_bitmap_drawing.h"

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "presentation/pictures/picture_stream.h"
#include "support/picture_images.h"

namespace qs {
namespace {

using gfx::test::Canvas;

constexpr Pixel grey = 0x808080;
// Index 0 is white and index 1 black, so a '1' in the image strings below is a black pixel.
const std::vector<uint32_t> white_black{0xFFFFFF, 0x000000};

// A stream over a picture of one colour table (or none), that table taken in.
struct Colours {
    explicit Colours(const std::vector<uint32_t>& colors) {
        PigWriter writer(Rect{0, 0, 4, 4});
        // An empty list writes no table at all, which is the case of a picture without colours.
        if (!colors.empty()) writer.color_table(colors);
        picture = writer.finish();
        stream = PigStream::over(picture, 1);
        while (stream->next()) {
            if (stream->opcode() == pig_op::color_table) (void)pig_apply_color_table(*stream);
        }
    }
    Bytes picture;
    std::optional<PigStream> stream;
};

PigResult draw(Canvas& canvas, Colours& colours, uint8_t mode, const Bytes& image_bytes, const Bytes& mask_bytes = {},
               ColorRef fill = rgb(255, 0, 0), const PigClip& clip = pig_clip_copy) {
    const std::optional<PigImage> image = PigImage::decode(image_bytes);
    const std::optional<PigMask> mask = mask_bytes.empty() ? std::nullopt : PigMask::decode(mask_bytes);
    // Source, mask source and destination are the same rectangle, so nothing is scaled and image
    // columns match canvas columns.
    const Rect whole{0, 0, image->header.width, image->header.rows()};
    DrawAttributes attributes;
    attributes.mode = mode;
    attributes.fill_color = fill;
    return pig_draw_dib(canvas.dc, *colours.stream, attributes, clip, *image, mask ? &*mask : nullptr, whole, whole,
                        whole);
}

TEST(PictureBitmapDrawing, ModesAndMasks) {
    // Black on the left, white where the mask leaves the image out.
    const Bytes image = test::pig_image(8, {"0100", "1100"});
    const Bytes mask = test::pig_mask({"##..", "##.."});
    Colours colours(white_black);
    struct Case {
        const char* what;
        uint8_t mode;
        Bytes mask;
        const char* expected;
    };
    // In the expected pictures '.' is white, '#' black and 'o' the untouched grey. In mode 3 the
    // black pixel at column 1 of the first row turns white, and the white ones beside it leave the
    // grey: 0100 gives o.oo.
    const Case cases[] = {
        {"mode 0 copies the image", 0, {}, ".#..\n##..\n"},
        {"mode 0 with a mask changes only what the mask covers", 0, mask, ".#oo\n##oo\n"},
        {"mode 1 of a colour image takes its mask", 1, mask, ".#oo\n##oo\n"},
        {"mode 3 whitens what lies under black and keeps the rest", 3, {}, "o.oo\n..oo\n"},
    };
    for (const Case& c : cases) {
        Canvas canvas({4, 2}, gfx::PixelFormat::rgb32, grey);
        EXPECT_EQ(draw(canvas, colours, c.mode, image, c.mask), PigResult::done) << c.what;
        EXPECT_EQ(canvas.picture(), c.expected) << c.what;
    }
}

TEST(PictureBitmapDrawing, ExclusiveOrTwiceRestoresTheScreen) {
    Colours colours(white_black);
    Canvas canvas({4, 2}, gfx::PixelFormat::rgb32, grey);
    const Bytes image = test::pig_image(8, {"0101", "1100"});
    ASSERT_EQ(draw(canvas, colours, 2, image), PigResult::done);
    // This is a black pixel of the image. Combining grey with a plain 0 would change nothing, so
    // black has to act as the inverting colour here.
    EXPECT_NE(canvas.at(1, 0), grey);
    ASSERT_EQ(draw(canvas, colours, 2, image), PigResult::done);
    EXPECT_EQ(canvas.picture(), "oooo\noooo\n");
    EXPECT_EQ(canvas.at(1, 0), grey);
}

// A monochrome bitmap in matte mode is its own mask: only its black pixels show, in the fill colour.
TEST(PictureBitmapDrawing, MonochromeMatteChangesOnlyUnderItsBlackPixels) {
    Colours colours(white_black);
    Canvas canvas({8, 1}, gfx::PixelFormat::rgb32, grey);
    // Columns 2 and 3 are the black ones and come out in the blue fill; the columns on either side
    // keep the grey.
    ASSERT_EQ(draw(canvas, colours, 1, test::pig_image(1, {"00110000"}), {}, rgb(0, 0, 255)), PigResult::done);
    EXPECT_EQ(canvas.at(0, 0), grey);
    EXPECT_EQ(canvas.at(2, 0), 0x0000FFu);
    EXPECT_EQ(canvas.at(3, 0), 0x0000FFu);
    EXPECT_EQ(canvas.at(4, 0), grey);
}

TEST(PictureBitmapDrawing, WithoutColoursOnlyTrueColourImagesDraw) {
    Colours none({});
    Canvas canvas({2, 1}, gfx::PixelFormat::rgb32, grey);
    // An indexed image cannot be drawn without a table: the call reports out_of_memory and leaves
    // the canvas as it was.
    EXPECT_EQ(draw(canvas, none, 0, test::pig_image(8, {"01"})), PigResult::out_of_memory);
    EXPECT_EQ(canvas.at(0, 0), grey);
    EXPECT_EQ(draw(canvas, none, 0, test::pig_image24({{0x123456, 0xABCDEF}})), PigResult::done);
    EXPECT_EQ(canvas.at(0, 0), 0x123456u);
    EXPECT_EQ(canvas.at(1, 0), 0xABCDEFu);
}

TEST(PictureBitmapDrawing, TheClipCutsTheSourceOrRefusesTheBitmap) {
    Colours colours(white_black);
    const Bytes image = test::pig_image(8, {"0101", "1111"});
    Canvas canvas({4, 2}, gfx::PixelFormat::rgb32, grey);
    // A clip gets the shape, writes the part that may be drawn and returns whether there is one.
    const PigClip right_half = [](const Rect& shape, Rect& out) {
        out = shape.intersection({2, 0, 4, 2});
        return !out.empty();
    };
    ASSERT_EQ(draw(canvas, colours, 0, image, {}, rgb(255, 0, 0), right_half), PigResult::done);
    // The image is cut and not squeezed into the half: columns 2 and 3 of 0101 are 01, which gives
    // .# in the first row.
    EXPECT_EQ(canvas.picture(), "oo.#\noo##\n");
    // Refusing the bitmap is no error: the result is still done, and no pixel changes.
    const PigClip nothing = [](const Rect&, Rect&) { return false; };
    Canvas untouched({4, 2}, gfx::PixelFormat::rgb32, grey);
    ASSERT_EQ(draw(untouched, colours, 0, image, {}, rgb(255, 0, 0), nothing), PigResult::done);
    EXPECT_EQ(untouched.picture(), "oooo\noooo\n");
}

}  // namespace
}  // namespace qs
