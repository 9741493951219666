/*
 * Decodes style records and stored fonts from hex text laid out field by field, checks the values
 * against those bytes and encodes them again to compare the round trip. The hex constants are
 * shared input: one font in each version, and a whole record that embeds the version 2 font and a
 * name block. Further tests pack both fonts into one block with a wider entry size, and overwrite
 * single fields of the good record to see which error each kind of damage gives.
 */
#include <gtest/gtest.h>

#include <string>

#include "presentation/text/style_record.h"
#include "support/hex.h"

namespace qs::test {
namespace {

// Two hex digits make one byte, so zeros(40) is 80 digits long.
std::string zeros(size_t count) { return std::string(2 * count, '0'); }

// A name field: the text and NULs to 32 bytes.
std::string name_field(const std::string& name) { return "'" + name + "'" + zeros(32 - name.size()); }

// An outline font of 12 points as a version 2 record stores it: the metrics block at 26.
const std::string outline_font_v2 =
    "0200 0100 2000"                                                                    // version 2, bold, outline font
    "0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"                                 // head
    "F0FF 0100 0100 9600 A000 1300 0F00 0400 0300 0000 1E00 22 00 0000 0008 FCFF 0E00"  // metrics block
    "FCFF";                                                                             // outline descent

// A bitmap font of 10 points in version 1: the metrics block starts at 24, over the head's last word.
const std::string bitmap_font_v1 =
    "0100 0000 1000"
    "0A00 0000 0000 0000 0000 0B00 0300 0100 0000"  // points 10; ascent 11, descent 3, leading 1
    "F3FF 0100 0000 5000 5800 0E00 0B00 0300 0100 0100 0C00 21 00 0000 0000 0000 0000"
    "0000";

// One style with two tab stops, a font block of one font and a name block of one name.
const std::string style_record_bytes =
    "1300 0100 0000 70000000 00000000 42000000 0200 00000000"  // type 19, 1 style; fonts at 112, 66 bytes
    "0100"                                                     // style 1
    "01038000 FF000000 00000000 0100 0500 00 00 0100"          // bold, face, size, tabs; red; in use, creator 5
    "0100 0A00 0500 0000 0200 0000 0000 0000 0100 0100" +      // centred, indent 10, left 5, 2 tabs, font 1/1
    zeros(40) +
    "0000" +     // carried bytes and word
    "4800 B8FF"  // tab stops 72 and decimal 72
    "0000 3E00 0000" +
    outline_font_v2 +                                         // font block: entry size 62
    "0000 4000" + name_field("Arial") + name_field("Arial");  // name block

TEST(StoredStyles, ReadsAStyleRecordAsItsTableLaysItOut) {
    const Bytes bytes = hex(style_record_bytes);
    Result<StyleRecord> record = StyleRecord::decode(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->default_style, 2);
    ASSERT_EQ(record->styles.size(), 1u);
    const StoredStyle& stored = record->styles[0];
    EXPECT_EQ(stored.number, 1);
    const TextStyle& s = stored.style;
    // The stored bytes 01 03 80 00 read low byte first as 0x00800301; the lowest bit is bold.
    EXPECT_EQ(s.mask, style_attr::tabs | style_attr::size | style_attr::face | 0x01u);
    EXPECT_EQ(s.colour, 0xFF);
    EXPECT_EQ(s.entry_flags, style_entry::in_use);
    EXPECT_EQ(s.creator, 5);
    EXPECT_EQ(s.font_style, style_font::bold);
    EXPECT_EQ(s.alignment, static_cast<int16_t>(Alignment::centre));
    EXPECT_EQ(s.first_indent, 10);
    EXPECT_EQ(s.left_margin, 5);
    // B8FF is the word 0xFFB8, -72 when signed. The sign is what marks the decimal stop, so it has
    // to survive the widening to int32_t.
    EXPECT_EQ(s.tabs, (std::vector<int32_t>{72, -72}));
    EXPECT_EQ(s.font_name, 1);
    EXPECT_EQ(s.font, 1);

    const std::optional<FontNameRecord> name = record->font_name(1);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->face_name, "Arial");
    const std::optional<StoredFont> font = record->font(1);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->version, 2);
    EXPECT_EQ(font->style_flags, 1);
    EXPECT_EQ(font->font_flags, 0x20);
    // A negative height is the character height without internal leading: a cell of 19 less 3 is
    // 16.
    EXPECT_EQ(font->metrics.logical_height, -16);
    EXPECT_EQ(font->metrics.cell_height, 19);
    EXPECT_EQ(font->metrics.internal_leading, 3);
    EXPECT_EQ(font->metrics.pitch_and_family, 0x22);
    EXPECT_EQ(font->metrics.outline_size, 2048);
    EXPECT_EQ(font->metrics.outline_ascent, 14);
    EXPECT_EQ(font->outline_descent, -4);

