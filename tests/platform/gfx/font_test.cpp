/*
 * Checks how a requested LogFont becomes a usable Font and how fonts live in the shared table. The
 * face helper builds a request, a test adjusts further fields where needed, and the Font made from
 * it is judged by its metrics, text widths and glyph set. Equal requests share one glyph set, so
 * tests that count rendered glyphs depend on what was drawn in that set before. The last tests
 * work with font ids instead and cover creation, deletion, the fallback to the system font and the
 * lookup of face families.
 */
#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/glyph_set.h"

namespace qs::gfx {
namespace {

// Sets name, height and weight only; character set, pitch, width and italic keep LogFont's
// defaults, so tests that need them change the result before building the Font.
LogFont face(std::string name, int32_t height, int32_t weight = font_weight::normal) {
    LogFont log_font;
    log_font.face_name = std::move(name);
    log_font.height = height;
    log_font.weight = weight;
    return log_font;
}

bool is_truetype(const TextMetrics& m) { return (m.pitch_and_family & metric_pitch::truetype) != 0; }
// The metrics bit is set for variable pitch, so a fixed face is recognised by its absence, the
// opposite sense to the truetype test above.
bool is_fixed_pitch(const TextMetrics& m) { return (m.pitch_and_family & metric_pitch::variable) == 0; }

TEST(Font, FacesPiecesNameAreMatchedThroughTheSubstitutionTable) {
    // The first three fields are the request and the last four the expected answer. A
    // pitch_and_family of 0 gives the fallback no hint.
    struct Case {
        const char* asked;
        uint8_t char_set;
        uint8_t pitch_and_family;
        const char* matched;
        bool truetype;
        bool fixed;
        uint8_t matched_set;
    };
    // The rows also fix an order of precedence: a symbol character set outweighs a known name, so
    // "Arial" asked with it yields Symbol. Case and a leading @ do not affect the match, and an
    // empty name goes through the same fallback as an unknown one.
    const Case cases[] = {
        {"Arial", char_set::ansi, 0, "Arial", true, false, char_set::ansi},
        {"arial", char_set::ansi, 0, "Arial", true, false, char_set::ansi},
        {"@Arial", char_set::ansi, 0, "Arial", true, false, char_set::ansi},
        {"Helv", char_set::ansi, 0, "MS Sans Serif", false, false, char_set::ansi},
        {"Helvetica", char_set::ansi, 0, "Arial", true, false, char_set::ansi},
        {"MS Sans Serif", char_set::ansi, 0, "MS Sans Serif", false, false, char_set::ansi},
        {"Times New Roman", char_set::ansi, 0, "Times New Roman", true, false, char_set::ansi},
        {"Courier New", char_set::ansi, 0, "Courier New", true, true, char_set::ansi},
        {"Symbol", char_set::symbol, 0, "Symbol", true, false, char_set::symbol},
        {"System", char_set::ansi, 0, "System", false, false, char_set::ansi},
        // Names found nowhere fall back by character set, pitch and family.
        {"No Such Face", char_set::ansi, font_family::roman, "Times New Roman", true, false, char_set::ansi},
        {"No Such Face", char_set::ansi, font_pitch::fixed, "Courier New", true, true, char_set::ansi},
        {"No Such Face", char_set::ansi, font_family::modern, "Courier New", true, true, char_set::ansi},
        {"No Such Face", char_set::symbol, 0, "Symbol", true, false, char_set::symbol},
        {"", char_set::ansi, font_family::swiss, "Arial", true, false, char_set::ansi},
        {"Arial", char_set::symbol, 0, "Symbol", true, false, char_set::symbol},
        // Installed faces are found under their own names.
        {"Nimbus Sans", char_set::ansi, 0, "Nimbus Sans", true, false, char_set::ansi},
    };
    for (const Case& c : cases) {
        LogFont log_font = face(c.asked, -16);
        log_font.char_set = c.char_set;
        log_font.pitch_and_family = c.pitch_and_family;
        const Font font(log_font);
        SCOPED_TRACE(c.asked);
        // Stops the whole test here, so no metrics are read from a font that could not be made.
        ASSERT_TRUE(font.usable());
        EXPECT_EQ(font.face_name(), c.matched);
        EXPECT_EQ(is_truetype(font.metrics()), c.truetype);
        // Outline metrics are present exactly for the truetype faces; for bitmap faces such as
        // System the optional is empty.
        EXPECT_EQ(font.outline_metrics().has_value(), c.truetype);
        EXPECT_EQ(is_fixed_pitch(font.metrics()), c.fixed);
        EXPECT_EQ(font.metrics().char_set, c.matched_set);
    }
}

TEST(Font, NegativeHeightIsTheEmAndPositiveHeightTheCell) {
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "Symbol", "MS Sans Serif"}) {
        for (int32_t size : {8, 11, 13, 16, 24, 37, 72}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            const TextMetrics em = Font(face(name, -size)).metrics();
            // A negative height excludes the internal leading. Arial at -16 has a height of 17, so
            // its leading must be 1 for 17 - 1 to give 16.
            EXPECT_EQ(em.height - em.internal_leading, size);
            EXPECT_EQ(em.height, em.ascent + em.descent);
            EXPECT_GT(em.ascent, em.descent);

            const TextMetrics cell = Font(face(name, size)).metrics();
            // A positive height includes the leading, so the same number gives smaller letters:
            // size 16 here means a full cell of 16, not 17.
            EXPECT_EQ(cell.height, size);
            EXPECT_EQ(cell.height, cell.ascent + cell.descent);
            EXPECT_GE(cell.internal_leading, 0);
            EXPECT_GE(cell.external_leading, 0);
        }
    }
}

