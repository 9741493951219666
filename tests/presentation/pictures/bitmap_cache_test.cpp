/*
 * Tests the bitmap cache through its bc_ functions, whose state is shared by the whole program, so
 * the fixture starts the cache before a test and ends it afterwards. Time is a counter that
 * insert() and cached() move on by one tick, which gives entries distinct ages and makes the order
 * of eviction predictable.
 */
#include "presentation/pictures/bitmap_cache.h"

#include <gtest/gtest.h>

#include "platform/os/clock.h"

namespace qs {
namespace {

class BitmapCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock source captures this fixture, so TearDown has to put the previous one back
        // before the fixture is destroyed.
        previous_ = os::set_clock_source([this] { return now_; });
        ASSERT_TRUE(bc_init(bc_default_capacity));
    }
    void TearDown() override {
        bc_term();
        os::set_clock_source(previous_);
    }

    // An entry of a picture's bitmap, inserted at the next tick.
    bool insert(int32_t key, int16_t variant, Size size = {8, 2}, bool with_mask = false) {
        ++now_;
        BitmapCacheEntry entry;
        entry.key = key;
        entry.variant = variant;
        entry.image = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size);
        if (with_mask) entry.mask = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::mono, size);
        entry.source = Rect::at({}, size);
        return bc_insert(std::move(entry));
    }
    // Asking is not neutral: a successful lookup also makes the entry the most recently used. The
    // bitmaps it selects are let go again on return.
    bool cached(int32_t key, int16_t variant) {
        ++now_;
        return bc_lookup(key, variant, pair_).has_value();
    }

    uint32_t now_ = 1000;
    os::ClockSource previous_;
    BitmapDcPair pair_{nullptr};
};

TEST_F(BitmapCache, FullCacheDropsTheLeastRecentlyUsedEntry) {
    for (int32_t key = 1; key <= bc_default_capacity; ++key) ASSERT_TRUE(insert(key, 1));
    ASSERT_TRUE(cached(1, 1));  // now the second is the oldest
    ASSERT_TRUE(insert(bc_default_capacity + 1, 1));
    EXPECT_EQ(bc_count(), bc_default_capacity);
    EXPECT_TRUE(cached(1, 1));
    EXPECT_FALSE(cached(2, 1));
    EXPECT_TRUE(cached(3, 1));
    EXPECT_TRUE(cached(bc_default_capacity + 1, 1));
}

TEST_F(BitmapCache, SameKeyAndVariantReplacesTheEntry) {
    ASSERT_TRUE(insert(7, 1, {8, 2}));
    EXPECT_EQ(bc_total_bytes(), 8 * 4 * 2);
    ASSERT_TRUE(insert(7, 1, {8, 4}, true));
    EXPECT_EQ(bc_count(), 1);
    // The new entry's bytes replace the old 64: 8 x 4 pixels of 4 bytes are 128, and the mask adds
    // 4 rows of 4 bytes, 144 in all.
    EXPECT_EQ(bc_total_bytes(), 8 * 4 * 4 + 4 * 4);
    // Keys sort as signed numbers; a negative one is found like any other.
    ASSERT_TRUE(insert(-5, 1));
    EXPECT_TRUE(cached(-5, 1));
    EXPECT_TRUE(cached(7, 1));
}

TEST_F(BitmapCache, FreeingBytesDropsOldestFirstAndNothingForNoBytes) {
    ASSERT_TRUE(insert(1, 1));
    ASSERT_TRUE(insert(2, 1));
    ASSERT_TRUE(insert(3, 1));
    EXPECT_EQ(bc_free_bytes(0), 0);
    EXPECT_EQ(bc_count(), 3);
    // Entries are dropped whole. The first gives 64 bytes, one short of 65, so a second goes too
    // and 128 is reported.
    EXPECT_EQ(bc_free_bytes(65), 128);
    EXPECT_FALSE(cached(1, 1));
    EXPECT_FALSE(cached(2, 1));
    EXPECT_TRUE(cached(3, 1));
    EXPECT_EQ(bc_total_bytes(), 64);
    EXPECT_TRUE(bc_clear());
    // Clearing reports whether there was something to drop, so the second call returns false.
    EXPECT_FALSE(bc_clear());
    EXPECT_EQ(bc_total_bytes(), 0);
}

TEST_F(BitmapCache, FirstBitmapOfAPictureBecomesTheWholePicture) {
    ASSERT_TRUE(insert(9, 0, {1, 1}));
    ASSERT_TRUE(insert(9, 1, {3, 3}));
    ASSERT_TRUE(insert(9, 2, {2, 2}));
    // Variant 1 takes the place of variant 0, which leaves two of three entries; the size 3 x 3
    // tells which bitmap survived.
    bc_promote_whole(9);
    EXPECT_EQ(bc_count(), 2);
    EXPECT_FALSE(cached(9, 1));
    const std::optional<CachedBitmaps> whole = bc_lookup(9, 0, pair_);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->entry().image->size(), (Size{3, 3}));
}

TEST_F(BitmapCache, LookupSelectsTheBitmapsForAsLongAsItIsHeld) {
    ASSERT_TRUE(insert(4, 1, {5, 6}, true));
    {
        const std::optional<CachedBitmaps> held = bc_lookup(4, 1, pair_);
        ASSERT_TRUE(held);
        EXPECT_EQ(pair_.image.bitmap(), held->entry().image);
        EXPECT_EQ(pair_.mask.bitmap(), held->entry().mask);
    }
    // Once the held result is gone, the pair has its placeholders selected again.
    EXPECT_EQ(pair_.image.bitmap(), pair_.image_placeholder);
    EXPECT_EQ(pair_.mask.bitmap(), pair_.mask_placeholder);
}

TEST_F(BitmapCache, CacheThatIsOffTakesNothing) {
    BitmapCacheEntry without_image;
    EXPECT_FALSE(bc_insert(without_image));
    // A capacity of 0 turns the cache off, and then even an entry with an image is refused.
    ASSERT_TRUE(bc_init(0));
    EXPECT_FALSE(bc_is_enabled());
    EXPECT_FALSE(insert(1, 1));
    EXPECT_FALSE(cached(1, 1));
}

}  // namespace
}  // namespace qs
