// Shapes from arbitrary numbers, as pictures and calculations can give them: whatever the coordinates, pens and
// corners, the rasteriser finishes, paints only inside the clip, and never paints a pixel twice with brush and pen.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx/shape_raster.h"
#include "platform/os/bytes.h"

namespace {

using namespace qs;
using namespace qs::gfx;

// Starts at negative coordinates, so a pixel's place in painted_ has to be taken relative to
// clip.left and clip.top, never from x and y directly.
constexpr Rect clip{-8, -6, 56, 42};

class CheckingSink final : public SpanSink {
public:
    // A span covers left up to but not including right. The first test sees that the row and the
    // left end are in the clip, the second the right end, and both come before the loop because
    // the index below is only in range for pixels inside the clip.
    void span(Ink ink, int32_t y, int32_t left, int32_t right) override {
        if (left >= right || !clip.contains(Point{left, y}) || right > clip.right) std::abort();
        for (int32_t x = left; x < right; ++x) {
            uint8_t& seen = painted_[static_cast<size_t>(y - clip.top) * static_cast<size_t>(clip.width()) +
                                     static_cast<size_t>(x - clip.left)];
            const uint8_t mark = ink == Ink::brush ? 1 : 2;
            // Painting a pixel again with the same ink is allowed; only brush over pen or pen over
            // brush aborts.
            if (seen != 0 && seen != mark) std::abort();
            seen = mark;
        }
    }

private:
    // One byte for each pixel of the clip, row by row: 0 unpainted, 1 brush, 2 pen. It begins at
    // zero for every input, as the sink is made afresh in each call.
    std::vector<uint8_t> painted_ = std::vector<uint8_t>(static_cast<size_t>(clip.width() * clip.height()));
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in{ByteSpan{data, size}};
    const uint8_t shape = in.u8();
    const Stroke pen{static_cast<PenStyle>(in.u8() % 7), in.i16()};
    const bool fill = (in.u8() & 1) != 0;
    // Scaled so that small shapes, huge ones and ones beyond the drawable range all occur.
    const int scale = in.u8() % 16;
    // The extreme case is -32768 times 2 to the 15th, which is -2 to the 30th and still fits in
    // int32_t.
    const auto coordinate = [&] { return static_cast<int32_t>(in.i16()) * (int32_t{1} << scale); };
    const auto point = [&] { return Point{coordinate(), coordinate()}; };
    const auto box = [&] { return Rect{coordinate(), coordinate(), coordinate(), coordinate()}; };

    CheckingSink sink;
    switch (shape % 6) {
        case 0: (void)raster_rectangle(box(), pen, fill, clip, sink); break;
        case 1: (void)raster_round_rect(box(), Size{coordinate(), coordinate()}, pen, fill, clip, sink); break;
        case 2: (void)raster_ellipse(box(), pen, fill, clip, sink); break;
        // The quotient of the same byte picks the arc shape: 3, 9 and 15 all come here and give 0,
        // 1 and 2.
        case 3: {
            // Bounds and start are read into locals because a call's arguments may be evaluated in
            // any order; only the last point is left to read inside the call.
            const Rect bounds = box();
            const Point start = point();
            (void)raster_arc(static_cast<ArcShape>(shape / 6 % 3), bounds, start, point(), pen, fill, clip, sink);
            break;
        }
        // Remainders 4 and 5 share the point list, which may be empty. For a polygon the top bit
        // sets the rule: 4 gives alternate, 130 (also remainder 4) gives winding.
        default: {
            std::vector<Point> points;
            while (in.remaining() >= 4 && points.size() < 64) points.push_back(point());
            if (shape % 6 == 4) {
                (void)raster_polygon(points, shape & 0x80 ? PolygonRule::winding : PolygonRule::alternate, pen, fill,
                                     clip, sink);
            } else {
                (void)raster_polyline(points, pen, clip, sink);
            }
            break;
        }
    }
    return 0;
}
