/*
 * Turns one-line style specs into an encoded style table, loads it into a slot, and makes,
 * measures and restyles texts in those styles. style_table feeds StyledSlot, whose constructor
 * starts the style lists and loads the table and whose destructor shuts them down. Texts and
 * measurements refer to the styles by slot number, so the StyledSlot has to outlive their use.
 * packed_text stands apart: it encodes a text record and needs no slot.
 */
#include "support/styled_text.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "presentation/text/packed_text.h"
#include "presentation/text/style_fonts.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/style_record.h"
#include "presentation/text/text_layout.h"

namespace qs::test {

namespace {

constexpr int16_t font_entry_size = 64;

// The heights agree with each other: 16 pixels give a cell of 19, which is ascent 16 plus descent
// 3, and also 16 plus the internal leading. The logical height is negative, by the Windows
// convention for a character height that leaves the leading out.
StoredFont outline_font(int16_t pixels) {
    StoredFont font;
    font.font_flags = 0x20;
    font.metrics.logical_height = static_cast<int16_t>(-pixels);
    font.metrics.cell_height = static_cast<int16_t>(pixels + 3);
    font.metrics.internal_leading = 3;
    font.metrics.ascent = pixels;
    font.metrics.descent = 3;
    return font;
}

}  // namespace

Bytes style_table(const std::vector<StyleSpec>& specs) {
    StyleRecord record;
    record.default_style = text_default_style;
    std::vector<StoredFont> fonts;
    std::map<int16_t, int16_t> font_of_pixels;
    for (size_t n = 0; n < specs.size(); ++n) {
        const StyleSpec& spec = specs[n];
        StoredStyle stored;
        stored.number = static_cast<int16_t>(n + 1);
        TextStyle& s = stored.style;
        s.entry_flags = style_entry::in_use;
        // These attributes count as defined in each style, even at a spec's defaults. Number
        // format, face and size join the mask further down only when the spec has them; link, hot
        // trigger and cursor are copied regardless and rely on extra_mask for their bits.
        s.mask = style_attr::font_style_bits | style_attr::alignment | style_attr::colour | style_attr::left_margin |
                 style_attr::right_margin | style_attr::first_indent | style_attr::tabs | spec.extra_mask;
        s.font_style = spec.font_style;
        s.alignment = static_cast<int16_t>(spec.alignment);
        s.left_margin = spec.left_margin;
        s.right_margin = spec.right_margin;
        s.first_indent = spec.first_indent;
        s.tabs = spec.tabs;
        s.colour = spec.colour;
        s.number_format = spec.number_format;
        if (spec.number_format != 0) s.mask |= style_attr::number_format;
        s.link = spec.link;
        s.hot_trigger = spec.hot_trigger;
        s.cursor = spec.cursor;
        if (spec.with_font) {
            // Specs of equal height share one font, numbered from 1 in order of first use: heights
            // 16, 24, 16 give fonts 1, 2, 1.
            auto [at, fresh] = font_of_pixels.try_emplace(spec.pixels, static_cast<int16_t>(fonts.size() + 1));
            if (fresh) fonts.push_back(outline_font(spec.pixels));
            s.mask |= style_attr::face | style_attr::size;
            // The name block written below has a single entry, which this number refers to.
            s.font_name = 1;
            s.font = at->second;
        }
        record.styles.push_back(stored);
    }
    record.font_block = encode_font_block(fonts, font_entry_size);
    record.name_block = encode_name_block(std::vector<FontNameRecord>{{"Arial", "Arial"}});
    return record.encode();
}

StyledSlot::StyledSlot(int16_t slot, const std::vector<StyleSpec>& specs) : slot_(slot) {
    txt_styles_startup();
    if (failed(txt_load_styles_from(slot, style_table(specs), [](int16_t) { return true; })))
        throw std::runtime_error("style table");
}

StyledSlot::~StyledSlot() { txt_styles_shutdown(); }

int32_t StyledSlot::width(std::string_view characters, StyleNumber style) const {
    gfx::DeviceContext dc;
    return txt_style_text_width(dc, style, slot_, characters);
}

int32_t StyledSlot::ascent(StyleNumber style) const { return txt_style_ascent(style, slot_); }
int32_t StyledSlot::descent(StyleNumber style) const { return txt_style_descent(style, slot_); }
int32_t StyledSlot::leading(StyleNumber style) const { return txt_style_leading(style, slot_); }

Bytes packed_text(std::string_view characters, const Rect& layout, std::vector<TextRun> runs,
                  std::vector<TextItem> items) {
    PackedText packed;
    packed.layout = packed.view = layout;
    packed.runs = runs.empty() ? std::vector<TextRun>{TextRun{}} : std::move(runs);
    packed.items = std::move(items);
    packed.chars = characters;
    return packed.encode();
}

TextEditHandle styled_text(const StyledSlot& styles, std::string_view characters, const Rect& layout) {
    TextEditHandle text = ed_create(layout, layout, styles.slot(), WindowId::none);
    // The characters are put in after creation, so the text has to be reflowed before its layout
    // matches them.
    text->chars = characters;
    (void)ed_reflow(*text, nullptr, nullptr, false, true);
    return text;
}

// A run reaches to the start of the next one. With a single run at 0 in a text of ten characters,
// restyling 3 to 6 leaves runs at 0, 3 and 6, the last with the style of the first.
void restyle(TextEdit& text, int32_t from, int32_t to, StyleNumber style) {
    // Copied before the erase, which may remove this very run; it tells how the text goes on from
    // `to`.
    const TextRun after = text.runs[static_cast<size_t>(ed_run_index_at(text, to))];
    // A run that starts exactly at `to` goes too, because its copy is put back below.
    std::erase_if(text.runs, [&](const TextRun& run) { return run.first >= from && run.first <= to; });
    const auto at =
        std::partition_point(text.runs.begin(), text.runs.end(), [&](const TextRun& run) { return run.first < from; });
    const auto placed = text.runs.insert(at, {static_cast<int16_t>(from), 0, style, 0});
    // A range that ends with the text has nothing after it to restore. The position comes from the
    // first insert, as that one may have moved the runs in memory.
    if (to < text.length()) text.runs.insert(placed + 1, {static_cast<int16_t>(to), 0, after.style, after.flags});
    if (text.runs.front().first != 0) text.runs.insert(text.runs.begin(), {0, 0, text_default_style, 0});
    text.state = layout_state::whole;
}

}  // namespace qs::test
