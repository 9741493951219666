/*
 * Turns a font request into a graphics font, selects it for drawing and measures text with it.
 * Creation falls back from the requested font to the stock system font and then to an empty
 * instance, and the ownership flag records whether the font must be deleted later. Drawing and
 * measuring work on whatever font the context holds, so a selection has to be alive around them.
 */
#include "presentation/text/fonts.h"

namespace qs {

FontInstance& FontInstance::operator=(FontInstance&& other) noexcept {
    if (this != &other) {
        // The old font goes first, as its id is about to be overwritten; the exchanges then leave
        // the source empty, so one font is not deleted twice.
        reset();
        font_ = std::exchange(other.font_, gfx::FontId::none);
        owned_ = std::exchange(other.owned_, false);
        metrics_ = std::exchange(other.metrics_, {});
    }
    return *this;
}

void FontInstance::reset() {
    if (owned_ && font_ != gfx::FontId::none) (void)gfx::delete_font(font_);
    font_ = gfx::FontId::none;
    owned_ = false;
    metrics_ = {};
}

FontInstance fnt_create(const FontRequest& request) {
    gfx::LogFont log_font;
    log_font.height = request.metrics.logical_height;
    log_font.weight = fnt_weight(request, (request.style_flags & font_style::bold) != 0);
    log_font.italic = (request.style_flags & font_style::italic) != 0;
    log_font.underline = (request.style_flags & font_style::underline) != 0;
    log_font.char_set = request.metrics.char_set;
    log_font.pitch_and_family = request.metrics.pitch_and_family;
    log_font.face_name = request.face_name;

    const FontMetricsBlock& m = request.metrics;
    // Ascent 12, descent 3 and external leading 1 give a line height of 16.
    const FontLineMetrics metrics{m.ascent, m.descent, m.max_char_width, m.external_leading,
                                  int32_t{m.ascent} + m.descent + m.external_leading};
    if (const gfx::FontId made = gfx::create_font(log_font); made != gfx::FontId::none) return {made, true, metrics};
    if (const gfx::FontId stock = gfx::stock_font(gfx::StockFont::system); stock != gfx::FontId::none) {
        return {stock, false, metrics};
    }
    return {};
}

FontSelection fnt_select(gfx::DeviceContext& dc, const FontInstance& font) {
    // When the selection ends it restores the font only; alignment and background mode stay set.
    FontSelection selection{dc, font.font()};
    (void)dc.set_text_align(gfx::text_align::baseline);
    (void)dc.set_background_mode(gfx::BackgroundMode::transparent);
    return selection;
}

FontLineMetrics fnt_dc_metrics(const gfx::DeviceContext& dc) {
    const gfx::TextMetrics tm = dc.text_metrics();
    return {tm.ascent, tm.descent, tm.max_char_width, tm.external_leading, tm.height + tm.external_leading};
}

bool fnt_text_out(gfx::DeviceContext& dc, int32_t x, int32_t y, std::string_view text) {
    return dc.text_out({x, y}, text);
}

int32_t fnt_text_width(const gfx::DeviceContext& dc, std::string_view text) { return dc.text_extent(text).width; }

}  // namespace qs
