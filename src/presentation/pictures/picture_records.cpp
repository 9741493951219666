// pictures/picture_records.cpp: the codecs of the drawing records.
#include "presentation/pictures/picture_records.h"

#include "platform/gfx/geometry_codec.h"

namespace qs {
namespace {

// Where a bitmap record's offsets count from, and its fixed parts.
namespace bitmap_layout {
// Each offset counts from the end of its own field: the mask's is at 30 to 33 and counts from 34,
// the image's at 34 to 37 and counts from 38. An image offset of 100 thus means byte 138 of the
// record.
inline constexpr size_t source = 10;
inline constexpr size_t mask_offset = 30;
inline constexpr size_t mask_base = 34;
inline constexpr size_t image_base = 38;
}  // namespace bitmap_layout

namespace reference_layout {
// The three rectangles run from 14 to 37. Three 4-byte offsets start at 42: mask, image and inner
// mask. The first two count from the start of the other record, the last from 54, the end of its
// own field.
inline constexpr size_t record_number = 10;
inline constexpr size_t source = 14;
inline constexpr size_t mask_offsets = 42;
inline constexpr size_t inner_mask_base = 54;
}  // namespace reference_layout

// These four are the sizes of the fixed parts: fields start at byte 6, so an 8-byte rectangle ends
// at 14, a 2-byte tag at 8, a 4-byte count at 10, and a count with a hash at 14.
constexpr size_t embedded_data = 14;
constexpr size_t caller_data = 8;
constexpr size_t color_entries = 10;
constexpr size_t palette_indices = 14;

ByteReader reader_at(ByteSpan record, size_t offset) { return ByteReader(record, offset); }

// The bytes from `base` + `offset` to the end of the record; nothing when that lies outside it.
std::optional<ByteSpan> tail_at(ByteSpan record, size_t base, int32_t offset) {
    // Must come before the cast, which would turn a negative offset into a huge unsigned one.
    if (offset < 0) return std::nullopt;
    const size_t start = base + static_cast<size_t>(offset);
    // An offset exactly at the end is let through and gives an empty span; the decoder that gets
    // it has to judge that.
    if (start > record.size()) return std::nullopt;
    return record.subspan(start);
}

// The bits that rows of this header need, when they can be counted: run-length coded bits end themselves.
std::optional<size_t> needed_bits(const gfx::DibHeader& header) {
    if (header.compressed()) return std::nullopt;
    return header.stride() * static_cast<size_t>(header.rows());
}

}  // namespace

// Three separate statements fix the order red, green, blue; as arguments of one call, the reads
// could happen in any order.
ColorRef pig_read_color(ByteReader& in) {
    const uint8_t red = in.u8();
    const uint8_t green = in.u8();
    const uint8_t blue = in.u8();
    return rgb(red, green, blue);
}

void pig_write_color(ByteWriter& out, ColorRef color) { out.u8(red_of(color)).u8(green_of(color)).u8(blue_of(color)); }

Rect pig_shape_rect(ByteSpan record) {
    ByteReader in = reader_at(record, 2);
    return read_rect16(in);
}

// The reader moves on with each read, so the start point must be read before the end point.
PigLine pig_line(ByteSpan record) {
    ByteReader in = reader_at(record, 2);
    PigLine line;
    line.from = read_point16(in);
    line.to = read_point16(in);
    return line;
}

PigRoundRect pig_round_rect(ByteSpan record) {
    ByteReader in = reader_at(record, 2);
    PigRoundRect shape;
    shape.rect = read_rect16(in);
    shape.corner.width = in.i16();
    shape.corner.height = in.i16();
    return shape;
}

PigWedge pig_wedge(ByteSpan record) {
    ByteReader in = reader_at(record, 2);
    PigWedge wedge;
    wedge.rect = read_rect16(in);
    wedge.start = read_point16(in);
    wedge.end = read_point16(in);
    return wedge;
}

std::optional<PigPolygon> PigPolygon::decode(ByteSpan record) {
    ByteReader in = reader_at(record, 6);
    PigPolygon polygon;
    polygon.bounds = read_rect16(in);
    const int16_t count = in.i16();
    // A point takes 4 bytes, so 41 remaining bytes allow 10 points. Dividing what is left, rather
    // than multiplying the count, cannot overflow, and checking here keeps a false count from
    // reserving memory below.
    if (!in.ok() || count < 0 || in.remaining() / 4 < static_cast<size_t>(count)) return std::nullopt;
    polygon.points.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) polygon.points.push_back(read_point16(in));
    return polygon;
}

std::optional<PigColorTableRecord> PigColorTableRecord::decode(ByteSpan record) {
    ByteReader in = reader_at(record, 6);
    const uint32_t count = in.u32();
    // ok() is tested first: it shows that the 10 bytes up to the entries exist, without which the
    // unsigned subtraction would wrap round.
    if (!in.ok() || (record.size() - color_entries) / 4 < count) return std::nullopt;
    PigColorTableRecord table;
    table.colors.reserve(count);
    // The top byte of an entry is not part of the colour and is dropped.
    for (uint32_t i = 0; i < count; ++i) table.colors.push_back(in.u32() & 0x00FFFFFF);
    return table;
}

std::optional<PigPaletteMap> PigPaletteMap::decode(ByteSpan record) {
    ByteReader in = reader_at(record, 6);
    const uint32_t count = in.u32();
    PigPaletteMap map;
    map.palette_hash = in.u32();
    map.indices = in.bytes(count);
    // The reads above are judged once, here, so a count larger than the record refuses the whole
    // map. Each index is a single byte.
    if (!in.ok() || record.size() < palette_indices) return std::nullopt;
    return map;
}

