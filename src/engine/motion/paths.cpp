/*
 * Works out the geometry of a path from its points and answers questions about positions on it. An
 * inserted point only marks the path dirty; the queries by fraction, by nearest point and by
 * segment call crv_recompute first, which sorts the points into corners and smooth runs and stores
 * a line or an arc in the point where the segment starts. The queries then walk the stored lengths
 * or project a point onto the segments. Segment numbers passed in and out count from 1 while the
 * vector counts from 0, and the last point starts no segment.
 */
#include "engine/motion/paths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/geometry/rectangles.h"

namespace qs {

namespace {

// A tangent this close to its chord (about 3 degrees) makes a straight segment.
constexpr Fixed16 straight_limit = 3428;
constexpr int fraction_bits = 16;

// Clamps instead of wrapping, because the stored coordinates, radius and length have 16 bits:
// 40000 becomes 32767, not a negative number.
int16_t saturate16(int64_t value) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t saturate32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// n / d rounded to the nearest integer, halves away from zero; d > 0.
int64_t round_div(int64_t n, int64_t d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

// A 16.16 product's integer part, rounded.
int64_t round_fixed(int64_t value) { return round_div(value, int64_t{1} << fraction_bits); }

Fixed16 fx16_cos(Fixed16 angle) { return fx16_sin(static_cast<Fixed16>(int64_t{angle} + fx16_quarter_turn)); }

// The direction of the second point from the first, as atan2(dx, dy).
Fixed16 direction(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return fx16_atan2(x2 - x1, y2 - y1); }

Fixed16 chord_direction(const PathPoint& from, const PathPoint& to) { return direction(from.x, from.y, to.x, to.y); }

int32_t distance(const PathPoint& from, const PathPoint& to) { return rc_distance(from.x, from.y, to.x, to.y); }

// The inverse of direction(): around a centre (0, 0) with radius 10, angle 0 gives (0, 10) and a
// quarter turn gives (10, 0).
Point at_angle(const PathPoint& arc, Fixed16 angle) {
    return {saturate32(arc.centre_x + round_fixed(int64_t{arc.radius} * fx16_sin(angle))),
            saturate32(arc.centre_y + round_fixed(int64_t{arc.radius} * fx16_cos(angle)))};
}

// The first tangent of a run from its chords so far (segments first .. first + segments - 1).
Fixed16 start_estimate(const std::vector<PathPoint>& points, size_t first, size_t segments) {
    // A single segment starts along its own chord, so it comes out straight.
    if (segments < 2) return points[first].chord;
    // Since every tangent follows from the first, the best first tangent can be solved directly:
    // it makes the squared gaps between tangents and chords as small as possible. For two chords
    // that is (3 * c0 - c1) / 2; chords at 0 and 90 degrees give -45, then 45 and 135, a gap of 45
    // degrees at both segments.
    int64_t sum = 0;
    // The signs alternate and are chosen so that the first chord always counts as positive.
    int64_t sign = segments % 2 == 1 ? 1 : -1;
    int64_t weight = 2;
    // Runs from the last chord, with weight 2, back to the first, with weight 4 * segments - 2.
    for (size_t j = first + segments; j-- > first;) {
        sum += sign * (points[j].chord >> 6) * weight;
        sign = -sign;
        weight += 4;
    }
    // The shift by 6 above and the factor 32 here together halve the sum, which turns the weights
    // 2, 6, 10 into 1, 3, 5.
    return saturate32((sum / static_cast<int64_t>(segments)) * 32);
}

// A circular arc's end tangent mirrors its start tangent about the chord.
void propagate_tangents(std::vector<PathPoint>& points, size_t first, size_t last, Fixed16 start) {
    points[first].tangent = start;
    for (size_t i = first; i < last; ++i) {
        points[i + 1].tangent = saturate32(2 * int64_t{points[i].chord} - points[i].tangent);
    }
}

// Arc fields left from an earlier shape stay in the point, so they mean something only while
// `straight` is 0. The last point has no segment and gets length 0.
void make_straight(std::vector<PathPoint>& points, size_t i) {
    PathPoint& point = points[i];
    point.straight = 1;
    point.length = i + 1 < points.size() ? saturate16(distance(point, points[i + 1])) : 0;
}

// Needs the tangent and chord of point i and a point after it. With d the angle from chord to
// tangent, the arc has radius chord / (2 sin d) and turns by -2d. A chord of 100 with d at 45
// degrees gives radius 70, a sweep of -90 degrees and a length of 110.
void classify(std::vector<PathPoint>& points, size_t i) {
    PathPoint& point = points[i];
    const Fixed16 d = fx16_angle_near(saturate32(int64_t{point.tangent} - point.chord), 0);
    const Fixed16 sine = fx16_sin(d);
    // At the limit the radius is already more than nine chords long, so flatter bends become
    // lines; the test for a zero sine guards the division below.
    if (std::abs(d) <= straight_limit || sine == 0) {
        make_straight(points, i);
        return;
    }
    const int64_t chord = distance(point, points[i + 1]);
    // 32768 is one half in 16.16. The sign of r follows d and tells on which side of the tangent
    // the centre lies; the stored radius drops it, and the start angle and sweep carry it on.
    const int64_t r = chord * 32768 / sine;
    point.straight = 0;
    point.radius = saturate16(std::abs(r));
    point.centre_x = saturate16(point.x - round_fixed(r * fx16_cos(point.tangent)));
    point.centre_y = saturate16(point.y + round_fixed(r * fx16_sin(point.tangent)));
    // The start point is seen from the centre at right angles to the tangent, on the side that the
    // sign of r gives.
    point.start_angle = saturate32(int64_t{point.tangent} + (r > 0 ? fx16_quarter_turn : -int64_t{fx16_quarter_turn}));
    point.sweep = saturate32(-2 * int64_t{d});
    point.length = saturate16(round_fixed(int64_t{point.radius} * std::abs(int64_t{point.sweep})));
}

// Smooths the points first .. last into arcs that meet with the same tangent.
void smooth_run(std::vector<PathPoint>& points, size_t first, size_t last) {
    // The chords must be worked out in order, since each is placed relative to the tangent
    // predicted from those before it.
    if (last <= first) return;
    for (size_t i = first; i < last; ++i) {
        Fixed16 chord = chord_direction(points[i], points[i + 1]);
        if (i > first) {
            propagate_tangents(points, first, i, start_estimate(points, first, i - first));
            // An angle and the same angle plus a full turn point the same way but average
            // differently. Taking the turn nearest to the predicted tangent keeps a run that winds
            // past half a turn continuous, so the estimate does not see a jump.
            chord = fx16_angle_near(chord, points[i].tangent);
        }
        points[i].chord = chord;
    }
    // The tangents above came from the chords known so far; with all of them known the estimate
    // changes, so the whole run is done again before the segments are classified.
    propagate_tangents(points, first, last, start_estimate(points, first, last - first));
    for (size_t i = first; i < last; ++i) classify(points, i);
}

// Where the nearest point of one segment lies, and whether the point given is before, along or past it.
struct SegmentHit {
    Point point;
    // For a straight segment this comes from the projection and for an arc from the angle;
    // crv_track uses it to choose a neighbour.
    int where = 0;  // -1 before its start, 0 along it, 1 past its end
    // Distance from the segment's start to `point`, in the units of PathPoint::length.
    int32_t along = 0;
};

// Needs worked-out geometry and a point after i. The hit is held to the segment: beyond an end it
// is that end.
SegmentHit nearest_on(const Path& path, size_t i, Point at) {
    const PathPoint& a = path.points[i];
    const PathPoint& b = path.points[i + 1];
    SegmentHit hit;
    if (a.straight != 0) {
        const int64_t dx = b.x - a.x;
        const int64_t dy = b.y - a.y;
        const int64_t squared = dx * dx + dy * dy;
        const int64_t dot = (int64_t{at.x} - a.x) * dx + (int64_t{at.y} - a.y) * dy;
        // The dot product runs from 0 at the start to the squared length at the end. Two points in
        // the same place give 0, which crv_track handles itself.
        hit.where = squared == 0 ? 0 : dot < 0 ? -1 : dot > squared ? 1 : 0;
        Point foot{a.x, a.y};
        if (squared != 0) foot = rc_foot_on_line(a.x, a.y, b.x, b.y, at.x, at.y);
        // One unit of slack, as the foot is in whole units and may round just outside the box of a
        // level or upright segment.
        const bool inside = foot.x >= std::min(a.x, b.x) - 1 && foot.x <= std::max(a.x, b.x) + 1 &&
                            foot.y >= std::min(a.y, b.y) - 1 && foot.y <= std::max(a.y, b.y) + 1;
        if (inside && hit.where == 0) {
            hit.point = foot;
        } else {
            const bool to_start = rc_distance_sq(a.x, a.y, at.x, at.y) <= rc_distance_sq(b.x, b.y, at.x, at.y);
            hit.point = to_start ? Point{a.x, a.y} : Point{b.x, b.y};
        }
        hit.along = rc_distance(a.x, a.y, hit.point.x, hit.point.y);
        return hit;
    }
    const Fixed16 seen = direction(a.centre_x, a.centre_y, at.x, at.y);
    // Centring the offset on the middle of the arc assigns a point off the arc to the end it is
    // closer to in angle. With a sweep of 90 degrees, a difference of 350 becomes -10, just before
    // the start, instead of far past the end.
    Fixed16 offset = fx16_angle_near(saturate32(int64_t{seen} - a.start_angle), a.sweep / 2);
    const bool forward = a.sweep >= 0;
    if (forward ? offset < 0 : offset > 0) {
        hit.where = -1;
        offset = 0;
    } else if (forward ? offset > a.sweep : offset < a.sweep) {
        hit.where = 1;
        offset = a.sweep;
    }
    hit.point = at_angle(a, saturate32(int64_t{a.start_angle} + offset));
    hit.along = saturate32(round_fixed(int64_t{a.radius} * std::abs(int64_t{offset})));
    return hit;
}

// Testing the size first keeps the unsigned subtraction from wrapping on an empty path.
size_t segment_count(const Path& path) { return path.points.size() < 2 ? 0 : path.points.size() - 1; }

}  // namespace

// The order and widths are the stored format, 32 bytes in total, and must match encode.
PathPoint PathPoint::decode(ByteReader& in) {
    PathPoint point;
    point.x = in.i16();
    point.y = in.i16();
    point.curved = in.i16();
    point.straight = in.i16();
    point.tangent = in.i32();
    point.chord = in.i32();
    point.centre_x = in.i16();
    point.centre_y = in.i16();
    point.radius = in.i16();
    point.start_angle = in.i32();
    point.sweep = in.i32();
    point.length = in.i16();
    return point;
}

void PathPoint::encode(ByteWriter& out) const {
    out.i16(x).i16(y).i16(curved).i16(straight).i32(tangent).i32(chord);
    out.i16(centre_x).i16(centre_y).i16(radius).i32(start_angle).i32(sweep).i16(length);
}

// Leaves the points empty; the length and dirty flag are as stored until crv_set_points replaces
// them.
Path Path::decode(ByteReader& in) {
    Path path;
    in.skip(2);  // the count: the points come back on their own
    path.total_length = in.i32();
    in.skip(2);
    path.dirty = in.i16() != 0;
    // Ten bytes have been read, so this moves to the end of the 16-byte block and keeps the reader
    // in step for what follows.
    in.skip(stored_size - 10);
    return path;
}

void Path::encode(ByteWriter& out) const {
    out.i16(saturate16(static_cast<int64_t>(points.size()))).i32(total_length).i16(0).i16(dirty ? 1 : 0);
    out.u32(0).u16(0);
}

void crv_free(Path& path) { path = Path{}; }

void crv_set_points(Path& path, ByteSpan bytes) {
    path = Path{};
    ByteReader in{bytes};
    while (in.remaining() >= PathPoint::size) path.points.push_back(PathPoint::decode(in));
    // The flag forces the work, as crv_recompute skips a path that is not dirty. With fewer than
    // two points it stays set.
    path.dirty = true;
    crv_recompute(path);
}

// Writes the geometry as it stands, without working out a dirty path first; crv_set_points does
// that when the bytes come back.
Bytes crv_copy_points(const Path& path) {
    ByteWriter out;
    for (const PathPoint& point : path.points) point.encode(out);
    return out.take();
}

void crv_insert_point(Path& path, size_t index, int16_t x, int16_t y, bool curved) {
    PathPoint point;
    point.x = x;
    point.y = y;
    point.curved = curved ? 1 : 0;
    // An index past the end appends.
    index = std::min(index, path.points.size());
    path.points.insert(path.points.begin() + static_cast<ptrdiff_t>(index), point);
    path.dirty = true;
}

Point crv_point(const Path& path, size_t index) {
    if (index >= path.points.size()) return {};
    return {path.points[index].x, path.points[index].y};
}

// A smooth point bends both the segment leading to it and the one leaving it, so a run reaches
// from the corner before the first smooth point to the corner after the last. If only point 2 of 0
// to 4 is smooth, the run is 1 to 3 and segments 0 and 3 stay straight.
void crv_recompute(Path& path) {
    std::vector<PathPoint>& points = path.points;
    if (!path.dirty || points.size() < 2) return;
    constexpr size_t no_run = std::numeric_limits<size_t>::max();
    size_t run = no_run;
    for (size_t i = 0; i < points.size(); ++i) {
        PathPoint& point = points[i];
        if (point.curved == 0) {
            // Must come before the corner's own reset: the run leaves a tangent in its last point,
            // which the lines below clear.
            if (run != no_run) smooth_run(points, run, i);
            run = no_run;
            point.tangent = 0;
            make_straight(points, i);
        } else if (run == no_run) {
            run = i == 0 ? 0 : i - 1;
        }
    }
    // A path that ends on a smooth point has no corner to close its last run.
    if (run != no_run) smooth_run(points, run, points.size() - 1);
    int64_t total = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) total += points[i].length;
    path.total_length = saturate32(total);
    path.dirty = false;
}

Point crv_point_at(Path& path, Fixed16 fraction) {
    if (path.points.empty()) return {};
    crv_recompute(path);
    if (path.points.size() == 1 || fraction <= 0) return crv_point(path, 0);
    // The distance still to go along the path. With segments of 100 and 50 units, a fraction of
    // 0.8 gives 120, which is 20 units into the second.
    int64_t e = round_fixed(int64_t{fraction} * path.total_length);
    for (size_t i = 0; i < segment_count(path); ++i) {
        const PathPoint& a = path.points[i];
        // Equality moves on to the next segment, so one of length 0 is always passed and the
        // divisions below never meet a zero length. A fraction of 1.0 runs out of segments and
        // gives the last point.
        if (e >= a.length) {
            e -= a.length;
            continue;
        }
        const PathPoint& b = path.points[i + 1];
        if (a.straight != 0) {
            return {saturate32(a.x + round_div(e * (b.x - a.x), a.length)),
                    saturate32(a.y + round_div(e * (b.y - a.y), a.length))};
        }
        return at_angle(a, saturate32(a.start_angle + e * a.sweep / a.length));
    }
    return crv_point(path, path.points.size() - 1);
}

int32_t crv_nearest(Path& path, Point at, Point& out) {
    if (path.points.size() < 2) {
        out = path.points.empty() ? at : crv_point(path, 0);
        return 0;
    }
    crv_recompute(path);
    int32_t best = 0;
    int32_t best_distance = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < segment_count(path); ++i) {
        const SegmentHit hit = nearest_on(path, i, at);
        const int32_t squared = rc_distance_sq(hit.point.x, hit.point.y, at.x, at.y);
        // The first segment is always taken, even at the largest distance; on a tie the earlier
        // segment stays.
        if (best == 0 || squared < best_distance) {
            best = static_cast<int32_t>(i + 1);
            best_distance = squared;
            out = hit.point;
        }
    }
    return best;
}

