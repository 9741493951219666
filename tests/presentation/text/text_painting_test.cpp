/*
 * Lays out short styled texts, then checks the x positions along a line, the answers to a click
 * and the pixels drawn. A StyledSlot supplies styles and measured widths, and styled_text builds
 * the text that the ed_ functions work on. Where pixels count, ed_draw paints a bitmap in memory
 * that the test reads back. Display mode and at_line_end live in the text itself, so the order of
 * calls on one text matters.
 */
#include "presentation/text/text_painting.h"

#include <gtest/gtest.h>

#include <memory>

#include "presentation/text/text_layout.h"
#include "support/styled_text.h"

namespace qs::test {
namespace {

constexpr int16_t piece = 1;

struct Canvas {
    explicit Canvas(Size size) { (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size)); }
    // Fills the canvas with stripes of two colours, so that inverted pixels show on light and dark ground alike.
    void stripes(ColorRef a, ColorRef b) {
        const Size size = dc.bitmap()->size();
        for (int32_t y = 0; y < size.height; ++y)
            (void)dc.fill_rect({0, y, size.width, y + 1}, gfx::Brush::solid(y % 4 < 2 ? a : b));
    }
    std::vector<Pixel> pixels() const {
        const gfx::Bitmap& b = *dc.bitmap();
        std::vector<Pixel> out;
        // Copies just the visible width of each row, so an index means the same pixel in two
        // canvases of equal size.
        for (int32_t y = 0; y < b.height(); ++y) out.insert(out.end(), b.row32(y), b.row32(y) + b.width());
        return out;
    }
    gfx::DeviceContext dc;
};

// The share is a running total, not the width of one gap: 10 over 3 gaps gives 3.33, 6.67 and 10,
// rounded to 3, 7 and 10, so the gaps grow by 3, 4 and 3 and no pixel is lost. Without gaps the
// share is 0.
TEST(TextPainting, JustifiedShareGivesTheFirstGapsTheirRoundedPart) {
    EXPECT_EQ(ed_spread_share(10, 3, 1), 3);
    EXPECT_EQ(ed_spread_share(10, 3, 2), 7);
    EXPECT_EQ(ed_spread_share(10, 3, 3), 10);
    EXPECT_EQ(ed_spread_share(10, 0, 1), 0);
}

TEST(TextPainting, AJustifiedLineReachesTheRightEdgeButItsParagraphsLastLineDoesNot) {
    StyledSlot styles{piece, {plain(), plain().aligned(Alignment::justified)}};
    const int32_t right = styles.width("aa bb cc dd") + 5;
    TextEditHandle text = styled_text(styles, "aa bb cc dd ee ff\rgg", {0, 0, right, open_bottom});
    ASSERT_EQ(text->line_count(), 3);
    RunFonts fonts{*text};
    const std::vector<int32_t> spread = ed_line_positions(*text, fonts, 0, true);
    const std::vector<int32_t> plain_xs = ed_line_positions(*text, fonts, 0, false);
    EXPECT_EQ(spread[11], right);  // after "dd"
    // Index 3 is the first b, just after the first gap. With 5 pixels to spare its share is 5 / 3,
    // rounded to 2.
    EXPECT_EQ(spread[3] - plain_xs[3], ed_spread_share(right - plain_xs[11], 3, 1));
    EXPECT_FALSE(ed_line_spread(*text, 1));  // ends its paragraph
    EXPECT_FALSE(ed_line_spread(*text, 2));  // the text's last line
    // A click is measured spread only when asked to be.
    EXPECT_EQ(ed_char_at_point(*text, nullptr, spread[9], 1, HitMode::exact_spread), 9);
}

TEST(TextPainting, AJustifiedLineOfOneBrokenWordIsNotSpread) {
    StyledSlot styles{piece, {plain(), plain().aligned(Alignment::justified)}};
    // The box is narrower than the word and the word has no blank, so its lines have no gap to
    // widen.
    TextEditHandle text = styled_text(styles, "abcdefghijkl", {0, 0, styles.width("abcde") + 1, open_bottom});
    ASSERT_GT(text->line_count(), 1);
    RunFonts fonts{*text};
    EXPECT_EQ(ed_line_positions(*text, fonts, 0, true), ed_line_positions(*text, fonts, 0, false));
    // No pixel is checked; drawing a justified line without gaps just has to come back.
    Canvas canvas{{200, 100}};
    ed_draw(*text, canvas.dc, nullptr);
}

TEST(TextPainting, HitModesAnswerBesideAndBeyondTheLines) {
    StyledSlot styles{piece, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "ab cd\rxy", {10, 10, 300, open_bottom});
    const int32_t y0 = text->lines[0].top + 1;
    const int32_t a_mid = 10 + styles.width("a") / 2 - 2;
    struct Case {
        const char* what;
        int32_t x, y;
        int32_t exact, nearest;
    };
    // Positions 0 to 4 are "ab cd", 5 is the return, 6 and 7 are "xy" and 8 is the end. Beyond the
    // first paragraph the nearest position is therefore 5, before the return, not 6 on the next
    // line.
    const Case cases[] = {
        {"above", 50, 0, no_position, 0},
        {"below", 50, text->lines.back().top + 5, no_position, 8},
        {"left of the line", 5, y0, no_position, 0},
        {"left half of a", a_mid, y0, 0, 0},
        {"beyond a paragraph's end", 250, y0, no_position, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ed_char_at_point(*text, nullptr, c.x, c.y, HitMode::exact), c.exact) << c.what;
        EXPECT_EQ(ed_char_at_point(*text, nullptr, c.x, c.y, HitMode::nearest), c.nearest) << c.what;
    }
}

TEST(TextPainting, AClickRightOfAWrappedLineStaysOnThatLine) {
    StyledSlot styles{piece, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "one two three", {0, 0, styles.width("one two") + 4, open_bottom});
    ASSERT_EQ(text->lines[1].first, 8);
    const int32_t p = ed_char_at_point(*text, nullptr, 200, text->lines[0].top + 2, HitMode::nearest);
    // Position 8 is both the end of the first line and the start of the second; at_line_end tells
    // which one the click meant.
    EXPECT_EQ(p, 8);
    EXPECT_TRUE(text->at_line_end);
    EXPECT_EQ(ed_char_rect(*text, p, false).top, text->lines[0].top);
}

TEST(TextPainting, ExclusiveOrTextInvertsExactlyThePixelsUnderItsGlyphs) {
    StyledSlot styles{piece, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "Wavy glyph", {4, 4, 200, open_bottom});
    text->display_mode = 2;

    // Where plain black text on white puts its glyphs.
    Canvas reference{{200, 40}};
    reference.stripes(colors::white, colors::white);
    text->display_mode = 1;
    ed_draw(*text, reference.dc, nullptr);
    const std::vector<Pixel> glyphs = reference.pixels();

    Canvas canvas{{200, 40}};
    canvas.stripes(rgb(20, 20, 20), rgb(230, 230, 230));
    const std::vector<Pixel> before = canvas.pixels();
    text->display_mode = 2;
    ed_draw(*text, canvas.dc, nullptr);
    const std::vector<Pixel> after = canvas.pixels();
    int inverted = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const bool under_glyph = glyphs[i] != pixel_of(colors::white);
        // Only the 24 colour bits flip: a grey of 20 becomes 235, and one of 230 becomes 25.
        EXPECT_EQ(after[i], under_glyph ? (~before[i] & 0xFFFFFF) : before[i]) << "pixel " << i;
        inverted += under_glyph ? 1 : 0;
        if (testing::Test::HasFailure()) break;
    }
    // Without this, a text that drew nothing at all would pass the loop above.
    EXPECT_GT(inverted, 20);
    // Inverting the same pixels twice restores them.
    ed_draw(*text, canvas.dc, nullptr);
    EXPECT_EQ(canvas.pixels(), before);
}

TEST(TextPainting, AnEmptyTextPaintsOnlyItsBackgroundAndOnlyInTheOpaqueModes) {
    StyledSlot styles{piece, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "", {0, 0, 20, 10});
    text->background = rgb(0, 0, 255);
    for (const auto& [mode, painted] : {std::pair{0, true}, {1, false}, {2, false}, {3, false}, {4, true}}) {
        // A fresh canvas for each mode keeps one mode's fill from showing in the next.
        Canvas canvas{{30, 30}};
        canvas.stripes(colors::white, colors::white);
        text->display_mode = static_cast<int16_t>(mode);
        ed_draw(*text, canvas.dc, nullptr);
        EXPECT_EQ(canvas.dc.pixel({5, 5}), painted ? rgb(0, 0, 255) : colors::white) << "mode " << mode;
        EXPECT_EQ(canvas.dc.pixel({25, 25}), colors::white) << "mode " << mode;
    }
}

}  // namespace
}  // namespace qs::test
