// Paths that objects move and are dragged along: polylines whose smooth points turn the segments around them into
// circular arcs. A path keeps its geometry worked out per point; positions along it are 16.16 fractions of its
// whole length. Angles here are measured as atan2(dx, dy), so that a point at angle a from a centre lies at
// (centre x + r sin a, centre y + r cos a).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/fixed_point.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

struct PathPoint {
    static constexpr size_t size = 32;

    int16_t x = 0;
    int16_t y = 0;
    int16_t curved = 0;    // the author made this point smooth
    int16_t straight = 1;  // the segment to the next point: 1 straight, 0 an arc
    Fixed16 tangent = 0;
    Fixed16 chord = 0;
    int16_t centre_x = 0;
    int16_t centre_y = 0;
    int16_t radius = 0;
    Fixed16 start_angle = 0;
    Fixed16 sweep = 0;  // signed
    int16_t length = 0;

    static PathPoint decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

struct Path {
    // Its stored form inside the motion blocks: the count, the length, the dirty flag and a handle written as 0.
    static constexpr size_t stored_size = 16;

    std::vector<PathPoint> points;
    int32_t total_length = 0;
    bool dirty = false;

    static Path decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

// What crv_track found.
enum class TrackResult : int32_t { on_path = 0, end_reached = 2 };

void crv_free(Path& path);
// The points of a stored array (property item 15 or a saved block) of 32-byte points; the geometry is worked out
// again, whatever the array held. A trailing partial point is left out.
void crv_set_points(Path& path, ByteSpan bytes);
Bytes crv_copy_points(const Path& path);
void crv_insert_point(Path& path, size_t index, int16_t x, int16_t y, bool curved);
Point crv_point(const Path& path, size_t index);
// Works out the segments when the path is dirty and has at least 2 points.
void crv_recompute(Path& path);
// The point at a fraction of the length: the first point at 0 or below, the last beyond 1.0.
Point crv_point_at(Path& path, Fixed16 fraction);
// The point of the path nearest to (x, y) and its segment, numbered from 1 (0 for a path of fewer than 2 points).
int32_t crv_nearest(Path& path, Point at, Point& out);
// The same by a local search from the segment given, which comes back as the segment reached.
TrackResult crv_track(Path& path, Point at, int32_t& segment, Point& out);
// The fraction of the length at the point of the segment nearest to (x, y).
Fixed16 crv_position_of(Path& path, Point at, int32_t segment);

}  // namespace qs
