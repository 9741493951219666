// Any bytes as a packed DIB: decoded, drawn stretched and mirrored through a palette, and read back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/device_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    using namespace qs::gfx;
    if (size < 2) return 0;
    // Bit 0 of the first byte picks the colour usage and bit 1, further down, the stretch mode.
    // The second byte fills bits 16 to 23 of the raster operation: 0xCC gives 0x00CC0000.
    const ColorUsage usage = data[0] & 1 ? ColorUsage::palette_indices : ColorUsage::rgb;
    const auto op = RasterOp{uint32_t{data[1]} << 16};
    const Result<PackedDib> dib = PackedDib::decode({data + 2, size - 2}, usage);
    if (!dib) return 0;
    // The area is multiplied in 64 bits so that large dimensions cannot wrap below the limit; 512
    // by 512 is exactly 1 << 18 and still passes.
    const DibHeader& header = dib->info.header;
    // Large images are valid but only slow the search down.
    if (int64_t{header.width} * header.rows() > (1 << 18)) return 0;

    // The stretch below overruns this canvas: it starts at x = -3, and its height of -9 from y = 2
    // mirrors it past the top edge.
    auto canvas = std::make_shared<Bitmap>(PixelFormat::rgb32, Size{17, 13});
    DeviceContext dc;
    (void)dc.select_bitmap(canvas);
    (void)dc.select_palette(std::make_shared<Palette>(std::vector<PaletteEntry>(3, PaletteEntry{1, 2, 3, 0})), false);
    (void)dc.set_stretch_mode(data[0] & 2 ? StretchMode::black_on_white : StretchMode::color_on_color);
    (void)dc.stretch_dib_bits({-3, 2}, {20, -9}, {1, 1}, {header.width, header.rows()}, dib->bits, dib->info, usage,
                              op);
    (void)dc.set_dib_bits_to_device({0, 0}, {header.width, header.rows()}, {0, 0}, 0, header.rows(), dib->bits,
                                    dib->info, usage);
    Bitmap mask{PixelFormat::mono, {header.width, header.rows()}};
    (void)set_dib_bits(dc, mask, 0, -1, dib->bits, dib->info, usage);
    DibInfo back = dib->info;
    Bytes bits;
    (void)get_dib_bits(dc, mask, 0, -1, back, &bits);
    return 0;
}
