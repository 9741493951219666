/*
 * Loads style lists into numbered slots from records built in memory, then checks how their styles
 * are numbered, linked, measured, allocated, applied and compared. Helpers make stored styles and
 * fonts, record_of encodes them, and load passes the bytes to txt_load_styles_from with navigate_7
 * deciding which links are valid. Slots share one table of face names and one of fonts, so some
 * tests load two slots to watch entries being shared and given up. The fixture starts and shuts
 * down this common state around each test, which keeps the counts exact.
 */
#include "presentation/text/style_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/text/font_tables.h"
#include "presentation/text/style_fonts.h"
#include "presentation/text/style_matching.h"
#include "presentation/text/style_record.h"

namespace qs::test {
namespace {

constexpr int piece = 1;
constexpr int library = 2;

StoredStyle stored(int16_t number, uint32_t mask = 0) {
    StoredStyle s;
    s.number = number;
    s.style.mask = mask;
    // An entry without this flag counts as free, and txt_style_alloc would hand out its number.
    s.style.entry_flags = style_entry::in_use;
    return s;
}

// Sets the face and size bits along with the indexes, because the indexes count only under those
// bits. Both are positions from 1 in the record's own name and font blocks, not in the shared
// tables.
StoredStyle with_font(StoredStyle s, int16_t name, int16_t font) {
    s.style.mask |= style_attr::face | style_attr::size;
    s.style.font_name = name;
    s.style.font = font;
    return s;
}

// An outline face as the authoring tool measured it at `pixels` of character height.
StoredFont outline_font(int16_t pixels) {
    StoredFont font;
    font.font_flags = 0x20;
    // Negative for a character height: 16 pixels are stored as -16, and the cell of 19 adds the
    // internal leading of 3.
    font.metrics.logical_height = static_cast<int16_t>(-pixels);
    font.metrics.cell_height = static_cast<int16_t>(pixels + 3);
    font.metrics.internal_leading = 3;
    font.metrics.ascent = static_cast<int16_t>(pixels);
    font.metrics.descent = 3;
    return font;
}

// A bitmap face of version 1, with its stored size and layout metrics.
StoredFont bitmap_font(int16_t points) {
    StoredFont font;
    font.version = 1;
    font.font_flags = 0x10;
    font.head[font_head::bitmap_points] = points;
    font.head[font_head::bitmap_ascent] = 11;
    font.head[font_head::bitmap_descent] = 3;
    font.head[font_head::bitmap_leading] = 1;
    font.metrics.logical_height = -13;
    font.metrics.cell_height = 16;
    font.metrics.internal_leading = 3;
    return font;
}

// Encodes a record whose default is style 2, which matters where equal styles are searched. Font
// entries are 64 bytes wide, enough for a font of either version.
Bytes record_of(std::vector<StoredStyle> styles, std::vector<StoredFont> fonts = {},
                std::vector<FontNameRecord> names = {}) {
    StyleRecord record;
    record.default_style = 2;
    record.styles = std::move(styles);
    record.font_block = encode_font_block(fonts, 64);
    record.name_block = encode_name_block(names);
    return record.encode();
}

// Icon 7 is the file's one Navigate icon under icon 3.
bool navigate_7(int16_t icon) { return icon == 7; }

class StyleListsTest : public testing::Test {
protected:
    StyleListsTest() { txt_styles_startup(); }
    ~StyleListsTest() override { txt_styles_shutdown(); }

