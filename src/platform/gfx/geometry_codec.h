// The stored forms of points and rectangles: x before y, and left, top, right, bottom, in 16 or 32 bits each.
#pragma once

#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

inline Point read_point16(ByteReader& in) { return {in.i16(), in.i16()}; }
inline Point read_point32(ByteReader& in) { return {in.i32(), in.i32()}; }
inline Rect read_rect16(ByteReader& in) { return {in.i16(), in.i16(), in.i16(), in.i16()}; }
inline Rect read_rect32(ByteReader& in) { return {in.i32(), in.i32(), in.i32(), in.i32()}; }

inline void write_point16(ByteWriter& out, Point point) { out.i16(wrap16(point.x)).i16(wrap16(point.y)); }
inline void write_point32(ByteWriter& out, Point point) { out.i32(point.x).i32(point.y); }

inline void write_rect16(ByteWriter& out, const Rect& rect) {
    write_point16(out, rect.top_left());
    write_point16(out, rect.bottom_right());
}

inline void write_rect32(ByteWriter& out, const Rect& rect) {
    write_point32(out, rect.top_left());
    write_point32(out, rect.bottom_right());
}

}  // namespace qs
