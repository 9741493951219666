/*
 * Paints a laid-out text and answers the geometric questions about it: which character lies at a
 * point, where a position sits and which rectangles a range covers. Nearly all of it rests on
 * ed_line_positions, which turns a line into x positions, so drawing, marks, selection and hit
 * tests share the same measurements. ed_draw works in layers: background, marks, glyphs line by
 * line, and last the inverted selection. The line table must hold one closing entry after the last
 * line, because a line's end and bottom are read from the entry that follows it. Contexts for
 * measuring are lent to the text through CurrentDc.
 */
#include "presentation/text/text_painting.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/gfx/raster_op.h"
#include "platform/ui/caret.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/stage/colors.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_layout.h"

namespace qs {

namespace {

// The monochrome pass of display mode 2 draws into a bitmap this much larger than the segment.
constexpr int32_t mono_margin = 8;

constexpr int16_t mode_of(DrawMode mode) { return static_cast<int16_t>(mode); }

bool fills_background(int16_t mode) {
    return mode == mode_of(DrawMode::opaque) || mode == mode_of(DrawMode::opaque_objects);
}

// A line's characters, held to the text: a table not yet laid out again after an edit may reach beyond it.
int32_t line_first(const TextEdit& text, int32_t line) {
    return std::min<int32_t>(text.lines[static_cast<size_t>(line)].first, text.length());
}
int32_t line_end(const TextEdit& text, int32_t line) {
    // The upper limit is the text's length and the lower one the line's own start, so a stale
    // table gives an empty line, never a negative one: with 10 characters left and a line recorded
    // at 12, start and end are both 10.
    return std::clamp<int32_t>(text.lines[static_cast<size_t>(line) + 1].first, line_first(text, line), text.length());
}

bool ends_with_cr(const TextEdit& text, int32_t line) {
    const int32_t end = line_end(text, line);
    return end > line_first(text, line) && text.chars[static_cast<size_t>(end - 1)] == text_paragraph_end;
}

int32_t line_bottom(const TextEdit& text, int32_t line) { return text.lines[static_cast<size_t>(line) + 1].top; }

// The x of `position` on its line, or on `line` when given.
int32_t x_at(TextEdit& text, RunFonts& fonts, int32_t position, int32_t line, bool spread) {
    const std::vector<int32_t> xs = ed_line_positions(text, fonts, line, spread);
    // The table has one entry more than the line has characters, so the position just past the
    // last character is valid too. Positions outside the line give its nearest edge.
    const int32_t i = std::clamp<int32_t>(position - line_first(text, line), 0, static_cast<int32_t>(xs.size()) - 1);
    return xs[static_cast<size_t>(i)];
}

// A mark within one line is one rectangle. A longer one takes three: from its start to the right
// edge, the full-width band of lines between, and from the left edge to its end. For two
// neighbouring lines the band has no height.
void fill_marks(TextEdit& text, gfx::DeviceContext& dc, RunFonts& fonts) {
    for (const TextItem& item : text.items) {
        if (item.kind != TextItemKind::marked || item.start >= item.end) continue;
        const gfx::Brush brush = gfx::Brush::solid(palette_relative(ColorRef{static_cast<uint32_t>(item.data)}));
        const int32_t first = ed_line_of_position(text, item.start);
        const int32_t last = ed_line_of_position(text, item.end);
        const TextLine& a = text.lines[static_cast<size_t>(first)];
        if (first == last) {
            (void)dc.fill_rect({x_at(text, fonts, item.start, first, true), a.top,
                                x_at(text, fonts, item.end, last, true), line_bottom(text, first)},
                               brush);
            continue;
        }
        // The band must suit all paragraphs the mark touches, so the outermost edges are collected
        // by hopping from one paragraph end to the next. For a mark from 5 to 30 with paragraph
        // ends at 12 and 40, the paragraphs at 5 and 13 are looked at, then p is 41 and the loop
        // stops.
        int32_t left = INT32_MAX;
        int32_t right = INT32_MIN;
        for (int32_t p = item.start; p <= item.end && p <= text.length();) {
            const ParagraphInfo paragraph = ed_paragraph_at(text, p);
            // Only a negative first-line indent widens the band, as it hangs out to the left of
            // the paragraph's edge.
            left = std::min(left, paragraph.left_edge + std::min(paragraph.first_indent, 0));
            right = std::max(right, paragraph.right_edge);
            const size_t cr = text.chars.find(text_paragraph_end, static_cast<size_t>(p));
            if (cr == std::string::npos) break;
            p = static_cast<int32_t>(cr) + 1;
        }
        const TextLine& z = text.lines[static_cast<size_t>(last)];
        (void)dc.fill_rect({x_at(text, fonts, item.start, first, true), a.top, right, line_bottom(text, first)}, brush);
        (void)dc.fill_rect({left, line_bottom(text, first), right, z.top}, brush);
        (void)dc.fill_rect({left, z.top, x_at(text, fonts, item.end, last, true), line_bottom(text, last)}, brush);
    }
}

// Draws one segment of a run: in the style colour, inverted under the glyphs, or in the erase colour.
void draw_segment(TextEdit& text, gfx::DeviceContext& dc, RunFonts& fonts, const TextRun& run, int32_t x,
                  int32_t baseline, std::string_view characters, std::span<const int32_t> advances) {
    const FontSelection selected = ed_select_run_font(dc, text, run, fonts);
    // A positive shift raises the run: 4 on a baseline of 100 draws at 96.
    const int32_t y = baseline - run.shift;
    // Modes beyond the opaque ones draw no glyphs at all.
    if (text.display_mode > mode_of(DrawMode::opaque_objects)) return;
    if (text.display_mode == mode_of(DrawMode::erase)) (void)dc.set_text_color(palette_relative(clr_get_back_color()));
    // The glyphs are first drawn into a monochrome bitmap and then combined with the screen, since
    // drawing text directly cannot invert what is under it.
    if (text.display_mode == mode_of(DrawMode::exclusive_or)) {
        const FontLineMetrics& m = fonts.instance(run.style).metrics();
        const gfx::Font* font = fonts.font(run.style);
        const int32_t ascent = font ? font->metrics().ascent : m.ascent;
        const int32_t descent = font ? font->metrics().descent : m.descent;
        int32_t width = 0;
        for (const int32_t a : advances) width += a;
        // The margin goes on all four sides, as glyphs may reach beyond their advances. A segment
        // 50 wide with ascent 12 and descent 3 gets a bitmap of 66 by 31 with its baseline at (8,
        // 20); copying it to (x - 8, y - 20) puts the glyphs' origin back at (x, y).
        const Size size{width + 2 * mono_margin, ascent + descent + 2 * mono_margin};
        gfx::DeviceContext mono;
        (void)mono.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::mono, size));
        (void)mono.pat_blt({}, size, gfx::rop::whiteness);
        // A font selection belongs to one context, so the bitmap's context needs its own.
        const FontSelection mono_font = fnt_select(mono, fonts.instance(run.style));
        (void)mono.set_text_color(colors::black);
        (void)mono.ext_text_out({mono_margin, mono_margin + ascent}, 0, nullptr, characters, advances);
        // Black glyphs on white: the screen is inverted where the glyphs are and left alone elsewhere.
        const ColorRef text_colour = dc.set_text_color(colors::black);
        // Copying from a monochrome bitmap to a colour context paints 0 bits in the text colour
        // and 1 bits in the background colour. Both must therefore be set to pure black and white
        // for the copy, and are put back afterwards.
        const ColorRef back_colour = dc.set_background_color(colors::white);
        (void)dc.bit_blt({x - mono_margin, y - ascent - mono_margin}, size, &mono, {},
                         gfx::rop::source_xnor_destination);
        (void)dc.set_text_color(text_colour);
        (void)dc.set_background_color(back_colour);
        return;
    }
    (void)dc.ext_text_out({x, y}, 0, nullptr, characters, advances);
}

