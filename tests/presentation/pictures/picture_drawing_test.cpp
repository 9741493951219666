/*
 * Draws small pictures onto test canvases, straight from a memory block or through the bitmap
 * cache, and checks pixels, results, record loads and cache entries. The fixture starts the cache
 * and installs a record source for each test. Its draw passes the picture as a block, while
 * draw_cached passes a record number, so store has to put the picture there first. Both hand over
 * the same text callback, which lets the two paths be compared pixel by pixel.
 */
#include "presentation/pictures/picture_drawing.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"
#include "platform/gfx/canvas.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/pictures/cached_pictures.h"
#include "support/hex.h"
#include "support/picture_images.h"
#include "support/piece_records.h"

namespace qs {
namespace {

using gfx::test::Canvas;

constexpr Pixel grey = 0x808080;
constexpr RecordNumber picture_number = 10;
constexpr RecordNumber bitmap_number = 20;
// Images name their colours by position in this table: 0 white, 1 black, 2 red, 3 blue. A row
// "3311" is two blue pixels followed by two black ones.
const std::vector<uint32_t> palette{0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF};

class PictureDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bc_init(bc_default_capacity));
        nd_set_records(&records_);
        // The bitmap record: a few bytes of its own, then a 4 x 4 image of blue and black.
        Bytes bitmap = test::hex("0102030405060708");
        const Bytes image = test::pig_image(8, {"3311", "3311", "1133", "1133"});
        // The image follows eight other bytes, so a reference to this record has to give 8 as the
        // image's offset.
        bitmap.insert(bitmap.end(), image.begin(), image.end());
        records_.add(1, {{bitmap_number, bitmap}});
    }
    void TearDown() override {
        // SetUp handed out the address of a member, so the record source is unhooked here, while
        // records_ still exists.
        nd_set_records(nullptr);
        bc_term();
    }

    // Puts the picture beside the bitmap record in file 1, replacing an earlier picture under the
    // same number.
    void store(const Bytes& picture) { records_.file(1)[picture_number] = picture; }

    // The block lives only for the one call: the request carries its handle, and it is freed once
    // the result is in hand. Without an origin the picture is drawn at its own coordinates.
    PigResult draw(Canvas& canvas, const Bytes& picture, std::optional<Point> origin = std::nullopt,
                   PigClip clip = {}) {
        const MemHandle block = mem_alloc_copy(picture);
        PigDrawRequest request;
        request.dc = &canvas.dc;
        request.picture = block;
        // A bitmap reference gives a record number and no file, so the slot has to be the one
        // SetUp added the bitmap to.
        request.file_slot = 1;
        request.origin = origin;
        request.clip = std::move(clip);
        request.text_object = text_as_a_red_box;
        const PigResult result = pig_draw(request);
        mem_free(block);
        return result;
    }

    // A null canvas becomes a null device context, which is how a test asks for loading without
    // drawing. The budget goes in by address and comes back reduced by what was loaded.
    PigResult draw_cached(Canvas* canvas, uint16_t flags, int64_t* budget = nullptr) {
        PigCacheRequest request;
        request.picture = record_id(1, picture_number);
        request.dc = canvas ? &canvas->dc : nullptr;
        request.text_object = text_as_a_red_box;
        request.flags = flags;
        request.budget = budget;
        return pig_draw_cached(request);
    }

    // Embedded text stands here for what the text objects draw.
    static PigResult text_as_a_red_box(gfx::DeviceContext& dc, const PigEmbeddedObject& object, const PigClip&) {
        (void)dc.fill_rect(object.rect, gfx::Brush::solid(rgb(255, 0, 0)));
        return PigResult::done;
    }

    test::PieceRecords records_;
};

// Opcode 200, a masked RLE8 bitmap, a bitmap of another record and embedded text.
Bytes everything() {
    // Stretched from 4 x 2 to 8 x 4 at (2, 2), each image pixel covers 2 x 2. Column 3 of the
    // lower row lands on x 8 to 9 and y 4 to 5.
    const Bytes rle8 = test::pig_image(8, {"2200", "2211"}, gfx::DibCompression::rle8);
    // A '#' lets the image through and a '.' keeps what is already on the canvas, so only the two
    // red pixels of the upper row show.
    const Bytes mask = test::pig_mask({"##..", "####"});
    // The bounds match the 30 x 20 canvases of the tests, so the coordinates below are canvas
    // pixels too.
    return PigWriter({0, 0, 30, 20})
        .variable(200, test::hex("00000000"))
        .color_table(palette)
        .bitmap({0, 0, 4, 2}, {2, 2, 10, 6}, rle8, mask)
        .bitmap_reference(bitmap_number, {0, 0, 4, 4}, {12, 2, 20, 10}, {0, 0, 4, 4}, -1, 8)
        .embedded(pig_op::text_object, {22, 12, 28, 18}, test::hex("00"))
        .finish();
}

