/*
 * Checks the geometry of paths: arcs and straight segments worked out from points, the point at a
 * fraction of the length, the following of a pointer, and the stored form. Paths are built point
 * by point or read from stored bytes, and their computed fields are then compared with values
 * worked out by hand. Positions are 16.16 fractions of the total length, and segments are counted
 * from 1. Tracking takes the segment by reference, so one call begins where the last one ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/motion/paths.h"
#include "support/hex.h"

namespace qs {
namespace {

// The points are only the input; crv_recompute derives the centres, radii, sweeps and total length
// that the tests read, so it has to follow the last insertion.
Path path_of(std::initializer_list<std::tuple<int16_t, int16_t, bool>> points) {
    Path path;
    for (const auto& [x, y, curved] : points) crv_insert_point(path, path.points.size(), x, y, curved);
    crv_recompute(path);
    return path;
}

// The slack applies to x and y separately, not to the distance; it allows for the whole-pixel
// rounding of arcs.
void expect_near(Point got, Point wanted, int32_t slack = 1) {
    EXPECT_LE(std::abs(got.x - wanted.x), slack) << got.x << "," << got.y;
    EXPECT_LE(std::abs(got.y - wanted.y), slack) << got.x << "," << got.y;
}

TEST(Paths, ACurvedMiddlePointMakesAHalfCircleOfTwoArcs) {
    Path half = path_of({{100, 200, false}, {200, 100, true}, {300, 200, false}});
    // The chord's length is a whole number of pixels and the radius a whole quotient, so 141 / (2 sin 45) = 99.
    for (size_t i = 0; i < 2; ++i) {
        // A segment's geometry is kept in the point where it begins, so three points carry two
        // arcs.
        const PathPoint& arc = half.points[i];
        EXPECT_EQ(arc.straight, 0);
        expect_near({arc.centre_x, arc.centre_y}, {200, 200});
        EXPECT_EQ(arc.radius, 99);
    }
    EXPECT_NEAR(half.points[0].sweep, -fx16_quarter_turn, 200);
    EXPECT_NEAR(half.total_length, 311, 1);
    // A quarter of the whole length is the middle of the first arc: 200 - 100 cos 45 is about 129
    // on both axes.
    expect_near(crv_point_at(half, fx16_one / 4), {129, 129}, 2);
    expect_near(crv_point_at(half, fx16_one / 2), {200, 100});
    EXPECT_EQ(crv_point_at(half, fx16_one), (Point{300, 200}));
    EXPECT_EQ(crv_point_at(half, -fx16_one), (Point{100, 200})) << "a negative fraction gives the first point";
    EXPECT_EQ(crv_point_at(half, 2 * fx16_one), (Point{300, 200}));
}

TEST(Paths, WithoutCurvedPointsOrWithAShallowBendThePathStaysStraight) {
    // The legs are 50 and 60 long. Half of 110 is 55, which is 5 beyond the vertex at (30, 40),
    // hence (30, 45).
    Path corner = path_of({{0, 0, false}, {30, 40, false}, {30, 100, false}});
    EXPECT_EQ(corner.total_length, 110);
    EXPECT_EQ(crv_point_at(corner, fx16_one / 2), (Point{30, 45}));
    EXPECT_EQ(corner.points[0].straight, 1);
    // Three nearly collinear points: the tangent stays within 3 degrees of each chord.
    Path shallow = path_of({{0, 0, false}, {100, 2, true}, {200, 0, false}});
    // The middle point is marked curved, but a rise of 2 over 100 is only about 1.1 degrees.
    EXPECT_EQ(shallow.points[0].straight, 1);
    EXPECT_EQ(shallow.points[1].straight, 1);
    Path single = path_of({{5, 6, false}});
    EXPECT_EQ(crv_point_at(single, fx16_one / 2), (Point{5, 6}));
    Path still = path_of({{5, 6, false}, {5, 6, true}});
    EXPECT_EQ(still.total_length, 0);
    EXPECT_EQ(crv_point_at(still, fx16_one / 2), (Point{5, 6})) << "a path of length 0";
}

TEST(Paths, TrackingStaysOnThePathRoundASharpCorner) {
    // Up the left edge, then right along the top: outside the corner no segment holds the point.
    Path corner = path_of({{100, 300, false}, {100, 100, false}, {300, 100, false}});
    // Segment and point are both written by crv_track, and the segment must be carried from call
    // to call: it goes from 1 to 2 once the pointer has rounded the corner.
    int32_t segment = 1;
    Point on;
    EXPECT_EQ(crv_track(corner, {90, 200}, segment, on), TrackResult::on_path);
    EXPECT_EQ(on, (Point{100, 200}));
    EXPECT_EQ(crv_track(corner, {60, 60}, segment, on), TrackResult::on_path);
    EXPECT_EQ(on, (Point{100, 100})) << "stops at the shared vertex";
    EXPECT_EQ(crv_track(corner, {200, 80}, segment, on), TrackResult::on_path);
    EXPECT_EQ(on, (Point{200, 100}));
    EXPECT_EQ(segment, 2);
    EXPECT_EQ(crv_track(corner, {400, 90}, segment, on), TrackResult::end_reached);
    EXPECT_EQ(on, (Point{300, 100}));
    // The first leg's 200 and 100 of the second make 300 of 400.
    EXPECT_EQ(crv_position_of(corner, {200, 100}, 2), fx16_one * 3 / 4);
    EXPECT_EQ(crv_nearest(corner, {95, 150}, on), 1);
    EXPECT_EQ(on, (Point{100, 150}));
}

TEST(Paths, TrackingAlongAnArcFollowsTheCircle) {
    Path half = path_of({{100, 200, false}, {200, 100, true}, {300, 200, false}});
    int32_t segment = 1;
    Point on;
    // Seen from the centre (200, 200) the pointer lies at 45 degrees up and to the right, so the
    // circle is met at about (271, 129), the middle of the second arc and three quarters of the
    // path.
    EXPECT_EQ(crv_track(half, {300, 100}, segment, on), TrackResult::on_path);
    EXPECT_EQ(segment, 2);
    expect_near(on, {271, 129}, 2);
    EXPECT_NEAR(crv_position_of(half, on, segment), fx16_one * 0.75, 300);
}

TEST(Paths, StoredPointsAreReadAtTheirOffsetsAndTheirGeometryWorkedOutAgain) {
    // x 100, y 200, not curved, then x 200, y 100, curved, then x 300, y 200; the computed fields are rubbish.
    const Bytes stored = test::hex(
        "6400 C800 0000 0100 FFFFFFFF FFFFFFFF 0900 0900 0900 FFFFFFFF FFFFFFFF 0900"
        "C800 6400 0100 0100 FFFFFFFF FFFFFFFF 0900 0900 0900 FFFFFFFF FFFFFFFF 0900"
        "2C01 C800 0000 0100 00000000 00000000 0000 0000 0000 00000000 00000000 0000 77");
    Path path;
    crv_set_points(path, stored);
    ASSERT_EQ(path.points.size(), 3u) << "the trailing partial point is left out";
    EXPECT_EQ(path.points[1].curved, 1);
    EXPECT_EQ(path.points[0].radius, 99);
    EXPECT_NEAR(path.total_length, 311, 1);
    const Bytes copied = crv_copy_points(path);
    // Three points of 32 bytes each; the odd byte at the end of the input isn't written back.
    ASSERT_EQ(copied.size(), 96u);
    EXPECT_EQ(Bytes(copied.begin(), copied.begin() + 8), test::hex("6400 C800 0000 0000")) << "an arc: segment kind 0";
}

}  // namespace
}  // namespace qs