void draw_line(TextEdit& text, gfx::DeviceContext& dc, RunFonts& fonts, int32_t line) {
    const TextLine& l = text.lines[static_cast<size_t>(line)];
    const int32_t first = line_first(text, line);
    int32_t end = line_end(text, line);
    // The paragraph end takes up a position but has no glyph to draw.
    if (end > first && text.chars[static_cast<size_t>(end - 1)] == text_paragraph_end) --end;
    // Measured with justified gaps, so the glyphs land where marks and selection are drawn.
    const std::vector<int32_t> xs = ed_line_positions(text, fonts, line, true);
    int32_t i = first;
    while (i < end) {
        // A tab draws nothing; its width is already contained in the positions of the characters
        // after it.
        if (text.chars[static_cast<size_t>(i)] == text_tab) {
            ++i;
            continue;
        }
        const int32_t r = ed_run_index_at(text, i);
        const TextRun& run = text.runs[static_cast<size_t>(r)];
        // A segment stops at the next run, the next tab or the line's end, whichever comes first.
        // It holds at least one character, because the one at i is no tab and lies in this run, so
        // the outer loop always moves on.
        const int32_t run_end = r + 1 < static_cast<int32_t>(text.runs.size())
                                    ? std::min<int32_t>(end, text.runs[static_cast<size_t>(r) + 1].first)
                                    : end;
        int32_t j = i;
        while (j < run_end && text.chars[static_cast<size_t>(j)] != text_tab) ++j;
        // A placeholder run is not drawn, but the space it takes in the positions stays free.
        if (!run.placeholder()) {
            std::vector<int32_t> advances;
            // Each advance is the difference of two neighbouring positions, so justification
            // reaches the glyphs too: positions 10, 18, 26, 40 give advances of 8, 8 and 14.
            for (int32_t k = i; k < j; ++k)
                advances.push_back(xs[static_cast<size_t>(k - first) + 1] - xs[static_cast<size_t>(k - first)]);
            draw_segment(text, dc, fonts, run, xs[static_cast<size_t>(i - first)], l.baseline,
                         std::string_view(text.chars).substr(static_cast<size_t>(i), static_cast<size_t>(j - i)),
                         advances);
        }
        i = j;
    }
}

}  // namespace

