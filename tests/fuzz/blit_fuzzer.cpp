// Any bytes as a run of drawing calls with any coordinates, extents, origins, clips and raster operations, on
// colour and monochrome bitmaps.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/device_context.h"

namespace {

using namespace qs;
using namespace qs::gfx;

// Braced lists evaluate from left to right, so the coordinates are read from the input in the
// order written here.
Point point(ByteReader& in) { return {in.i32(), in.i32()}; }
Size size(ByteReader& in) { return {in.i32(), in.i32()}; }
Rect rect(ByteReader& in) { return {in.i32(), in.i32(), in.i32(), in.i32()}; }

}  // namespace

// Each input builds its own bitmaps and contexts, so no drawing state passes from one run to the
// next. The first byte picks the pixel formats; after it come steps of one operation byte, each
// followed by the operands that operation reads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    ByteReader in{{data, length}};
    // Bit 0 makes the target monochrome and bit 1 the source, so the four values of the two bits
    // cover every pairing of formats.
    const uint8_t kinds = in.u8();
    auto target_bitmap = std::make_shared<Bitmap>(kinds & 1 ? PixelFormat::mono : PixelFormat::rgb32, Size{23, 17});
    auto source_bitmap = std::make_shared<Bitmap>(kinds & 2 ? PixelFormat::mono : PixelFormat::rgb32, Size{9, 11});
    DeviceContext target;
    DeviceContext source;
    (void)target.select_bitmap(target_bitmap);
    (void)source.select_bitmap(source_bitmap);
    // Ends after 64 steps, at the end of the input or after a failed read, which bounds the work
    // whatever the input's length.
    for (int steps = 0; steps < 64 && in.ok() && !in.at_end(); ++steps) {
        const uint8_t op = in.u8();
        // The top bit picks the context drawn on and the next one the context read from; the low
        // five bits pick the operation. 0xC8 thus copies from target to source with case 8, while
        // 0x48 copies the target onto itself, where the areas may overlap.
        DeviceContext& dc = op & 0x80 ? source : target;
        const DeviceContext* from = op & 0x40 ? &target : &source;
        switch (op & 0x1F) {
            // An odd first byte gives mode 7; otherwise a second byte is read and chooses between
            // 8 and 1.
            case 0: (void)dc.set_map_mode(static_cast<MapMode>(in.u8() % 2 ? 7 : in.u8() % 2 ? 8 : 1)); break;
            case 1: (void)dc.set_window_origin(point(in)); break;
            case 2: (void)dc.set_viewport_origin(point(in)); break;
            case 3: (void)dc.set_window_extent(size(in)); break;
            case 4: (void)dc.set_viewport_extent(size(in)); break;
            case 5: (void)dc.intersect_clip_rect(rect(in)); break;
            case 6: (void)dc.exclude_clip_rect(rect(in)); break;
            case 7: (void)dc.offset_clip_region(point(in)); break;
            // The operation's byte lands in bits 16 to 23 of the raster code, so 0xCC becomes
            // 0x00CC0000.
            case 8: {
                const Point at = point(in);
                const Size extent = size(in);
                (void)dc.bit_blt(at, extent, from, point(in), RasterOp{uint32_t{in.u8()} << 16});
                break;
            }
            case 9: {
                const Point at = point(in);
                const Size extent = size(in);
                const Point source_at = point(in);
                (void)dc.stretch_blt(at, extent, from, source_at, size(in), RasterOp{uint32_t{in.u8()} << 16});
                break;
            }
            case 10: {
                const Point at = point(in);
                (void)dc.pat_blt(at, size(in), RasterOp{uint32_t{in.u8()} << 16});
                break;
            }
            case 11: (void)dc.fill_rect(rect(in), Brush::solid(ColorRef{in.u32()})); break;
            case 12: (void)dc.invert_rect(rect(in)); break;
            case 13: {
                // Reading into locals fixes the order of the reads, since C++ does not fix the
                // order in which a call's arguments are evaluated. The rectangles must also be
                // named objects because their addresses are passed.
                const Point delta = point(in);
                const Rect area = rect(in);
                const Rect clip = rect(in);
                Region update;
                (void)dc.scroll(delta, &area, &clip, &update);
                break;
            }
            // The remainder plus one keeps the mode within 1 to 4.
            case 14: (void)dc.set_stretch_mode(static_cast<StretchMode>(in.u8() % 4 + 1)); break;
            case 15: (void)dc.save(); break;
            // The byte is signed, so the level may be negative as well as positive, or zero.
            case 16: (void)dc.restore(in.i8()); break;
            case 17: (void)dc.set_pixel(point(in), ColorRef{in.u32()}); break;
            case 18: (void)dc.pixel(point(in)); break;
            case 19: {
                const ByteSpan rows = in.bytes(8);
                // The input may end inside the pattern, and first<8>() requires at least eight
                // bytes.
                if (rows.size() == 8) (void)dc.select_brush(Brush::of_pattern_rows(rows.first<8>()));
                break;
            }
            case 20: {
                // Two joined rectangles can give a region that is not itself a rectangle, which is
                // then both filled and combined into the clip.
                const Region region = Region{rect(in)}.united(Region{rect(in)});
                (void)dc.fill_region(region, Brush::hatched(static_cast<HatchStyle>(in.u8() % 6), ColorRef{in.u32()}));
                (void)dc.combine_clip_region(&region, static_cast<RegionOp>(in.u8() % 5 + 1));
                break;
            }
            case 21: (void)dc.set_brush_origin(point(in)); break;
            case 22: (void)dc.set_text_color(ColorRef{in.u32()}); break;
            case 23: (void)dc.set_background_color(ColorRef{in.u32()}); break;
            case 24:
                (void)dc.set_background_mode(in.u8() % 2 ? BackgroundMode::opaque : BackgroundMode::transparent);
                break;
            case 25: {
                // Works on a copy of the context's brush paint, with the mode brought into 1 to
                // 16; the brush selected in the context is not changed.
                Paint paint = dc.brush_paint();
                paint.mode = static_cast<Rop2>(in.u8() % 16 + 1);
                const int32_t y = in.i32();
                const int32_t x0 = in.i32();
                dc.fill_span(y, x0, in.i32(), paint);
                break;
            }
            // Operation values 26 to 31 clear the clip region, so that later steps can draw again
            // after the clip has been narrowed to nothing.
            default: (void)dc.select_clip_region(nullptr); break;
        }
    }
    return 0;
}
