/*
 * Breaks a text into a table of lines with their first characters, tops, left edges and baselines.
 * ed_reflow has lay_out do the work, then fits the scroll range and the view to the new bottom.
 * lay_out goes by text.state: it does nothing, shifts the lines, or rebuilds them from just before
 * the change, with Breaker finding where a line ends and measure_line_height how tall it is. The
 * table closes with a sentinel entry and must not be empty when ed_reflow is called.
 */
#include "presentation/text/text_layout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "presentation/stage/cursors.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_scrolling.h"

namespace qs {

namespace {

// One value for every text, overwritten by each ed_reflow, so it must be read before another text
// is laid out.
Error last_error = Error::none;

// A tab must take the line at least this far.
constexpr int32_t tab_least_advance = 3;

struct BrokenLine {
    int32_t end = 0;    // the next line's first character
    int32_t x_end = 0;  // after the last character that counts; hanging spaces do not
    bool ends_with_cr = false;
};

class Breaker {
public:
    Breaker(const TextEdit& text, RunFonts& fonts) : text_(text), fonts_(fonts) {}

    int32_t char_width(int32_t at) {
        return fonts_.char_width(text_.runs[static_cast<size_t>(run_of(at))], text_.chars[static_cast<size_t>(at)]);
    }
    int32_t width(int32_t from, int32_t to) {
        int32_t w = 0;
        for (int32_t i = from; i < to; ++i) w += char_width(i);
        return w;
    }

    // Works through stretches that a TAB, a paragraph end or the text's end closes, with x an
    // absolute position. At p equal to the text's length it answers an empty line.
    BrokenLine line(int32_t p, const ParagraphInfo& paragraph, int32_t indent) {
        const std::string& c = text_.chars;
        const auto length = static_cast<int32_t>(c.size());
        const int32_t limit = paragraph.right_edge;
        int32_t x = paragraph.left_edge + indent;
        int32_t q = p;
        bool has_characters = false;
        for (;;) {
            int32_t segment_end = q;
            while (segment_end < length && c[static_cast<size_t>(segment_end)] != text_paragraph_end &&
                   c[static_cast<size_t>(segment_end)] != text_tab)
                ++segment_end;
            int32_t i = q;
            while (i < segment_end) {
                // A step is the spaces before a word plus the word. With the limit at 100 and x at
                // 80, a space and word 30 wide do not fit: the line ends at x 80 and the next one
                // begins after the space.
                int32_t j = i;
                while (j < segment_end && c[static_cast<size_t>(j)] == ' ') ++j;
                while (j < segment_end && c[static_cast<size_t>(j)] != ' ') ++j;
                // Measuring stops as soon as the word is known not to fit.
                int32_t w = 0;
                for (int32_t k = i; k < j && x + w <= limit; ++k) w += char_width(k);
                if (x + w <= limit) {
                    x += w;
                    i = j;
                    has_characters = true;
                    continue;
                }
                if (!has_characters) {
                    // Not one word fits: break inside it, and take at least one character.
                    int32_t k = i;
                    while (k < segment_end && x + char_width(k) <= limit) x += char_width(k++);
                    // Taking a character even when it is too wide moves p on; otherwise lay_out
                    // would make line after line at the same place.
                    if (k == i) x += char_width(k++);
                    return {k, x, false};
                }
                // The spaces after the last word that fits hang beyond the edge.
                int32_t e = i;
                while (e < length && c[static_cast<size_t>(e)] == ' ') ++e;
                return {e, x, false};
            }
            if (segment_end >= length) return {length, x, false};
            if (c[static_cast<size_t>(segment_end)] == text_paragraph_end) return {segment_end + 1, x, true};
            if (const std::optional<int32_t> stop = ed_tab_stop(paragraph, x)) {
                int32_t field_end = segment_end + 1;
                if (*stop < 0) {
                    while (field_end < length && !ends_decimal_field(c[static_cast<size_t>(field_end)])) ++field_end;
                }
                x = ed_tab_target(paragraph, x, *stop, *stop < 0 ? width(segment_end + 1, field_end) : 0);
            } else {
                // No stop is left: the TAB is a space of the line, when it fits.
                const int32_t w = space_width(segment_end);
                if (x + w > limit && has_characters) return {segment_end, x, false};
                x += w;
            }
            // A TAB counts too, so an overlong word after it goes to the next line whole before it
            // is ever split.
            has_characters = true;
            q = segment_end + 1;
        }
    }

    int32_t space_width(int32_t at) { return fonts_.char_width(text_.runs[static_cast<size_t>(run_of(at))], ' '); }

private:
    int32_t run_of(int32_t at) {
        const auto& runs = text_.runs;
        const size_t n = runs.size();
        if (cursor_ >= n || runs[cursor_].first > at) cursor_ = static_cast<size_t>(ed_run_index_at(text_, at));
        while (cursor_ + 1 < n && runs[cursor_ + 1].first <= at) ++cursor_;
        return static_cast<int32_t>(cursor_);
    }

