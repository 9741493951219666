// Drawing the bitmaps of pictures: the image stretched from its source onto its destination with the picture's
// colours, through a transparency mask, the image itself as a mask, or a raster operation, as the drawing mode
// asks. When memory runs short a hook is asked to free some and the stretch is tried again. Also the erase colour
// that drawing mode 3 paints with.
#pragma once

#include <functional>

#include "platform/gfx/device_context.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/pictures/picture_format.h"
#include "presentation/pictures/picture_records.h"

namespace qs {

class PigStream;

// A shape, bitmap or embedded object goes through the clip before it is drawn: true to draw it, with `out` the
// part of `shape` that may be drawn.
using PigClip = std::function<bool(const Rect& shape, Rect& out)>;
// The clip that draws everything.
bool pig_clip_copy(const Rect& shape, Rect& out);

// Which passes draw a bitmap in a drawing mode: a mask first (the bitmap's own, or the image itself, whose
// polarity follows its first colour), then the image with a raster operation, or no image at all.
struct PigBitmapPasses {
    enum class Mask : uint8_t { none, own, image } mask = Mask::none;
    bool image_pass = true;
    gfx::RasterOp image_op = gfx::rop::srccopy;
};
PigBitmapPasses pig_bitmap_passes(uint8_t mode, bool monochrome, bool has_mask, const std::vector<uint32_t>& colors);
// The colours that make a monochrome image its own mask: white where it is to show.
std::vector<uint32_t> pig_image_mask_colors(const std::vector<uint32_t>& colors);

// The bitmap's silhouette, exclusive-or'ed onto the context: its mask, or else the image with every colour but
// the first white.
PigResult pig_draw_dib_silhouette(gfx::DeviceContext& dc, PigStream& stream, const PigImage& image, const PigMask* mask,
                                  const Rect& source, const Rect& mask_source, const Rect& destination);

// The colour that drawing mode 3 paints with; each setter answers the colour before.
ColorRef pig_set_erase_color(ColorRef color);
ColorRef pig_get_erase_color();

// Frees memory for a drawing that ran short, answering whether it freed any; start-up installs it.
using PigMemoryHook = bool (*)();
void pig_set_memory_hook(PigMemoryHook hook);
bool pig_call_memory_hook();

// Stretches `source_size` pixels of the bits from `source` (x from the left, y from the bottom row) onto
// `destination`, cut to what the image holds from that corner. done, out_of_memory when memory could not be
// freed for it, damaged for bits that cannot be read.
PigResult pig_stretch_dib(gfx::DeviceContext& dc, const Rect& destination, Point source, Size source_size,
                          ByteSpan bits, const gfx::DibInfo& info, gfx::RasterOp op, gfx::ColorUsage usage);

// Draws the `source` part of an image (top row 0) onto `destination` in the picture, with the mask's
// `mask_source` part. The picture's colour table gives the colours; without one only images of more than 8 bits
// a pixel can be drawn (out_of_memory for the others, as always). The drawing mode picks the passes; a
// monochrome image shows its 0 bits in the fill background and its 1 bits in the fill colour.
PigResult pig_draw_dib(gfx::DeviceContext& dc, PigStream& stream, const DrawAttributes& attributes, const PigClip& clip,
                       const PigImage& image, const PigMask* mask, const Rect& source, const Rect& mask_source,
                       const Rect& destination);

}  // namespace qs