Rect ed_visible_area(const TextEdit& text) {
    Rect area = text.view;
    // height_adjust is the visible height less the text's: a view 500 high with -300 shows 200.
    if (text.scroll) area.bottom += text.scroll->height_adjust;
    return area;
}

// The last line of the text and a line closed by a paragraph end keep their natural width even in
// a justified paragraph; only wrapped lines are stretched.
bool ed_line_spread(const TextEdit& text, int32_t line) {
    if (line < 0 || line + 1 >= text.line_count()) return false;
    if (ends_with_cr(text, line)) return false;
    return ed_paragraph_at(text, text.lines[static_cast<size_t>(line)].first).alignment == Alignment::justified;
}

// Gives the total shift after the k-th gap, not the width of one gap, so rounding errors do not
// add up. For 10 pixels over 3 gaps the results are 3, 7 and 10, which widens the gaps by 3, 4 and
// 3. The last gap returns `remaining` itself so that the line ends exactly at the edge, and the
// 64-bit product keeps the scaling from overflowing.
int32_t ed_spread_share(int32_t remaining, int32_t gaps, int32_t k) {
    if (gaps <= 0 || k <= 0) return 0;
    if (k >= gaps) return remaining;
    return static_cast<int32_t>((int64_t{remaining} * 1024 / gaps * k + 512) / 1024);
}

