#include "presentation/drawing/hit_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace qs {
namespace {

// The hit rectangle of a click at (x, y), as draw objects make it: the point grown by 3 each way.
Rect click(int32_t x, int32_t y) { return {x - 3, y - 3, x + 3, y + 3}; }

TEST(HitGeometry, RectanglesTouchAlongEdgesButNotByTheirPlaceOnTheStage) {
    EXPECT_TRUE(gfx_rects_touch({0, 0, 10, 10}, {10, 10, 20, 20}));
    EXPECT_TRUE(gfx_rects_touch({0, 0, 10, 10}, {5, -5, 6, 0}));
    EXPECT_FALSE(gfx_rects_touch({0, 0, 10, 10}, {11, 0, 20, 10}));
    // A rectangle centred on row 0 touches only what it overlaps.
    EXPECT_FALSE(gfx_rects_touch({100, 100, 110, 110}, {0, -5, 10, 5}));
}

TEST(HitGeometry, FilledRectangleIsHitByTouchingAndOutlineOnlyNearItsEdge) {
    const Rect shape{10, 10, 20, 20};
    EXPECT_TRUE(gfx_hit_rect({18, 18, 24, 24}, shape, {1, 1}, true));
    EXPECT_TRUE(gfx_hit_rect({18, 18, 24, 24}, shape, {1, 1}, false));
    EXPECT_TRUE(gfx_hit_rect({13, 13, 17, 17}, shape, {1, 1}, true));
    EXPECT_FALSE(gfx_hit_rect({13, 13, 17, 17}, shape, {1, 1}, false));
    EXPECT_FALSE(gfx_hit_rect({30, 30, 34, 34}, shape, {1, 1}, true));
    // An outline smaller than the hit rectangle has no inside to miss.
    EXPECT_TRUE(gfx_hit_rect(click(12, 12), {10, 10, 14, 14}, {1, 1}, false));
}

TEST(HitGeometry, OvalOutlineIsMissedAtItsCentre) {
    const Rect oval{0, 0, 100, 50};
    EXPECT_TRUE(gfx_hit_oval(click(50, 25), oval, {1, 1}, true));
    EXPECT_FALSE(gfx_hit_oval(click(50, 25), oval, {1, 1}, false));
    EXPECT_TRUE(gfx_hit_oval(click(99, 25), oval, {1, 1}, false));
    EXPECT_FALSE(gfx_hit_oval(click(3, 3), oval, {1, 1}, true));  // the corner outside the curve
    EXPECT_TRUE(gfx_hit_oval(click(5, 5), {4, 4, 8, 8}, {1, 1}, false));
    // Corners given the other way round make the same oval.
    EXPECT_TRUE(gfx_hit_oval(click(50, 25), {100, 50, 0, 0}, {1, 1}, true));
    EXPECT_FALSE(gfx_hit_oval(click(50, 25), {100, 50, 0, 0}, {1, 1}, false));
}

TEST(HitGeometry, PointInOvalHoldsForOvalsOfAnySize) {
    struct Case {
        Point point;
        Rect oval;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0, 500, 500}, false},  // the corner, whose sum of squares passes 32 bits
        {{250, 250}, {0, 0, 500, 500}, true},
        {{300, 256}, {0, 0, 512, 512}, true},  // radii of 256, whose product of squares is 2^32
        {{512, 256}, {0, 0, 512, 512}, true},
        {{520, 256}, {0, 0, 512, 512}, false},
        {{0, 5000}, {-10000, 0, 10000, 10000}, true},
        {{9000, 9000}, {-10000, 0, 10000, 10000}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gfx_point_in_oval(c.point, c.oval), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(HitGeometry, SegmentIsHitAlongItsMajorAxis) {
    struct Case {
        Point a, b;
        Point at;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0}, {100, 0}, {50, 2}, true},
        {{0, 0}, {100, 0}, {50, 20}, false},
        {{0, 0}, {100, 0}, {0, 0}, true},  // exactly on the start point
        {{0, 0}, {100, 0}, {130, 0}, false},
        {{0, 0}, {0, 100}, {2, 50}, true},  // vertical: tested with x and y swapped
        {{0, 0}, {0, 100}, {20, 50}, false},
        {{0, 0}, {0, 100}, {0, 0}, true},
        {{0, 0}, {100, 100}, {50, 52}, true},
        {{0, 0}, {100, 100}, {50, 80}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gfx_hit_segment(click(c.at.x, c.at.y), c.a, c.b, 1), c.hit) << c.at.x << "," << c.at.y;
    }
}

TEST(HitGeometry, ClosedPolygonIsHitInsideAndOpenOneOnlyOnItsEdges) {
    const std::vector<Point> diamond{{100, 0}, {0, 100}, {100, 200}, {200, 100}};
    const Rect diamond_bounds{0, 0, 200, 200};
    EXPECT_TRUE(gfx_hit_polygon(click(100, 100), diamond, diamond_bounds, 1, true).hit);
    EXPECT_FALSE(gfx_hit_polygon(click(100, 100), diamond, diamond_bounds, 1, false).hit);
    EXPECT_FALSE(gfx_hit_polygon(click(20, 20), diamond, diamond_bounds, 1, true).hit);
    EXPECT_FALSE(gfx_hit_polygon(click(300, 100), diamond, diamond_bounds, 1, true).hit);

    const std::vector<Point> triangle{{0, 0}, {400, 0}, {0, 400}};
    const Rect triangle_bounds{0, 0, 400, 400};
    EXPECT_TRUE(gfx_hit_polygon(click(100, 100), triangle, triangle_bounds, 1, true).hit);
    EXPECT_FALSE(gfx_hit_polygon(click(100, 100), triangle, triangle_bounds, 1, false).hit);
    EXPECT_FALSE(gfx_hit_polygon(click(300, 300), triangle, triangle_bounds, 1, true).hit);
}

TEST(HitGeometry, PolygonEdgeHitNamesTheEdge) {
    const std::vector<Point> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Rect bounds{0, 0, 100, 100};
    const PolygonHit bottom = gfx_hit_polygon(click(50, 100), square, bounds, 1, true);
    EXPECT_TRUE(bottom.hit);
    EXPECT_EQ(bottom.edge, 2);
    // The closing edge exists only for a closed polygon.
    EXPECT_EQ(gfx_hit_polygon(click(0, 50), square, bounds, 1, true).edge, 3);
    EXPECT_FALSE(gfx_hit_polygon(click(0, 50), square, bounds, 1, false).hit);
}

}  // namespace
}  // namespace qs
