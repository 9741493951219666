/*
 * Converts a stored font record between bytes and fields. Both directions walk the same fixed
 * order, and the version decides where the metrics block begins.
 */
#include "presentation/text/stored_font.h"

namespace qs {

namespace {
constexpr size_t head_offset = 6;
}  // namespace

// Must read in the same order and widths as encode writes, 32 bytes in all; a field moved in one
// alone shifts all that follow.
FontMetricsBlock FontMetricsBlock::decode(ByteReader& in) {
    FontMetricsBlock block;
    block.logical_height = in.i16();
    block.realised = in.i16();
    block.scalable = in.i16();
    block.sample_width = in.i16();
    block.bold_sample_width = in.i16();
    block.cell_height = in.i16();
    block.ascent = in.i16();
    block.descent = in.i16();
    block.internal_leading = in.i16();
    block.external_leading = in.i16();
    block.max_char_width = in.i16();
    block.pitch_and_family = in.u8();
    block.char_set = in.u8();
    block.overhang = in.i16();
    block.outline_size = in.i16();
    block.outline_box_bottom = in.i16();
    block.outline_ascent = in.i16();
    return block;
}

void FontMetricsBlock::encode(ByteWriter& out) const {
    out.i16(logical_height).i16(realised).i16(scalable).i16(sample_width).i16(bold_sample_width);
    out.i16(cell_height).i16(ascent).i16(descent).i16(internal_leading).i16(external_leading).i16(max_char_width);
    out.u8(pitch_and_family).u8(char_set);
    out.i16(overhang).i16(outline_size).i16(outline_box_bottom).i16(outline_ascent);
}

std::optional<StoredFont> StoredFont::decode(ByteSpan bytes) {
    ByteReader in{bytes};
    StoredFont font;
    font.version = in.i16();
    font.style_flags = in.u16();
    font.font_flags = in.u16();
    for (int16_t& word : font.head) word = in.i16();
    // Needs the version read above. In version 1 this steps back, so the head's last word and the
    // block's first come from the same bytes.
    in.seek(font.metrics_offset());
    font.metrics = FontMetricsBlock::decode(in);
    font.outline_descent = in.i16();
    // One check at the end covers all the reads, so a record that is too short gives none instead
    // of a half-filled font.
    if (!in.ok()) return std::nullopt;
    return font;
}

void StoredFont::encode(ByteWriter& out) const {
    // Offsets count from the record's own start, as the writer may already hold other data.
    const size_t start = out.position();
    out.i16(version).u16(style_flags).u16(font_flags);
    for (const int16_t word : head) out.i16(word);
    // A version 1 record lays the metrics block over the head's last word.
    out.seek(start + metrics_offset());
    metrics.encode(out);
    out.i16(outline_descent);
    static_assert(head_offset + 2 * font_head_words == 26);
}

}  // namespace qs
