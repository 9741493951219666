// The picture interpreter: one walk over a picture's records that hands each to the handler of a table, and the
// writer that builds pictures. Drawing, cached drawing, silhouettes, hit testing and the text modules each bring a
// table of their own; the walk checks every record against the picture before a handler sees it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/memory/memory.h"
#include "platform/gfx/dib.h"
#include "presentation/pictures/picture_format.h"
#include "presentation/pictures/picture_records.h"

namespace qs {

// The picture's colour table, made by its first colour-table record, or by the first bitmap drawn when there was
// none; each bitmap drawn puts its own header over the table's.
struct PigColorTable {
    static constexpr uint32_t least_room = 256;

    gfx::DibInfo info;  // colours: RGB, or palette indices after a palette map
    bool from_record = false;
    bool palette_indices = false;

    gfx::ColorUsage usage() const { return palette_indices ? gfx::ColorUsage::palette_indices : gfx::ColorUsage::rgb; }
    // The table with the image's header over its own.
    const gfx::DibInfo& for_image(const gfx::DibHeader& image);
};

class PigStream {
public:
    // A picture in memory; none when its header cannot be read.
    static std::optional<PigStream> over(ByteSpan picture, int file_slot);

    const PigHeader& header() const { return header_; }
    int file_slot() const { return file_slot_; }
    ByteSpan picture() const { return picture_; }

    // Moves to the next record that the tables interpret, skipping higher opcodes by their length: false after
    // the last record, or at one that runs past the picture or is shorter than its fixed part (damaged()).
    bool next();
    uint16_t opcode() const { return opcode_; }
    // The current record, opcode first.
    ByteSpan record() const { return record_; }
    int32_t index() const { return index_; }
    bool damaged() const { return damaged_; }

    std::optional<PigColorTable>& color_table() { return color_table_; }
    // The colour table, made empty of colours when the picture has had none.
    PigColorTable& color_table_for_drawing();

private:
    friend PigResult pig_open_stream(MemHandle, int, std::optional<PigStream>&);
    PigStream() = default;

    MemLock lock_;
    ByteSpan picture_;
    int file_slot_ = 0;
    PigHeader header_;
    int32_t index_ = -1;
    size_t offset_ = 0;
    size_t next_offset_ = 0;
    uint16_t opcode_ = 0;
    ByteSpan record_;
    bool damaged_ = false;
    std::optional<PigColorTable> color_table_;
};

// Locks a picture block for as long as the stream lives: 2 for no block, 3 for one without a header.
PigResult pig_open_stream(MemHandle picture, int file_slot, std::optional<PigStream>& stream);

template <typename Use>
using PigHandler = PigResult (*)(PigStream&, Use&);
// One slot per opcode; an empty slot skips the record.
template <typename Use>
using PigTable = std::array<PigHandler<Use>, 256>;

// The first result other than done that a handler gives, damaged at a damaged record, else done.
template <typename Use>
PigResult pig_run(PigStream& stream, const PigTable<Use>& table, Use& use) {
    while (stream.next()) {
        const PigHandler<Use> handler = table[stream.opcode()];
        if (handler == nullptr) continue;
        if (const PigResult result = handler(stream, use); result != PigResult::done) return result;
    }
    return stream.damaged() ? PigResult::damaged : PigResult::done;
}

// The colour-table record: the colours go into the picture's table, made with room for at least 256.
PigResult pig_apply_color_table(PigStream& stream);
// The palette-map record: the table becomes palette indices when it exists, the screen shows a palette and that
// palette's hash is the record's.
PigResult pig_apply_palette_map(PigStream& stream, int32_t screen_bits, uint32_t palette_hash);

// Builds a picture record by record; the header, written last, counts them and holds the bounds twice.
class PigWriter {
public:
    explicit PigWriter(Rect bounds);

    PigWriter& op(uint16_t opcode);  // a record that is only its opcode
    PigWriter& fill(bool on);
    PigWriter& pen(bool on);
    PigWriter& fill_color(ColorRef color);
    PigWriter& fill_background(ColorRef color);
    PigWriter& pen_color(ColorRef color);
    PigWriter& pen_background(ColorRef color);
    PigWriter& fill_pattern(std::span<const uint8_t, 8> pattern);
    PigWriter& pen_pattern(std::span<const uint8_t, 8> pattern);
    PigWriter& pen_size(Size size);
    PigWriter& arrowheads(uint8_t ends);
    PigWriter& draw_mode(uint8_t mode);
    PigWriter& shape_flags(uint8_t flags);
    PigWriter& rectangle(const Rect& rect) { return shape(pig_op::rectangle, rect); }
    PigWriter& oval(const Rect& rect) { return shape(pig_op::oval, rect); }
    PigWriter& line(Point from, Point to);
    PigWriter& round_rect(const Rect& rect, Size corner);
    PigWriter& wedge(uint16_t opcode, const Rect& rect, Point start, Point end);
    PigWriter& polygon(const Rect& bounds, std::span<const Point> points);
    PigWriter& color_table(std::span<const uint32_t> colors);
    PigWriter& palette_map(uint32_t palette_hash, ByteSpan indices);
    // Opcode 101. `image` is a header and bits, `mask` a packed monochrome DIB or nothing.
    PigWriter& bitmap(const Rect& source, const Rect& destination, ByteSpan image, ByteSpan mask = {});
    // Opcode 96, with its offsets into the referenced record, and a mask inside the record or nothing.
    PigWriter& bitmap_reference(uint16_t record_number, const Rect& source, const Rect& destination,
                                const Rect& mask_rect, int32_t mask_offset, int32_t image_offset,
                                ByteSpan inner_mask = {});
    PigWriter& embedded(uint16_t opcode, const Rect& rect, ByteSpan data);
    PigWriter& caller_record(uint16_t tag, ByteSpan data);
    // A record of variable length with its length field written for it.
    PigWriter& variable(uint16_t opcode, ByteSpan data);

    Bytes finish();

private:
    PigWriter& shape(uint16_t opcode, const Rect& rect);
    PigWriter& record(Bytes bytes);

    Rect bounds_;
    int32_t count_ = 1;
    ByteWriter body_;
};

}  // namespace qs
