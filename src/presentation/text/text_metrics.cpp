/*
 * Answers questions of measure by looking up a run's style in the text's style slot, and turns a
 * paragraph's margins into absolute edges within the layout rectangle. RunFonts makes a style's
 * font when it is first needed, so measuring and selecting through the same cache use the same
 * font.
 */
#include "presentation/text/text_metrics.h"

#include <algorithm>

#include "presentation/text/style_fonts.h"
#include "presentation/text/style_lists.h"

namespace qs {

namespace {

// The first-line indent leaves at least this much of the line.
constexpr int32_t least_first_line = 20;

}  // namespace

int32_t ed_run_ascent(const TextEdit& text, const TextRun& run) { return txt_style_ascent(run.style, text.style_slot); }

int32_t ed_run_descent(const TextEdit& text, const TextRun& run) {
    return txt_style_descent(run.style, text.style_slot);
}

int32_t ed_run_leading(const TextEdit& text, const TextRun& run) {
    return txt_style_leading(run.style, text.style_slot);
}

uint16_t ed_run_font_flags(const TextEdit& text, const TextRun& run) {
    return txt_style_font_flags(run.style, text.style_slot);
}

ParagraphInfo ed_paragraph_info(const TextEdit& text, StyleNumber style) {
    const int slot = text.style_slot;
    ParagraphInfo info;
    info.alignment = static_cast<Alignment>(std::clamp<int16_t>(txt_style_alignment(style, slot), 0, 3));
    info.layout_left = text.layout.left;
    const int32_t left_margin = txt_style_left_margin(style, slot);
    info.left_edge = text.layout.left + left_margin;
    info.right_edge = text.layout.right - txt_style_right_margin(style, slot);
    info.first_indent =
        std::min<int32_t>(txt_style_first_indent(style, slot), info.right_edge - info.left_edge - least_first_line);
    // The lower bound comes last and so wins on a narrow line. With edges 50 and 200 the indent is
    // at most 130; with edges 10 apart and no left margin the first step gives -10 and this one
    // brings it back to 0.
    info.first_indent = std::max(info.first_indent, -left_margin);
    const std::span<const int32_t> tabs = txt_style_tabs(style, slot);
    info.tabs.assign(tabs.begin(), tabs.end());
    return info;
}

ParagraphInfo ed_run_paragraph_info(const TextEdit& text, int32_t run_index) {
    // An index outside the runs falls back to style 0 instead of reading past the table.
    if (run_index < 0 || run_index >= static_cast<int32_t>(text.runs.size())) return ed_paragraph_info(text, 0);
    return ed_paragraph_info(text, text.runs[static_cast<size_t>(run_index)].style);
}

const FontInstance& RunFonts::instance(StyleNumber style) {
    auto found = fonts_.find(style);
    // A map's elements stay in place when others are added, so a reference answered earlier
    // remains valid while further styles are met.
    if (found == fonts_.end()) found = fonts_.emplace(style, txt_style_create_font(style, text_.style_slot)).first;
    return found->second;
}

int32_t RunFonts::char_width(const TextRun& run, char c) {
    if (run.placeholder()) return 0;
    const gfx::Font* f = font(run.style);
    return f ? f->char_width(static_cast<uint8_t>(c)) : 0;
}

int32_t RunFonts::width(const TextRun& run, std::string_view characters) {
    if (run.placeholder()) return 0;
    const gfx::Font* f = font(run.style);
    return f ? f->text_width(characters) : 0;
}

FontSelection ed_select_run_font(gfx::DeviceContext& dc, const TextEdit& text, const TextRun& run, RunFonts& fonts) {
    (void)dc.set_text_color(
        palette_relative(ColorRef{static_cast<uint32_t>(txt_style_colour(run.style, text.style_slot))}));
    // The selected font belongs to the cache, so the cache must outlive the selection returned
    // here.
    return fnt_select(dc, fonts.instance(run.style));
}

}  // namespace qs