TEST(Font, ArialKeepsItsWindowsMetrics) {
    // Liberation Sans has Arial's advances, so the averages and widths of the pieces' time hold.
    const Font font(face("Arial", -16));
    EXPECT_EQ(font.metrics().ave_char_width, 7);
    EXPECT_EQ(font.metrics().height, 17);
    EXPECT_EQ(font.metrics().ascent, 14);
    // External leading lies outside the height, so lines of this font are spaced 17 + 1 = 18
    // pixels apart, while the descent is 17 - 14 = 3.
    EXPECT_EQ(font.metrics().external_leading, 1);
    EXPECT_EQ(font.metrics().weight, font_weight::normal);
    EXPECT_EQ(font.metrics().pitch_and_family,
              font_family::swiss | metric_pitch::variable | metric_pitch::vector | metric_pitch::truetype);
}

TEST(Font, TheSystemFontIsABoldSixteenPixelCellWhateverTheHeight) {
    // Zero, em, and cell heights both below and above 16 are tried, since the face has one fixed
    // size and must not be scaled to any of them.
    for (int32_t height : {0, -8, 12, 40}) {
        const Font font(face("System", height));
        EXPECT_EQ(font.metrics().height, 16);
        EXPECT_EQ(font.metrics().weight, font_weight::bold);
        EXPECT_FALSE(font.outline_metrics());
    }
    // A heavier weight than its own is drawn emboldened, a pixel wider a character.
    const Font heavy(face("System", 16, font_weight::heavy));
    const Font bold(face("System", 16, font_weight::bold));
    EXPECT_EQ(heavy.metrics().weight, font_weight::heavy);
    // "Brightmoor" has ten characters, and one extra pixel for each makes the difference of 10.
    EXPECT_EQ(heavy.text_width("Brightmoor"), bold.text_width("Brightmoor") + 10);
}

TEST(Font, WeightAndItalicChooseTheFacesOwnStyles) {
    const std::string sample = "MMMMMMMMMMi Brightmoor";
    const Font regular(face("Arial", -16));
    const Font bold(face("Arial", -16, font_weight::bold));
    EXPECT_EQ(bold.metrics().weight, font_weight::bold);
    EXPECT_GT(bold.text_width(sample), regular.text_width(sample));
    // Different weights must not share a glyph set, or bold text would be drawn with whichever
    // style was rendered first.
    EXPECT_NE(bold.glyphs(), regular.glyphs());

    LogFont italic = face("Arial", -16);
    italic.italic = true;
    const Font slanted(italic);
    EXPECT_TRUE(slanted.metrics().italic);
    // The metrics report italic either way; the slant flag tells whether the glyphs are sheared
    // artificially. Shearing a face that is already italic would slant it twice.
    EXPECT_FALSE(slanted.glyphs()->style().slant) << "Arial has an italic face of its own";

    // The symbol face has neither: it is emboldened and sheared.
    LogFont symbol = face("Symbol", -16, font_weight::bold);
    symbol.char_set = char_set::symbol;
    symbol.italic = true;
    const Font synthetic(symbol);
    EXPECT_TRUE(synthetic.glyphs()->style().embolden);
    EXPECT_TRUE(synthetic.glyphs()->style().slant);
}