// Returns the left edge of each character plus the end of the last one, so n characters give n + 1
// entries and an empty line gives one. Natural widths come first; justification is added in a
// second pass.
std::vector<int32_t> ed_line_positions(const TextEdit& text, RunFonts& fonts, int32_t line, bool spread) {
    line = std::clamp<int32_t>(line, 0, std::max(text.line_count() - 1, 0));
    const TextLine& l = text.lines[static_cast<size_t>(line)];
    const int32_t first = line_first(text, line);
    const int32_t end = line_end(text, line);
    const ParagraphInfo paragraph = ed_paragraph_at(text, first);
    std::vector<int32_t> xs;
    xs.reserve(static_cast<size_t>(end - first) + 1);
    int32_t x = l.left;
    xs.push_back(x);
    size_t run = static_cast<size_t>(ed_run_index_at(text, first));
    for (int32_t i = first; i < end; ++i) {
        while (run + 1 < text.runs.size() && text.runs[run + 1].first <= i) ++run;
        const char c = text.chars[static_cast<size_t>(i)];
        if (c == text_tab) {
            if (const std::optional<int32_t> stop = ed_tab_stop(paragraph, x)) {
                int32_t field_end = i + 1;
                // A negative stop marks a decimal tab: the characters after it, up to the one that
                // ends the number, are measured ahead so that ed_tab_target can place them against
                // the stop.
                if (*stop < 0) {
                    while (field_end < text.length() && !ends_decimal_field(text.chars[static_cast<size_t>(field_end)]))
                        ++field_end;
                }
                x = ed_tab_target(paragraph, x, *stop, *stop < 0 ? ed_measure(text, fonts, i + 1, field_end) : 0);
            } else {
                // With no stop left, a tab is as wide as a space.
                x += fonts.char_width(text.runs[run], ' ');
            }
        } else if (c != text_paragraph_end) {
            x += fonts.char_width(text.runs[run], c);
        }
        // Pushed for a paragraph end as well, though it adds no width, so that indexes keep
        // matching the characters.
        xs.push_back(x);
    }
    if (!spread || !ed_line_spread(text, line)) return xs;

    // The gaps are the spaces between the line's first and last word.
    int32_t word_begin = first;
    while (word_begin < end && text.chars[static_cast<size_t>(word_begin)] == ' ') ++word_begin;
    // Spaces at the line's start and end are no gaps. The room left is measured from the end of
    // the last word, so trailing spaces may hang over the right edge.
    int32_t word_end = end;
    while (word_end > word_begin && text.chars[static_cast<size_t>(word_end - 1)] == ' ') --word_end;
    int32_t gaps = 0;
    for (int32_t i = word_begin; i < word_end; ++i) gaps += text.chars[static_cast<size_t>(i)] == ' ' ? 1 : 0;
    const int32_t remaining = paragraph.right_edge - xs[static_cast<size_t>(word_end - first)];
    // A single word, or a line that already reaches the edge, has nothing to share out.
    if (gaps == 0 || remaining <= 0) return xs;
    int32_t added = 0;
    int32_t k = 0;
    for (int32_t i = first; i < end; ++i) {
        const char c = text.chars[static_cast<size_t>(i)];
        if (c == ' ' && i >= word_begin && i < word_end) added = ed_spread_share(remaining, gaps, ++k);
        // The shift goes to the entry after the character, so the space itself grows and its left
        // edge stays. Characters before the first gap get 0, those after the last one get the
        // whole of `remaining`.
        xs[static_cast<size_t>(i - first) + 1] += added;
    }
    return xs;
}

int32_t ed_char_at_point(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y, HitMode mode, bool* justified) {
    const CurrentDc current{text, dc};
    const bool nearest = mode == HitMode::nearest;
    // From here on x is one more than the point given, so the last pixel column of a character
    // already counts towards the next one.
    ++x;
    text.at_line_end = false;
    if (justified) *justified = false;
    const int32_t count = text.line_count();
    // Above the text the nearest position is 0 and below it the text's length; the exact modes
    // give no_position for both.
    if (count <= 0 || y < text.lines.front().top) return nearest ? 0 : no_position;
    if (y >= text.lines.back().top) return nearest ? text.length() : no_position;
    int32_t line = 0;
    while (line + 1 < count && text.lines[static_cast<size_t>(line) + 1].top <= y) ++line;
    const TextLine& l = text.lines[static_cast<size_t>(line)];
    const int32_t first = line_first(text, line);
    if (justified) *justified = ed_paragraph_at(text, first).alignment == Alignment::justified;
    if (x <= l.left) return nearest ? first : no_position;

    RunFonts fonts{text};
    // Only exact_spread tests against the stretched gaps; the other modes use natural widths, even
    // in a justified line.
    const std::vector<int32_t> xs = ed_line_positions(text, fonts, line, mode == HitMode::exact_spread);
    const int32_t end = line_end(text, line);
    const bool cr = ends_with_cr(text, line);
    const int32_t last = cr ? end - 1 : end;  // the characters that can be hit
    for (int32_t i = first; i < last; ++i) {
        const int32_t left = xs[static_cast<size_t>(i - first)];
        const int32_t right = xs[static_cast<size_t>(i - first) + 1];
        if (x < right) {
            // Past the middle the caret goes behind the character. For one from 10 to 18, a point
            // at 14 counts as 15 and gives i + 1, while 13 counts as 14, halfway, and gives i.
            if (nearest && right - x < x - left) return i + 1;
            return i;
        }
    }
    if (!nearest) return no_position;
    // Past the end of a paragraph the caret goes before its paragraph end; behind it would be the
    // next line.
    if (cr) return end - 1;
    // Beyond the end of a wrapped line the caret stays at the end of that line.
    if (line + 1 < count) text.at_line_end = true;
    return end;
}