TEST_F(PictureDrawing, DrawsTheSameDirectlyAndThroughTheCache) {
    Canvas direct({30, 20}, gfx::PixelFormat::rgb32, grey);
    ASSERT_EQ(draw(direct, everything()), PigResult::done);
    EXPECT_EQ(direct.at(2, 2), 0xFF0000u) << "the bitmap's red, where the mask lets it show";
    EXPECT_EQ(direct.at(8, 2), grey) << "where the mask keeps the stage";
    // Same image column as (8, 2), since (8 - 2) / 2 = 3, but one image row lower, where the mask
    // is set and the pixel is black.
    EXPECT_EQ(direct.at(8, 5), 0u);
    EXPECT_EQ(direct.at(12, 2), 0x0000FFu) << "the other record's bitmap";
    EXPECT_EQ(direct.at(25, 15), 0xFF0000u) << "the embedded text";

    store(everything());
    // Declared outside the loop because the check after it needs the count taken just before the
    // second pass, when the cache is already filled.
    size_t loads = 0;
    for (int pass = 0; pass < 2; ++pass) {
        loads = records_.loads();
        Canvas cached({30, 20}, gfx::PixelFormat::rgb32, grey);
        ASSERT_EQ(draw_cached(&cached, pig_cache_flag::fill_cache), PigResult::done);
        EXPECT_EQ(cached.picture(), direct.picture()) << "pass " << pass;
        for (int32_t y = 0; y < 20; ++y) {
            for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(cached.at(x, y), direct.at(x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(records_.loads(), loads + 1) << "the second time the picture alone, its bitmaps only blitted";
    EXPECT_EQ(bc_count(), 2) << "one entry a bitmap";
    EXPECT_EQ(records_.held(), 0u);
}

TEST_F(PictureDrawing, FailuresEndThePicture) {
    const Bytes image = test::pig_image(8, {"11"});
    Canvas canvas({4, 4}, gfx::PixelFormat::rgb32, grey);
    // The pixels are indices into a colour table, and no table comes before the bitmap.
    const Bytes no_colours = PigWriter({0, 0, 2, 1}).bitmap({0, 0, 2, 1}, {0, 0, 2, 1}, image).finish();
    EXPECT_EQ(draw(canvas, no_colours), PigResult::out_of_memory);
    const Bytes missing =
        PigWriter({0, 0, 2, 1}).color_table(palette).bitmap_reference(99, {}, {0, 0, 2, 1}, {}, -1, 0).finish();
    EXPECT_EQ(draw(canvas, missing), PigResult::missing_record);
    EXPECT_EQ(draw(canvas, Bytes{}), PigResult::damaged);
    // The bitmaps of the first two pictures would both have covered (0, 0), so grey here shows
    // that neither was painted.
    EXPECT_EQ(canvas.at(0, 0), grey);

    store(everything());
    // One byte less than the picture record takes. The record itself is charged, so the budget
    // gives out before a bitmap reaches the cache.
    int64_t budget = static_cast<int64_t>(everything().size()) - 1;
    EXPECT_EQ(draw_cached(&canvas, pig_cache_flag::keep_within_budget | pig_cache_flag::fill_cache, &budget),
              PigResult::over_budget);
    EXPECT_EQ(bc_count(), 0);
}

TEST_F(PictureDrawing, PreloadingFillsTheCacheWithinItsBudgetAndDrawsNothing) {
    store(everything());
    int64_t budget = 1 << 20;
    ASSERT_EQ(draw_cached(nullptr, pig_cache_flag::keep_within_budget | pig_cache_flag::fill_cache, &budget),
              PigResult::done);
    EXPECT_EQ(bc_count(), 2);
    // The picture record and the two bitmaps of 8 x 4 and 8 x 8 pixels, four bytes each, less a mask's bytes.
    EXPECT_EQ(budget, (1 << 20) - static_cast<int64_t>(everything().size()) - (32 * 4 + 32 / 8) - 64 * 4);
    const size_t loads = records_.loads();
    Canvas canvas({30, 20}, gfx::PixelFormat::rgb32, grey);
    ASSERT_EQ(draw_cached(&canvas, pig_cache_flag::fill_cache), PigResult::done);
    EXPECT_EQ(records_.loads(), loads + 1) << "the picture alone; its bitmaps come from the cache";
}

TEST_F(PictureDrawing, APictureOfOneBitmapIsBlittedWithoutItsRecordTheSecondTime) {
    // The single bitmap fills the bounds of the picture exactly, and nothing else in the picture
    // draws.
    store(PigWriter({12, 2, 20, 10})
              .color_table(palette)
              .bitmap_reference(bitmap_number, {0, 0, 4, 4}, {12, 2, 20, 10}, {0, 0, 4, 4}, -1, 8)
              .finish());
    Canvas first({30, 20}, gfx::PixelFormat::rgb32, grey);
    ASSERT_EQ(draw_cached(&first, pig_cache_flag::fill_cache), PigResult::done);
    const size_t loads = records_.loads();
    Canvas second({30, 20}, gfx::PixelFormat::rgb32, grey);
    ASSERT_EQ(draw_cached(&second, pig_cache_flag::fill_cache), PigResult::done);
    // No load at all, not even of the picture record, whereas the picture of several parts above
    // still costs one load each time.
    EXPECT_EQ(records_.loads(), loads);
    EXPECT_EQ(second.picture(), first.picture());
    EXPECT_EQ(second.at(12, 2), 0x0000FFu);
}

TEST_F(PictureDrawing, OriginClipAndCallerRecords) {
    const Bytes picture = PigWriter({12, 2, 20, 10})
                              .color_table(palette)
                              .bitmap_reference(bitmap_number, {0, 0, 4, 4}, {12, 2, 20, 10}, {0, 0, 4, 4}, -1, 8)
                              .caller_record(0x1234, test::hex("AB"))
                              .finish();
    Canvas placed({10, 10}, gfx::PixelFormat::rgb32, grey);
    // The corner (12, 2) moves to (1, 1), a shift of -11 and -1. Canvas pixel (8, 1) is therefore
    // picture pixel (19, 2), image column (19 - 12) / 2 = 3, which is black.
    ASSERT_EQ(draw(placed, picture, Point{1, 1}), PigResult::done);
    EXPECT_EQ(placed.at(0, 0), grey);
    EXPECT_EQ(placed.at(1, 1), 0x0000FFu) << "the picture's corner at the origin";
    EXPECT_EQ(placed.at(8, 1), 0u);
    // The shift must not stay behind in the device context, or later drawing on it would be
    // displaced.
    EXPECT_EQ(placed.dc.window_origin(), Point{});

    Canvas refused({30, 20}, gfx::PixelFormat::rgb32, grey);
    // A refusal by the clip is no failure: the result is still done, and the canvas equals one
    // never drawn on.
    ASSERT_EQ(draw(refused, picture, std::nullopt, [](const Rect&, Rect&) { return false; }), PigResult::done);
    EXPECT_EQ(refused.picture(), Canvas({30, 20}, gfx::PixelFormat::rgb32, grey).picture());

    std::vector<uint16_t> tags;
    const MemHandle block = mem_alloc_copy(picture);
    // Filled in by hand because draw has no parameter for a caller_record callback.
    PigDrawRequest request;
    request.dc = &refused.dc;
    request.picture = block;
    request.file_slot = 1;
    request.caller_record = [&](ByteSpan record, uint16_t tag, const PigClip&) {
        // The record carries one byte of data, AB. The span is longer because it takes in the
        // fields before the data as well.
        EXPECT_EQ(record.size(), 9u);
        tags.push_back(tag);
    };
    (void)pig_draw(request);
    mem_free(block);
    EXPECT_EQ(tags, std::vector<uint16_t>{0x1234});
}

TEST_F(PictureDrawing, ShapesTakeTheAttributesBeforeThemAndAskTheClip) {
    // Three edges follow from the four points. The fourth, from (1, 8) back up to (1, 1), exists
    // only if the closing flag is set, and (1, 4) lies on it.
    const std::vector<Point> open_square{{1, 1}, {8, 1}, {8, 8}, {1, 8}};
    auto square = [&](uint8_t flags) {
        // Filling is off so that the pixels tested can only be changed by the outline.
        return PigWriter({0, 0, 10, 10}).fill(false).shape_flags(flags).polygon({1, 1, 9, 9}, open_square).finish();
    };
    Canvas closed({10, 10}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ASSERT_EQ(draw(closed, square(shape_flag::close_polygons)), PigResult::done);
    EXPECT_EQ(closed.at(1, 4), 0u) << "the edge back to the first point";
    Canvas open({10, 10}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ASSERT_EQ(draw(open, square(0)), PigResult::done);
    EXPECT_EQ(open.at(1, 4), 0xFFFFFFu);
    EXPECT_EQ(open.at(8, 4), 0u);

    const Bytes filled = PigWriter({0, 0, 10, 10})
                             .pen(false)
                             .fill_color(rgb(0, 0, 255))
                             .rectangle({2, 2, 6, 6})
                             .draw_mode(static_cast<uint8_t>(DrawMode::exclusive_or))
                             .oval({0, 0, 10, 10})
                             .finish();
    Canvas shapes({10, 10}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ASSERT_EQ(draw(shapes, filled, std::nullopt,
                   [](const Rect& shape, Rect& out) {
                       out = shape;
                       // The rectangle is 4 wide and passes; the oval is 10 wide and does not.
                       // Pixel (7, 7) lies inside the oval and outside the rectangle, so it stays
                       // white only if the refusal is honoured.
                       return shape.width() < 10;  // the oval is refused
                   }),
              PigResult::done);
    EXPECT_EQ(shapes.at(3, 3), 0x0000FFu);
    EXPECT_EQ(shapes.at(7, 7), 0xFFFFFFu);

    Bytes header_only = filled;
    // Byte 14 is the low byte of the record count. With the count at 1 the walk stops after the
    // header, though the shape records are still in the bytes.
    header_only[14] = 1;
    Canvas nothing({10, 10}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ASSERT_EQ(draw(nothing, header_only), PigResult::done);
    EXPECT_EQ(nothing.at(3, 3), 0xFFFFFFu);
}

}  // namespace
}  // namespace qs
