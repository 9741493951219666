// DIB bits drawn through a device context, and moved between DIBs and bitmaps.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "platform/gfx/blit_engine.h"
#include "platform/gfx/pixel_access.h"

namespace qs::gfx {

namespace {

// A decoded image, top row first, with the pixels its bits actually wrote when they may not be all of them.
struct DecodedImage {
    Bitmap pixels;
    // Empty when the bits supply every pixel. Otherwise it is a mono bitmap of the same size as
    // `pixels`, filled in by the decoder, and the blit is given it so that unwritten pixels leave
    // the target as it was.
    std::optional<Bitmap> coverage;
    // The count the decoder reports, which the callers hand back as their own result.
    int32_t rows = 0;
};

// The colour a palette display shows for `pixel`.
Pixel shown_on(const Display& display, Pixel pixel) {
    const SystemPalette& system = display.system_palette;
    return qs::pixel_of(color_of(system.entries()[system.nearest(color_of(pixel))]));
}

// On a palette display a DIB shows only the colours of the system palette: those of its colour table, or of
// each pixel of a deeper image.
void show_on(const Display& display, std::vector<Pixel>& colors) {
    for (Pixel& color : colors) color = shown_on(display, color);
}

// Finding the nearest palette entry is done once for each distinct colour and remembered in
// `shown`. The 0 put in by try_emplace is only a placeholder, overwritten at once when the colour
// is new.
void show_on(const Display& display, Bitmap& pixels) {
    std::unordered_map<Pixel, Pixel> shown;
    for (int32_t y = 0; y < pixels.height(); ++y) {
        Pixel* row = pixels.row32(y);
        for (int32_t x = 0; x < pixels.width(); ++x) {
            const auto [entry, added] = shown.try_emplace(row[x], 0);
            if (added) entry->second = shown_on(display, row[x]);
            row[x] = entry->second;
        }
    }
}

// The result has the full size of the header even when only a band is decoded, so callers can
// place it with whole-image coordinates. A negative `row_count` does not count as a band.
Result<DecodedImage> decode_image(const DeviceContext& dc, bool colour_target, const DibInfo& info, ByteSpan bits,
                                  ColorUsage usage, int32_t first_row = 0, int32_t row_count = -1) {
    const Size size{info.header.width, info.header.rows()};
    DecodedImage image{Bitmap{PixelFormat::rgb32, size}, std::nullopt, 0};
    // Run-length codes may skip pixels, and a band of rows leaves out the others; both must not be drawn.
    const bool partial = info.header.compressed() || first_row != 0 || (row_count >= 0 && row_count < size.height);
    if (partial) image.coverage.emplace(PixelFormat::mono, size);
    std::vector<Pixel> colors = resolve_colors(info, usage, dc.palette().get());
    // A monochrome target skips the palette step, so that black or white is chosen from the DIB's
    // own colours and not from ones already moved to a palette entry.
    const Display* palette_display =
        dc.display() && dc.display()->has_palette() && colour_target ? dc.display() : nullptr;
    // The table is converted before decoding, so images of up to 8 bits come out in display
    // colours already. Deeper ones are converted pixel by pixel after decoding, below.
    if (palette_display) show_on(*palette_display, colors);
    Result<int32_t> rows = decode_dib_bits(info, colors, bits, image.pixels, first_row, row_count,
                                           image.coverage ? &*image.coverage : nullptr);
    if (!rows) return rows.error();
    if (palette_display && info.header.bit_count > 8) show_on(*palette_display, image.pixels);
    image.rows = *rows;
    return image;
}

// The returned source only points into `image`, which must therefore outlive the blit.
SourceImage source_of(const DeviceContext& target, const DecodedImage& image) {
    SourceImage source;
    source.bitmap = &image.pixels;
    source.coverage = image.coverage ? &*image.coverage : nullptr;
    // A DIB's colours are colours: on a monochrome bitmap each becomes the nearer of black and white.
    if (target.surface()->is_mono()) source.conversion = SourceConversion::nearest_black_white;
    return source;
}

// Widened to 64 bits before negating, because the lowest int32_t has no positive counterpart;
// saturate brings the result back into range.
int32_t extent_height(Size size) { return saturate<int32_t>(size.height < 0 ? -int64_t{size.height} : size.height); }

// The top of a source rectangle whose y counts up from the bottom of a bottom-up image.
int32_t image_top(const DibHeader& header, int32_t y, int32_t height) {
    // In a bottom-up image of 10 rows, y = 2 and height = 3 give 10 - 2 - 3 = 5: rows 5 to 7 from
    // the top are rows 4 to 2 from the bottom.
    return header.top_down() ? y : wrapping_sub(wrapping_sub(header.rows(), y), height);
}

}  // namespace

Result<int32_t> DeviceContext::set_dib_bits_to_device(Point destination, Size size, Point source, int32_t first_row,
                                                      int32_t row_count, ByteSpan bits, const DibInfo& info,
                                                      ColorUsage usage) {
    Result<DecodedImage> image = decode_image(*this, !surface_->is_mono(), info, bits, usage, first_row, row_count);
    if (!image) return image.error();
    const SourceImage from = source_of(*this, *image);
    BlitRequest request;
    request.target = surface_.get();
    request.clip = &clip_;
    const Point at = to_surface(destination);
    // Only the position goes through the mapping. The size is used as it stands for both areas, so
    // the image is not scaled.
    request.target_area = Rect::at(at, size).normalized();
    request.source = &from;
    request.source_area = Rect::at({source.x, image_top(info.header, source.y, size.height)}, size).normalized();
    request.table = truth_table(rop::srccopy);
    run_blit(request);
    return image->rows;
}

Result<int32_t> DeviceContext::stretch_dib_bits(Point destination, Size destination_size, Point source,
                                                Size source_size, ByteSpan bits, const DibInfo& info, ColorUsage usage,
                                                RasterOp op) {
    Result<DecodedImage> image = decode_image(*this, !surface_->is_mono(), info, bits, usage);
    if (!image) return image.error();
    // Tested after decoding, so bits that cannot be decoded give an error even when the source
    // area is empty.
    if (source_size.width == 0 || source_size.height == 0) return 0;
    const SourceImage from = source_of(*this, *image);
    const Paint pattern = brush_paint();
    // An invisible brush leaves an operation that needs a pattern nothing to paint with, yet the
    // call still reports the height of the source.
    if (uses_pattern(op) && !pattern.visible) return extent_height(source_size);
    // Both corners are mapped, so the mapping scales the size too. The rectangle is kept
    // unnormalized because the order of its edges tells below whether the destination is mirrored.
    const Rect target = Rect::between(to_surface(destination),
                                      to_surface(destination + Point{destination_size.width, destination_size.height}));
    // A negative source size mirrors, as a negative destination size does.
    auto magnitude = [](int32_t value) { return saturate<int32_t>(value < 0 ? -int64_t{value} : value); };
    const Size extent{magnitude(source_size.width), magnitude(source_size.height)};
    // With a negative width, source.x is the last column taken: x = 9 and width = -4 give 9 + (-4
    // + 1) = 6, so columns 6 to 9 are read. Rows follow the same rule.
    const int32_t left = source_size.width < 0 ? wrapping_add(source.x, wrapping_add(source_size.width, 1)) : source.x;
    const int32_t lowest =
        source_size.height < 0 ? wrapping_add(source.y, wrapping_add(source_size.height, 1)) : source.y;
    const Rect area = Rect::at({left, image_top(info.header, lowest, extent.height)}, extent);
    BlitRequest request;
    request.target = surface_.get();
    request.clip = &clip_;
    request.target_area = target.normalized();
    request.source = &from;
    request.source_area = area.normalized();
    // Mirroring both the source and the destination cancels out, so the axis is flipped only when
    // exactly one of them is negative.
    request.mirror_x = (target.right < target.left) != (source_size.width < 0);
    request.mirror_y = (target.bottom < target.top) != (source_size.height < 0);
    request.pattern = &pattern;
    request.table = truth_table(op);
    request.stretch = state_.stretch_mode;
    run_blit(request);
    return extent.height;
}

std::shared_ptr<Bitmap> DeviceContext::create_compatible_bitmap(Size size) const {
    const PixelFormat format = memory_ && surface_->is_mono() ? PixelFormat::mono : PixelFormat::rgb32;
    return std::make_shared<Bitmap>(format, size);
}

// The device context supplies only the palette and display for the colours; its clip region and
// mapping play no part.
Result<int32_t> set_dib_bits(const DeviceContext& dc, Bitmap& bitmap, int32_t first_row, int32_t row_count,
                             ByteSpan bits, const DibInfo& info, ColorUsage usage) {
    Result<DecodedImage> image = decode_image(dc, !bitmap.is_mono(), info, bits, usage, first_row, row_count);
    if (!image) return image.error();
    SourceImage from;
    from.bitmap = &image->pixels;
    from.coverage = image->coverage ? &*image->coverage : nullptr;
    // The bitmap written to decides this, not the surface of `dc`, which is why source_of is not
    // used here.
    if (bitmap.is_mono()) from.conversion = SourceConversion::nearest_black_white;
    // The image's bottom row lands on the bitmap's bottom row.
    const Rect whole = bitmap.bounds();
    const Region clip{whole};
    BlitRequest request;
    request.target = &bitmap;
    request.clip = &clip;
    // An image of 60 rows on a bitmap of 100 starts at row 40. One of 120 rows starts at -20, and
    // its top 20 rows fall outside the clip.
    request.target_area = Rect::at({0, bitmap.height() - image->pixels.height()}, image->pixels.size());
    request.source = &from;
    request.source_area = image->pixels.bounds();
    run_blit(request);
    return image->rows;
}

Result<std::shared_ptr<Bitmap>> create_dib_bitmap(const DeviceContext& dc, const DibInfo& info, ByteSpan bits,
                                                  ColorUsage usage) {
    std::shared_ptr<Bitmap> bitmap = dc.create_compatible_bitmap({info.header.width, info.header.rows()});
    const Result<int32_t> rows = set_dib_bits(dc, *bitmap, 0, -1, bits, info, usage);
    if (!rows) return rows.error();
    return bitmap;
}

namespace {

// The colours of the 16-colour display, which 4-bit DIBs of a bitmap are read in.
constexpr std::array<Pixel, 16> vga_colors{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

}  // namespace

// `info` is both request and answer: the bit count, the compression and the sign of the height are
// read from it, and the rest is filled in from the bitmap. Without `bits`, only the description
// and the row count are delivered.
Result<int32_t> get_dib_bits(const DeviceContext& dc, const Bitmap& bitmap, int32_t first_row, int32_t row_count,
                             DibInfo& info, Bytes* bits) {
    DibHeader& header = info.header;
    if (bitmap.empty()) return Error::invalid_parameter;
    if (header.bit_count == 0) {
        header.bit_count = static_cast<uint16_t>(bitmap.is_mono() ? 1 : dc.bits_per_pixel() <= 8 ? 8 : 32);
    }
    if (header.bit_count != 1 && header.bit_count != 4 && header.bit_count != 8 && header.bit_count != 16 &&
        header.bit_count != 24 && header.bit_count != 32) {
        return Error::invalid_parameter;
    }
    // The sign of the caller's height chooses the row order and survives when the height itself is
    // replaced.
    const int32_t direction = header.height < 0 ? -1 : 1;
    header.width = bitmap.width();
    header.height = direction * bitmap.height();
    header.planes = 1;
    info.colors.clear();
    if (header.bit_count == 1) {
        info.colors = {0x000000, 0xFFFFFF};
    } else if (header.bit_count == 4) {
        info.colors.assign(vga_colors.begin(), vga_colors.end());
    } else if (header.bit_count == 8) {
        const Palette& palette = *dc.palette();
        for (uint32_t i = 0; i < 256; ++i) {
            // A palette with fewer than 256 entries is padded with black, so every 8-bit index has
            // a colour.
            info.colors.push_back(i < palette.size() ? qs::pixel_of(color_of(palette.entry(i))) : 0);
        }
    }
    header.colors_used = 0;
    // The header and colours are already filled in by now, while `bits` stays untouched.
    if (first_row < 0 || first_row >= bitmap.height()) return 0;
    // A request past the top is cut short: 5 rows from row 8 of a 10-row bitmap give 2.
    const int32_t count =
        row_count < 0 ? bitmap.height() - first_row : std::min(row_count, bitmap.height() - first_row);
    if (header.compressed()) {
        // Compressed bits always hold the whole image.
        first_row = 0;
    }
    // The whole image is encoded even when a band is wanted; the band is cut out of it below.
    Bytes encoded = encode_dib_bits(bitmap, info);
    if (!bits) return count;
    if (header.compressed() || (first_row == 0 && count == bitmap.height())) {
        *bits = std::move(encoded);
        return header.compressed() ? bitmap.height() : count;
    }
    // Rows are counted from the bottom: a bottom-up DIB stores them in that order, a top-down one the other way.
    const size_t stride = header.stride();
    // For a top-down DIB of 8 rows, first_row = 1 and count = 2 give 8 - 1 - 2 = 5: stored rows 5
    // and 6, which are rows 2 and 1 from the bottom.
    const int32_t start = direction > 0 ? first_row : bitmap.height() - first_row - count;
    bits->assign(encoded.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(start)),
                 encoded.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(start + count)));
    // Set again after the cut, so that it gives the size of the band and not of the whole image.
    header.image_size = static_cast<uint32_t>(bits->size());
    return count;
}

}  // namespace qs::gfx
