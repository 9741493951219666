// drawing/draw_attributes.cpp: the stored form of the drawing state, and its defaults.
#include "presentation/drawing/draw_attributes.h"

namespace qs {
namespace {

// Takes the eight rows in stored order, top row first as FillPattern keeps them, so write_pattern
// must use the same order.
FillPattern read_pattern(ByteReader& in) {
    FillPattern pattern{};
    for (uint8_t& row : pattern) row = in.u8();
    return pattern;
}

void write_pattern(ByteWriter& out, const FillPattern& pattern) {
    for (const uint8_t row : pattern) out.u8(row);
}

}  // namespace

namespace draw_attributes {

// Reads 48 bytes in a fixed order. The running offsets are 4 after the single bytes, 6 after
// fill_on, 14 after its colours, 18 after the reserved bytes, 26 after the pattern, 32 after the
// three pen words, 40 and 48. Length is not tested here: decode_shape and decode_line do that
// first.
DrawAttributes decode_object(ByteReader& in) {
    DrawAttributes a;
    a.mode = in.u8();
    a.shape_flags = in.u8();
    a.picture_flag = in.u8();
    a.arrowheads = in.u8();
    a.fill_on = in.i16();
    a.fill_color = ColorRef{in.u32()};
    a.fill_background = ColorRef{in.u32()};
    in.skip(4);  // reserved
    a.fill_pattern = read_pattern(in);
    a.pen_on = in.i16();
    a.pen_width = in.i16();
    a.pen_height = in.i16();
    a.pen_color = ColorRef{in.u32()};
    a.pen_background = ColorRef{in.u32()};
    a.pen_pattern = read_pattern(in);
    return a;
}

// Mirrors decode_object field by field. The reserved four bytes go out as zero whatever was read
// there.
void encode_object(ByteWriter& out, const DrawAttributes& a) {
    out.u8(a.mode).u8(a.shape_flags).u8(a.picture_flag).u8(a.arrowheads).i16(a.fill_on);
    out.u32(static_cast<uint32_t>(a.fill_color)).u32(static_cast<uint32_t>(a.fill_background)).i32(0);
    write_pattern(out, a.fill_pattern);
    out.i16(a.pen_on).i16(a.pen_width).i16(a.pen_height);
    out.u32(static_cast<uint32_t>(a.pen_color)).u32(static_cast<uint32_t>(a.pen_background));
    write_pattern(out, a.pen_pattern);
}

}  // namespace draw_attributes

void gfx_default_attributes(DrawAttributes& attributes) { attributes = DrawAttributes{}; }

}  // namespace qs
