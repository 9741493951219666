// pictures/dib_helpers.cpp: drawing packed DIBs, making them from bitmaps, their palettes.
#include "presentation/pictures/dib_helpers.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/window_dc.h"

namespace qs {
namespace {

// The bitmap without its bottom row.
gfx::Bitmap without_bottom_row(const gfx::Bitmap& bitmap) {
    // Only the last row is left out, and the rest are copied whole. The bitmap must have at least
    // two rows, which dib_from_bitmap checks first.
    gfx::Bitmap cut(bitmap.format(), {bitmap.width(), bitmap.height() - 1});
    for (int32_t y = 0; y < cut.height(); ++y) std::memcpy(cut.row(y), bitmap.row(y), cut.stride());
    return cut;
}

// Depths between the steps go up and anything above 8 becomes 24: 5 gives 8, while 16 and 32 give
// 24.
uint16_t dib_depth(int32_t bits) { return bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24; }

}  // namespace

bool dib_draw(gfx::DeviceContext& dc, ByteSpan packed, const Rect& source, const Rect& destination, gfx::RasterOp op) {
    const Result<gfx::PackedDib> dib = gfx::PackedDib::decode(packed);
    if (!dib) return false;
    const gfx::DibHeader& header = dib->info.header;
    // Only what lies beyond the corner counts: a DIB 100 wide read from 90 with a width of 20 is
    // cut to 10. The destination keeps its size, so those 10 columns are stretched over it.
    const Size cut{std::min(source.width(), wrapping_sub(header.width, source.left)),
                   std::min(source.height(), wrapping_sub(header.rows(), source.top))};
    // Needed to judge a result of 0 lines, which is a failure only when part of the destination
    // could show.
    const bool visible = !destination.empty() && dc.rect_visible(destination);
    if (cut.width <= 0 || cut.height <= 0) return true;
    const Result<int32_t> lines = dc.stretch_dib_bits(destination.top_left(), destination.size(), source.top_left(),
                                                      cut, dib->bits, dib->info, gfx::ColorUsage::rgb, op);
    if (!lines) return false;
    return *lines != 0 || !visible;
}

Result<Bytes> dib_from_bitmap(const gfx::Bitmap& bitmap, uint16_t flags, int32_t bits_per_pixel,
                              const std::shared_ptr<gfx::Palette>& palette) {
    if (bitmap.empty()) return Error::invalid_parameter;
    const bool shorter = (flags & dib_flag::one_row_shorter) != 0;
    if (shorter && bitmap.height() < 2) return Error::invalid_parameter;
    const gfx::Display& screen = ui::screen_display();
    gfx::DeviceContext dc(&screen);
    (void)dc.select_palette(palette ? palette : gfx::default_palette(), false);
    (void)dc.realize_palette();
    // A colour bitmap is as deep as the screen.
    if (bits_per_pixel == 0) bits_per_pixel = bitmap.is_mono() ? 1 : screen.bits_per_pixel;

    // The shortened copy has to live as long as image, which refers to it.
    const gfx::Bitmap cut = shorter ? without_bottom_row(bitmap) : gfx::Bitmap{};
    const gfx::Bitmap& image = shorter ? cut : bitmap;
    gfx::DibInfo info = gfx::DibInfo::make(image.width(), image.height(), dib_depth(bits_per_pixel));
    // Depths 1 and 24 stay uncompressed whatever the flags say.
    if ((flags & ~dib_flag::one_row_shorter) != 0) {
        if (info.header.bit_count == 4) info.header.compression = gfx::DibCompression::rle4;
        if (info.header.bit_count == 8) info.header.compression = gfx::DibCompression::rle8;
    }
    Bytes bits;
    const Result<int32_t> rows = gfx::get_dib_bits(dc, image, 0, image.height(), info, &bits);
    if (!rows) return rows.error();
    // Filled in before the header is encoded, so that a reader of the packed DIB finds the size of
    // the bits.
    if (info.header.image_size == 0) info.header.image_size = info.header.computed_image_size();
    ByteWriter out;
    info.encode(out);
    out.bytes(bits);
    return out.take();
}

// Order and number of the colours are kept, so an index means the same colour in the palette as in
// the table.
std::vector<gfx::PaletteEntry> dib_logpalette_from_rgb(std::span<const Pixel> colors) {
    std::vector<gfx::PaletteEntry> entries;
    entries.reserve(colors.size());
    for (const Pixel pixel : colors) entries.push_back(gfx::entry_of(color_of(pixel)));
    return entries;
}

// Only the header and colour table are decoded here; the bits are not looked at.
std::shared_ptr<gfx::Palette> dib_palette(ByteSpan packed) {
    ByteReader in(packed);
    const Result<gfx::DibInfo> info = gfx::DibInfo::decode(in);
    if (!info || info->colors.empty()) return nullptr;
    return std::make_shared<gfx::Palette>(dib_logpalette_from_rgb(info->colors));
}

}  // namespace qs
