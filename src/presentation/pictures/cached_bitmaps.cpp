// pictures/cached_bitmaps.cpp: making the cache entries of picture bitmaps, and blitting them.
#include "presentation/pictures/cached_bitmaps.h"

#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/colors.h"

namespace qs {
namespace {

// Stretches a picture's bitmap once into device bitmaps of its destination size and later copies
// them to a context without scaling. Building runs from pig_build_cached_bitmap, which checks size
// and budget, through pig_make_cache_bitmaps and stretched to bc_insert. pig_blit_cached works
// from the entry, so the drawing mode, fill colours and destination are stored in it when it is
// built. The entry's bitmaps must already be selected into the pair given for the blit, as
// CachedBitmaps does.
constexpr uint8_t exclusive_or_mode = static_cast<uint8_t>(DrawMode::exclusive_or);
constexpr uint8_t erase_mode = static_cast<uint8_t>(DrawMode::erase);

// Index 0 is black and index 1 white, so a one-bit image put into a mono bitmap keeps its bits as
// they are, whatever colours its record names.
const std::vector<uint32_t> black_white{0x000000, 0xFFFFFF};

// No stage shows more: a bitmap placed larger than this is drawn from its record each time rather than held.
constexpr int64_t largest_cached_pixels = int64_t{1} << 22;

// A bitmap of `size` holding the `source` part of the bits, stretched over all of it.
Result<std::shared_ptr<gfx::Bitmap>> stretched(const gfx::DeviceContext& like, gfx::PixelFormat format, Size size,
                                               const gfx::DibInfo& info, ByteSpan bits, const Rect& source,
                                               gfx::ColorUsage usage) {
    auto bitmap = std::make_shared<gfx::Bitmap>(format, size);
    gfx::DeviceContext dc = gfx::DeviceContext::compatible_with(like);
    (void)dc.select_bitmap(bitmap);
    // Palette indices get their colours through the palette selected into the context, so it must
    // be in place before the bits are drawn.
    if (usage == gfx::ColorUsage::palette_indices) clr_select_palette(dc);
    (void)dc.set_stretch_mode(format == gfx::PixelFormat::mono || info.header.bit_count == 1
                                  ? gfx::StretchMode::white_on_black
                                  : gfx::StretchMode::color_on_color);
    // The DIB drawing counts y from the bottom row, while the source rectangle counts from the
    // top: with 100 rows, a source from 10 to 40 starts at 100 - 40 = 60.
    const Point corner{source.left, wrapping_sub(info.header.rows(), source.bottom)};
    const PigResult drawn =
        pig_stretch_dib(dc, Rect::at({}, size), corner, source.size(), bits, info, gfx::rop::srccopy, usage);
    if (drawn == PigResult::damaged) return Error::invalid_data;
    if (drawn != PigResult::done) return Error::out_of_memory;
    return bitmap;
}

}  // namespace

// Image and mask are stretched to the same size, so one source point serves both when they are
// blitted. When the passes ask for the bitmap's own mask, bitmap.mask must hold one.
Result<PigCacheBitmaps> pig_make_cache_bitmaps(BitmapDcPair& pair, PigStream& stream, const PigBitmap& bitmap,
                                               const PigBitmapPasses& passes) {
    PigColorTable& table = stream.color_table_for_drawing();
    const gfx::DibInfo& info = table.for_image(bitmap.image.header);
    const Size size = bitmap.destination.size();
    PigCacheBitmaps made;
    if (bitmap.image.monochrome()) {
        // The raw bits are kept instead of colours, because pig_blit_cached colours them with the
        // entry's fill colours through the text and background colour.
        const gfx::DibInfo raw{bitmap.image.header, black_white, {}};
        Result<std::shared_ptr<gfx::Bitmap>> image = stretched(pair.mask, gfx::PixelFormat::mono, size, raw,
                                                               bitmap.image.bits, bitmap.source, gfx::ColorUsage::rgb);
        if (!image) return image.error();
        made.image = *image;
    } else {
        Result<std::shared_ptr<gfx::Bitmap>> image =
            stretched(pair.image, gfx::PixelFormat::rgb32, size, info, bitmap.image.bits, bitmap.source, table.usage());
        if (!image) return image.error();
        made.image = *image;
    }
    if (passes.mask == PigBitmapPasses::Mask::none) return made;
    const bool own = passes.mask == PigBitmapPasses::Mask::own;
    // Without a mask of its own, the bitmap's image bits are read a second time, with a colour
    // table from pig_image_mask_colors in place of the image's colours.
    const gfx::DibInfo mask_info{own ? bitmap.mask->info.header : bitmap.image.header,
                                 own ? black_white : pig_image_mask_colors(info.colors),
                                 {}};
    Result<std::shared_ptr<gfx::Bitmap>> mask =
        stretched(pair.mask, gfx::PixelFormat::mono, size, mask_info, own ? bitmap.mask->bits : bitmap.image.bits,
                  own ? bitmap.mask_source : bitmap.source, gfx::ColorUsage::rgb);
    if (!mask) return mask.error();
    made.mask = *mask;
    return made;
}

// The product is taken in 64 bits so that large sizes do not overflow. A 100 x 50 bitmap with a
// mask on a 24-bit screen counts 5000 * 4 + 5000 / 8 = 20625 bytes.
int64_t pig_cached_bytes(Size size, bool with_mask, int32_t screen_bits) {
    const int64_t pixels = int64_t{size.width} * size.height;
    const int64_t image = screen_bits <= 1    ? pixels / 8
                          : screen_bits <= 2  ? pixels / 4
                          : screen_bits <= 4  ? pixels / 2
                          : screen_bits <= 8  ? pixels
                          : screen_bits <= 16 ? pixels * 2
                                              : pixels * 4;
    return image + (with_mask ? pixels / 8 : 0);
}

PigResult pig_build_cached_bitmap(BitmapDcPair& pair, PigStream& stream, const DrawAttributes& attributes,
                                  const PigBitmap& bitmap, int32_t key, int16_t variant, int64_t* budget) {
    PigColorTable& table = stream.color_table_for_drawing();
    const gfx::DibInfo& info = table.for_image(bitmap.image.header);
    if (!table.from_record && bitmap.image.header.bit_count <= 8) return PigResult::out_of_memory;
    const Size size = bitmap.destination.size();
    // Done here does not mean cached: the caller finds no entry and draws from the record. A 2048
    // x 2048 bitmap is exactly at the limit and still passes.
    if (size.width <= 0 || size.height <= 0 || int64_t{size.width} * size.height > largest_cached_pixels) {
        return PigResult::done;
    }
    const bool monochrome = bitmap.image.monochrome();
    const PigBitmapPasses passes = pig_bitmap_passes(attributes.mode, monochrome, bitmap.mask.has_value(), info.colors);
    const bool with_mask = passes.mask != PigBitmapPasses::Mask::none;

    const int64_t bytes = pig_cached_bytes(size, with_mask, clr_color_depth());
    if (budget != nullptr && bytes > *budget) return PigResult::over_budget;

    Result<PigCacheBitmaps> made = pig_make_cache_bitmaps(pair, stream, bitmap, passes);
    if (!made) return made.error() == Error::invalid_data ? PigResult::damaged : PigResult::out_of_memory;
    BitmapCacheEntry entry;
    entry.image = std::move(made->image);
    entry.mask = std::move(made->mask);
    entry.key = key;
    entry.variant = variant;
    entry.draw_mode = attributes.mode;
    entry.fill_color = attributes.fill_color;
    entry.fill_background = attributes.fill_background;
    entry.source = Rect::at({}, size);
    entry.destination = bitmap.destination;
    // The budget is charged only for an entry that went in; a cache that is off leaves it
    // untouched.
    if (!bc_insert(std::move(entry))) return PigResult::done;
    if (budget != nullptr) *budget -= bytes;
    return PigResult::done;
}

void pig_blit_cached(gfx::DeviceContext& dc, const PigClip& clip, const BitmapCacheEntry& entry, BitmapDcPair& pair) {
    Rect clipped;
    if (!clip(entry.destination, clipped) || clipped.empty()) return;
    // Cached pixels match destination units one to one, so the clipped offset carries over: a
    // destination at (10, 20) clipped to (15, 20) starts at (5, 0) in the bitmap.
    const Point source = entry.source.top_left() + (clipped.top_left() - entry.destination.top_left());
    const bool monochrome = entry.image->is_mono();
    gfx::RasterOp op = gfx::rop::srccopy;
    if (entry.draw_mode == exclusive_or_mode) {
        op = gfx::rop::source_xnor_destination;
    } else if (entry.draw_mode == erase_mode && !monochrome) {
        // Mergepaint turns destination pixels white where the image is black and leaves them where
        // it is white, so no mask is consulted.
        op = gfx::rop::mergepaint;
    } else if (entry.mask) {
        // The mask whitens where the image is to show, and the image is laid over it.
        (void)dc.set_text_color(colors::black);
        (void)dc.set_background_color(colors::white);
        (void)dc.bit_blt(clipped.top_left(), clipped.size(), &pair.mask, source, gfx::rop::srcpaint);
        // Whitening through the mask is the whole effect of erasing with a monochrome image.
        if (entry.draw_mode == erase_mode) return;
        op = gfx::rop::srcand;
    }
    // A monochrome image's 0 bits take the fill background, its 1 bits the fill colour: on a palette display
    // the nearest colours of the palette, as the image drawn from its record gets them.
    const uint32_t relative = dc.display() && dc.display()->has_palette() ? color_flag::palette_relative : 0;
    (void)dc.set_text_color(ColorRef{static_cast<uint32_t>(entry.fill_background) | relative});
    (void)dc.set_background_color(ColorRef{static_cast<uint32_t>(entry.fill_color) | relative});
    (void)dc.bit_blt(clipped.top_left(), clipped.size(), &pair.image, source, op);
}

}  // namespace qs