std::optional<PigImage> PigImage::decode(ByteSpan bytes) {
    ByteReader in{bytes};
    const std::optional<gfx::DibHeader> header = gfx::DibHeader::decode(in);
    // Only the header is read, with no colour table or channel masks after it. Bit-field images
    // need such masks, so they are refused.
    if (!header || header->bit_fields()) return std::nullopt;
    PigImage image;
    image.header = *header;
    image.bits = in.rest();
    if (const std::optional<size_t> needed = needed_bits(image.header)) {
        if (image.bits.size() < *needed) return std::nullopt;
        // Cut to what the rows need, so bytes that follow in the record do not pass for image
        // bits. Run-length bits have no size known beforehand and keep the whole rest.
        image.bits = image.bits.first(*needed);
    }
    return image;
}

std::optional<PigMask> PigMask::decode(ByteSpan bytes) {
    ByteReader in{bytes};
    // Unlike an image, a mask brings its colour table along, so the whole info is decoded before
    // the bits; it must have exactly 1 bit per pixel.
    Result<gfx::DibInfo> info = gfx::DibInfo::decode(in);
    if (!info || info->header.bit_count != 1) return std::nullopt;
    PigMask mask;
    mask.info = std::move(*info);
    mask.bits = in.rest();
    if (const std::optional<size_t> needed = needed_bits(mask.info.header)) {
        if (mask.bits.size() < *needed) return std::nullopt;
        mask.bits = mask.bits.first(*needed);
    }
    return mask;
}

std::optional<PigBitmapRecord> PigBitmapRecord::decode(ByteSpan record) {
    ByteReader in = reader_at(record, bitmap_layout::source);
    PigBitmapRecord bitmap;
    bitmap.source = read_rect16(in);
    bitmap.destination = read_rect16(in);
    // The fields between the rectangles, which end at 26, and the mask offset at 30 are passed
    // over.
    in.seek(bitmap_layout::mask_offset);
    const int32_t mask_offset = in.i32();
    const int32_t image_offset = in.i32();
    if (!in.ok()) return std::nullopt;
    const std::optional<ByteSpan> image = tail_at(record, bitmap_layout::image_base, image_offset);
    if (!image) return std::nullopt;
    const std::optional<PigImage> decoded = PigImage::decode(*image);
    if (!decoded) return std::nullopt;
    bitmap.image = *decoded;
    // Zero means that there is no mask. A mask that is announced but cannot be decoded refuses the
    // whole record, image included.
    if (mask_offset != 0) {
        const std::optional<ByteSpan> mask = tail_at(record, bitmap_layout::mask_base, mask_offset);
        if (!mask) return std::nullopt;
        bitmap.mask = PigMask::decode(*mask);
        if (!bitmap.mask) return std::nullopt;
    }
    return bitmap;
}

std::optional<PigBitmapReference> PigBitmapReference::decode(ByteSpan record) {
    ByteReader in = reader_at(record, reference_layout::record_number);
    PigBitmapReference reference;
    reference.record_number = in.u16();
    in.seek(reference_layout::source);
    reference.source = read_rect16(in);
    reference.destination = read_rect16(in);
    reference.mask_rect = read_rect16(in);
    in.seek(reference_layout::mask_offsets);
    // These two offsets are only stored here. They point into the other record, so image_in and
    // mask_in check them once its bytes are at hand.
    reference.mask_offset = in.i32();
    reference.image_offset = in.i32();
    const int32_t inner_offset = in.i32();
    if (!in.ok()) return std::nullopt;
    if (inner_offset != 0) {
        const std::optional<ByteSpan> mask = tail_at(record, reference_layout::inner_mask_base, inner_offset);
        if (!mask) return std::nullopt;
        reference.inner_mask = PigMask::decode(*mask);
        if (!reference.inner_mask) return std::nullopt;
    }
    return reference;
}

std::optional<PigImage> PigBitmapReference::image_in(ByteSpan referenced) const {
    const std::optional<ByteSpan> image = tail_at(referenced, 0, image_offset);
    if (!image) return std::nullopt;
    return PigImage::decode(*image);
}

std::optional<std::optional<PigMask>> PigBitmapReference::mask_in(ByteSpan referenced) const {
    // Here -1 stands for no mask, because 0 is a usable offset into the other record. The result
    // is a filled outer optional with an empty inner one; a plain nullopt would mean damaged.
    if (mask_offset == -1) return std::optional<PigMask>{};
    const std::optional<ByteSpan> bytes = tail_at(referenced, 0, mask_offset);
    if (!bytes) return std::nullopt;
    std::optional<PigMask> mask = PigMask::decode(*bytes);
    if (!mask) return std::nullopt;
    return std::optional<PigMask>{std::move(mask)};
}

std::optional<PigEmbeddedObject> PigEmbeddedObject::decode(ByteSpan record) {
    ByteReader in = reader_at(record, 6);
    PigEmbeddedObject object;
    object.rect = read_rect16(in);
    // The rectangle ends at byte 14, where the data starts, so this check also proves that the
    // subspan below begins inside the record or at its end.
    if (!in.ok()) return std::nullopt;
    object.data = record.subspan(embedded_data);
    return object;
}

std::optional<PigCallerRecord> PigCallerRecord::decode(ByteSpan record) {
    ByteReader in = reader_at(record, 6);
    PigCallerRecord caller;
    caller.tag = in.u16();
    // The tag ends at byte 8, so once it has been read the data's start cannot lie past the end;
    // the data itself may be empty.
    if (!in.ok()) return std::nullopt;
    caller.data = record.subspan(caller_data);
    return caller;
}

}  // namespace qs
