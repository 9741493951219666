/*
 * Lays out short texts and checks the line table: where each line starts, its top, left edge and
 * baseline. Expected positions are computed from the widths and heights the style slot measures,
 * so they do not depend on a particular font. Tests that change a laid-out text call ed_reflow
 * before reading the lines again, since the table is not brought up to date by the change itself.
 * The later tests look at the layout state, which decides whether lines are kept, shifted or
 * broken anew.
 */
#include "presentation/text/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "presentation/text/text_accessors.h"
#include "presentation/text/text_painting.h"
#include "support/styled_text.h"

namespace qs::test {
namespace {

constexpr int16_t piece = 1;
constexpr Rect wide{10, 20, 400, open_bottom};

// Reads the start of the following entry as the end, so a line's trailing spaces and CR are
// included. The sentinel serves as that entry for the last line.
std::string line_text(const TextEdit& text, int32_t line) {
    const auto first = static_cast<size_t>(text.lines[static_cast<size_t>(line)].first);
    const auto end = static_cast<size_t>(text.lines[static_cast<size_t>(line) + 1].first);
    return text.chars.substr(first, end - first);
}

TEST(TextLayout, EmptyTextHasOneLineAtTheTopLeftAndATrailingCrAddsAnEmptyLine) {
    StyledSlot styles{piece, {plain(), plain()}};
    const TextEditHandle empty = styled_text(styles, "", wide);
    ASSERT_EQ(empty->line_count(), 1);
    EXPECT_EQ(empty->lines[0].top, wide.top);
    EXPECT_EQ(empty->lines[0].left, wide.left);

    const TextEditHandle text = styled_text(styles, "One\r", wide);
    ASSERT_EQ(text->line_count(), 2);
    // The new line starts at 4, the length of the text, so it holds no characters. ed_char_rect
    // must accept that position, as the caret can stand there.
    EXPECT_EQ(text->lines[1].first, 4);
    EXPECT_GT(text->lines[1].top, text->lines[0].top);
    EXPECT_EQ(ed_char_rect(*text, 4, false).top, text->lines[1].top);
}

TEST(TextLayout, WrappedTextHangsTrailingSpacesAndBreaksAnOverLongWord) {
    StyledSlot styles{piece, {plain(), plain()}};
    const int32_t fits = styles.width("aaa bbb") + 2;
    const TextEditHandle text = styled_text(styles, "aaa bbb   ccc", {0, 0, fits, open_bottom});
    ASSERT_EQ(text->line_count(), 2);
    // The three spaces go beyond the width but stay on the first line, so the second starts with
    // its word and not with a blank.
    EXPECT_EQ(line_text(*text, 0), "aaa bbb   ");
    EXPECT_EQ(line_text(*text, 1), "ccc");

    const TextEditHandle word = styled_text(styles, "abcdefghij", {0, 0, styles.width("abcd"), open_bottom});
    // Four letters fit exactly, and with no space to break at the word is cut after them.
    EXPECT_EQ(line_text(*word, 0), "abcd");
    EXPECT_EQ(word->lines[1].first, 4);

    // Not even one character fits: the line takes one anyway.
    const TextEditHandle narrow = styled_text(styles, "ab", {0, 0, 1, open_bottom});
    EXPECT_EQ(narrow->line_count(), 2);
    EXPECT_EQ(line_text(*narrow, 0), "a");
}

TEST(TextLayout, TabsMoveToTheirStopsAndADecimalTabAlignsThePoint) {
    // A negative stop is a decimal one: -200 aligns at 200. Stops are measured from the left of
    // the layout, here 10.
    StyledSlot styles{piece, {plain(), plain().with_tabs({80, -200})}};
    const TextEditHandle text = styled_text(styles, "a\tb\t12.50\tz", {10, 0, 300, open_bottom});
    EXPECT_EQ(ed_char_rect(*text, 2, false).left, 10 + 80);
    EXPECT_EQ(ed_char_rect(*text, 6, false).left, 10 + 200);  // the point
    // Beyond the last usable stop a TAB measures as a space.
    EXPECT_EQ(ed_char_rect(*text, 10, false).left, ed_char_rect(*text, 9, false).left + styles.width(" "));

    // A word without a point ends at the decimal stop.
    const TextEditHandle word = styled_text(styles, "a\tb\tabc", {10, 0, 300, open_bottom});
    // Position 7 is the end of the text, so its left edge is the right edge of "abc".
    EXPECT_EQ(ed_char_rect(*word, 7, false).left, 10 + 200);
}

TEST(TextLayout, AlignmentPlacesTheLineInTheRemainingWidth) {
    StyledSlot styles{piece, {plain(), plain(), plain().aligned(Alignment::centre), plain().aligned(Alignment::right)}};
    const int32_t w = styles.width("word");
    // With a word 40 wide, for example, the left edges in a width of 200 are 0, 80 and 160.
    for (const auto& [style, left] : {std::pair{StyleNumber{2}, 0}, {3, (200 - w) / 2}, {4, 200 - w}}) {
        TextEditHandle text = styled_text(styles, "word", {0, 0, 200, open_bottom});
        restyle(*text, 0, 4, style);
        (void)ed_reflow(*text, nullptr, nullptr, false, false);
        EXPECT_EQ(text->lines[0].left, left) << "style " << style;
    }
}

TEST(TextLayout, LineSpacingCountsHalfLinesOrAddsPixels) {
    StyledSlot styles{piece, {plain(), plain()}};
    const int32_t cell = styles.ascent() + styles.descent() + styles.leading();
    auto pitch = [&](int16_t spacing) {
        TextEditHandle text = styled_text(styles, "a\rb", wide);
        text->line_spacing = spacing;
        (void)ed_reflow(*text, nullptr, nullptr, false, true);
        return text->lines[1].top - text->lines[0].top;
    };
    // A half line is rounded up before it is counted: a cell of 15 gives halves of 8, so single
    // spacing is 16 and double 32.
    EXPECT_EQ(pitch(line_spacing::single), 2 * ((cell + 1) / 2));
    EXPECT_EQ(pitch(line_spacing::double_spaced), 2 * pitch(line_spacing::single));
    // A value that is not one of the named spacings is added in pixels, so a cell of 15 gives 18.
    EXPECT_EQ(pitch(3), cell + 3);
}

TEST(TextLayout, SuperscriptRaisesItsRunByHalfTheAscentBeforeIt) {
    StyledSlot styles{piece, {plain(), plain(), plain().styled(style_font::superscript)}};
    TextEditHandle text = styled_text(styles, "x2", wide);
    const int32_t plain_baseline = text->lines[0].baseline - text->lines[0].top;
    restyle(*text, 1, 2, 3);
    (void)ed_reflow(*text, nullptr, nullptr, false, false);
    const int32_t s = styles.ascent() / 2;
    // The raised run sticks out above the line, so the baseline moves down by the same amount to
    // keep it inside. An ascent of 12 gives 6 for both.
    EXPECT_EQ(text->runs[1].shift, s);
    EXPECT_EQ(text->lines[0].baseline - text->lines[0].top, plain_baseline + s);
}

TEST(TextLayout, MoreLinesThanTheTableHoldsKeepTheOldLines) {
    StyledSlot styles{piece, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "short", wide);
    const std::vector<TextLine> before = text->lines;

    // N CRs make N + 1 lines, and the sentinel takes one entry more. With max_line_entries - 1 CRs
    // that is max_line_entries + 1 entries.
    text->chars = std::string(max_line_entries - 1, '\r');  // one line too many with the sentinel
    (void)ed_reflow(*text, nullptr, nullptr, false, true);
    EXPECT_EQ(ed_layout_error(), layout_error::line_table_full);
    EXPECT_EQ(text->lines, before);
    // A refused layout still leaves the state current, while the lines are those of "short".
    EXPECT_EQ(text->state, layout_state::current);

    text->chars.pop_back();
    (void)ed_reflow(*text, nullptr, nullptr, false, true);
    // A layout that succeeds clears the error of the one before.
    EXPECT_EQ(ed_layout_error(), Error::none);
    EXPECT_EQ(static_cast<int32_t>(text->lines.size()), max_line_entries);
}

TEST(TextLayout, MovingToARectangleOfTheSameWidthShiftsTheLines) {
    StyledSlot styles{piece, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "one two three four five six", {0, 0, 80, open_bottom});
    const std::vector<TextLine> before = text->lines;
    // Both rectangles are 80 wide, so no break can change and adding the offset 5, 7 to the lines
    // is enough.
    ed_set_layout_rect(*text, {5, 7, 85, open_bottom});
    EXPECT_EQ(text->state, layout_state::moved);
    Rect changed;
    (void)ed_reflow(*text, nullptr, &changed, false, false);
    ASSERT_EQ(text->lines.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(text->lines[k].first, before[k].first);
        EXPECT_EQ(text->lines[k].top, before[k].top + 7);
        EXPECT_EQ(text->lines[k].left, before[k].left + 5);
    }
    // The width is now 295, so the old breaks no longer hold and the whole text is due.
    ed_set_layout_rect(*text, {5, 7, 300, open_bottom});
    EXPECT_EQ(text->state, layout_state::whole);
}

TEST(TextLayout, AnEditLaysOutFromTheLineBeforeIt) {
    StyledSlot styles{piece, {plain(), plain()}};
    // The width takes "aaa bbb c" but not "cccc", which therefore starts the second line at 8.
    TextEditHandle text = styled_text(styles, "aaa bbb cccc ddd", {0, 0, styles.width("aaa bbb c") + 1, open_bottom});
    ASSERT_EQ(line_text(*text, 1), "cccc ddd");
    // Shortening the second line's first word lets it move up onto the first line.
    text->chars.erase(9, 3);
    // The characters were changed behind the layout's back, so it has to be told from where they
    // differ. Position 8 is on the second line, yet the first changes too, as "c" now fits there;
    // starting at the edited line would miss that.
    ed_lower_layout_state(*text, 8);
    const int32_t bottom = ed_reflow(*text, nullptr, nullptr, false, false);
    EXPECT_EQ(line_text(*text, 0), "aaa bbb c ");
    EXPECT_EQ(bottom, text->lines.back().top);
}

}  // namespace
}  // namespace qs::test
