/*
 * Packs ranges of styled text into byte records and unpacks them again, into a new text or at the
 * selection of an existing one. PackedText::decode checks a record's structure; ed_unpack,
 * ed_unpack_new and ed_unpack_into build on such records and turn runs, items and stored lines
 * into a text. Positions in a record count from the start of the packed range, so unpacking has to
 * shift them to the insertion point. Style numbers mean something only beside the piece's styles,
 * which a StyledSlot supplies or txt_load_styles reads from the piece.
 */
#include "presentation/text/packed_text.h"

#include <gtest/gtest.h>

#include "presentation/text/piece_styles.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_layout.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/styled_text.h"

namespace qs::test {
namespace {

constexpr int16_t piece = 1;
constexpr WorldNumber piece_world = 1;

// "Hi" CR "ther" in two runs, with its own line breaks (not those a layout would make), one hot-text item, and the
// zero byte that evens its length.
const Bytes hand_built =
    hex("09000000"
        "0a00 1400 6e00 4600"  // view 10, 20, 110, 70
        "0a00 1400 6e00 007d"  // layout 10, 20, 110, 32000
        "0000 0070 0400"       // line spacing 0x7000, display mode 4
        "12000000 0000000000000000"
        "07000000 ffffff00 0000 0100"  // 7 characters, white, no frame
        "0000 0000 0000 0000 0000"
        "18000000 0a000000 00000000 00000000"
        "0800 0000 0000 0200 0000 0300 0000 0300 0000"
        "0000 1400 0a00 2400 0300 2800 0a00 3800 0700 3c00 0a00 3c00"
        "0300 0700 03000000 01 00"
        "'Hi' 0d 'ther' 00");

class PackedTextTest : public testing::Test {
protected:
    // Styles count from 1, so style 3 is the hot one. The hot-text items below refer to it by that
    // number.
    StyledSlot styles{piece, {plain(), plain(), plain().hot(), plain()}};
};

TEST_F(PackedTextTest, AHandBuiltRecordShowsItsStoredLineBreaksAndRepacksByteForByte) {
    const Result<PackedText> packed = PackedText::decode(hand_built);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->chars, "Hi\rther");
    EXPECT_EQ(packed->layout, (Rect{10, 20, 110, open_bottom}));

