// A bitmap record of either kind read for drawing: its rectangles, its image and the mask that goes with it, the
// referenced record held for as long as the bitmap lives when the image is kept in another record of the file.
#pragma once

#include <optional>

#include "foundation/flowline/world_records.h"
#include "presentation/pictures/picture_format.h"
#include "presentation/pictures/picture_records.h"

namespace qs {

class PigStream;

struct PigBitmap {
    Rect source;
    Rect destination;
    Rect mask_source;  // where the source lies in the mask
    PigImage image;
    std::optional<PigMask> mask;
    HeldRecord referenced;  // held for a bitmap of another record: the image's bytes are in it
    uint16_t referenced_number = 0;
};

// The current record, a pig_op::bitmap_reference or pig_op::bitmap: damaged when its parts lie outside it or its
// record, missing_record when the record it names cannot be had.
PigResult pig_read_bitmap(const PigStream& stream, PigBitmap& bitmap);

}  // namespace qs
