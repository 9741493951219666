/*
 * Turns a style number and file slot into a created font or into line measurements. The style's
 * font index leads to a shared request, which the fnt_ functions create from or measure; without
 * one, the stock system font answers. Text width creates the font, selects it, then measures.
 */
#include "presentation/text/style_fonts.h"

#include "presentation/text/font_tables.h"
#include "presentation/text/style_lists.h"

namespace qs {

namespace {

const FontRequest* request_of(StyleNumber style, int slot) {
    const TextStyle* entry = txt_style_entry(style, slot);
    if (entry == nullptr) return nullptr;
    const FontEntry* font = txt_font_entry(entry->font);
    return font ? &font->request : nullptr;
}

const gfx::TextMetrics* system_metrics() {
    const gfx::Font* system = gfx::find_font(gfx::stock_font(gfx::StockFont::system));
    return system ? &system->metrics() : nullptr;
}

FontInstance system_font() {
    const gfx::FontId stock = gfx::stock_font(gfx::StockFont::system);
    const gfx::TextMetrics* m = system_metrics();
    if (stock == gfx::FontId::none || m == nullptr) return {};
    // The last figure is the line height: ascent 13, descent 3 and external leading 0 give 16.
    return {
        stock,
        false,
        {m->ascent, m->descent, m->max_char_width, m->external_leading, m->ascent + m->descent + m->external_leading}};
}

}  // namespace

FontInstance txt_style_create_font(StyleNumber style, int slot) {
    const FontRequest* shared = request_of(style, slot);
    if (shared == nullptr) return system_font();
    // Copied because the table's request can serve several styles, and this style's flags must not
    // reach the others.
    FontRequest request = *shared;
    fnt_req_set_flags(request, txt_style_entry(style, slot)->font_style);
    return fnt_create(request);
}

int32_t txt_style_text_width(gfx::DeviceContext& dc, StyleNumber style, int slot, std::string_view text) {
    const FontInstance font = txt_style_create_font(style, slot);
    // Declared after the font, so it is destroyed first and the selection ends while the font
    // still exists.
    const FontSelection selected{dc, font.font()};
    return fnt_text_width(dc, text);
}

// Measures the shared request without adding the style's font_style.
int32_t txt_style_ascent(StyleNumber style, int slot) {
    if (const FontRequest* request = request_of(style, slot)) return fnt_ascent(*request);
    const gfx::TextMetrics* m = system_metrics();
    return m ? m->ascent : 0;
}

int32_t txt_style_descent(StyleNumber style, int slot) {
    if (const FontRequest* request = request_of(style, slot)) return fnt_descent(*request);
    const gfx::TextMetrics* m = system_metrics();
    return m ? m->descent : 0;
}

int32_t txt_style_leading(StyleNumber style, int slot) {
    if (const FontRequest* request = request_of(style, slot)) return fnt_leading(*request);
    const gfx::TextMetrics* m = system_metrics();
    return m ? m->external_leading : 0;
}

}  // namespace qs