TEST(Font, WidthsAddUpToTheExtentWithCharacterExtra) {
    const Font font(face("Times New Roman", -20));
    const std::string text = "Quill, scape!";
    int32_t sum = 0;
    // The cast matters because char may be signed, and a byte above 0x7F would otherwise be
    // negative before it becomes a character code.
    for (char c : text) sum += font.char_width(static_cast<uint8_t>(c));
    EXPECT_EQ(font.text_width(text), sum);
    // The extra is added after every character, the last included: 13 characters with an extra of
    // 3 widen the text by 39. The height does not depend on it, and empty text still has the full
    // height with no width.
    EXPECT_EQ(font.text_extent(text, 3), (Size{sum + 3 * static_cast<int32_t>(text.size()), font.metrics().height}));
    EXPECT_EQ(font.text_extent("", 3), (Size{0, font.metrics().height}));

    // A LOGFONT width asks for that average character width and stretches the face to it.
    LogFont wide = face("Times New Roman", -20);
    wide.width = 2 * font.metrics().ave_char_width;
    const Font stretched(wide);
    EXPECT_EQ(stretched.metrics().ave_char_width, wide.width);
    EXPECT_EQ(stretched.metrics().height, font.metrics().height);
    // Advances are whole pixels, so the stretched sum need not be exactly double. The tolerance of
    // sum / 10 is five percent of the expected 2 * sum.
    EXPECT_NEAR(stretched.text_width(text), 2 * sum, sum / 10.0);
}

TEST(Font, CourierNewHasOneAdvanceForEveryCharacter) {
    const Font font(face("Courier New", -13));
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and never reach 0x100.
    for (int code = 0x20; code < 0x100; ++code) EXPECT_EQ(font.char_width(static_cast<uint8_t>(code)), 8) << code;
    EXPECT_EQ(font.metrics().ave_char_width, 8);
    EXPECT_EQ(font.metrics().max_char_width, 8);
}

TEST(Font, TheUpperHalfIsWindows1252) {
    // The euro sign is drawn as the face's euro, not as the missing-character glyph of an unassigned byte.
    const Font font(face("Arial", -16));
    EXPECT_NE(font.glyphs()->glyph(0x80).bits, font.glyphs()->glyph(0x81).bits);
}

TEST(Font, SymbolBytesNameTheSymbolFacesGlyphs) {
    LogFont log_font = face("Symbol", -24);
    log_font.char_set = char_set::symbol;
    const Font font(log_font);
    GlyphSet& glyphs = *font.glyphs();
    // Every printable byte has a glyph with ink; a wrong code map would give the face's empty missing glyph.
    for (int code = 0x21; code < 0x7F; ++code) {
        // The range starts after the space at 0x20, which has no ink, and ends before the control
        // code 0x7F. A glyph with either side zero makes the product zero and fails.
        const GlyphImage& glyph = glyphs.glyph(static_cast<uint8_t>(code));
        EXPECT_GT(glyph.width * glyph.height, 0) << code;
    }
    // 'a' is alpha here, so it differs from Arial's 'a'.
    EXPECT_NE(glyphs.glyph('a').bits, Font(face("Arial", -24)).glyphs()->glyph('a').bits);
}

