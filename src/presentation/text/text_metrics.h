// What the layout, painting and hit tests ask of a run's style: its line metrics, its paragraph, and its font,
// made once per operation and kept while the operation measures.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/gfx/device_context.h"
#include "platform/gfx/font.h"
#include "presentation/text/fonts.h"
#include "presentation/text/text_edit.h"

namespace qs {

int32_t ed_run_ascent(const TextEdit& text, const TextRun& run);
int32_t ed_run_descent(const TextEdit& text, const TextRun& run);
// The external leading of the run's style, which a line adds below its descent.
int32_t ed_run_leading(const TextEdit& text, const TextRun& run);
uint16_t ed_run_font_flags(const TextEdit& text, const TextRun& run);

// The first-line indent is held so that the line never starts left of the layout, and leaves at least 20 pixels.
ParagraphInfo ed_paragraph_info(const TextEdit& text, StyleNumber style);
ParagraphInfo ed_run_paragraph_info(const TextEdit& text, int32_t run_index);

// The fonts of the styles one operation meets, each made on first use and deleted with the cache.
class RunFonts {
public:
    explicit RunFonts(const TextEdit& text) : text_(text) {}

    const FontInstance& instance(StyleNumber style);
    const gfx::Font* font(StyleNumber style) { return gfx::font_or_system(instance(style).font()); }
    int32_t char_width(const TextRun& run, char c);
    int32_t width(const TextRun& run, std::string_view characters);

private:
    const TextEdit& text_;
    std::map<StyleNumber, FontInstance> fonts_;
};

// Sets the context's text colour to the run's style colour and selects the style's font; the font stays in the
// cache, the previous one comes back when the selection goes.
FontSelection ed_select_run_font(gfx::DeviceContext& dc, const TextEdit& text, const TextRun& run, RunFonts& fonts);

// Colours reach the context palette-relative.
constexpr ColorRef palette_relative(ColorRef color) {
    return ColorRef{(static_cast<uint32_t>(color) & 0x00FFFFFF) | color_flag::palette_relative};
}

}  // namespace qs
