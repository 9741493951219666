/*
 * Checks which clicks on a picture count as hits, record by record and down to single bitmap
 * pixels. Pictures are built with PigWriter and tested through click or pig_hit_test, which take
 * both a point and an area around it; pig_hit_dib_pixel is tried directly on coded images. The
 * results are told apart throughout: hit, done for a walk that found nothing, undecided when
 * pixels cannot be read, and errors. Where a picture's bitmap cannot be judged, the expected
 * answer is a hit.
 */
#include "presentation/pictures/picture_hits.h"

#include <gtest/gtest.h>

#include "presentation/pictures/picture_stream.h"
#include "support/hex.h"
#include "support/picture_images.h"
#include "support/piece_records.h"

namespace qs {
namespace {

// A click as the stage sends it: the point, and the point grown by 3 pixels.
PigResult click(ByteSpan picture, Point at, bool ignore_text = true) {
    // For a click at (0, 50) the area is {-3, 47, 4, 54}, so thin outlines and lines can be hit
    // from a few pixels away.
    return pig_hit_test(picture, 1, at, Rect{at.x, at.y, at.x + 1, at.y + 1}.inflated(3, 3), ignore_text);
}

// White and black, the first two colours of the pictures below.
const std::vector<uint32_t> white_black{0xFFFFFF, 0x000000};

TEST(PictureHits, AnUnfilledRectangleIsHitOnItsOutlineOnly) {
    const Bytes outline = PigWriter({0, 0, 100, 100}).fill(false).rectangle({0, 0, 100, 100}).finish();
    EXPECT_EQ(click(outline, {0, 50}), PigResult::hit);
    EXPECT_EQ(click(outline, {99, 99}), PigResult::hit);
    // The area around (50, 50) ends more than 40 pixels from each edge, so only a filled inside
    // could be hit.
    EXPECT_EQ(click(outline, {50, 50}), PigResult::done);
    const Bytes filled = PigWriter({0, 0, 100, 100}).rectangle({0, 0, 100, 100}).finish();
    EXPECT_EQ(click(filled, {50, 50}), PigResult::hit);
    EXPECT_EQ(click(filled, {150, 50}), PigResult::done);
}

TEST(PictureHits, ShapesByKind) {
    const Rect box{0, 0, 100, 60};
    struct Case {
        const char* what;
        Bytes picture;
        Point at;
        PigResult expected;
    };
    // The points for the pie and the arc lie on the figures themselves, so their misses come from
    // the kind of record and not from the place clicked. At (1, 1) the area reaches to (5, 5),
    // which is still outside both the oval and the rounded corner. For the oval that is (45 / 50)²
    // + (25 / 30)² = 1.5, above 1; for the corner of radius 20 it is 2 x (15 / 20)² = 1.125.
    const Case cases[] = {
        {"a rounded rectangle is hit as a rectangle, corners included",
         PigWriter(box).round_rect(box, {40, 40}).finish(),
         {1, 1},
         PigResult::hit},
        {"an oval misses outside its curve", PigWriter(box).oval(box).finish(), {1, 1}, PigResult::done},
        {"an oval hits inside", PigWriter(box).oval(box).finish(), {50, 30}, PigResult::hit},
        {"a pie is never hit",
         PigWriter(box).wedge(pig_op::pie, box, {100, 30}, {50, 0}).finish(),
         {60, 20},
         PigResult::done},
        {"an arc is never hit",
         PigWriter(box).wedge(pig_op::arc, box, {100, 30}, {50, 0}).finish(),
         {99, 30},
         PigResult::done},
        {"a line is hit along its length", PigWriter(box).line({10, 5}, {90, 5}).finish(), {50, 6}, PigResult::hit},
        {"a line misses beside it", PigWriter(box).line({10, 5}, {90, 5}).finish(), {50, 30}, PigResult::done},
        {"a filled polygon is hit inside",
         PigWriter(box).polygon(box, std::vector<Point>{{0, 0}, {100, 0}, {50, 60}}).finish(),
         {50, 20},
         PigResult::hit},
        {"a text object counts only when asked",
         PigWriter(box).embedded(pig_op::text_object, box, test::hex("00")).finish(),
         {50, 30},
         PigResult::done},
    };
    for (const Case& c : cases) EXPECT_EQ(click(c.picture, c.at), c.expected) << c.what;
    const Bytes text = PigWriter(box).embedded(pig_op::text_object, box, test::hex("00")).finish();
    // The same click as in the last case, now with ignore_text off.
    EXPECT_EQ(click(text, {50, 30}, false), PigResult::hit);
}

// A 4 x 2 image, white on the left and black on the right, drawn at (10, 10) twice its size.
Bytes image_picture(uint8_t mode, bool with_table = true, bool with_mask = false) {
    PigWriter writer({10, 10, 18, 14});
    if (with_table) writer.color_table(white_black);
    writer.draw_mode(mode);
    const Bytes image = test::pig_image(8, {"0011", "0011"});
    const Bytes mask = with_mask ? test::pig_mask({"#...", "#..."}) : Bytes{};
    writer.bitmap({0, 0, 4, 2}, {10, 10, 18, 14}, image, mask);
    return writer.finish();
}

TEST(PictureHits, BitmapPixelsShowAsTheDrawingModeLetsThem) {
    // At twice the size (11, 11) shows image column 0 and (16, 12) shows column 3 of the lower
    // row. The area around (11, 11) also reaches x 14, which shows the black column 2, yet a miss
    // is expected: bitmaps are judged by the point, not by the area.
    const Point white{11, 11};
    const Point black{16, 12};
    struct Case {
        const char* what;
        Bytes picture;
        Point at;
        PigResult expected;
    };
    const Case cases[] = {
        {"mode 2: a white pixel misses", image_picture(2), white, PigResult::done},
        {"mode 2: a black pixel hits", image_picture(2), black, PigResult::hit},
        {"mode 3: a white pixel misses", image_picture(3), white, PigResult::done},
        {"mode 4: a white pixel hits, the bitmap being opaque", image_picture(4), white, PigResult::hit},
        {"mode 7: nothing hits", image_picture(7), black, PigResult::done},
        {"mode 0 without a mask: hit anywhere", image_picture(0), white, PigResult::hit},
        {"mode 0 with a mask: its clear pixels miss", image_picture(0, true, true), black, PigResult::done},
        {"mode 0 with a mask: its opaque pixels hit", image_picture(0, true, true), {10, 12}, PigResult::hit},
        {"mode 1 with a mask of a colour image tests the mask", image_picture(1, true, true), black, PigResult::done},
        {"mode 1 without a mask tests the image", image_picture(1), white, PigResult::done},
        {"outside the destination nothing is tested", image_picture(4), {30, 30}, PigResult::done},
        {"without colours an 8-bit image cannot be told from white, and counts", image_picture(2, false), white,
         PigResult::hit},
    };
    for (const Case& c : cases) EXPECT_EQ(click(c.picture, c.at), c.expected) << c.what;
}

TEST(PictureHits, MonochromeImagesTestTheirPixelsInMatteMode) {
    // One bit a pixel, eight pixels in a row at their own size, so the x of a point is the pixel's
    // index: 0 to 5 are white, 6 and 7 black.
    auto picture = [](bool with_table) {
        PigWriter writer({0, 0, 8, 1});
        if (with_table) writer.color_table(white_black);
        return writer.draw_mode(1).bitmap({0, 0, 8, 1}, {0, 0, 8, 1}, test::pig_image(1, {"00000011"})).finish();
    };
    const Rect just_the_point{1, 0, 2, 1};
    EXPECT_EQ(pig_hit_test(picture(true), 1, {1, 0}, just_the_point, true), PigResult::done);
    // Only the point moves to 7 while the area stays on pixel 1, so this hit can come from the
    // point alone.
    EXPECT_EQ(pig_hit_test(picture(true), 1, {7, 0}, just_the_point, true), PigResult::hit);
    // No colour table: the test cannot decide, which is taken as a hit.
    EXPECT_EQ(pig_hit_test(picture(false), 1, {1, 0}, just_the_point, true), PigResult::hit);
}

TEST(PictureHits, ABitmapOfAnotherRecordIsReadFromItAndAMissingOneCountsAsHit) {
    test::PieceRecords records;
    nd_set_records(&records);
    // The referenced record: some bytes of its own, then the image.
    Bytes bitmap_record = test::hex("DEADBEEF");
    const Bytes image = test::pig_image(8, {"0011", "0011"});
    // The image starts after the four bytes of the record, which is the offset 4 that the
    // reference below gives.
    bitmap_record.insert(bitmap_record.end(), image.begin(), image.end());
    records.add(1, {{40, bitmap_record}});
    auto picture = [](uint16_t number) {
        return PigWriter({0, 0, 4, 2})
            .color_table(white_black)
            .draw_mode(2)
            .bitmap_reference(number, {0, 0, 4, 2}, {0, 0, 4, 2}, {0, 0, 4, 2}, -1, 4)
            .finish();
    };
    const Rect at_white{0, 0, 1, 1};
    EXPECT_EQ(pig_hit_test(picture(40), 1, {0, 0}, at_white, true), PigResult::done);
    EXPECT_EQ(pig_hit_test(picture(40), 1, {3, 1}, Rect{3, 1, 4, 2}, true), PigResult::hit);
    // Reading the image out of the other record must not leave that record held after the test.
    EXPECT_EQ(records.held(), 0u);
    // No record 41 was added, so the bitmap cannot be read and the click counts.
    EXPECT_EQ(pig_hit_test(picture(41), 1, {0, 0}, at_white, true), PigResult::hit);
    // The source is a local of this test. The checks above are all EXPECT, which do not return
    // early, so this line is reached even when one fails.
    nd_set_records(nullptr);
}

TEST(PictureHits, TheFirstHitEndsTheTest) {
    // A polygon record without any content is damaged, but that shows only if the walk gets as far
    // as this second shape.
    Bytes picture = PigWriter({0, 0, 10, 10}).rectangle({0, 0, 10, 10}).variable(pig_op::polygon, {}).finish();
    EXPECT_EQ(click(picture, {5, 5}), PigResult::hit);
    EXPECT_EQ(click(picture, {50, 50}), PigResult::damaged) << "the damaged record is reached when nothing is hit";
    // An empty handle is reported as such and is neither a miss nor damage.
    EXPECT_EQ(pig_hit_test(MemHandle::none, 1, {5, 5}, {2, 2, 9, 9}, true), PigResult::no_picture);
}

// Pixels of run-length coded images are found wherever the runs put them.
TEST(PictureHits, PixelTestsReadEveryCompression) {
    auto info_of = [](ByteSpan image) {
        const std::optional<PigImage> decoded = PigImage::decode(image);
        gfx::DibInfo info;
        info.header = decoded->header;
        info.colors = {0xFFFFFF, 0x000000};
        return std::pair{info, decoded->bits};
    };
    // Only the pixel at column 5 of the upper row is black; the checks below take that pixel, the
    // five columns beside it and the pixel under it.
    const Bytes rle8 = test::pig_image(8, {"000001", "000000"}, gfx::DibCompression::rle8);
    const auto [rle8_info, rle8_bits] = info_of(rle8);
    EXPECT_EQ(pig_hit_dib_pixel({5, 0, 6, 1}, rle8_info, rle8_bits), PigResult::hit);
    EXPECT_EQ(pig_hit_dib_pixel({0, 0, 5, 2}, rle8_info, rle8_bits), PigResult::done);
    // Would be a hit if the rows were read upside down.
    EXPECT_EQ(pig_hit_dib_pixel({5, 1, 6, 2}, rle8_info, rle8_bits), PigResult::done);

    // Form 4 in bytes: one row of 16 pixels, a run of one white byte, then a byte with its lowest bit black.
    gfx::DibInfo mono = gfx::DibInfo::make(16, 1, 1);
    mono.header.compression = gfx::DibCompression::mono_rle_bytes;
    // The reverse of the order above: here a set bit is white and a clear one black, so FF is
    // eight white pixels and FE ends in a black one.
    mono.colors = {0x000000, 0xFFFFFF};
    const Bytes form4 = test::hex("01FF 01FE 0001");
    EXPECT_EQ(pig_hit_dib_pixel({0, 0, 15, 1}, mono, form4), PigResult::done);
    EXPECT_EQ(pig_hit_dib_pixel({15, 0, 16, 1}, mono, form4), PigResult::hit);
    // Form 3 in nibbles: two groups of 4 from F then E, high nibble first.
    mono.header.width = 8;
    // On an image of one bit a pixel this compression value selects the runs of nibbles. FE gives
    // 1111 and then 1110, so pixel 7 is the black one.
    mono.header.compression = gfx::DibCompression::bitfields;
    EXPECT_EQ(pig_hit_dib_pixel({0, 0, 7, 1}, mono, test::hex("02FE 0001")), PigResult::done);
    EXPECT_EQ(pig_hit_dib_pixel({7, 0, 8, 1}, mono, test::hex("02FE 0001")), PigResult::hit);

    // The run's count is there but the value after it is missing, so the answer is undecided
    // instead of a miss.
    EXPECT_EQ(pig_hit_dib_pixel({0, 0, 1, 1}, rle8_info, test::hex("05")), PigResult::undecided);
}

}  // namespace
}  // namespace qs
