// pictures/picture_bitmaps.cpp: reading a bitmap record with its image and mask.
#include "presentation/pictures/picture_bitmaps.h"

#include "presentation/pictures/picture_stream.h"

namespace qs {

// Turns the current record into one PigBitmap, whichever of the two kinds it is. A bitmap inside
// the picture uses its source rectangle for the mask as well; any other opcode is decoded as a
// reference, with a mask rectangle of its own. The referenced record has to be loaded into the
// result before image and mask are looked up in its bytes, and it stays held there for the
// drawing.
PigResult pig_read_bitmap(const PigStream& stream, PigBitmap& bitmap) {
    if (stream.opcode() == pig_op::bitmap) {
        std::optional<PigBitmapRecord> record = PigBitmapRecord::decode(stream.record());
        if (!record) return PigResult::damaged;
        bitmap.source = record->source;
        bitmap.destination = record->destination;
        bitmap.mask_source = record->source;
        bitmap.image = record->image;
        bitmap.mask = std::move(record->mask);
        return PigResult::done;
    }
    std::optional<PigBitmapReference> reference = PigBitmapReference::decode(stream.record());
    if (!reference) return PigResult::damaged;
    bitmap.source = reference->source;
    bitmap.destination = reference->destination;
    bitmap.mask_source = reference->mask_rect;
    // Stored before the load, so the number is known to the caller even when the answer is
    // missing_record.
    bitmap.referenced_number = reference->record_number;
    bitmap.referenced = HeldRecord::load(static_cast<WorldNumber>(stream.file_slot()), reference->record_number);
    if (!bitmap.referenced) return PigResult::missing_record;
    const std::optional<PigImage> image = reference->image_in(bitmap.referenced.bytes());
    // The outer optional is empty when the mask cannot be read, the inner one when there is simply
    // no mask.
    std::optional<std::optional<PigMask>> mask = reference->mask_in(bitmap.referenced.bytes());
    if (!image || !mask) return PigResult::damaged;
    bitmap.image = *image;
    // A mask inside the picture's record goes before the one beside the image.
    bitmap.mask = reference->inner_mask ? std::move(reference->inner_mask) : std::move(*mask);
    return PigResult::done;
}

}  // namespace qs
