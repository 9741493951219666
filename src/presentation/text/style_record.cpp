/*
 * Reads and writes the binary style table record. Decoding takes the header, then the styles in
 * sequence, and keeps the font and name blocks as raw bytes; font and font_name pick single
 * entries out of those blocks on request. Encoding writes the same order and fills in the font
 * block's offset once the styles' length is known. Fields without a use here are carried through,
 * and the two block encoders build blocks in the layout that the lookups expect.
 */
#include "presentation/text/style_record.h"

#include <algorithm>

namespace qs {

namespace {

constexpr size_t block_head_size = 4;  // a word, then the entry size

// The bytes of entry k of a block, `needed` long; empty when they are not all inside it.
ByteSpan block_entry(const Bytes& block, int32_t k, size_t needed) {
    if (k < 1 || block.size() < block_head_size) return {};
    // Starts at byte 2, past the leading word, to read the entry size.
    ByteReader in{block, 2};
    const int64_t entry_size = in.i16();
    // With entry size 62, entry 3 starts at 4 + 62 * 2 = 128, and a 62-byte read needs a block of
    // at least 190 bytes. The 64-bit arithmetic keeps a large k from overflowing, and a negative
    // start is refused below.
    const int64_t start = int64_t{block_head_size} + entry_size * (int64_t{k} - 1);
    if (start < 0 || start + static_cast<int64_t>(needed) > static_cast<int64_t>(block.size())) return {};
    return ByteSpan{block}.subspan(static_cast<size_t>(start), needed);
}

std::string name_field(ByteReader& in) {
    // Takes the full 32 bytes from the reader but keeps at most 31 characters.
    return std::string{in.text_field(font_name_field_size).substr(0, font_name_field_size - 1)};
}

}  // namespace

std::optional<StoredStyle> decode_stored_style(ByteReader& in) {
    StoredStyle stored;
    TextStyle& s = stored.style;
    stored.number = in.i16();
    s.mask = in.u32();
    s.colour = in.i32();
    s.number_format = in.i32();
    s.entry_flags = in.u16();
    s.creator = in.i16();
    s.hot_trigger = in.u8();
    s.carried.byte_17 = in.u8();
    s.font_style = in.u16();
    s.alignment = in.i16();
    s.first_indent = in.i16();
    s.left_margin = in.i16();
    s.right_margin = in.i16();
    const int16_t tab_count = in.i16();
    s.cursor = in.i16();
    s.carried.word_32 = in.i16();
    s.link = in.i16();
    s.font_name = in.i16();
    s.font = in.i16();
    const ByteSpan tail = in.bytes(s.carried.tail.size());
    // After a failed read there may be fewer bytes than the tail needs, so nothing is copied.
    if (in.ok()) std::copy(tail.begin(), tail.end(), s.carried.tail.begin());
    s.carried.word_82 = in.i16();
    // The tab stops follow the head at two bytes each, so 3 stops need 6 more bytes. Testing this
    // before the reserve keeps a damaged count from claiming memory.
    if (!in.ok() || tab_count < 0 || static_cast<size_t>(tab_count) * 2 > in.remaining()) return std::nullopt;
    s.tabs.reserve(static_cast<size_t>(tab_count));
    for (int16_t i = 0; i < tab_count; ++i) s.tabs.push_back(in.i16());
    if (!in.ok()) return std::nullopt;
    return stored;
}

void encode_stored_style(ByteWriter& out, const StoredStyle& stored) {
    const TextStyle& s = stored.style;
    out.i16(stored.number).u32(s.mask).i32(s.colour).i32(s.number_format).u16(s.entry_flags).i16(s.creator);
    out.u8(s.hot_trigger).u8(s.carried.byte_17).u16(s.font_style);
    out.i16(s.alignment).i16(s.first_indent).i16(s.left_margin).i16(s.right_margin);
    out.i16(static_cast<int16_t>(s.tabs.size())).i16(s.cursor).i16(s.carried.word_32);
    out.i16(s.link).i16(s.font_name).i16(s.font);
    out.bytes(s.carried.tail).i16(s.carried.word_82);
    // Stops are held as int32_t but stored in 16 bits; those that came from a record fit.
    for (const int32_t stop : s.tabs) out.i16(static_cast<int16_t>(stop));
}

Result<StyleRecord> StyleRecord::decode(ByteSpan bytes) {
    ByteReader in{bytes};
    const int16_t type = in.i16();
    // Input too short to hold a type is damaged, not of the wrong type.
    if (!in.ok()) return style_error::damaged;
    if (type != style_record_type) return style_error::wrong_type;

    StyleRecord record;
    const int16_t count = in.i16();
    record.table_flags = in.i16();
    const int32_t font_offset = in.i32();
    record.unread_10 = in.i32();
    const int32_t font_size = in.i32();
    record.default_style = in.i16();
    const ByteSpan unread = in.bytes(record.unread_20.size());
    // Offset and size are added in 64 bits, since two large int32_t values could overflow and slip
    // past the bound.
    if (!in.ok() || count < 0 || font_offset < 0 || font_size < 0 ||
        int64_t{font_offset} + font_size > static_cast<int64_t>(bytes.size())) {
        return style_error::damaged;
    }
    std::copy(unread.begin(), unread.end(), record.unread_20.begin());

    // A style takes at least 84 bytes, so a count of 30000 with 840 bytes left reserves room for
    // 10 only.
    record.styles.reserve(std::min<size_t>(static_cast<size_t>(count), in.remaining() / stored_style_head_size));
    for (int16_t i = 0; i < count; ++i) {
        std::optional<StoredStyle> stored = decode_stored_style(in);
        if (!stored) return style_error::damaged;
        record.styles.push_back(std::move(*stored));
    }
    // Names take whatever follows the fonts. In a 434-byte record with font offset 300 and size
    // 66, the fonts end at 366 and 68 bytes remain: a 4-byte head and one 64-byte name entry.
    const ByteSpan fonts = bytes.subspan(static_cast<size_t>(font_offset), static_cast<size_t>(font_size));
    record.font_block = copy_of(fonts);
    record.name_block = copy_of(bytes.subspan(static_cast<size_t>(font_offset) + fonts.size()));
    return record;
}

Bytes StyleRecord::encode() const {
    ByteWriter out;
    out.i16(style_record_type).i16(static_cast<int16_t>(styles.size())).i16(table_flags);
    // The offset depends on how many tab stops the styles have, so a 0 holds its place until they
    // are written.
    const size_t font_offset_at = out.position();
    out.i32(0).i32(unread_10).i32(static_cast<int32_t>(font_block.size())).i16(default_style).bytes(unread_20);
    for (const StoredStyle& stored : styles) encode_stored_style(out, stored);
    const auto font_offset = static_cast<int32_t>(out.position());
    out.bytes(font_block).bytes(name_block);
    out.seek(font_offset_at).i32(font_offset);
    return out.take();
}

std::optional<StoredFont> StyleRecord::font(int32_t k) const {
    // The longest stored font is asked for first; a version 1 record ends two bytes sooner.
    constexpr size_t longest = font_entry_lead + 60;
    constexpr size_t shortest = font_entry_lead + 58;
    ByteSpan entry = block_entry(font_block, k, longest);
    // Needed for a version 1 font at the very end of the block, where 60 bytes remain, not 62.
    if (entry.empty()) entry = block_entry(font_block, k, shortest);
    if (entry.empty()) return std::nullopt;
    std::optional<StoredFont> font = StoredFont::decode(entry.subspan(font_entry_lead));
    // The version is known only after decoding; a version 2 font needs 62 bytes with its lead and
    // is refused if just 60 were found.
    if (font && font->stored_size() + font_entry_lead > entry.size()) return std::nullopt;
    return font;
}

std::optional<FontNameRecord> StyleRecord::font_name(int32_t k) const {
    const ByteSpan entry = block_entry(name_block, k, font_name_entry_size);
    if (entry.empty()) return std::nullopt;
    ByteReader in{entry};
    FontNameRecord names;
    names.first_name = name_field(in);
    names.face_name = name_field(in);
    return names;
}

// Each entry must fit in entry_size, lead word included, or the next one overwrites its end. With
// size 64, two fonts start at 4 and 68 and the block is padded to 132.
Bytes encode_font_block(std::span<const StoredFont> fonts, int16_t entry_size) {
    ByteWriter out;
    out.i16(0).i16(entry_size);
    const size_t stride = entry_size > 0 ? static_cast<size_t>(entry_size) : 0;
    for (size_t i = 0; i < fonts.size(); ++i) {
        out.seek(block_head_size + i * stride);
        out.i16(0);
        fonts[i].encode(out);
    }
    out.pad_to(block_head_size + fonts.size() * stride);
    return out.take();
}

Bytes encode_name_block(std::span<const FontNameRecord> names) {
    ByteWriter out;
    out.i16(0).i16(static_cast<int16_t>(font_name_entry_size));
    for (const FontNameRecord& entry : names) {
        // Both fields have a fixed width, so entries follow one another without seeking.
        out.text_field(entry.first_name, font_name_field_size).text_field(entry.face_name, font_name_field_size);
    }
    return out.take();
}

}  // namespace qs
