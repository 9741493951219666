// Whether a click lands on what a picture shows: a shape under the hit rectangle, or a pixel of a bitmap that is
// not white (or is opaque in its mask), as the drawing mode lets it show. The first record hit ends the test.
#pragma once

#include <cstdint>

#include "platform/gfx/dib.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"
#include "platform/os/handles.h"
#include "presentation/pictures/picture_format.h"

namespace qs {

// hit when something is hit, done when nothing is, else why the picture could not be tested. `click` and `hit`
// (the click grown by a few pixels) are in picture coordinates; embedded text objects count only when
// `ignore_text` is false. A bitmap kept in another record is read from file slot `file_slot`.
PigResult pig_hit_test(MemHandle picture, int file_slot, Point click, const Rect& hit, bool ignore_text);
PigResult pig_hit_test(ByteSpan picture, int file_slot, Point click, const Rect& hit, bool ignore_text);

// hit when a pixel of `area` (in the image, top row 0) is not white, done when all are, undecided when the bits
// cannot be read. `info` holds the colours the pixels are looked up in.
PigResult pig_hit_dib_pixel(const Rect& area, const gfx::DibInfo& info, ByteSpan bits);

}  // namespace qs
