/*
 * Takes font requests through sizing, style words, resolving, creation and selection, then checks
 * the cache of standard fonts. A request is resolved first, which measures its face on this
 * machine; creating a font from it gives an instance that may own the font, and selecting that
 * instance lasts as long as the selection object. The cache tests run between fnt_startup and
 * fnt_shutdown, and fonts taken from the cache are borrowed from it. Measured values are compared
 * with one another or with the font itself, since they depend on the faces found here.
 */
#include "presentation/text/fonts.h"

#include <gtest/gtest.h>

#include "foundation/utilities/os_version.h"
#include "presentation/text/font_request.h"
#include "presentation/text/standard_fonts.h"

namespace qs::test {
namespace {

// Requests come back already resolved, so a test sees the measured height and flags and not just
// what it passed in. A positive height means a cell height, a negative one a character height.
FontRequest request(std::string_view face, int16_t height, uint16_t style = 0) {
    FontRequest r;
    r.face_name = std::string{face};
    r.metrics.logical_height = height;
    r.style_flags = style;
    fnt_resolve_request(r);
    return r;
}

// The font is looked up without a null check, so the instance must still hold a live font. A
// temporary passed in is good until the end of the calling expression.
int32_t weight_of(const FontInstance& font) { return gfx::find_font(font.font())->log_font().weight; }

TEST(Fonts, SizesConvertInRoundedThirdsAndQuarters) {
    struct Case {
        int32_t pixels;
        int32_t points;
    };
    // Points are three quarters of the pixels, rounded to nearest: 13 gives 9.75 and so 10, 11
    // gives 8.25 and so 8, and 1 gives 0.75 and so 1.
    for (const Case c : {Case{16, 12}, Case{13, 10}, Case{11, 8}, Case{0, 0}, Case{1, 1}}) {
        EXPECT_EQ(fnt_pixels_to_points(c.pixels), c.points) << c.pixels;
    }
    // The other way it is four thirds: 10 gives 13.33 and so 13. The last case, 32767 to 43689,
    // shows that the result may be larger than 16 bits with a sign can hold.
    for (const Case c : {Case{16, 12}, Case{13, 10}, Case{12, 9}, Case{0, 0}, Case{43689, 32767}}) {
        EXPECT_EQ(fnt_points_to_pixels(c.points), c.pixels) << c.points;
    }
}

TEST(Fonts, SettingASizeGivesTheCharacterHeight) {
    FontRequest r = request("Arial", -13);
    // A bitmap size left in the head would contradict the new height, so setting a size must clear
    // it.
    r.head[font_head::bitmap_points] = 10;
    fnt_req_set_size(r, 12);
    EXPECT_EQ(r.metrics.logical_height, -16);
    EXPECT_EQ(r.head[font_head::bitmap_points], 0);
    EXPECT_EQ(fnt_point_size(r), 12);
    fnt_req_set_size(r, 0);
    EXPECT_EQ(r.metrics.logical_height, -16) << "no size leaves the height alone";
    fnt_req_set_size(r, 12400);
    // 12400 points would be 16533 pixels; the height stops at 16384, and -16384 read as an
    // unsigned word is 0xC000.
    EXPECT_EQ(static_cast<uint16_t>(r.metrics.logical_height), 0xC000);
}

TEST(Fonts, AWordWithoutAKindOfFaceGetsOne) {
    struct Case {
        uint16_t flags;
        uint16_t normal;
    };
    // The cases show the rule: a word that has 0x10 or 0x20 is left alone; otherwise 0x08 brings
    // in 0x10, and a word without 0x08 gets 0x20.
    for (const Case c : {Case{0x00, 0x20}, Case{0x08, 0x18}, Case{0x10, 0x10}, Case{0x21, 0x21}, Case{0x30, 0x30}}) {
        EXPECT_EQ(fnt_normalize_style(c.flags), c.normal) << c.flags;
    }
}

TEST(Fonts, BoldIsHeavierForTheSystemFace) {
    EXPECT_EQ(weight_of(fnt_create(request("System", -16, font_style::bold))), gfx::font_weight::heavy);
    // The face is recognised whatever its letter case, and with a leading @ as well.
    EXPECT_EQ(weight_of(fnt_create(request("@system", -16, font_style::bold))), gfx::font_weight::heavy);
    EXPECT_EQ(weight_of(fnt_create(request("Arial", -16, font_style::bold))), gfx::font_weight::bold);
    EXPECT_EQ(weight_of(fnt_create(request("Arial", -16))), gfx::font_weight::normal);
}

TEST(Fonts, ResolvingMeasuresTheFaceHere) {
    const FontRequest arial = request("Arial", 19);
    EXPECT_EQ(arial.metrics.realised, 1);
    EXPECT_EQ(arial.metrics.logical_height, -(arial.metrics.cell_height - arial.metrics.internal_leading))
        << "a cell height becomes the character height";
    EXPECT_EQ(arial.metrics.scalable, 1);
    EXPECT_GT(arial.metrics.outline_size, 0);
    // The outline descent is measured from the baseline upwards, so it is negative for a face that
    // reaches below it.
    EXPECT_LT(arial.outline_descent, 0);
    EXPECT_GT(arial.metrics.bold_sample_width, arial.metrics.sample_width);
    // Equality, not a bit test: no other flag, such as a missing face, may be set.
    EXPECT_EQ(arial.font_flags, font_flag::outline);

    // A face without outlines has none here, and does not scale.
    const FontRequest helv = request("Helv", -13);
    EXPECT_EQ(helv.metrics.outline_size, 0);
    EXPECT_EQ(helv.metrics.scalable, 0);

    const FontRequest courier = request("Courier New", -13);
    const std::optional<gfx::FaceFamily> family = gfx::find_face_family("Courier New");
    ASSERT_TRUE(family);
    EXPECT_EQ(courier.metrics.pitch_and_family, family->pitch_and_family);
}

TEST(Fonts, ResolvingNotesAMissingFaceAndAChangedWidth) {
    const FontRequest missing = request("No Such Face Anywhere", -16);
    EXPECT_TRUE(missing.font_flags & font_flag::face_missing);
    // With no face to measure, pitch, family and character set are those of the stock system font.
    const gfx::LogFont& system = gfx::find_font(gfx::stock_font(gfx::StockFont::system))->log_font();
    EXPECT_EQ(missing.metrics.pitch_and_family, system.pitch_and_family);
    EXPECT_EQ(missing.metrics.char_set, system.char_set);

    FontRequest made_elsewhere;
    made_elsewhere.face_name = "Arial";
    made_elsewhere.metrics.logical_height = -16;
    // A width of 1 cannot match what Arial measures, so resolving must note the difference.
    made_elsewhere.metrics.sample_width = 1;
    made_elsewhere.font_flags = 0x01 | 0x08;
    // The stored flags are carried over into the result, and outline is not among them although
    // Arial has outlines: what was stored as a bitmap font stays one.
    fnt_resolve_request(made_elsewhere);
    EXPECT_EQ(made_elsewhere.font_flags,
              font_flag::sample_width_differs | font_flag::stored_bit0 | font_flag::bitmap_hint | font_flag::bitmap);
    // The first call replaced the stored width with the measured one, so a second call finds no
    // difference.
    fnt_resolve_request(made_elsewhere);
    EXPECT_FALSE(made_elsewhere.font_flags & font_flag::sample_width_differs) << "measured here, the same width";
}

TEST(Fonts, ABitmapFaceKeepsItsStoredSizeAndMetrics) {
    StoredFont stored;
    stored.font_flags = font_flag::bitmap;
    stored.head = {10, 0, 0, 0, 0, 11, 3, 1, 0, 77};
    stored.metrics.logical_height = -13;
    stored.metrics.cell_height = 40;  // what a face here would measure says nothing of the stored size
    const StoredSize size = fnt_stored_size(stored);
    EXPECT_TRUE(size.bitmap);
    EXPECT_EQ(size.points, 10);
    const FontRequest r = fnt_request_from_stored(stored, "MS Sans Serif");
    EXPECT_EQ(r.head[font_head::overlapped], 0);
    EXPECT_EQ(fnt_ascent(r), 11);
    EXPECT_EQ(fnt_descent(r), 3);
    EXPECT_EQ(fnt_leading(r), 1);
    // The line height is the sum of the stored parts, 11 + 3 + 1 = 15; the cell height of 40 plays
    // no part.
    EXPECT_EQ(fnt_line_height(r), 15);
    EXPECT_EQ(fnt_request_points(r), 10);

    stored.font_flags = font_flag::outline;
    stored.metrics.cell_height = 19;
    stored.metrics.internal_leading = 3;
    // For an outline face the size comes from the metrics: 19 - 3 = 16 pixels of character height,
    // which is 12 points.
    EXPECT_EQ(fnt_stored_size(stored).points, 12);
    EXPECT_FALSE(fnt_stored_size(stored).bitmap);
}

TEST(Fonts, SelectingSetsBaselineAndTransparencyAndGivesTheOldFontBack) {
    gfx::DeviceContext dc;
    const gfx::FontId before = dc.font();
    const FontInstance font = fnt_create(request("Arial", -16));
    ASSERT_TRUE(font.owned());
    {
        // The selection restores the old font when it goes out of scope, so it must be kept in a
        // named variable for as long as the font is needed.
        const FontSelection selected = fnt_select(dc, font);
        EXPECT_EQ(dc.font(), font.font());
        EXPECT_EQ(dc.text_align(), gfx::text_align::baseline);
        EXPECT_EQ(dc.background_mode(), gfx::BackgroundMode::transparent);
        const FontLineMetrics metrics = fnt_dc_metrics(dc);
        const gfx::TextMetrics tm = dc.text_metrics();
        EXPECT_EQ(metrics.line_height, tm.height + tm.external_leading);
        EXPECT_GT(fnt_text_width(dc, "Brightmoor"), 0);
    }
    EXPECT_EQ(dc.font(), before);
}

TEST(Fonts, OnlyAnOwnedInstanceDeletesItsFont) {
    FontInstance owned = fnt_create(request("Arial", -16));
    const gfx::FontId id = owned.font();
    {
        // When the borrowed copy is destroyed at the end of this block, the font has to survive.
        const FontInstance copy = owned.borrowed();
        EXPECT_FALSE(copy.owned());
    }
    EXPECT_NE(gfx::find_font(id), nullptr);
    fnt_delete(owned);
    EXPECT_EQ(gfx::find_font(id), nullptr);
    // The instance is emptied as well, so it no longer names a font that is gone.
    EXPECT_EQ(owned.font(), gfx::FontId::none);
}

class StandardFontsTest : public testing::Test {
protected:
    StandardFontsTest() { fnt_startup(); }
    // Both steps undo shared state. The version report is set by one test and would otherwise
    // change the menu font for the tests after it.
    ~StandardFontsTest() override {
        fnt_shutdown();
        ut_set_version_report(std::nullopt);
    }
};

TEST_F(StandardFontsTest, TheResourceDescribesTheSlots) {
    EXPECT_TRUE(fnt_stock_problems().empty());
    const std::optional<gfx::LogFont> first = fnt_stock_description(StandardFont{1});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->height, 13);
    EXPECT_EQ(first->weight, 400);
    EXPECT_EQ(first->pitch_and_family, 0x22);
    EXPECT_EQ(first->face_name, "Helv");
    const std::optional<gfx::LogFont> eleventh = fnt_stock_description(StandardFont{11});
    ASSERT_TRUE(eleventh);
    EXPECT_EQ(eleventh->out_precision, 1);
    EXPECT_EQ(eleventh->clip_precision, 2);
    EXPECT_EQ(eleventh->quality, 1);
    EXPECT_EQ(eleventh->face_name, "");
    // Slot 2 has no description, which is a valid answer and not one of the problems counted
    // above; asking for its handle gives the system font.
    EXPECT_FALSE(fnt_stock_description(StandardFont{2}));
}

TEST_F(StandardFontsTest, ACopyLeavesTheCachedFontAlive) {
    const gfx::FontId cached = fnt_stock_handle(StandardFont{1});
    {
        FontInstance copy = fnt_stock_get(StandardFont{1});
        EXPECT_EQ(copy.font(), cached);
        EXPECT_FALSE(copy.owned());
        // Deleting a borrowed instance must leave the font itself alone, as the cache and its
        // other users still rely on it.
        fnt_delete(copy);
    }
    ASSERT_NE(gfx::find_font(cached), nullptr);
    EXPECT_EQ(gfx::find_font(cached)->log_font().face_name, "Helv");
    EXPECT_EQ(fnt_stock_handle(StandardFont{1}), cached);
    // The fixture's destructor shuts down again, so a second shutdown without a startup in between
    // has to be allowed.
    fnt_shutdown();
    EXPECT_EQ(gfx::find_font(cached), nullptr) << "shutdown deletes the fonts it made";
    // Without the cache each caller gets a font of its own.
    const FontInstance own = fnt_stock_get(StandardFont{1});
    EXPECT_TRUE(own.owned());
}

TEST_F(StandardFontsTest, UndescribedSlotsAreTheSystemFont) {
    const gfx::FontId system = gfx::stock_font(gfx::StockFont::system);
    for (const uint8_t slot : {0, 2, 13, 15}) EXPECT_EQ(fnt_stock_handle(StandardFont{slot}), system) << int{slot};
}

TEST_F(StandardFontsTest, TheMenuSlotIsTheSystemsMenuFontUnderTheNewerShell) {
    EXPECT_EQ(gfx::find_font(fnt_stock_handle(standard_font::menu))->log_font().face_name, "MS Sans Serif");
    // The cache is emptied and started again around the new report, so that the menu font is
    // chosen afresh and not taken from the first lookup.
    fnt_shutdown();
    ut_set_version_report(VersionReport{0x3303, VersionReport::Extended{2, 3, 51}});
    fnt_startup();
    EXPECT_EQ(fnt_stock_handle(standard_font::menu), gfx::stock_font(gfx::StockFont::system));
}

TEST_F(StandardFontsTest, MetricsAreMeasuredWithTheFont) {
    const StandardFont slot{7};
    // The metrics belong to the cached font, so this reference holds as long as the cache is not
    // shut down.
    const gfx::TextMetrics& tm = gfx::find_font(fnt_stock_handle(slot))->metrics();
    EXPECT_EQ(fnt_stock_ascent(slot), tm.ascent);
    EXPECT_EQ(fnt_stock_text_height(slot), tm.ascent + tm.descent);
    EXPECT_EQ(fnt_stock_line_height(slot), tm.ascent + tm.descent + tm.external_leading);
    EXPECT_EQ(fnt_stock_max_width(slot), tm.max_char_width);

    gfx::DeviceContext dc;
    // Measuring works without a device context, and passing one must not change the width.
    EXPECT_EQ(fnt_stock_text_width(nullptr, slot, "Menu"), fnt_stock_text_width(&dc, slot, "Menu"));
    EXPECT_GT(fnt_stock_text_width(nullptr, slot, "Menu"), 0);
    const gfx::FontId before = dc.font();
    EXPECT_TRUE(fnt_stock_text_out(dc, slot, 0, 10, "Menu"));
    EXPECT_EQ(dc.font(), before);
}

}  // namespace
}  // namespace qs::test