Rect ed_char_rect(TextEdit& text, int32_t position, bool spread) {
    position = std::clamp<int32_t>(position, 0, text.length());
    int32_t line = ed_line_of_position(text, position);
    RunFonts fonts{text};
    int32_t x = 0;
    // At a wrap, one position is both the end of a line and the start of the next. at_line_end,
    // set by ed_char_at_point, decides for the upper line.
    if (line > 0 && text.at_line_end && position == text.lines[static_cast<size_t>(line)].first) {
        --line;
        const std::vector<int32_t> xs = ed_line_positions(text, fonts, line, spread);
        x = xs.back();
    } else {
        x = x_at(text, fonts, position, line, spread);
    }
    // An empty text has no character to take an x from, so the rectangle is kept from lying left
    // of the first-line indent.
    if (text.chars.empty()) {
        const ParagraphInfo paragraph = ed_paragraph_at(text, 0);
        x = std::max(x, paragraph.left_edge + paragraph.first_indent);
    }
    return {x, text.lines[static_cast<size_t>(line)].top, x + 1, line_bottom(text, line)};
}

std::vector<Rect> ed_range_rects(TextEdit& text, RunFonts& fonts, int32_t from, int32_t to) {
    from = std::clamp<int32_t>(from, 0, text.length());
    to = std::clamp<int32_t>(to, from, text.length());
    if (from == to) return {};
    const int32_t first = ed_line_of_position(text, from);
    int32_t last = ed_line_of_position(text, to);
    // The end of a range that reaches a line's end belongs to that line.
    if (last > first && text.lines[static_cast<size_t>(last)].first == to) --last;
    const int32_t x_from = x_at(text, fonts, from, first, true);
    const int32_t x_to = x_at(text, fonts, to, last, true);
    if (first == last) return {{x_from, text.lines[static_cast<size_t>(first)].top, x_to, line_bottom(text, first)}};
    // Lines that the range runs through are covered to the layout's edges, not just to the end of
    // their characters.
    std::vector<Rect> rects{
        {x_from, text.lines[static_cast<size_t>(first)].top, text.layout.right, line_bottom(text, first)}};
    if (last > first + 1)
        rects.push_back(
            {text.layout.left, line_bottom(text, first), text.layout.right, text.lines[static_cast<size_t>(last)].top});
    rects.push_back({text.layout.left, text.lines[static_cast<size_t>(last)].top, x_to, line_bottom(text, last)});
    return rects;
}

// Inverting the same range a second time brings the former pixels back, so this both shows and
// removes a selection. It clips to the visible area itself, because the rectangles also cover
// lines scrolled out of view.
void ed_invert_range_rects(TextEdit& text, gfx::DeviceContext& dc, int32_t from, int32_t to) {
    const gfx::SavedDc saved{dc};
    (void)dc.intersect_clip_rect(ed_visible_area(text));
    RunFonts fonts{text};
    for (const Rect& r : ed_range_rects(text, fonts, from, to)) (void)dc.invert_rect(r);
}

void ed_draw(TextEdit& text, gfx::DeviceContext& dc, const Rect* clip) {
    const CurrentDc current{text, &dc};
    Rect area = ed_visible_area(text);
    if (clip) area = area.intersection(*clip);
    Rect box;
    (void)dc.clip_box(box);
    // Anything outside the context's clip would not show, so it is cut off here and the line loop
    // can skip more.
    area = area.intersection(box);
    if (area.empty()) return;
    if (text.chars.empty() && !fills_background(text.display_mode)) return;

    // The caret stays hidden until the function returns, so that neither the drawing nor the
    // inversion runs over it and leaves traces.
    std::optional<ui::HiddenCaret> hidden;
    if (text.caret_shown) hidden.emplace(text.owner);
    {
        const gfx::SavedDc saved{dc};
        (void)dc.intersect_clip_rect(area);
        if (fills_background(text.display_mode))
            (void)dc.fill_rect(area, gfx::Brush::solid(palette_relative(text.background)));
        RunFonts fonts{text};
        // Marks lie on the background but under the glyphs, so they come between the two.
        fill_marks(text, dc, fonts);
        for (int32_t line = 0; line < text.line_count(); ++line) {
            // Lines are stored from top to bottom, so the first one below the area ends the loop,
            // while those above it are only skipped.
            if (text.lines[static_cast<size_t>(line)].top >= area.bottom) break;
            if (line_bottom(text, line) <= area.top) continue;
            draw_line(text, dc, fonts, line);
        }
    }
    // The selection comes last, as it inverts the finished pixels; it is shown only while the text
    // is active and the range is not empty.
    if (text.active && text.selection_start < text.selection_end)
        ed_invert_range_rects(text, dc, text.selection_start, text.selection_end);
}

}  // namespace qs
