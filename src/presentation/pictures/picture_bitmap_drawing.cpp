// pictures/picture_bitmap_drawing.cpp: the bitmaps of pictures onto a device context.
#include "presentation/pictures/picture_bitmap_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "presentation/pictures/picture_stream.h"

namespace qs {
namespace {

// Draws bitmaps in up to two stretches: a mask pass that ORs white into the places the image is to
// cover, then an image pass with the raster operation picked for the drawing mode. pig_draw_dib
// asks the clip, cuts the rectangles, picks the passes and sends each through pig_stretch_dib,
// which tries again when the memory hook has freed memory. The mask has to go first, because the
// image is ANDed into the white it leaves. The silhouette goes straight to the stretch, without
// clip or passes. The erase colour and the hook are kept in variables that callers share.
ColorRef erase_color = colors::white;
// While this is null a stretch that runs short of memory is given up at the first failure.
PigMemoryHook memory_hook = nullptr;

constexpr uint32_t white_entry = 0xFFFFFF;
constexpr uint32_t black_entry = 0x000000;

// Rounds up for a positive denominator, which cut_to_clip checks before it calls: 7 / 2 gives 4.
// Division truncates toward zero, which is already upward for a negative numerator, so -7 / 2
// stays -3.
int64_t ceil_div(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return quotient * denominator < numerator ? quotient + 1 : quotient;
}

// The source cut to the clipped destination, when whole rows of one side land on whole rows of the other; else
// both stay as they are and the context's clipping limits the draw.
void cut_to_clip(Rect& source, Rect& destination, const Rect& clipped) {
    // Heights may be negative for mirrored rectangles, so sizes are compared without sign, widened
    // first so that the absolute value of the smallest 32-bit number fits.
    const int64_t larger = std::max(std::abs(int64_t{source.height()}), std::abs(int64_t{destination.height()}));
    const int64_t smaller = std::min(std::abs(int64_t{source.height()}), std::abs(int64_t{destination.height()}));
    // The zero test must stand before the modulo, which would divide by zero. The positive
    // destination sizes are what ceil_div needs as denominators below.
    if (smaller == 0 || larger % smaller != 0 || destination.width() <= 0 || destination.height() <= 0) return;
    const int64_t sw = source.width();
    const int64_t sh = source.height();
    const int64_t dw = destination.width();
    const int64_t dh = destination.height();
    // Clip offsets are scaled from destination to source pixels. A 100 x 50 source at 0,0 drawn on
    // 200 x 100 at 0,0 and clipped to 10,10 - 110,60 starts at 5,5 and measures 50 x 25, so it
    // becomes 5,5 - 55,30.
    const int64_t left = source.left + ceil_div((int64_t{clipped.left} - destination.left) * sw, dw);
    const int64_t top = source.top + ceil_div((int64_t{clipped.top} - destination.top) * sh, dh);
    source = Rect{saturate<int32_t>(left), saturate<int32_t>(top),
                  saturate<int32_t>(left + ceil_div(int64_t{clipped.width()} * sw, dw)),
                  saturate<int32_t>(top + ceil_div(int64_t{clipped.height()} * sh, dh))};
    // Replaced last, since the scaling above needs the old destination.
    destination = clipped;
}

// Rows are counted from the bottom of the image.
Point stretch_corner(const gfx::DibHeader& header, const Rect& source) {
    // The source's bottom edge becomes the start row: in an image of 100 rows, a source from row
    // 10 to 40 starts at y = 60.
    return {source.left, wrapping_sub(header.rows(), source.bottom)};
}

}  // namespace

// Chooses without drawing anything, so the choice depends on the arguments alone; pig_draw_dib
// carries it out.
PigBitmapPasses pig_bitmap_passes(uint8_t mode, bool monochrome, bool has_mask, const std::vector<uint32_t>& colors) {
    using Mask = PigBitmapPasses::Mask;
    const Mask own_mask = has_mask ? Mask::own : Mask::none;
    // After a mask has turned the covered places white, AND puts the image there unchanged.
    // Outside the mask the destination survives under white image pixels. With no mask there is no
    // white to AND into, so the image is copied.
    const gfx::RasterOp masked_op = has_mask ? gfx::rop::srcand : gfx::rop::srccopy;
    switch (static_cast<DrawMode>(mode)) {
        case DrawMode::opaque: return {own_mask, true, masked_op};
        case DrawMode::matte: {
            // An image with more colours does not serve as its own mask here; it is drawn as in
            // the opaque mode.
            if (!monochrome) return {own_mask, true, masked_op};
            // White in either of the first two entries marks the see-through colour. If neither is
            // white, both colours are copied opaquely. The size tests cover tables of fewer than
            // two entries.
            const bool white =
                (!colors.empty() && colors[0] == white_entry) || (colors.size() > 1 && colors[1] == white_entry);
            return white ? PigBitmapPasses{Mask::image, true, gfx::rop::srcand}
                         : PigBitmapPasses{Mask::none, true, gfx::rop::srccopy};
        }
        // Under XNOR a white source pixel keeps the destination and a black one inverts it. A mask
        // is ignored even when there is one.
        case DrawMode::exclusive_or: return {Mask::none, true, gfx::rop::source_xnor_destination};
        case DrawMode::erase:
            // The mask pass does the whole job for a monochrome image, as it already whitens the
            // chosen pixels. Others go through mergepaint, which ORs in the inverted source: black
            // pixels turn the destination white and white pixels leave it.
            return monochrome ? PigBitmapPasses{Mask::image, false, gfx::rop::srccopy}
                              : PigBitmapPasses{Mask::none, true, gfx::rop::mergepaint};
        // An unknown mode gets the defaults of the struct: no mask, and the image copied.
        default: return {};
    }
}

std::vector<uint32_t> pig_image_mask_colors(const std::vector<uint32_t>& colors) {
    // With white as entry 0, the 0 bits are see-through, so they become black and the 1 bits
    // white. In every other case, an empty table included, the 0 bits are the ones to show.
    const bool white_first = !colors.empty() && colors[0] == white_entry;
    return white_first ? std::vector<uint32_t>{black_entry, white_entry}
                       : std::vector<uint32_t>{white_entry, black_entry};
}

bool pig_clip_copy(const Rect& shape, Rect& out) {
    out = shape;
    return true;
}

ColorRef pig_set_erase_color(ColorRef color) { return std::exchange(erase_color, color); }
ColorRef pig_get_erase_color() { return erase_color; }

void pig_set_memory_hook(PigMemoryHook hook) { memory_hook = hook; }
// Without a hook the answer is false, the same as a hook that freed nothing, and that ends the
// retries.
bool pig_call_memory_hook() { return memory_hook != nullptr && memory_hook(); }

PigResult pig_stretch_dib(gfx::DeviceContext& dc, const Rect& destination, Point source, Size source_size,
                          ByteSpan bits, const gfx::DibInfo& info, gfx::RasterOp op, gfx::ColorUsage usage) {
    // A 100-pixel-wide image read from x = 80 with a width of 50 is cut to 20 pixels. The
    // destination keeps its size, so the remaining pixels are stretched over all of it.
    const Size cut{std::min(source_size.width, wrapping_sub(info.header.width, source.x)),
                   std::min(source_size.height, wrapping_sub(info.header.rows(), source.y))};
    // A corner at or past the image's end leaves nothing to draw, which counts as success.
    if (cut.width <= 0 || cut.height <= 0) return PigResult::done;
    for (;;) {
        const Result<int32_t> drawn =
            dc.stretch_dib_bits(destination.top_left(), destination.size(), source, cut, bits, info, usage, op);
        if (drawn) return PigResult::done;
        // Freeing memory can help with just this one error; every other one is reported as damaged
        // at once.
        if (drawn.error() != Error::out_of_memory) return PigResult::damaged;
        // There is no limit on the number of tries: the loop runs on for as long as the hook says
        // it freed something.
        if (!pig_call_memory_hook()) return PigResult::out_of_memory;
        // Memory was freed: try again where the drawing would show, and give up quietly where it would not.
        const Rect last{destination.left, destination.top, destination.right - 1, destination.bottom - 1};
        // A mirrored destination has its right below its left, so the rectangle is put in order
        // before it is tested.
        if (!dc.rect_visible(last.normalized())) return PigResult::done;
    }
}

PigResult pig_draw_dib(gfx::DeviceContext& dc, PigStream& stream, const DrawAttributes& attributes, const PigClip& clip,
                       const PigImage& image, const PigMask* mask, const Rect& source, const Rect& mask_source,
                       const Rect& destination) {
    // Fetched before the early returns, so the stream is asked for its table even when nothing
    // gets drawn.
    PigColorTable& table = stream.color_table_for_drawing();
    // Only zero sizes stop here. Negative ones, for mirrored drawing, go on and are left uncut by
    // cut_to_clip.
    if (destination.width() == 0 || destination.height() == 0) return PigResult::done;
    Rect clipped;
    if (!clip(destination, clipped)) return PigResult::done;
    Rect image_source = source;
    Rect image_destination = destination;
    cut_to_clip(image_source, image_destination, clipped);
    // The mask's part follows the image's cut, carried into the mask's own rectangle.
    Rect mask_part = mask_source;
    // An uncut source keeps the mask rectangle exactly as given. The size tests guard the
    // divisions in the lambda.
    if (image_source != source && source.width() != 0 && source.height() != 0) {
        auto along = [](int64_t v, int64_t from_start, int64_t from_size, int64_t to_start, int64_t to_size) {
            // Linear mapping from image to mask coordinates: with an image source of 0 to 100 and
            // a mask source of 0 to 200, a left edge cut to 50 becomes 100 in the mask.
            return saturate<int32_t>(to_start + (v - from_start) * to_size / from_size);
        };
        mask_part =
            Rect{along(image_source.left, source.left, source.width(), mask_source.left, mask_source.width()),
                 along(image_source.top, source.top, source.height(), mask_source.top, mask_source.height()),
                 along(image_source.right, source.left, source.width(), mask_source.left, mask_source.width()),
                 along(image_source.bottom, source.top, source.height(), mask_source.top, mask_source.height())};
    }

    const gfx::DibInfo& info = table.for_image(image.header);
    if (!table.from_record && image.header.bit_count <= 8) return PigResult::out_of_memory;
    // The picture's own colours decide whether a monochrome image is see-through, although the
    // fill colours are what it is painted with further down.
    const PigBitmapPasses passes = pig_bitmap_passes(attributes.mode, image.monochrome(), mask != nullptr, info.colors);

    // White-on-black stretching ORs the rows and columns dropped when shrinking, so thin white
    // parts of the mask are not lost.
    if (passes.mask != PigBitmapPasses::Mask::none) {
        (void)dc.set_stretch_mode(gfx::StretchMode::white_on_black);
        PigResult masked = PigResult::done;
        if (passes.mask == PigBitmapPasses::Mask::own) {
            gfx::DibInfo mask_info = mask->info;
            // Changed in a copy, so the caller's mask stays as read. ORed with these entries, 0
            // bits leave the destination alone and 1 bits turn it white.
            mask_info.colors = {black_entry, white_entry};
            masked = pig_stretch_dib(dc, image_destination, stretch_corner(mask_info.header, mask_part),
                                     mask_part.size(), mask->bits, mask_info, gfx::rop::srcpaint, gfx::ColorUsage::rgb);
        } else {
            // The image's bits are drawn twice in this case, here with mask colours and below with
            // the fill colours, so both passes use the same corner and size.
            gfx::DibInfo mask_info{image.header, {}, {}};
            mask_info.colors = pig_image_mask_colors(info.colors);
            masked =
                pig_stretch_dib(dc, image_destination, stretch_corner(image.header, image_source), image_source.size(),
                                image.bits, mask_info, gfx::rop::srcpaint, gfx::ColorUsage::rgb);
        }
        // Without a finished mask, the image pass would be ANDed into a destination that was never
        // whitened.
        if (masked != PigResult::done) return masked;
    }
    if (!passes.image_pass) return PigResult::done;
    if (image.monochrome()) {
        // Black-on-white stretching ANDs dropped rows and columns, which keeps thin dark strokes
        // when a monochrome image shrinks.
        gfx::DibInfo mono{image.header, {}, {}};
        mono.colors = {pixel_of(attributes.fill_background), pixel_of(attributes.fill_color)};
        (void)dc.set_stretch_mode(gfx::StretchMode::black_on_white);
        return pig_stretch_dib(dc, image_destination, stretch_corner(image.header, image_source), image_source.size(),
                               image.bits, mono, passes.image_op, gfx::ColorUsage::rgb);
    }
    (void)dc.set_stretch_mode(gfx::StretchMode::color_on_color);
    // The table says how its entries are to be read; the other stretches pass rgb because they
    // fill in literal colours.
    return pig_stretch_dib(dc, image_destination, stretch_corner(image.header, image_source), image_source.size(),
                           image.bits, info, passes.image_op, table.usage());
}

PigResult pig_draw_dib_silhouette(gfx::DeviceContext& dc, PigStream& stream, const PigImage& image, const PigMask* mask,
                                  const Rect& source, const Rect& mask_source, const Rect& destination) {
    // No clip is asked on this path; the caller's destination is used whole.
    if (destination.width() == 0 || destination.height() == 0) return PigResult::done;
    (void)dc.set_stretch_mode(gfx::StretchMode::black_on_white);
    if (mask) {
        // Under exclusive-or white inverts the destination and black leaves it, so drawing the
        // same silhouette a second time restores what was there.
        gfx::DibInfo info = mask->info;
        info.colors = {black_entry, white_entry};
        return pig_stretch_dib(dc, destination, stretch_corner(info.header, mask_source), mask_source.size(),
                               mask->bits, info, gfx::rop::srcinvert, gfx::ColorUsage::rgb);
    }
    // Every colour but the first turns white, whatever the picture's colours are.
    gfx::DibInfo info = stream.color_table_for_drawing().info;
    // The copied table still needs the header of this image, since for_image is not called here.
    // Working on a copy keeps the stream's colours for later drawing.
    info.header = image.header;
    std::fill(info.colors.begin(), info.colors.end(), white_entry);
    // Entry 0 must go back to black after the fill, or the whole rectangle would be inverted.
    if (!info.colors.empty()) info.colors[0] = black_entry;
    return pig_stretch_dib(dc, destination, stretch_corner(image.header, source), source.size(), image.bits, info,
                           gfx::rop::srcinvert, gfx::ColorUsage::rgb);
}

}  // namespace qs
