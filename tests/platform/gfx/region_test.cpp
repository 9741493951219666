/*
 * Checks Region as a set of pixels under half-open rectangles: combining two regions, asking what
 * one covers, and null and shifted regions. The tests build regions from plain Rects and compare
 * kind, bounds, area or membership with values worked out by hand.
 */
#include "platform/gfx/region.h"

#include <gtest/gtest.h>

namespace qs::gfx {
namespace {

TEST(Region, CombinesAsSetsOfPixels) {
    const Region a{Rect{0, 0, 4, 4}};
    const Region b{Rect{2, 2, 6, 6}};
    struct Case {
        RegionOp op;
        RegionKind kind;
        Rect bounds;
        int pixels;
    };
    const Case cases[] = {
        {RegionOp::intersect, RegionKind::simple, {2, 2, 4, 4}, 4},
        {RegionOp::unite, RegionKind::complex, {0, 0, 6, 6}, 28},
        {RegionOp::exclusive_or, RegionKind::complex, {0, 0, 6, 6}, 24},
        {RegionOp::subtract, RegionKind::complex, {0, 0, 4, 4}, 12},
        {RegionOp::copy, RegionKind::simple, {0, 0, 4, 4}, 16},
    };
    for (const Case& c : cases) {
        const Region result = a.combined(b, c.op);
        EXPECT_EQ(result.kind(), c.kind) << static_cast<int>(c.op);
        EXPECT_EQ(result.bounds(), c.bounds) << static_cast<int>(c.op);
        int pixels = 0;
        // The areas add up to the pixel count only while the rectangles are disjoint. For unite
        // that is 16 + 16 - 4 = 28; listing the shared 2 by 2 corner twice would give 32.
        for (const Rect& r : result.rects()) pixels += r.width() * r.height();
        EXPECT_EQ(pixels, c.pixels) << static_cast<int>(c.op);
    }
}

TEST(Region, ContainsItsPixelsButNotItsRightAndBottomEdges) {
    const Region region = Region::of_rects(std::vector<Rect>{{0, 0, 2, 2}, {4, 0, 6, 2}, {0, 5, 1, 6}, {3, 3, 3, 9}});
    EXPECT_TRUE(region.contains({1, 1}));
    EXPECT_FALSE(region.contains({2, 1}));
    EXPECT_TRUE(region.contains({5, 0}));
    EXPECT_FALSE(region.contains({0, 2}));
    EXPECT_TRUE(region.contains({0, 5}));
    EXPECT_FALSE(region.contains({3, 4}));  // the empty rectangle added nothing
    EXPECT_EQ(region.band_at(1).size(), 2u);
    EXPECT_EQ(region.band_at(3).size(), 0u);
    EXPECT_TRUE(region.intersects({1, 1, 5, 2}));
    // This rectangle fits the gap exactly: columns 2 and 3 lie between the two upper rectangles,
    // and its last row, 4, ends above the one at y = 5. Touching edges do not count as overlap.
    EXPECT_FALSE(region.intersects({2, 0, 4, 5}));
}

TEST(Region, EmptyAndOffsetRegions) {
    EXPECT_EQ(Region().kind(), RegionKind::null);
    // Right and bottom come before left and top here. The corners are not swapped into order, so
    // the region is null.
    EXPECT_EQ(Region(Rect{3, 3, 1, 1}).kind(), RegionKind::null);
    EXPECT_EQ(Region(Rect{0, 0, 2, 2}).subtracted(Region(Rect{-1, -1, 5, 5})).kind(), RegionKind::null);
    const Region moved = Region{Rect{0, 0, 2, 2}}.offset({10, -5});
    EXPECT_EQ(moved.bounds(), (Rect{10, -5, 12, -3}));
}

}  // namespace
}  // namespace qs::gfx