// Walks from the given segment to its neighbours for as long as the point lies beyond an end.
// Unlike crv_nearest it does not jump to a distant part of the path that happens to pass closer,
// such as where the path crosses itself.
TrackResult crv_track(Path& path, Point at, int32_t& segment, Point& out) {
    const size_t segments = segment_count(path);
    if (segments == 0) {
        out = path.points.empty() ? at : crv_point(path, 0);
        return TrackResult::on_path;
    }
    crv_recompute(path);
    // Out-of-range numbers are clamped, so 0 starts at the first segment.
    size_t s = static_cast<size_t>(std::clamp<int32_t>(segment, 1, static_cast<int32_t>(segments)) - 1);
    int step = 0;
    // Each segment is passed at most once in one direction: a reversal stops at the vertex the two share.
    for (size_t guard = 0; guard <= segments; ++guard) {
        SegmentHit hit = nearest_on(path, s, at);
        // A segment without length has no before or after; it is passed in the direction of
        // travel, forwards if there is none yet, or the search would stop on it.
        if (path.points[s].length == 0) hit.where = step < 0 ? -1 : 1;
        segment = static_cast<int32_t>(s + 1);
        if (hit.where > 0) {
            // Only running past the last segment reports the end; running before the first one
            // stays on_path at the first point.
            if (s + 1 == segments) {
                out = crv_point(path, segments);
                return TrackResult::end_reached;
            }
            if (step < 0) {
                out = crv_point(path, s + 1);
                return TrackResult::on_path;
            }
            step = 1;
            ++s;
        } else if (hit.where < 0) {
            if (s == 0) {
                out = crv_point(path, 0);
                return TrackResult::on_path;
            }
            if (step > 0) {
                out = crv_point(path, s);
                return TrackResult::on_path;
            }
            step = -1;
            --s;
        } else {
            out = hit.point;
            return TrackResult::on_path;
        }
    }
    out = crv_point(path, s);
    return TrackResult::on_path;
}

// Trusts the segment number and does not search, so it should come from crv_nearest or crv_track
// for the same point.
Fixed16 crv_position_of(Path& path, Point at, int32_t segment) {
    const size_t segments = segment_count(path);
    crv_recompute(path);
    if (segments == 0 || path.total_length <= 0) return 0;
    const auto s = static_cast<size_t>(std::clamp<int32_t>(segment, 1, static_cast<int32_t>(segments)) - 1);
    int64_t before = 0;
    for (size_t i = 0; i < s; ++i) before += path.points[i].length;
    const SegmentHit hit = nearest_on(path, s, at);
    // Multiplies before dividing to keep the fraction: 120 of 150 units gives 52428, just under
    // 0.8.
    return saturate32((before + hit.along) * fx16_one / path.total_length);
}

}  // namespace qs