TEST(Font, GlyphsAreRenderedOnceAndSharedBetweenEqualFonts) {
    const Font first(face("Arial", -19));
    const Font second(face("Arial", -19));
    ASSERT_EQ(first.glyphs(), second.glyphs());
    // The counts below hold only if none of these letters is in the shared set yet. No other test
    // here uses Arial at -19; one that did could make them depend on test order.
    const size_t before = first.glyphs()->rendered();
    (void)first.text_width("hello");
    // Measuring renders what is missing: "hello" has four distinct letters, as the second l reuses
    // the first.
    EXPECT_EQ(first.glyphs()->rendered(), before + 4);
    (void)second.text_width("hello hello");
    // Through the second font only the space is new, which brings the total to 4 + 1 = 5.
    EXPECT_EQ(first.glyphs()->rendered(), before + 5);
    // A different size is a set of its own.
    EXPECT_NE(Font(face("Arial", 19)).glyphs(), first.glyphs());
}

TEST(Font, HugeHeightsAreDrawnAtTheLargestSize) {
    const Font font(face("Arial", -0x4000));
    ASSERT_TRUE(font.usable());
    EXPECT_EQ(font.metrics().height - font.metrics().internal_leading, max_pixels_per_em);
    // INT32_MIN has no positive counterpart in 32 bits, so plain negation would overflow; the
    // limit has to hold for this height too.
    const Font lowest(face("Arial", INT32_MIN));
    EXPECT_EQ(lowest.metrics().height - lowest.metrics().internal_leading, max_pixels_per_em);
}

TEST(Font, UnderlineAndStrikeOutStayInsideTheCell) {
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "Symbol", "System"}) {
        for (int32_t size : {-6, -13, -16, -30, -100}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            const Font font(face(name, size));
            const TextLines& lines = font.lines();
            EXPECT_GE(lines.underline_offset, 0);
            // Offsets count downwards from the baseline. With a descent of 3, two rows at offset 1
            // just fit and at offset 2 would not. The max leaves room for one row when the descent
            // is 0.
            EXPECT_LE(lines.underline_offset + lines.underline_rows, std::max(1, font.metrics().descent));
            // Strike-out lies above the baseline, hence a negative offset bounded by the ascent.
            EXPECT_LT(lines.strikeout_offset, 0);
            EXPECT_GE(lines.strikeout_offset, -font.metrics().ascent);
        }
    }
}

TEST(FontTable, StockFontsOutliveDeletion) {
    const FontId system = stock_font(StockFont::system);
    ASSERT_NE(system, FontId::none);
    EXPECT_EQ(stock_font(StockFont::system), system);
    // Deleting a stock font reports success but leaves it in place, so callers may treat stock and
    // created ids alike.
    EXPECT_TRUE(delete_font(system));
    EXPECT_NE(find_font(system), nullptr);

    const FontId made = create_font(face("Arial", -12));
    ASSERT_NE(made, FontId::none);
    EXPECT_EQ(find_font(made)->face_name(), "Arial");
    EXPECT_TRUE(delete_font(made));
    EXPECT_EQ(find_font(made), nullptr);
    // A second deletion fails because the id no longer names a font.
    EXPECT_FALSE(delete_font(made));
    // A deleted id and none both resolve to the very same system font object, so the pointers are
    // compared rather than the faces.
    EXPECT_EQ(font_or_system(made), find_font(system));
    EXPECT_EQ(font_or_system(FontId::none), find_font(system));
}

TEST(FontTable, FaceFamiliesAnswerWhatTheFontListKnows) {
    const auto arial = find_face_family("arial");
    ASSERT_TRUE(arial);
    // The lookup ignores case but answers with the face's own spelling.
    EXPECT_EQ(arial->name, "Arial");
    EXPECT_EQ(arial->pitch_and_family, font_pitch::variable | font_family::swiss);
    EXPECT_TRUE(arial->outline);

    const auto symbol = find_face_family("Symbol");
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->char_set, char_set::symbol);

    const auto system = find_face_family("System");
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->outline);

    const auto mono = find_face_family("Nimbus Mono PS");
    ASSERT_TRUE(mono);
    // The whole value is compared, so a missing family or a stray pitch bit fails as well.
    EXPECT_EQ(mono->pitch_and_family, font_pitch::fixed | font_family::modern);

    // Old names that making a font understands are not in the list.
    EXPECT_FALSE(find_face_family("Helv"));
    // Unlike making a font, this lookup has no fallback: unknown and empty names give no result.
    EXPECT_FALSE(find_face_family("No Such Face"));
    EXPECT_FALSE(find_face_family(""));
}

}  // namespace
}  // namespace qs::gfx
