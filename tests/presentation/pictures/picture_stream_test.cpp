/*
 * Checks the stored form of pictures and the walk over their records, mostly with input that does
 * not fit. PigWriter builds good bytes, and the tests then overwrite a count, length or offset in
 * a copy. The helper walk runs a picture through a table whose entries all note the opcode, so a
 * test sees both the result and the records reached. Record decoders are also called directly, and
 * the last test steps through the stream by hand to follow its colour table.
 */
#include "presentation/pictures/picture_stream.h"

#include <gtest/gtest.h>

#include "support/hex.h"
#include "support/picture_images.h"

namespace qs {
namespace {

using test::hex;

// The opcodes a walk hands to its table, in order.
struct Seen {
    std::vector<uint16_t> opcodes;
};

PigResult note(PigStream& stream, Seen& seen) {
    seen.opcodes.push_back(stream.opcode());
    return PigResult::done;
}

PigTable<Seen> noting_every_opcode() {
    PigTable<Seen> table{};
    // The same handler for each entry, so an opcode absent from the list was never handed to the
    // table.
    table.fill(note);
    return table;
}

struct Walk {
    PigResult result;
    std::vector<uint16_t> opcodes;
};

Walk walk(ByteSpan picture) {
    std::optional<PigStream> stream = PigStream::over(picture, 1);
    // A header that cannot be read yields no stream, which is reported like damage further on.
    if (!stream) return {PigResult::damaged, {}};
    Seen seen;
    const PigResult result = pig_run(*stream, noting_every_opcode(), seen);
    return {result, seen.opcodes};
}

TEST(PictureStream, WritesTheStoredFormByteForByte) {
    const Bytes picture = PigWriter({10, 20, 110, 70})
                              .fill_color(rgb(0x11, 0x22, 0x33))
                              .rectangle({10, 20, 110, 70})
                              .color_table(std::vector<uint32_t>{0x00FF8040})
                              .finish();
    // The sizes add up to 42 for the header, 8 for the colour, 10 for the rectangle and 14 for the
    // colour table, 74 or 4A in all. Numbers are stored low byte first, and a record's length
    // counts its own opcode and length field.
    EXPECT_EQ(picture, hex("0000 'PIG' 00 'WIN' 00 '001' 00"
                           "04000000 4A000000 00000000"  // four records, 74 bytes
                           "0A00 1400 6E00 4600  0A00 1400 6E00 4600"
                           "0600 112233 000000"
                           "7100 0A00 1400 6E00 4600"
                           "5600 0E000000 01000000 4080FF00"));
    const std::optional<PigHeader> header = PigHeader::decode(picture);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->record_count, 4);
    EXPECT_EQ(header->stream_size, 74);
    EXPECT_EQ(header->placed_bounds, (Rect{10, 20, 110, 70}));
    // Six bytes are fewer than a header needs.
    EXPECT_FALSE(PigHeader::decode(hex("0000 'PIG' 00")));
}

TEST(PictureStream, WalksEveryRecordAndSkipsHigherOpcodesByTheirLength) {
    const Bytes picture = PigWriter({0, 0, 10, 10})
                              .variable(200, hex("AABBCC"))
                              .fill(false)
                              .pen_size({2, 3})
                              .variable(pig_op::text_object, hex("0000 0000 0A00 0A00 'text'"))
                              .finish();
    const Walk all = walk(picture);
    EXPECT_EQ(all.result, PigResult::done);
    // Opcode 200 is missing from the list because it is passed over by its length; the records
    // after it are still found in the right place.
    EXPECT_EQ(all.opcodes,
              (std::vector<uint16_t>{pig_op::header, pig_op::fill_off, pig_op::pen_size, pig_op::text_object}));

    // A count of 1 takes in the header alone.
    Bytes header_only = picture;
    header_only[14] = 1;
    EXPECT_EQ(walk(header_only).opcodes, std::vector<uint16_t>{pig_op::header});
}

// Counts and lengths are believed only as far as the picture's bytes go.
TEST(PictureStream, EndsDamagedAtARecordThatDoesNotFit) {
    const Bytes good =
        PigWriter({0, 0, 10, 10}).fill(true).polygon({0, 0, 9, 9}, std::vector<Point>{{0, 0}, {9, 9}}).finish();
    ASSERT_EQ(walk(good).result, PigResult::done);
    // The fill record is an opcode alone, two bytes after the header, so this is where the polygon
    // begins. Its length field follows at + 2.
    const size_t polygon = PigHeader::stored_size + 2;
    struct Case {
        const char* what;
        size_t offset;
        Bytes bytes;
    };
    // The picture has three records. The polygon's fixed part takes 16 bytes for opcode, length,
    // bounds and point count, so a length of 0F, 15, is one too short.
    const Case cases[] = {
        {"a length of 0 would repeat the record", polygon + 2, hex("00000000")},
        {"a length shorter than the fixed part", polygon + 2, hex("0F000000")},
        {"a length past the end", polygon + 2, hex("FF000000")},
        {"more records than there are", 14, hex("05000000")},
        {"a count that would go on for ever", 14, hex("FFFFFF7F")},
        {"a skipped opcode past the end", polygon, hex("C800 FFFFFF00")},
    };
    for (const Case& c : cases) {
        Bytes picture = good;
        std::copy(c.bytes.begin(), c.bytes.end(), picture.begin() + static_cast<ptrdiff_t>(c.offset));
        EXPECT_EQ(walk(picture).result, PigResult::damaged) << c.what;
    }
    // A negative count interprets nothing.
    Bytes negative = good;
    // The highest byte of the count, which starts at 14. Setting its top bit makes the count
    // negative, and then not even the header is handed out.
    negative[17] = 0x80;
    EXPECT_EQ(walk(negative).result, PigResult::done);
    EXPECT_TRUE(walk(negative).opcodes.empty());
}

TEST(PictureStream, RecordCodecsRefuseCountsAndOffsetsOutsideTheRecord) {
    const Bytes image = test::pig_image(8, {"01", "10"});
    const Bytes mask = test::pig_mask({"#.", ".#"});
    const Bytes bitmap = PigWriter({0, 0, 2, 2}).bitmap({0, 0, 2, 2}, {0, 0, 2, 2}, image, mask).finish();
    // Offsets inside a record count from its own opcode, so the picture's header is cut off first.
    const ByteSpan record = ByteSpan(bitmap).subspan(PigHeader::stored_size);
    const std::optional<PigBitmapRecord> decoded = PigBitmapRecord::decode(record);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->image.header.width, 2);
    EXPECT_EQ(decoded->destination, (Rect{0, 0, 2, 2}));
    ASSERT_TRUE(decoded->mask);

