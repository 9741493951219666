/*
 * Checks integer geometry on points and rectangles given as left, top, right, bottom, with y
 * growing downwards. The cases cover distances, overlap, moving and mapping rectangles, and the
 * handles used for resizing. Some functions return a new rectangle and others change the one
 * passed in, so the order of calls matters where a test reuses its rectangle. Expected values also
 * fix the rounding and the answers for empty or oversized input.
 */
#include "foundation/geometry/rectangles.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(Rectangles, DistancesAndTheFootOfAPerpendicular) {
    // The true distance is about 1.41, and the fraction is dropped.
    EXPECT_EQ(rc_distance(0, 0, 1, 1), 1);
    EXPECT_EQ(rc_distance(0, 0, 3, 4), 5);
    EXPECT_EQ(rc_distance_sq(1, 1, 4, 5), 25);
    EXPECT_EQ(rc_foot_on_line(0, 5, 10, 5, 3, 9), (Point{3, 5}));
    EXPECT_EQ(rc_foot_on_line(2, 0, 2, 10, 7, 4), (Point{2, 4}));
    EXPECT_EQ(rc_foot_on_line(0, 0, 10, 10, 0, 10), (Point{5, 5}));
}

TEST(Rectangles, OverlapClampAndKeepInside) {
    EXPECT_TRUE(rc_overlap({0, 0, 10, 10}, {10, 0, 20, 10}));  // sharing an edge
    EXPECT_FALSE(rc_overlap({0, 0, 10, 10}, {11, 0, 20, 10}));
    EXPECT_FALSE(rc_overlap({0, 0, 10, 10}, {0, 11, 10, 20}));

    Rect rect{-5, 5, 15, 25};
    EXPECT_EQ(rc_clamp_to({0, 0, 10, 10}, rect), (Rect{0, 5, 10, 10}));

    Rect moved{90, -5, 110, 5};
    rc_keep_inside(moved, {0, 0, 100, 100});
    // The size of 20 by 10 is kept. The right edge moves back from 110 to 100, and the top from -5
    // to 0.
    EXPECT_EQ(moved, (Rect{80, 0, 100, 10}));
    // At 270 wide this can't fit into 100, so the left edge wins: it lands on 0 and the right side
    // hangs over.
    Rect large{30, 30, 300, 60};
    rc_keep_inside(large, {0, 0, 100, 100});
    EXPECT_EQ(large, (Rect{0, 30, 270, 60}));
}

TEST(Rectangles, CentresMovesAndMaps) {
    EXPECT_EQ(rc_center({0, 0, 11, 20}), (Point{5, 10}));
    Rect rect{0, 0, 10, 20};
    rc_center_at({100, 100}, rect);
    EXPECT_EQ(rect, (Rect{95, 90, 105, 110}));
    rc_move_to(1, 2, rect);
    EXPECT_EQ(rect, (Rect{1, 2, 11, 22}));
    EXPECT_EQ(rc_from_corners(10, 0, 0, 10), (Rect{0, 0, 10, 10}));
    EXPECT_TRUE(rc_is_empty({5, 0, 5, 10}));

    const Rect from{0, 0, 100, 100};
    const Rect to{0, 0, 200, 50};
    EXPECT_EQ(rc_map({10, 20, 30, 40}, from, to, 0), (Rect{20, 10, 60, 20}));
    // Mirroring happens inside the target: x from 20 to 60 in a width of 200 becomes 140 to 180.
    EXPECT_EQ(rc_map({10, 20, 30, 40}, from, to, map_flip::mirror_x), (Rect{140, 10, 180, 20}));
    EXPECT_EQ(rc_map({10, 20, 30, 40}, from, to, map_flip::mirror_y), (Rect{20, 30, 60, 40}));
    // A source without width or height is scaled as if it measured 1, which avoids a division by
    // zero: x 1 and 2 become 200 and 400.
    EXPECT_EQ(rc_map({1, 1, 2, 2}, {0, 0, 0, 0}, to, 0), (Rect{200, 50, 400, 100}));
}

TEST(Rectangles, ResizeHandles) {
    EXPECT_EQ(rc_opposite_handle(Handle::top_left), Handle::bottom_right);
    EXPECT_EQ(rc_opposite_handle(Handle::bottom), Handle::top);
    EXPECT_EQ(rc_opposite_handle(Handle::left), Handle::right);
    EXPECT_EQ(rc_opposite_handle(static_cast<Handle>(9)), Handle::none);
    // A side handle fixes one coordinate only. The top gives y 2 and leaves x at 0, not at the
    // middle.
    EXPECT_EQ(rc_handle_point(1, 2, 3, 4, Handle::top), (Point{0, 2}));
    EXPECT_EQ(rc_handle_point(1, 2, 3, 4, Handle::bottom_left), (Point{1, 4}));
    EXPECT_EQ(rc_handle_flips({10, 10}, Handle::top_left, 5, 15), handle_flip::x | handle_flip::y);
    EXPECT_EQ(rc_handle_flips({10, 0}, Handle::top_left, 5, 15), handle_flip::x);
    EXPECT_EQ(rc_handle_flips({10, 10}, Handle::bottom_right, 15, 15), handle_flip::x);
    EXPECT_EQ(rc_handle_flips({10, 10}, Handle::right, 5, 5), 0u);
    // The first point's position relative to the second names the corner: (10, 10) lies right of
    // and below (0, 0).
    EXPECT_EQ(rc_corner_handle(10, 10, 0, 0), Handle::bottom_right);
    EXPECT_EQ(rc_corner_handle(10, 10, 0, 20), Handle::top_right);
    EXPECT_EQ(rc_corner_handle(10, 10, 20, 0), Handle::bottom_left);
    EXPECT_EQ(rc_corner_handle(10, 10, 20, 20), Handle::top_left);
}

}  // namespace
}  // namespace qs
