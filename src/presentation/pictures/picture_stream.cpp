// pictures/picture_stream.cpp: walking a picture's records, its colour table, and writing pictures.
#include "presentation/pictures/picture_stream.h"

#include <algorithm>

#include "platform/gfx/geometry_codec.h"

namespace qs {

// Walks a picture's records, keeps the colour table that they build up, and writes new pictures.
// PigStream::next checks one record at a time against the picture's bytes and leaves it as the
// current record, which the pig_apply functions then decode into the stream's colour table. That
// table outlives the record, so later bitmaps are drawn with it; for_image swaps its header and
// leaves its colours alone. PigWriter works the other way: each call appends one record to a body,
// and finish puts the header in front.
const gfx::DibInfo& PigColorTable::for_image(const gfx::DibHeader& image) {
    info.header = image;
    return info;
}

// The stream keeps a view of the bytes, not a copy, so the picture must outlive a stream made here
// directly.
std::optional<PigStream> PigStream::over(ByteSpan picture, int file_slot) {
    const std::optional<PigHeader> header = PigHeader::decode(picture);
    if (!header) return std::nullopt;
    PigStream stream;
    stream.picture_ = picture;
    stream.file_slot_ = file_slot;
    stream.header_ = *header;
    return stream;
}

PigResult pig_open_stream(MemHandle picture, int file_slot, std::optional<PigStream>& stream) {
    stream.reset();
    if (picture == MemHandle::none) return PigResult::no_picture;
    MemLock lock{picture};
    if (!lock) return PigResult::damaged;
    stream = PigStream::over(lock.bytes(), file_slot);
    if (!stream) return PigResult::damaged;
    // The stream's views point into the locked block, so the lock moves into the stream and is
    // held as long as it is.
    stream->lock_ = std::move(lock);
    return PigResult::done;
}

bool PigStream::next() {
    // The stored count and lengths are only believed as far as the picture's bytes go: a record that does not fit
    // ends the walk, so that no count or length can make it read outside the block or go round for ever.
    while (!damaged_ && index_ + 1 < header_.record_count) {
        // Record 0 is the header itself: the walk starts at offset 0 and record_count includes it.
        // A count of 3 means the header and two records after it.
        ++index_;
        offset_ = next_offset_;
        ByteReader in(picture_, offset_);
        opcode_ = in.u16();
        // A positive table entry is the whole length of a fixed record. Zero or a negative entry
        // means that the length is stored after the opcode, and a negative one also gives the
        // least length allowed: -58 would refuse a stored length of 57.
        const int size = opcode_ < pig_size_table.size() ? int{pig_size_table[opcode_]} : 0;
        size_t length = 0;
        if (opcode_ <= pig_op::highest_interpreted && size > 0) {
            length = static_cast<size_t>(size);
        } else {
            length = in.u32();
            // Opcodes above the interpreted range have no known fixed part, so their length need
            // only cover the opcode and the length field.
            const size_t fixed = opcode_ <= pig_op::highest_interpreted ? static_cast<size_t>(-size) : 0;
            if (length < std::max<size_t>(fixed, pig_length_field_end)) in.fail();
        }
        // The length is compared with the bytes left instead of being added to the offset, which a
        // huge stored length could overflow. The subtraction cannot wrap, because offset_ is the
        // end of a record that already passed this test, or 0.
        if (!in.ok() || length > picture_.size() - offset_) {
            damaged_ = true;
            return false;
        }
        record_ = picture_.subspan(offset_, length);
        next_offset_ = offset_ + length;
        // A higher opcode is passed over here, yet it has used up an index and counts towards
        // record_count.
        if (opcode_ <= pig_op::highest_interpreted) return true;
    }
    return false;
}

PigColorTable& PigStream::color_table_for_drawing() {
    if (!color_table_) {
        // A table made here has 256 zero colours and from_record still false. A colour-table
        // record that comes later fills this same table, as pig_apply_color_table makes one only
        // when there is none.
        color_table_.emplace();
        color_table_->info.colors.assign(PigColorTable::least_room, 0);
    }
    return *color_table_;
}

PigResult pig_apply_color_table(PigStream& stream) {
    const std::optional<PigColorTableRecord> record = PigColorTableRecord::decode(stream.record());
    if (!record) return PigResult::damaged;
    std::optional<PigColorTable>& table = stream.color_table();
    if (!table) {
        table.emplace();
        // The room is settled once: a first record of 16 colours gives 256 entries, one of 300
        // gives 300.
        table->info.colors.assign(std::max<size_t>(record->colors.size(), PigColorTable::least_room), 0);
    }
    // A later table larger than the first is cut to the room the first made.
    const size_t count = std::min(record->colors.size(), table->info.colors.size());
    gfx::DibHeader& header = table->info.header;
    // An earlier bitmap may have left its own header here through for_image, so the header is
    // built anew.
    header = gfx::DibHeader{};
    header.bit_count = 8;
    header.colors_used = static_cast<uint32_t>(count);
    // Entries past count keep the values they had.
    std::copy_n(record->colors.begin(), count, table->info.colors.begin());
    table->from_record = true;
    // The entries are RGB again, so an earlier palette map no longer applies.
    table->palette_indices = false;
    return PigResult::done;
}

PigResult pig_apply_palette_map(PigStream& stream, int32_t screen_bits, uint32_t palette_hash) {
    const std::optional<PigPaletteMap> record = PigPaletteMap::decode(stream.record());
    if (!record) return PigResult::damaged;
    std::optional<PigColorTable>& table = stream.color_table();
    // A map that does not fit the screen is no error: the table stays RGB and the walk goes on. A
    // stored hash of 0 matches nothing, even when the screen's hash is 0 too.
    if (!table || screen_bits != 8 || record->palette_hash == 0 || record->palette_hash != palette_hash) {
        return PigResult::done;
    }
    const size_t count = std::min(record->indices.size(), table->info.colors.size());
    // Each index byte is widened into a 32-bit entry over the RGB value, which is lost until
    // another colour-table record supplies it.
    std::copy_n(record->indices.begin(), count, table->info.colors.begin());
    table->palette_indices = true;
    return PigResult::done;
}

PigWriter::PigWriter(Rect bounds) : bounds_(bounds) {}

// The one place where the body grows, so count_ stays in step with the records in it.
PigWriter& PigWriter::record(Bytes bytes) {
    body_.bytes(bytes);
    ++count_;
    return *this;
}

PigWriter& PigWriter::op(uint16_t opcode) {
    ByteWriter out;
    out.u16(opcode);
    return record(out.take());
}

PigWriter& PigWriter::fill(bool on) { return op(on ? pig_op::fill_on : pig_op::fill_off); }
PigWriter& PigWriter::pen(bool on) { return op(on ? pig_op::pen_on : pig_op::pen_off); }

namespace {

Bytes color_record(uint16_t opcode, ColorRef color) {
    ByteWriter out;
    out.u16(opcode);
    pig_write_color(out, color);
    // Opcode, three colour bytes and these zeros make a record of 8 bytes.
    out.zeros(3);
    return out.take();
}

Bytes pattern_record(uint16_t opcode, std::span<const uint8_t, 8> pattern) {
    ByteWriter out;
    out.u16(opcode).bytes(pattern);
    return out.take();
}

Bytes byte_record(uint16_t opcode, uint8_t value) {
    ByteWriter out;
    out.u16(opcode).u8(value).u8(0);
    return out.take();
}

// A record of variable length: the opcode, the total length, then its fields.
Bytes with_length(uint16_t opcode, ByteSpan fields) {
    ByteWriter out;
    // The stored length is that of the whole record, opcode and length field included, as next()
    // expects when it steps to the following one.
    out.u16(opcode).u32(static_cast<uint32_t>(pig_length_field_end + fields.size())).bytes(fields);
    return out.take();
}

}  // namespace

PigWriter& PigWriter::fill_color(ColorRef color) { return record(color_record(pig_op::fill_color, color)); }
PigWriter& PigWriter::fill_background(ColorRef color) { return record(color_record(pig_op::fill_background, color)); }
PigWriter& PigWriter::pen_color(ColorRef color) { return record(color_record(pig_op::pen_color, color)); }
PigWriter& PigWriter::pen_background(ColorRef color) { return record(color_record(pig_op::pen_background, color)); }
PigWriter& PigWriter::fill_pattern(std::span<const uint8_t, 8> pattern) {
    return record(pattern_record(pig_op::fill_pattern, pattern));
}
PigWriter& PigWriter::pen_pattern(std::span<const uint8_t, 8> pattern) {
    return record(pattern_record(pig_op::pen_pattern, pattern));
}
PigWriter& PigWriter::arrowheads(uint8_t ends) { return record(byte_record(pig_op::arrowheads, ends)); }
PigWriter& PigWriter::draw_mode(uint8_t mode) { return record(byte_record(pig_op::draw_mode, mode)); }
PigWriter& PigWriter::shape_flags(uint8_t flags) { return record(byte_record(pig_op::shape_flags, flags)); }

PigWriter& PigWriter::pen_size(Size size) {
    ByteWriter out;
    // Sizes and coordinates are stored in 16 bits, so a value outside -32768 to 32767 does not
    // come back as it was given.
    out.u16(pig_op::pen_size).i16(wrap16(size.width)).i16(wrap16(size.height));
    return record(out.take());
}

PigWriter& PigWriter::shape(uint16_t opcode, const Rect& rect) {
    ByteWriter out;
    out.u16(opcode);
    write_rect16(out, rect);
    return record(out.take());
}

PigWriter& PigWriter::line(Point from, Point to) {
    ByteWriter out;
    out.u16(pig_op::line);
    write_point16(out, from);
    write_point16(out, to);
    return record(out.take());
}

PigWriter& PigWriter::round_rect(const Rect& rect, Size corner) {
    ByteWriter out;
    out.u16(pig_op::round_rect);
    write_rect16(out, rect);
    out.i16(wrap16(corner.width)).i16(wrap16(corner.height));
    return record(out.take());
}

PigWriter& PigWriter::wedge(uint16_t opcode, const Rect& rect, Point start, Point end) {
    ByteWriter out;
    out.u16(opcode);
    write_rect16(out, rect);
    write_point16(out, start);
    write_point16(out, end);
    return record(out.take());
}

PigWriter& PigWriter::polygon(const Rect& bounds, std::span<const Point> points) {
    ByteWriter fields;
    write_rect16(fields, bounds);
    // The point count stands between the bounds and the points. A triangle takes 6 + 8 + 2 + 3 * 4
    // = 28 bytes.
    fields.i16(wrap16(static_cast<int32_t>(points.size())));
    for (const Point point : points) write_point16(fields, point);
    return record(with_length(pig_op::polygon, fields.view()));
}

PigWriter& PigWriter::color_table(std::span<const uint32_t> colors) {
    ByteWriter fields;
    fields.u32(static_cast<uint32_t>(colors.size()));
    // The top byte is cleared to keep entries in the 0x00RRGGBB form.
    for (const uint32_t color : colors) fields.u32(color & 0x00FFFFFF);
    return record(with_length(pig_op::color_table, fields.view()));
}

PigWriter& PigWriter::palette_map(uint32_t palette_hash, ByteSpan indices) {
    ByteWriter fields;
    fields.u32(static_cast<uint32_t>(indices.size())).u32(palette_hash).bytes(indices);
    return record(with_length(pig_op::palette_map, fields.view()));
}

PigWriter& PigWriter::bitmap(const Rect& source, const Rect& destination, ByteSpan image, ByteSpan mask) {
    // The image follows the fixed part, the mask the image; offsets count from 38 and from 34.
    constexpr uint32_t fixed = 58;
    ByteWriter fields;
    fields.zeros(4);
    write_rect16(fields, source);
    write_rect16(fields, destination);
    fields.zeros(4);
    // Each offset counts from the end of its own field. With an image of 1000 bytes this one is 58
    // + 1000 - 34 = 1024, and 34 + 1024 = 1058 is where the mask begins. Without a mask it is 0.
    fields.i32(mask.empty() ? 0 : static_cast<int32_t>(fixed + image.size() - 34));
    fields.i32(static_cast<int32_t>(fixed - 38));
    // Zeros fill the fixed part up to byte 58, which the image offset of 20 relies on: 38 + 20 =
    // 58.
    fields.pad_to(fixed - pig_length_field_end);
    fields.bytes(image).bytes(mask);
    return record(with_length(pig_op::bitmap, fields.view()));
}

PigWriter& PigWriter::bitmap_reference(uint16_t record_number, const Rect& source, const Rect& destination,
                                       const Rect& mask_rect, int32_t mask_offset, int32_t image_offset,
                                       ByteSpan inner_mask) {
    constexpr uint32_t fixed = 74;
    ByteWriter fields;
    fields.zeros(4).u16(record_number).zeros(2);
    write_rect16(fields, source);
    write_rect16(fields, destination);
    write_rect16(fields, mask_rect);
    // These two offsets are stored as given, since they point into the referenced record and not
    // into this one.
    fields.zeros(4).i32(mask_offset).i32(image_offset);
    // The inner mask's offset counts from the end of its field at 54, so 20 leads to byte 74,
    // right after the padding.
    fields.i32(inner_mask.empty() ? 0 : static_cast<int32_t>(fixed - 54));
    fields.pad_to(fixed - pig_length_field_end);
    fields.bytes(inner_mask);
    return record(with_length(pig_op::bitmap_reference, fields.view()));
}

PigWriter& PigWriter::embedded(uint16_t opcode, const Rect& rect, ByteSpan data) {
    ByteWriter fields;
    write_rect16(fields, rect);
    fields.bytes(data);
    return record(with_length(opcode, fields.view()));
}

PigWriter& PigWriter::caller_record(uint16_t tag, ByteSpan data) {
    ByteWriter fields;
    fields.u16(tag).bytes(data);
    return record(with_length(pig_op::caller_record, fields.view()));
}

// The opcode must be one whose length is stored; for an opcode with a fixed size, next() would
// ignore the length written here.
PigWriter& PigWriter::variable(uint16_t opcode, ByteSpan data) { return record(with_length(opcode, data)); }

Bytes PigWriter::finish() {
    PigHeader header;
    header.record_count = count_;
    // The size covers header and body together, just as count_ starts at 1 to count the header as
    // a record.
    header.stream_size = static_cast<int32_t>(PigHeader::stored_size + body_.size());
    header.bounds = bounds_;
    header.placed_bounds = bounds_;
    ByteWriter out;
    header.encode(out);
    // The body is viewed, not taken, so the writer still holds its records afterwards.
    out.bytes(body_.view());
    return out.take();
}

}  // namespace qs