    struct Case {
        const char* what;
        size_t offset;
        Bytes bytes;
    };
    // The image begins at 58, and its height stands 8 bytes into its header. Hex 40 claims 64 rows
    // where two are stored.
    const Case cases[] = {
        {"image offset past the record", 34, hex("00100000")},
        {"negative image offset", 34, hex("FFFFFFFF")},
        {"mask offset past the record", 30, hex("00100000")},
        {"image taller than its bits", 58 + 8, hex("40000000")},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one damaged field from hiding the next.
        Bytes bad = copy_of(record);
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<ptrdiff_t>(c.offset));
        EXPECT_FALSE(PigBitmapRecord::decode(bad)) << c.what;
    }

    // In each of these the count is one more than the entries present: three points for two, two
    // colours for one, three indices for two.
    EXPECT_FALSE(PigPolygon::decode(hex("8D00 14000000 0000 0000 0900 0900 0300 00000000 09000900")));
    EXPECT_FALSE(PigColorTableRecord::decode(hex("5600 0E000000 02000000 FFFFFF00")));
    EXPECT_FALSE(PigPaletteMap::decode(hex("5400 10000000 03000000 78563412 0102")));
}

// The colour table of a picture, and a palette map that applies only on the palette it was made for.
TEST(PictureStream, PaletteMapTurnsTheColourTableIntoIndicesOnlyOnItsPalette) {
    auto table_after = [](PigWriter writer, int32_t screen_bits) {
        const Bytes picture = writer.finish();
        std::optional<PigStream> stream = PigStream::over(picture, 1);
        // The stream has to advance before the first opcode is read. Both kinds of record act on
        // the stream's own colour table, so their order in the picture matters.
        while (stream->next()) {
            if (stream->opcode() == pig_op::color_table) (void)pig_apply_color_table(*stream);
            if (stream->opcode() == pig_op::palette_map) (void)pig_apply_palette_map(*stream, screen_bits, 0x0103FF00);
        }
        return stream->color_table();
    };
    const std::vector<uint32_t> colors{0xFF0000, 0x00FF00};
    const Bytes indices = hex("0705");

    const auto mapped = table_after(PigWriter(Rect{}).color_table(colors).palette_map(0x0103FF00, indices), 8);
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->palette_indices);
    // The entries now hold the map's indices 07 and 05 in place of colours. The table is 256
    // entries long, while colors_used still tells how many are meant.
    EXPECT_EQ(mapped->info.colors[0], 7u);
    EXPECT_EQ(mapped->info.colors[1], 5u);
    EXPECT_EQ(mapped->info.colors.size(), 256u);
    EXPECT_EQ(mapped->info.header.colors_used, 2u);

    EXPECT_FALSE(table_after(PigWriter(Rect{}).palette_map(0x0103FF00, indices), 8)) << "before any colour table";
    // With 32 screen bits the map is left aside and the colours stay as they were, even though the
    // palette matches.
    const auto true_colour = table_after(PigWriter(Rect{}).color_table(colors).palette_map(0x0103FF00, indices), 32);
    EXPECT_FALSE(true_colour->palette_indices);
    EXPECT_EQ(true_colour->info.colors[0], 0xFF0000u);
    EXPECT_FALSE(
        table_after(PigWriter(Rect{}).color_table(colors).palette_map(0x12345678, indices), 8)->palette_indices);
    // A map marked 0 does not count as fitting whatever palette is in use.
    EXPECT_FALSE(table_after(PigWriter(Rect{}).color_table(colors).palette_map(0, indices), 8)->palette_indices);
}

}  // namespace
}  // namespace qs