    const TextEdit& text_;
    RunFonts& fonts_;
    size_t cursor_ = 0;
};

bool shifted(uint16_t font_flags) { return (font_flags & (style_font::superscript | style_font::subscript)) != 0; }

// Ascent and descent of the line's runs; sets each run's baseline shift.
struct LineHeight {
    int32_t ascent = 0;
    int32_t descent = 0;
};

LineHeight measure_line_height(TextEdit& text, int32_t first, int32_t end) {
    LineHeight h;
    const auto count = static_cast<int32_t>(text.runs.size());
    for (int32_t r = ed_run_index_at(text, first); r < count; ++r) {
        TextRun& run = text.runs[static_cast<size_t>(r)];
        // The first run is measured even when it starts at or past the end, so an empty line still
        // has a height.
        if (run.first >= end && r != ed_run_index_at(text, first)) break;
        const uint16_t flags = ed_run_font_flags(text, run);
        if (shifted(flags)) {
            int32_t base = r;
            while (base > 0 && shifted(ed_run_font_flags(text, text.runs[static_cast<size_t>(base)]))) --base;
            // The shift is half the ascent of the nearest earlier unshifted run, or of run 0 when
            // there is none. With a base ascent of 12 the shift is 6, and a superscript of ascent
            // 8 needs 14 above the baseline.
            const int32_t s = ed_run_ascent(text, text.runs[static_cast<size_t>(base)]) / 2;
            if ((flags & style_font::superscript) != 0) {
                run.shift = s;
                h.ascent = std::max(h.ascent, ed_run_ascent(text, run) + s);
                h.descent = std::max(h.descent, ed_run_descent(text, run));
            } else {
                run.shift = -s;
                h.ascent = std::max(h.ascent, ed_run_ascent(text, run));
                h.descent = std::max(h.descent, ed_run_descent(text, run) + s);
            }
        } else {
            run.shift = 0;
            h.ascent = std::max(h.ascent, ed_run_ascent(text, run));
            h.descent = std::max(h.descent, ed_run_descent(text, run) + ed_run_leading(text, run));
        }
    }
    return h;
}

// Spacing below single is added to the line's height. From there up it counts half heights,
// rounded up: a height of 15 has halves of 8, so three of them advance 24.
int32_t next_top(const TextEdit& text, int32_t top, const LineHeight& h) {
    if (text.line_spacing < line_spacing::single) return top + h.ascent + h.descent + text.line_spacing;
    return top + (text.line_spacing - line_spacing::half_line_base) * ((h.ascent + h.descent + 1) / 2);
}

void shift_lines(TextEdit& text) {
    for (TextLine& line : text.lines) {
        line.top += text.move_delta.y;
        line.baseline += text.move_delta.y;
        line.left += text.move_delta.x;
    }
    text.move_delta = {};
}

Error lay_out(TextEdit& text, Rect* changed) {
    if (text.state == layout_state::current) {
        if (changed) *changed = {};
        return Error::none;
    }
    const int32_t field_right = text.layout.right + (text.scrolling_field && text.scroll ? scroll_bar_width : 0);
    if (text.state == layout_state::moved) {
        shift_lines(text);
        text.state = layout_state::current;
        if (changed) *changed = {text.layout.left, text.lines.front().top, field_right, text.lines.back().top};
        return Error::none;
    }
    if (text.scrolling_field && text.scroll) {
        // The layout starts above the view by the scroll position: view top 100 and position 40
        // put the first line at 60.
        text.layout.top = text.view.top - text.scroll->position;
        if (text.layout.bottom != open_bottom) text.layout.bottom = text.view.bottom - text.scroll->position;
    }
    const int32_t from = text.state == layout_state::whole ? 0 : text.state;
    const int32_t length = text.length();
    const std::vector<TextLine> old = text.lines;
    const int32_t old_bottom = old.empty() ? text.layout.top : old.back().top;

    // Begins one line before the change, because a shortened word may now fit on the line above.
    int32_t first_line = std::max(ed_line_of_position(text, from) - 1, 0);
    if (first_line >= static_cast<int32_t>(old.size()) - 1) first_line = 0;
    int32_t p = first_line == 0 ? 0 : old[static_cast<size_t>(first_line)].first;
    int32_t top = first_line == 0 ? text.layout.top : old[static_cast<size_t>(first_line)].top;
    if (p > length) {
        first_line = 0;
        p = 0;
        top = text.layout.top;
    }
    std::optional<WaitCursorShown> wait;
    if (first_line == 0 && length > layout_wait_length) wait.emplace();

    RunFonts fonts{text};
    Breaker breaker{text, fonts};
    std::vector<TextLine> lines(old.begin(), old.begin() + first_line);
    ParagraphInfo paragraph = ed_paragraph_at(text, p);
    for (;;) {
        // One place is held for the sentinel: of the 4681 entries, 4680 can be lines. On failure
        // the state still becomes current, so a later reflow does not retry until something marks
        // the text again.
        if (static_cast<int32_t>(lines.size()) + 1 >= max_line_entries) {
            text.lines = old;
            text.state = layout_state::current;
            if (changed) *changed = {};
            return layout_error::line_table_full;
        }
        if (ed_paragraph_start(text, p)) paragraph = ed_paragraph_at(text, p);
        const bool first_of_paragraph = ed_paragraph_start(text, p);
        const int32_t indent = first_of_paragraph ? paragraph.first_indent : 0;
        const BrokenLine broken = breaker.line(p, paragraph, indent);
        const LineHeight height = measure_line_height(text, p, broken.end);
        TextLine line{static_cast<int16_t>(p), top, paragraph.left_edge + indent, top + height.ascent};
        const int32_t remaining = paragraph.right_edge - broken.x_end;
        if (paragraph.alignment == Alignment::centre) {
            line.left += remaining / 2;
        } else if (paragraph.alignment == Alignment::right) {
            line.left += remaining + (first_of_paragraph && paragraph.first_indent < 0 ? paragraph.first_indent : 0);
        }
        lines.push_back(line);
        top = next_top(text, top, height);
        p = broken.end;
        // A text that closes with a paragraph end gets one more, empty line, where the caret can
        // stand.
        if (p >= length && !broken.ends_with_cr) break;
    }
    // The sentinel starts at the text's length and its top is the text's bottom, which ed_reflow
    // reads with lines.back().
    lines.push_back({static_cast<int16_t>(length), top, text.layout.left, top});

    if (changed) {
        const auto k = static_cast<size_t>(first_line);
        int32_t changed_top = lines[k].top;
        if (k + 1 < old.size() && k + 1 < lines.size() && old[k + 1].first == lines[k + 1].first &&
            k + 2 < lines.size())
            changed_top = lines[k + 1].top;
        *changed = {text.layout.left, changed_top, field_right, std::max(old_bottom, lines.back().top)};
    }
    text.lines = std::move(lines);
    text.state = layout_state::current;
    return Error::none;
}

}  // namespace

std::optional<int32_t> ed_tab_stop(const ParagraphInfo& paragraph, int32_t x) {
    for (const int32_t stop : paragraph.tabs) {
        // A stop must lie at least 3 beyond x: with layout_left 10 and x 48, 41 is needed, so a
        // stop at 40 is passed over and one at 80 taken. The search ends at a stop on or past the
        // right edge, which counts on the stops running in ascending order.
        if (std::abs(stop) < x - paragraph.layout_left + tab_least_advance) continue;
        if (paragraph.layout_left + std::abs(stop) >= paragraph.right_edge) return std::nullopt;
        return stop;
    }
    return std::nullopt;
}

int32_t ed_tab_target(const ParagraphInfo& paragraph, int32_t x, int32_t stop, int32_t decimal_width) {
    const int32_t at = paragraph.layout_left + std::abs(stop);
    if (stop >= 0) return at;
    // The text shifts left by the width before the point, but the TAB keeps its least advance:
    // with the stop at 100 and x at 60, a width of 25 starts the text at 75, and a width of 50 is
    // cut to 37 and starts it at 63.
    return at - std::min(decimal_width, at - tab_least_advance - x);
}

ParagraphInfo ed_paragraph_at(const TextEdit& text, int32_t position) {
    const int32_t at = std::clamp<int32_t>(position, 0, text.length());
    // Searching from one before the position leaves a paragraph end within the paragraph it
    // closes: in "ab", paragraph end, "cd", position 2 starts at 0 and position 3 at 3. Position 0
    // is set apart, as 0 - 1 would become npos and search the whole text.
    const size_t cr = at == 0 ? std::string::npos : text.chars.rfind(text_paragraph_end, static_cast<size_t>(at - 1));
    const int32_t start = cr == std::string::npos ? 0 : static_cast<int32_t>(cr) + 1;
    return ed_run_paragraph_info(text, ed_run_index_at(text, start));
}

int32_t ed_measure(const TextEdit& text, RunFonts& fonts, int32_t from, int32_t to) {
    Breaker breaker{text, fonts};
    return breaker.width(std::max(from, 0), std::min<int32_t>(to, text.length()));
}

int32_t ed_reflow(TextEdit& text, gfx::DeviceContext* dc, Rect* changed, bool adjust, bool reset) {
    const CurrentDc current{text, dc};
    if (reset) text.state = layout_state::whole;
    const int32_t old_bottom = text.lines.back().top;
    last_error = lay_out(text, changed);
    const int32_t bottom = text.lines.back().top;
    if (!(text.scrolling_field && text.scroll)) return bottom;
    if (adjust) ed_adjust_scroll_range(text, old_bottom - text.lines.front().top, bottom - text.lines.front().top);
    // Adding the scroll position undoes the offset that lay_out took off, so the answer does not
    // change with scrolling: a bottom of 460 at position 40 answers 500 before the height
    // adjustment.
    const int32_t result = bottom + text.scroll->position + text.scroll->height_adjust;
    if (!failed(last_error)) {
        text.view.bottom = result - text.scroll->height_adjust;
        ed_place_scroll_bar(text);
        if (text.active && text.scroll->caret_request) (void)ed_scroll_to_caret(text);
    }
    return result;
}

Error ed_layout_error() { return last_error; }

}  // namespace qs