    // The offsets have to come out the same as well: 24 bytes of header, 2 of style number, 82 of
    // fixed fields and 4 of tab stops put the fonts at 112, and 4 bytes plus one entry of 62 make
    // the block 66 long.
    EXPECT_EQ(record->encode(), bytes);
}

TEST(StoredStyles, AVersionOneFontLaysItsMetricsOverTheHeadsLastWord) {
    const Bytes bytes = hex(bitmap_font_v1);
    // 24 bytes before the metrics, 32 of metrics and 2 of outline descent; a version 2 font has
    // its metrics at 26 and so takes 60.
    ASSERT_EQ(bytes.size(), 58u);
    const std::optional<StoredFont> font = StoredFont::decode(bytes);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->head[font_head::bitmap_points], 10);
    EXPECT_EQ(font->head[font_head::bitmap_ascent], 11);
    EXPECT_EQ(font->head[font_head::bitmap_leading], 1);
    // The head is ten words from byte 6 and the metrics start at byte 24, so its tenth word and
    // logical_height are both read from F3FF, which is -13.
    EXPECT_EQ(font->head[font_head::overlapped], -13);
    EXPECT_EQ(font->metrics.logical_height, -13);
    EXPECT_EQ(font->metrics.max_char_width, 12);
    EXPECT_EQ(font->metrics.pitch_and_family, 0x21);
    EXPECT_EQ(font->stored_size(), 58u);
    ByteWriter out;
    font->encode(out);
    // The shared word is written once; written twice, it would make the font 60 bytes long.
    EXPECT_EQ(out.take(), bytes);
    // One byte short of the outline descent.
    EXPECT_FALSE(StoredFont::decode(ByteSpan{bytes}.first(57)));
}

TEST(StoredStyles, FontEntriesAreFoundByTheBlocksEntrySize) {
    StyleRecord record;
    const StoredFont first = *StoredFont::decode(hex(outline_font_v2));
    const StoredFont second = *StoredFont::decode(hex(bitmap_font_v1));
    const StoredFont fonts[] = {first, second};
    // 80 is wider than either font, so a lookup that stepped by the fonts' own sizes of 60 and 58
    // would miss the second entry.
    record.font_block = encode_font_block(fonts, 80);
    ASSERT_EQ(record.font_block.size(), 4u + 2 * 80);
    EXPECT_EQ(record.font(1), first);
    EXPECT_EQ(record.font(2), second);
    // Indexes start at 1, so with two entries both 0 and 3 are outside and give an empty result.
    for (const int32_t outside : {0, -1, 3, 0x7FFF}) EXPECT_FALSE(record.font(outside)) << outside;
    EXPECT_FALSE(record.font_name(1));
}

TEST(StoredStyles, DamagedRecordsAreRefused) {
    const Bytes good = hex(style_record_bytes);
    // Overwrites bytes of a copy and keeps its length, so such a case fails for the value put in
    // and not for missing bytes. The patch has to fit inside the record.
    const auto with = [&](size_t offset, std::string_view replacement) {
        Bytes bytes = good;
        const Bytes patch = hex(replacement);
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<ptrdiff_t>(offset));
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        Error error;
    };
    // The tab count lies 28 bytes into the style's fields, after the 24 of the header and the 2 of
    // the style number. FF7F there claims 32767 stops, 65534 bytes that the record does not have.
    const Case cases[] = {
        {"another record type", with(0, "0900"), style_error::wrong_type},
        {"a type cut short", hex("13"), style_error::damaged},
        {"a header cut short", hex("1300 0000 0000"), style_error::damaged},
        {"a negative style count", with(2, "FFFF"), style_error::damaged},
        {"more styles than the record holds", with(2, "0300"), style_error::damaged},
        {"a font block past the end", with(14, "FFFF0000"), style_error::damaged},
        {"a negative font offset", with(6, "FFFFFFFF"), style_error::damaged},
        {"a negative tab count", with(24 + 2 + 28, "FFFF"), style_error::damaged},
        {"more tab stops than the record holds", with(24 + 2 + 28, "FF7F"), style_error::damaged},
    };
    for (const Case& c : cases) {
        const Result<StyleRecord> record = StyleRecord::decode(c.bytes);
        EXPECT_FALSE(record) << c.what;
        // EXPECT_FALSE lets the test go on, so the error is read only when decoding did fail.
        if (!record) {
            EXPECT_EQ(record.error(), c.error) << c.what;
        }
    }
}

}  // namespace
}  // namespace qs::test
