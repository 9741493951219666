/*
 * Checks that a picture's bitmap record looks the same whether it is drawn directly or by way of
 * the bitmap cache. The fixture's open() writes a picture in memory and reads it back up to a
 * decoded bitmap record. A test then builds a cache entry from that record, looks it up, which
 * selects its bitmaps into the shared pair, and blits from the pair. The budget test covers the
 * limit on the bytes that an entry may take.
 */
#include "presentation/pictures/cached_bitmaps.h"

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "presentation/pictures/picture_stream.h"
#include "support/picture_images.h"

namespace qs {
namespace {

using gfx::test::Canvas;

constexpr Pixel grey = 0x808080;

class CachedBitmaps : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bc_init(bc_default_capacity)); }
    void TearDown() override { bc_term(); }

    // A picture of one bitmap record, drawn at twice the image's size, with its colour table taken in.
    struct Picture {
        // Declared before the stream that reads them, so they are destroyed after it.
        Bytes bytes;
        std::optional<PigStream> stream;
        PigBitmap bitmap;
    };
    // The destination starts at (1, 1) and doubles the image: 4 x 2 pixels land on {1, 1, 9, 5},
    // which leaves a border of one pixel on a 10 x 6 canvas. A failed assertion in here ends this
    // helper but not the test that called it.
    static void open(Picture& picture, const std::vector<uint32_t>& colors, const Bytes& image, const Bytes& mask) {
        const std::optional<PigImage> decoded = PigImage::decode(image);
        const Rect source{0, 0, decoded->header.width, decoded->header.rows()};
        const Rect destination{1, 1, 1 + 2 * source.width(), 1 + 2 * source.height()};
        picture.bytes = PigWriter(destination).color_table(colors).bitmap(source, destination, image, mask).finish();
        picture.stream = PigStream::over(picture.bytes, 1);
        while (picture.stream->next()) {
            // The table is taken in while the stream stands on its record, and it has to be in
            // place before the bitmap is drawn.
            if (picture.stream->opcode() == pig_op::color_table) (void)pig_apply_color_table(*picture.stream);
            if (picture.stream->opcode() == pig_op::bitmap) {
                ASSERT_EQ(pig_read_bitmap(*picture.stream, picture.bitmap), PigResult::done);
            }
        }
    }

    BitmapDcPair pair_{nullptr};
};

// Every drawing mode gives the same pixels from the cache as from the record.
TEST_F(CachedBitmaps, BlittingAnEntryDrawsWhatTheRecordDraws) {
    const std::vector<uint32_t> white_black{0xFFFFFF, 0x000000, 0x00FF00};
    // The same monochrome image is tried with both orders of the table, since its bits stand for
    // colours through their index.
    const std::vector<uint32_t> black_white{0x000000, 0xFFFFFF};
    const Bytes colour = test::pig_image(8, {"0120", "1100"});
    const Bytes mono = test::pig_image(1, {"0110", "1000"});
    const Bytes mask = test::pig_mask({"##..", "#..."});
    struct Case {
        const char* what;
        std::vector<uint32_t> colors;
        Bytes image;
        Bytes mask;
    };
    const Case kinds[] = {
        {"colour", white_black, colour, {}},
        {"colour with a mask", white_black, colour, mask},
        {"monochrome, white first", white_black, mono, {}},
        {"monochrome, black first", black_white, mono, {}},
        {"monochrome with a mask", white_black, mono, mask},
    };
    DrawAttributes style;
    style.fill_color = rgb(0, 0, 255);
    style.fill_background = rgb(255, 255, 0);
    // Counts on through all kinds and modes, 5 x 5 = 25 entries under key 1, so a lookup cannot
    // find the entry of an earlier round.
    int16_t variant = 0;
    for (const Case& kind : kinds) {
        for (uint8_t mode = 0; mode <= 4; ++mode) {
            const std::string what = std::string(kind.what) + ", mode " + std::to_string(mode);
            Picture picture;
            open(picture, kind.colors, kind.image, kind.mask);
            DrawAttributes in_mode = style;
            in_mode.mode = mode;
            // A grey ground differs from the image and fill colours, so a pixel left alone can be
            // told from a painted one, and modes that combine with the ground show their effect.
            Canvas direct({10, 6}, gfx::PixelFormat::rgb32, grey);
            const PigMask* mask = picture.bitmap.mask ? &*picture.bitmap.mask : nullptr;
            ASSERT_EQ(pig_draw_dib(direct.dc, *picture.stream, in_mode, pig_clip_copy, picture.bitmap.image, mask,
                                   picture.bitmap.source, picture.bitmap.mask_source, picture.bitmap.destination),
                      PigResult::done)
                << what;

            ++variant;
            // A null budget sets no limit.
            ASSERT_EQ(pig_build_cached_bitmap(pair_, *picture.stream, in_mode, picture.bitmap, 1, variant, nullptr),
                      PigResult::done)
                << what;
            // The qualified name is needed because the fixture has the same name and hides the
            // type. The result must stay alive during the blit, as it keeps the entry's bitmaps
            // selected in the pair.
            std::optional<qs::CachedBitmaps> cached = bc_lookup(1, variant, pair_);
            ASSERT_TRUE(cached) << what;
            Canvas blitted({10, 6}, gfx::PixelFormat::rgb32, grey);
            pig_blit_cached(blitted.dc, pig_clip_copy, cached->entry(), pair_);
            for (int32_t y = 0; y < 6; ++y) {
                for (int32_t x = 0; x < 10; ++x) {
                    ASSERT_EQ(blitted.at(x, y), direct.at(x, y)) << what << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(CachedBitmaps, AnEntryOverItsBudgetIsNotMade) {
    Picture picture;
    open(picture, {0xFFFFFF, 0}, test::pig_image(8, {"0110", "1000"}), {});
    // Eight by four pixels on a true-colour screen: four bytes each.
    EXPECT_EQ(pig_cached_bytes({8, 4}, false, 32), 128);
    // At 8 bits a pixel the image takes 8 x 4 = 32 bytes, and the mask at one bit a pixel adds 4.
    EXPECT_EQ(pig_cached_bytes({8, 4}, true, 8), 36);
    // The 4 x 2 image is cached at its drawn size of 8 x 4, which costs 128 bytes, so 127 is one
    // too few and nothing is stored.
    int64_t budget = 127;
    EXPECT_EQ(pig_build_cached_bitmap(pair_, *picture.stream, {}, picture.bitmap, 1, 1, &budget),
              PigResult::over_budget);
    EXPECT_EQ(bc_count(), 0);
    budget = 200;
    EXPECT_EQ(pig_build_cached_bitmap(pair_, *picture.stream, {}, picture.bitmap, 1, 1, &budget), PigResult::done);
    // A successful build takes its cost off the caller's budget: 200 - 128 = 72.
    EXPECT_EQ(budget, 72);
    EXPECT_EQ(bc_count(), 1);
}

}  // namespace
}  // namespace qs
