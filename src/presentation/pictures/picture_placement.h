// The ways the rest of the player places pictures: their bounds, drawn clipped to a rectangle or placed in one
// (buttons), directly or through the bitmap cache; stretched through an off-screen bitmap; and scaled into a
// rectangle through the context's mapping. Also an icon's graphics opened for drawing outside the display list.
#pragma once

#include <memory>
#include <optional>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/world_records.h"
#include "presentation/pictures/cached_pictures.h"
#include "presentation/pictures/picture_drawing.h"

namespace qs {

// The bounds that drawing places a picture by: the header's second copy. None for a picture without a header.
std::optional<Rect> pig_get_bounds(ByteSpan picture);
std::optional<Rect> pig_get_bounds(MemHandle picture);

// The clip that draws the part of each shape inside `clip`, and nothing that lies outside it.
PigClip pig_clip_intersect(const Rect& clip);

// The request drawn with its top-left corner at `origin` and, unless it has a clip of its own, clipped to `clip`.
PigResult pig_draw_clipped(gfx::DeviceContext& dc, MemHandle picture, int file_slot, Point origin, const Rect& clip,
                           PigDrawRequest request = {});
// The same with the picture moved by how far `destination` lies from `clip`.
PigResult pig_draw_in_rect(gfx::DeviceContext& dc, MemHandle picture, int file_slot, const Rect& clip,
                           const Rect& destination, PigDrawRequest request = {});
PigResult pig_draw_cached_clipped(gfx::DeviceContext& dc, RecordId picture, Point origin, const Rect& clip,
                                  PigCacheRequest request = {});
PigResult pig_draw_cached_in_rect(gfx::DeviceContext& dc, RecordId picture, const Rect& clip, const Rect& destination,
                                  PigCacheRequest request = {});

// The picture drawn at its own coordinates onto a white off-screen bitmap as large as its bounds' right and bottom,
// whose `source` part is then stretched onto `destination`.
PigResult pig_draw_stretched(gfx::DeviceContext& dc, MemHandle picture, int file_slot, const Rect& source,
                             const Rect& destination);

// Logical `source` onto device `destination`, in the anisotropic mapping; and back to plain pixels.
void pig_set_mapping(gfx::DeviceContext& dc, const Rect& destination, const Rect& source);
void pig_reset_mapping(gfx::DeviceContext& dc);

// A memory context holding a bitmap of the screen's kind, filled white.
struct PigOffscreen {
    gfx::DeviceContext dc;
    std::shared_ptr<gfx::Bitmap> bitmap;
};
PigOffscreen pig_open_offscreen(Size size);

// An icon's picture, loaded and held while it is open.
struct IconGraphic {
    RecordRef record;
    HeldRecord held;
    IconId icon = 0;
    Rect bounds;  // the picture's bounds moved to (0, 0)
};
// Whether the icon (after its library link) has a picture that could be loaded.
bool gfx_graphic_open(IconId icon, IconGraphic& graphic);
// The picture scaled from its bounds onto `destination`, embedded objects included.
PigResult gfx_graphic_draw(gfx::DeviceContext& dc, const Rect& destination, const IconGraphic& graphic);
void gfx_graphic_close(IconGraphic& graphic);

}  // namespace qs