    TextEditHandle text = ed_unpack_new(hand_built, piece, WindowId::none);
    ASSERT_TRUE(text);
    // Stored lines make the layout current, so the breaks are shown as they are and not worked out
    // again.
    EXPECT_EQ(text->state, layout_state::current);
    ASSERT_EQ(text->line_count(), 2);
    // The line starts at character 3, after "Hi" and the return. The first line ends at 36 and
    // this one begins at 40, a gap that comes from the record.
    EXPECT_EQ(text->lines[1], (TextLine{3, 40, 10, 56}));
    EXPECT_EQ(text->runs.size(), 2u);
    EXPECT_EQ(ed_pack(*text, 0, text->length(), false), hand_built);
    EXPECT_EQ(ed_packed_text(hand_built), "Hi\rther");
}

TEST_F(PackedTextTest, DamagedRecordsAreRefused) {
    // Overwrites bytes at a fixed offset in a copy of the good record, so each case differs from a
    // valid one in a single field. The offsets follow the layout of hand_built and must be changed
    // along with it.
    auto with = [](size_t at, std::string_view bytes) {
        Bytes record = hand_built;
        const Bytes patch = hex(bytes);
        std::copy(patch.begin(), patch.end(), record.begin() + static_cast<ptrdiff_t>(at));
        return record;
    };
    // Numbers are little-endian. For the seven characters, a run starting at 8 or an item ending
    // at 9 lies outside the text; a first run starting at 4 comes after the second, which starts
    // at 3; and a count of 0x100 asks for more characters than there are bytes.
    const struct {
        const char* what;
        Bytes record;
        Error error;
    } cases[] = {
        {"another record type", with(0, "13000000"), packed_error::wrong_type},
        {"a header cut short", Bytes(hand_built.begin(), hand_built.begin() + 40), packed_error::damaged},
        {"run entries of 6 bytes", with(76, "0600"), packed_error::damaged},
        {"a run section of no whole run", with(26, "0a000000"), packed_error::damaged},
        {"a run section beyond the record", with(26, "12010000"), packed_error::damaged},
        {"more characters than the record holds", with(38, "00010000"), packed_error::damaged},
        {"a negative character count", with(38, "ffffffff"), packed_error::damaged},
        {"a run beyond the text", with(86, "0800"), packed_error::damaged},
        {"runs out of order", with(78, "0400"), packed_error::damaged},
        {"an item beyond the text", with(120, "0900"), packed_error::damaged},
    };
    for (const auto& c : cases) {
        const Result<PackedText> packed = PackedText::decode(c.record);
        EXPECT_FALSE(packed) << c.what;
        // The error may be read only when decoding failed; the guard keeps a wrongly accepted
        // record from breaking the remaining cases.
        if (!packed) {
            EXPECT_EQ(packed.error(), c.error) << c.what;
        }
        TextEditHandle text;
        EXPECT_FALSE(ed_unpack(c.record, text, piece)) << c.what;
        // A refused record must not leave a half-built text behind in the handle.
        EXPECT_FALSE(text) << c.what;
    }
}

TEST_F(PackedTextTest, APartOfATextStoresNoLinesAndIsLaidOutWhenUnpacked) {
    TextEditHandle source = styled_text(styles, "one two three", {0, 0, 300, open_bottom});
    // Characters 4 to 7 are "two". The stored lines describe the whole text, so they cannot go
    // with a part of it.
    const PackedText part = ed_pack_text(*source, 4, 7, false);
    EXPECT_TRUE(part.lines.empty());
    EXPECT_EQ(part.chars, "two");
    TextEditHandle copy = ed_unpack_new(part.encode(), piece, WindowId::none);
    ASSERT_TRUE(copy);
    // Without stored lines the new text is marked for a complete layout.
    EXPECT_EQ(copy->state, layout_state::whole);
}

TEST_F(PackedTextTest, UnknownStylesTakeTheDefaultAndALongTextIsCutAtTheLimit) {
    PackedText packed;
    packed.layout = packed.view = {0, 0, 300, open_bottom};
    // Style 99 does not exist in this piece, where the fixture sets up four.
    packed.runs = {{0, 0, 99, 0}};
    packed.chars = std::string(static_cast<size_t>(text_max_length), 'x');
    TextEditHandle text = styled_text(styles, "12345", {0, 0, 300, open_bottom});
    text->selection_start = text->selection_end = 5;
    // With five characters present, the record's text_max_length characters cannot all go in.
    // Cutting still counts as success, and the caret ends at the limit, not beyond it.
    ASSERT_TRUE(ed_unpack_into(packed.encode(), *text));
    EXPECT_EQ(text->length(), text_max_length);
    EXPECT_EQ(text->runs.back().style, txt_default_style(piece));
    EXPECT_EQ(text->selection_start, text_max_length);
}

TEST_F(PackedTextTest, InsertingInsideARunOrHotTextSplitsIt) {
    TextEditHandle text = styled_text(styles, "abcdef", {0, 0, 300, open_bottom});
    restyle(*text, 0, 6, 4);
    text->items.push_back({0, 6, 3, TextItemKind::hot_text, 0});
    // Equal ends make a caret, so unpacking inserts at 3 and replaces nothing.
    text->selection_start = text->selection_end = 3;

    TextEditHandle insert = styled_text(styles, "XY", {0, 0, 300, open_bottom});
    ASSERT_TRUE(ed_unpack_into(ed_pack(*insert, 0, 2, true), *text));
    EXPECT_EQ(text->chars, "abcXYdef");
    // The two new characters keep their own style 2 from position 3, and the second half of the
    // old run starts again at 3 + 2 = 5 in style 4.
    EXPECT_EQ(text->runs, (std::vector<TextRun>{{0, 0, 4, 0}, {3, 0, 2, 0}, {5, 0, 4, 0}}));
    // The hot range 0..6 is cut in the same way, into 0..3 and 5..8, so the inserted letters do
    // not become hot.
    EXPECT_EQ(text->items,
              (std::vector<TextItem>{{0, 3, 3, TextItemKind::hot_text, 0}, {5, 8, 3, TextItemKind::hot_text, 0}}));
    EXPECT_EQ(text->selection_start, 5);
    EXPECT_TRUE(text->keep_runs);
}

TEST_F(PackedTextTest, AnEmptyRangeCarriesThePendingStyles) {
    TextEditHandle source = styled_text(styles, "", {0, 0, 300, open_bottom});
    (void)set_add(source->pending_styles, uint16_t{3});
    source->pending_valid = true;
    const PackedText packed = ed_pack_text(*source, 0, 0, false);
    ASSERT_EQ(packed.runs.size(), 1u);
    EXPECT_EQ(packed.items, (std::vector<TextItem>{{0, 0, 3, TextItemKind::hot_text, 0}}));

    TextEditHandle target = styled_text(styles, "abc", {0, 0, 300, open_bottom});
    ASSERT_TRUE(ed_unpack_into(packed.encode(), *target));
    // Nothing is inserted; the record's sole effect is on the styles pending in the target.
    EXPECT_EQ(target->chars, "abc");
    EXPECT_TRUE(target->pending_valid);
    EXPECT_TRUE(set_contains(target->pending_styles, uint16_t{3}));
}

TEST_F(PackedTextTest, ClipboardPackingLeavesLinkTargetsOut) {
    TextEditHandle text = styled_text(styles, "go there", {0, 0, 300, open_bottom});
    text->items = {{3, 8, 42, TextItemKind::link_target, 0}, {3, 8, 3, TextItemKind::hot_text, 0}};
    // The last argument asks for clipboard packing. Both items cover the same range, so the one
    // that remains shows that the choice goes by kind.
    EXPECT_EQ(ed_pack_text(*text, 0, 8, true).items.size(), 1u);
    const PackedText stored = ed_pack_text(*text, 5, 8, false);
    // The target at 3..8 is clipped to the packed range 5..8 and counted from its start, giving
    // 0..3.
    EXPECT_EQ(stored.items.front(), (TextItem{0, 3, 42, TextItemKind::link_target, 0}));
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

TEST(PieceText, APiecesStyledTextUnpacksInTheStylesOfItsFile) {
    FlowlineSession session;
    PieceBuilder piece;
    piece.styles(style_table({plain(), plain(), plain().hot().styled(style_font::bold)}));
    // The style lists must be started before a piece's styles can be loaded, and loading needs the
    // piece to be open. This test has no StyledSlot, so the record's style 3 can come only from
    // the table in the piece.
    txt_styles_startup();
    ASSERT_EQ(session.open(piece_world, piece), Error::none);
    ASSERT_EQ(txt_load_styles(piece_world), Error::none);

    const Bytes record = packed_text("Go on", {0, 0, 200, open_bottom}, {{0, 0, 2, 0}, {3, 0, 3, 0}},
                                     {{3, 5, 3, TextItemKind::hot_text, 0}});
    TextEditHandle text = ed_unpack_new(record, piece_world, WindowId::none);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->runs.back().style, 3);
    // Position 4 lies inside the hot item at 3..5, the word "on".
    EXPECT_TRUE(ed_hot_range_at(*text, 4));
    (void)ed_reflow(*text, nullptr, nullptr, false, false);
    EXPECT_EQ(text->line_count(), 1);
    txt_styles_shutdown();
}

}  // namespace
}  // namespace qs::test