    // A failed ASSERT_EQ leaves only this helper, so the calling test is marked as failed but runs
    // on.
    static void load(int slot, const Bytes& record) {
        ASSERT_EQ(txt_load_styles_from(slot, record, navigate_7), Error::none);
    }
};

TEST_F(StyleListsTest, StyleNumbersArePositionsWithGapsNotInUse) {
    StoredStyle fifth = stored(5, style_attr::colour);
    fifth.style.colour = 0x0000FF;
    StoredStyle again = stored(2);  // not above the one before: it takes the next place
    load(piece, record_of({stored(1), stored(2), fifth, again}));
    // Places 1, 2 and 5 come from the stored numbers, 3 and 4 are the gaps between them, and the
    // second style numbered 2 lands on 6.
    ASSERT_EQ(txt_style_count(piece), 6);
    EXPECT_FALSE(txt_style_entry(3, piece)->in_use());
    EXPECT_FALSE(txt_style_entry(4, piece)->in_use());
    EXPECT_TRUE(txt_style_entry(6, piece)->in_use());
    EXPECT_EQ(txt_style_colour(5, piece), 0x0000FF);
    EXPECT_EQ(txt_default_style(piece), 2);
    // Numbers run from 1 to the count; outside that range the result is null, which callers have
    // to check before using the entry.
    EXPECT_EQ(txt_style_entry(7, piece), nullptr);
    EXPECT_EQ(txt_style_entry(0, piece), nullptr);
    EXPECT_EQ(txt_style_count(library), 0);
}

TEST_F(StyleListsTest, TheFirstStyleIsNeverHotAndLinksMustNameANavigateIcon) {
    const uint32_t hot = style_attr::hot_text | style_attr::cursor | style_attr::highlight | style_attr::link;
    StoredStyle first = stored(1, hot | style_font::bold);
    first.style.link = 7;
    StoredStyle good = stored(2, hot);
    good.style.link = 7;
    good.style.cursor = 4;
    StoredStyle bad = stored(3, hot);
    bad.style.link = 8;
    const Bytes record = record_of({first, good, bad});
    load(piece, record);
    // Style 1 loses its link although icon 7 is a valid target, and with it the other hot
    // attributes; bold is not one of them and stays.
    EXPECT_EQ(txt_style_flags(1, piece), uint32_t{style_font::bold});
    EXPECT_EQ(txt_style_link(2, piece), 7);
    EXPECT_EQ(txt_style_cursor(2, piece), 4);
    EXPECT_EQ(txt_style_link(3, piece), 0);
    // Only the link is dropped for a bad target, so the style stays hot and keeps its cursor and
    // highlight.
    EXPECT_EQ(txt_style_flags(3, piece), hot & ~style_attr::link);
    EXPECT_EQ(txt_style_entry(3, piece)->link, 0);

    // The styles of slots 24 and 25 keep their links as stored.
    load(24, record);
    // The same link to icon 8 was dropped in the other slot, though the predicate is the same for
    // both loads.
    EXPECT_EQ(txt_style_link(3, 24), 8);
}

TEST_F(StyleListsTest, StoredEntryFlagsMarkTheTable) {
    StoredStyle marked = stored(2);
    // One entry with this flag is enough to mark the whole table; the second record, with in_use
    // alone, leaves the table flags at 0.
    marked.style.entry_flags |= 0x20;
    load(piece, record_of({stored(1), marked}));
    EXPECT_EQ(txt_style_table_flags(piece), style_table::marked);
    load(library, record_of({stored(1), stored(2)}));
    EXPECT_EQ(txt_style_table_flags(library), 0);
}

TEST_F(StyleListsTest, FilesShareFaceNamesAndFontsUntilTheLastOneCloses) {
    load(piece, record_of({stored(1), with_font(stored(2), 1, 1)}, {outline_font(16)}, {{"Arial", "Arial"}}));
    // The same face in other letters, at the same size, and at another size.
    load(library, record_of({with_font(stored(1), 1, 1), with_font(stored(2), 1, 2)},
                            {outline_font(16), outline_font(32)}, {{"arial", "ARIAL"}}));
    // Face names match whatever the case of their letters, so "arial" joins the entry that "Arial"
    // made.
    EXPECT_EQ(txt_fontname_count(), 1);
    // Three styles use a font, but the two at 16 pixels share one, which leaves one font for each
    // size.
    EXPECT_EQ(txt_font_count(), 2);
    EXPECT_EQ(txt_style_font_index(2, piece), txt_style_font_index(1, library));
    // The spelling loaded first is kept, even for the slot that stored it differently.
    EXPECT_EQ(txt_style_face_name(1, library), "Arial");
    // 16 pixels come out as 12 points and 32 as 24, the ratio of 72 points to 96 pixels in an
    // inch.
    EXPECT_EQ(txt_style_size(2, piece), 12);
    EXPECT_EQ(txt_style_size(2, library), 24);

    txt_free_styles(piece);
    EXPECT_EQ(txt_style_count(piece), 0);
    // The library still uses the name, so freeing the piece only gives up the piece's share; the
    // entry goes with its last user.
    EXPECT_EQ(txt_fontname_count(), 1);
    EXPECT_EQ(txt_style_face_name(1, library), "Arial");
    txt_free_styles(library);
    EXPECT_EQ(txt_fontname_count(), 0);
    EXPECT_EQ(txt_font_count(), 0);
}

TEST_F(StyleListsTest, FontRecordsOfBothVersionsLoad) {
    load(piece,
         record_of({stored(1), with_font(stored(2), 1, 1), with_font(stored(3), 2, 2)},
                   {bitmap_font(10), outline_font(16)}, {{"MS Sans Serif", "MS Sans Serif"}, {"Arial", "Arial"}}));
    // The bitmap font's size is the 10 stored in its head, while the outline font's 12 is worked
    // out from its height of 16 pixels.
    EXPECT_EQ(txt_style_size(2, piece), 10);
    EXPECT_EQ(txt_style_size(3, piece), 12);
    EXPECT_EQ(txt_style_face_name(2, piece), "MS Sans Serif");
    // A bitmap face lays out with the metrics it was made with, whatever the face here measures.
    EXPECT_EQ(txt_style_ascent(2, piece), 11);
    EXPECT_EQ(txt_style_descent(2, piece), 3);
    EXPECT_EQ(txt_style_leading(2, piece), 1);
    // An outline face has the metrics measured here.
    const FontEntry* arial = txt_font_entry(txt_style_font_index(3, piece));
    ASSERT_NE(arial, nullptr);
    // Compared with the shared font entry and not with a fixed number, because the measured ascent
    // depends on the font found where the test runs.
    EXPECT_EQ(txt_style_ascent(3, piece), arial->request.metrics.ascent);
    EXPECT_EQ(arial->request.metrics.realised, 1);
}

TEST_F(StyleListsTest, FontIndexesOutsideTheRecordMakeItDamaged) {
    // This list uses no face, so the name count in the loop shows only what a damaged record left
    // behind.
    load(library, record_of({stored(1)}));
    const std::vector<StoredFont> fonts = {outline_font(16)};
    const std::vector<FontNameRecord> names = {{"Arial", "Arial"}};
    // Each block has one entry, so 1 is its only position; the pairs go past the end and below
    // zero, first by one index and then by the other.
    for (const auto& [name, font] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{-1, 1}, std::pair{1, -3}}) {
        // Style 2 is valid and comes before the bad style 3, so a loader that shared fonts while
        // still checking would leave Arial in the table.
        const Bytes record =
            record_of({stored(1), with_font(stored(2), 1, 1), with_font(stored(3), name, font)}, fonts, names);
        EXPECT_EQ(txt_load_styles_from(piece, record, navigate_7), style_error::damaged) << name << "/" << font;
        EXPECT_EQ(txt_style_count(piece), 0);
        EXPECT_EQ(txt_fontname_count(), 0) << "nothing is shared from a damaged record";
    }
    EXPECT_EQ(txt_load_styles_from(piece, {}, navigate_7), style_error::damaged);
    // Two bytes are too few for a header but enough for the type, so the type is judged before the
    // length. The empty record above has no type to read and counts as damaged.
    EXPECT_EQ(txt_load_styles_from(piece, Bytes{9, 0}, navigate_7), style_error::wrong_type);
}

TEST_F(StyleListsTest, AStyleWithoutAFontIsSetInTheSystemFont) {
    // Stored indexes count only under the face or size bit.
    StoredStyle plain = stored(2);
    plain.style.font_name = 1;
    plain.style.font = 1;
    load(piece, record_of({stored(1), plain}, {outline_font(16)}, {{"Arial", "Arial"}}));
    // 0 stands for no font of the style's own, which is why the face name is empty below.
    EXPECT_EQ(txt_style_entry(2, piece)->font, 0);
    EXPECT_EQ(txt_style_face_name(2, piece), "");
    const FontInstance font = txt_style_create_font(2, piece);
    EXPECT_EQ(font.font(), gfx::stock_font(gfx::StockFont::system));
    // A stock font belongs to the system and is not the instance's to delete; a font created for a
    // style is owned.
    EXPECT_FALSE(font.owned());
    EXPECT_GT(txt_style_ascent(2, piece), 0);
}

TEST_F(StyleListsTest, AStylesFontTakesItsOwnBoldItalicAndUnderline) {
    // The mask says which font style bits the style defines and font_style holds their values, so
    // bold and italic are set in both.
    StoredStyle bold = with_font(stored(2, style_font::bold | style_font::italic), 1, 1);
    bold.style.font_style = style_font::bold | style_font::italic;
    load(piece, record_of({stored(1), bold}, {outline_font(16)}, {{"Arial", "Arial"}}));
    const FontInstance font = txt_style_create_font(2, piece);
    ASSERT_TRUE(font.owned());
    const gfx::LogFont& made = gfx::find_font(font.font())->log_font();
    EXPECT_EQ(made.weight, gfx::font_weight::bold);
    EXPECT_TRUE(made.italic);
    EXPECT_FALSE(made.underline);
    EXPECT_EQ(made.face_name, "Arial");
    EXPECT_EQ(made.height, -16);

    gfx::DeviceContext dc;
    const gfx::FontId before = dc.font();
    EXPECT_GT(txt_style_text_width(dc, 2, piece, "Brightmoor"), txt_style_text_width(dc, 1, piece, "B"));
    // Measuring needs the style's font in the device context, and the font that was selected
    // before has to be back afterwards.
    EXPECT_EQ(dc.font(), before);
}

TEST_F(StyleListsTest, AllocationReusesEntriesNotInUse) {
    load(piece, record_of({stored(1), stored(3)}));
    // Stored styles 1 and 3 leave place 2 as a gap, and the gap is filled before the list grows.
    EXPECT_EQ(txt_style_alloc(9, piece), 2);
    EXPECT_EQ(txt_style_entry(2, piece)->creator, 9);
    const StyleNumber temp = txt_style_new_temp(9, piece);
    // No gap is left, so the list grows from 3 entries to 4.
    EXPECT_EQ(temp, 4);
    EXPECT_TRUE(txt_style_entry(temp, piece)->temporary());
    txt_style_set_temp(temp, piece, false);
    EXPECT_FALSE(txt_style_entry(temp, piece)->temporary());
    txt_style_entry(temp, piece)->tabs = {10, 20};
    txt_style_free(temp, piece);
    EXPECT_EQ(txt_style_entry(temp, piece)->entry_flags, 0);
    EXPECT_TRUE(txt_style_tabs(temp, piece).empty());
    // A freed number is handed out again, so one kept after txt_style_free may name a different
    // style.
    EXPECT_EQ(txt_style_alloc(1, piece), temp);
    EXPECT_EQ(txt_style_alloc(1, 0), 0) << "slot 0 has no list";
}

TEST_F(StyleListsTest, ApplyingAStyleCarriesOnlyWhatItDefines) {
    StoredStyle plain = with_font(stored(2, style_attr::colour), 1, 1);
    plain.style.colour = 0x00FF00;
    plain.style.font_style = style_font::italic;  // not defined: not the plain style's own
    StoredStyle bold = stored(3, style_font::bold);
    bold.style.font_style = style_font::bold;
    StoredStyle face_only = stored(4, style_attr::face);
    face_only.style.font_name = 1;
    load(piece, record_of({stored(1), plain, bold, face_only}, {outline_font(16)}, {{"Arial", "Arial"}}));
    const int16_t font = txt_style_font_index(2, piece);

    // The style to apply comes first and the one it changes second.
    txt_style_apply(3, 2, piece);
    // Style 3 defines bold alone, so just that bit is carried over; the italic bit of style 2
    // stays although its mask does not define it, and the flags below leave it out.
    EXPECT_EQ(txt_style_font_flags(2, piece), style_font::bold | style_font::italic);
    EXPECT_EQ(txt_style_colour(2, piece), 0x00FF00);
    EXPECT_EQ(txt_style_font_index(2, piece), font);
    EXPECT_EQ(txt_style_flags(2, piece), style_attr::colour | style_attr::face | style_attr::size | style_font::bold);

    // A face without a size names no one font.
    txt_style_apply(4, 2, piece);
    EXPECT_EQ(txt_style_entry(2, piece)->font, 0);
    EXPECT_EQ(txt_style_face_name(2, piece), "Arial");
}

TEST_F(StyleListsTest, ComparingGivesTheAttributesThatDiffer) {
    struct Case {
        const char* what;
        TextStyle a;
        TextStyle b;
        bool same_file;
        // The mask of attributes expected to differ; 0 means the styles count as equal.
        uint32_t differs;
    };
    TextStyle red;
    red.mask = style_attr::colour | style_font::bold;
    red.colour = 0xFF;
    red.font_style = style_font::bold;
    TextStyle blue = red;
    blue.colour = 0xFF0000;
    TextStyle plain_bold = red;
    // Bold stays in the mask but is off in the value, so both styles define it and differ in what
    // they say.
    plain_bold.font_style = 0;
    TextStyle tabbed;
    tabbed.mask = style_attr::tabs;
    tabbed.tabs = {10, 20};
    TextStyle tabbed_other = tabbed;
    tabbed_other.tabs = {10, 30};
    TextStyle linked;
    linked.mask = style_attr::link;
    linked.link = 7;
    TextStyle linked_other = linked;
    linked_other.link = 9;
    // An attribute that only one style defines differs whatever its value, so comparing with an
    // empty style gives the whole mask. Links are icon numbers within their own file, so 7 and 9
    // are not compared across two files.
    const Case cases[] = {
        {"equal", red, red, true, 0},
        {"a colour", red, blue, true, style_attr::colour},
        {"defined by one only", red, TextStyle{}, true, red.mask},
        {"a font style bit", red, plain_bold, true, style_font::bold},
        {"a tab stop", tabbed, tabbed_other, true, style_attr::tabs},
        {"links of one file", linked, linked_other, true, style_attr::link},
        {"links of two files", linked, linked_other, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(txt_style_difference(c.a, c.b, c.same_file), c.differs) << c.what;
}

TEST_F(StyleListsTest, AnEqualStyleIsPermanentNotTheDefaultAndOfTheSameCreator) {
    const auto coloured = [](int16_t number, int16_t creator) {
        StoredStyle s = stored(number, style_attr::colour);
        s.style.colour = 0xFF;
        s.style.creator = creator;
        return s;
    };
    // Style 2 is the default.
    load(piece, record_of({stored(1), coloured(2, 1), coloured(3, 2), coloured(4, 1), coloured(5, 1)}));
    txt_style_set_temp(4, piece, true);
    // Style 2 matches in colour and creator but is the default, 3 has another creator and 4 is
    // temporary for now, so nothing is left for style 5.
    EXPECT_EQ(txt_style_find_equal(5, piece), 0);
    txt_style_set_temp(4, piece, false);
    EXPECT_EQ(txt_style_find_equal(5, piece), 4);
    // The search works from either side, and a style does not find itself.
    EXPECT_EQ(txt_style_find_equal(4, piece), 5);
    EXPECT_EQ(txt_style_compare(4, piece, 5, piece), 0u);
}

}  // namespace
}  // namespace qs::test
