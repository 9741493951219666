// The fonts of styles: made from the style's shared font with the style's own bold, italic and underline, and
// measured for layout. A style without a font is set in the stock system font.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gfx/device_context.h"
#include "presentation/text/fonts.h"
#include "presentation/text/text_style.h"

namespace qs {

FontInstance txt_style_create_font(StyleNumber style, int slot);
// Measured in the style's font, which the context then no longer has selected.
int32_t txt_style_text_width(gfx::DeviceContext& dc, StyleNumber style, int slot, std::string_view text);
int32_t txt_style_ascent(StyleNumber style, int slot);
int32_t txt_style_descent(StyleNumber style, int slot);
int32_t txt_style_leading(StyleNumber style, int slot);

}  // namespace qs
