// The text members of a device context: measuring in the selected font and drawing with it, as GDI does: the
// reference point placed by the text alignment, the cell filled in the background colour when the background mode
// is opaque, glyphs in the text colour (raster modes do not apply to text), underline and strike-out across the
// whole advance, all inside the clip and, for ETO_CLIPPED, inside the given rectangle.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/glyph_set.h"

namespace qs::gfx {

namespace {

// A context whose mapping scales draws its fonts at their device size; these are the fonts made for that.
constexpr size_t scaled_fonts_kept = 16;

// Text is laid out within this distance of the origin, so that no sum of coordinates can overflow; anything
// farther lies off every surface.
constexpr int32_t far_away = 1 << 29;

int32_t within_reach(int64_t coordinate) {
    return static_cast<int32_t>(std::clamp<int64_t>(coordinate, -far_away, far_away));
}

int32_t device_length_x(const DeviceContext& dc, int32_t logical) {
    return wrapping_sub(dc.to_device(Point{logical, 0}).x, dc.to_device(Point{0, 0}).x);
}
int32_t device_length_y(const DeviceContext& dc, int32_t logical) {
    return wrapping_sub(dc.to_device(Point{0, logical}).y, dc.to_device(Point{0, 0}).y);
}
int32_t logical_length_x(const DeviceContext& dc, int32_t device) {
    return wrapping_sub(dc.to_logical(Point{device, 0}).x, dc.to_logical(Point{0, 0}).x);
}
int32_t logical_length_y(const DeviceContext& dc, int32_t device) {
    return wrapping_sub(dc.to_logical(Point{0, device}).y, dc.to_logical(Point{0, 0}).y);
}

bool scales(const DeviceContext& dc) {
    return dc.map_mode() != MapMode::text && (dc.window_extent().width != dc.viewport_extent().width ||
                                              dc.window_extent().height != dc.viewport_extent().height);
}

// The selected font as the device draws it. A LOGFONT's sizes are logical units, so under a scaling mapping the
// font is made again at the size the mapping gives it.
const Font* device_font(const DeviceContext& dc) {
    const Font* font = font_or_system(dc.font());
    if (font == nullptr || !scales(dc)) return font;
    LogFont scaled = font->log_font();
    // Fonts are never drawn larger than a screen, so sizes beyond one are cut before they are scaled.
    auto magnitude = [](int32_t length) {
        return static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{length}), far_away));
    };
    scaled.height = (scaled.height < 0 ? -1 : 1) * magnitude(device_length_y(dc, magnitude(scaled.height)));
    scaled.width = magnitude(device_length_x(dc, magnitude(scaled.width)));
    if (scaled == font->log_font()) return font;

    static std::vector<std::unique_ptr<Font>> made;
    for (const auto& kept : made) {
        if (kept->log_font() == scaled) return kept.get();
    }
    if (made.size() >= scaled_fonts_kept) made.clear();
    auto fresh = std::make_unique<Font>(scaled);
    if (!fresh->usable()) return font;
    return made.emplace_back(std::move(fresh)).get();
}

// Steps the pen through a text in device pixels: given distances replace the font's advances, and characters
// beyond them keep their own, with the context's character extra.
class PenWalk {
public:
    PenWalk(const DeviceContext& dc, const Font& font, std::span<const int32_t> advances)
        : dc_(dc), font_(font), advances_(advances), extra_(device_length_x(dc, dc.text_character_extra())) {}

    // Where character `index` (of code `code`) begins; the pen then moves past it.
    int32_t step(size_t index, uint8_t code) {
        const int32_t at = x_;
        const int64_t advance = index < advances_.size() ? device_length_x(dc_, advances_[index])
                                                         : font_.char_width(code) + int64_t{extra_};
        x_ = within_reach(x_ + advance);
        return at;
    }
    int32_t walk(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) step(i, static_cast<uint8_t>(text[i]));
        return x_;
    }

private:
    const DeviceContext& dc_;
    const Font& font_;
    std::span<const int32_t> advances_;
    int32_t extra_;
    int32_t x_ = 0;
};

// Paints [x_begin, x_end) of row y where `limit` allows; the context keeps to its own clip.
void paint_span(DeviceContext& dc, const Rect& limit, int32_t y, int32_t x_begin, int32_t x_end, const Paint& paint) {
    if (y < limit.top || y >= limit.bottom) return;
    dc.fill_span(y, std::max(x_begin, limit.left), std::min(x_end, limit.right), paint);
}

void paint_rect(DeviceContext& dc, const Rect& limit, const Rect& area, const Paint& paint) {
    const Rect part = area.intersection(limit).intersection(dc.surface_clip().bounds());
    for (int32_t y = part.top; y < part.bottom; ++y) paint_span(dc, limit, y, part.left, part.right, paint);
}

void paint_glyph(DeviceContext& dc, const Rect& limit, const GlyphImage& glyph, Point pen, const Paint& paint) {
    const int32_t left = pen.x + glyph.left;
    const int32_t top = pen.y - glyph.top;
    if (left >= limit.right || left + glyph.width <= limit.left) return;
    for (int32_t row = 0; row < glyph.height; ++row) {
        const int32_t y = top + row;
        if (y < limit.top) continue;
        if (y >= limit.bottom) break;
        int32_t x = 0;
        while (x < glyph.width) {
            while (x < glyph.width && !glyph.ink(x, row)) ++x;
            const int32_t run = x;
            while (x < glyph.width && glyph.ink(x, row)) ++x;
            if (x > run) paint_span(dc, limit, y, left + run, left + x, paint);
        }
    }
}

Paint solid_paint(const DeviceContext& dc, ColorRef color) {
    Paint paint;
    paint.solid = true;
    paint.color = dc.pixel_of(color);
    paint.mode = Rop2::copy_pen;
    return paint;
}

constexpr Rect everywhere{-far_away, -far_away, far_away, far_away};

}  // namespace

bool DeviceContext::text_out(Point logical, std::string_view text) { return ext_text_out(logical, 0, nullptr, text); }

bool DeviceContext::ext_text_out(Point logical, uint32_t options, const Rect* rect, std::string_view text,
                                 std::span<const int32_t> advances) {
    const Font* font = device_font(*this);
    if (font == nullptr) return false;
    const uint32_t align = state_.text_align;
    const bool update_position = (align & text_align::update_position) != 0;
    const Point reference = update_position ? state_.position : logical;

    // The rectangle of ETO_OPAQUE and ETO_CLIPPED, in surface coordinates.
    Rect box = everywhere;
    if (rect != nullptr && (options & (text_option::opaque | text_option::clipped)) != 0) {
        box = to_device(*rect).offset(device_origin_);
        if ((options & text_option::opaque) != 0) {
            paint_rect(*this, everywhere, box, solid_paint(*this, state_.background_color));
        }
    }
    const Rect limit = (options & text_option::clipped) != 0 && rect != nullptr ? box : everywhere;

    const int32_t width = PenWalk(*this, *font, advances).walk(text);
    const TextMetrics& metrics = font->metrics();
    const Point origin = to_surface(reference);
    int32_t x = within_reach(origin.x);
    switch (align & text_align::horizontal_mask) {
        case text_align::right: x -= width; break;
        case text_align::center: x -= width / 2; break;
        default: break;
    }
    int32_t baseline = within_reach(origin.y);
    switch (align & text_align::vertical_mask) {
        case text_align::baseline: break;
        case text_align::bottom: baseline -= metrics.descent; break;
        default: baseline += metrics.ascent; break;
    }
    if (update_position) {
        // The position moves past the text on the side it grows to; centred text leaves it where it is.
        const int32_t moved = logical_length_x(*this, width);
        switch (align & text_align::horizontal_mask) {
            case text_align::right: state_.position.x = wrapping_sub(state_.position.x, moved); break;
            case text_align::center: break;
            default: state_.position.x = wrapping_add(state_.position.x, moved); break;
        }
    }

    if (state_.background_mode == BackgroundMode::opaque) {
        paint_rect(*this, limit, Rect{x, baseline - metrics.ascent, x + width, baseline + metrics.descent},
                   solid_paint(*this, state_.background_color));
    }
    const Paint ink = solid_paint(*this, state_.text_color);
    GlyphSet& glyphs = *font->glyphs();
    PenWalk pen(*this, *font, advances);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<uint8_t>(text[i]);
        paint_glyph(*this, limit, glyphs.glyph(code), Point{x + pen.step(i, code), baseline}, ink);
    }
    const TextLines& lines = font->lines();
    const LogFont& style = font->log_font();
    if (style.underline) {
        paint_rect(*this, limit,
                   Rect{x, baseline + lines.underline_offset, x + width,
                        baseline + lines.underline_offset + lines.underline_rows},
                   ink);
    }
    if (style.strike_out) {
        paint_rect(*this, limit,
                   Rect{x, baseline + lines.strikeout_offset, x + width,
                        baseline + lines.strikeout_offset + lines.strikeout_rows},
                   ink);
    }
    return true;
}

Size DeviceContext::text_extent(std::string_view text) const {
    const Font* font = device_font(*this);
    if (font == nullptr) return {};
    return {logical_length_x(*this, PenWalk(*this, *font, {}).walk(text)),
            logical_length_y(*this, font->metrics().height)};
}

TextMetrics DeviceContext::text_metrics() const {
    const Font* font = device_font(*this);
    if (font == nullptr) return {};
    TextMetrics metrics = font->metrics();
    if (scales(*this)) {
        for (int32_t* length : {&metrics.height, &metrics.ascent, &metrics.descent, &metrics.internal_leading,
                                &metrics.external_leading}) {
            *length = logical_length_y(*this, *length);
        }
        for (int32_t* length : {&metrics.ave_char_width, &metrics.max_char_width, &metrics.overhang}) {
            *length = logical_length_x(*this, *length);
        }
    }
    return metrics;
}

int32_t DeviceContext::char_width(uint8_t code) const {
    const Font* font = device_font(*this);
    return font == nullptr ? 0 : logical_length_x(*this, font->char_width(code));
}

std::optional<OutlineMetrics> DeviceContext::outline_text_metrics() const {
    const Font* font = device_font(*this);
    if (font == nullptr) return std::nullopt;
    std::optional<OutlineMetrics> metrics = font->outline_metrics();
    if (metrics && scales(*this)) {
        for (int32_t* length : {&metrics->ascent, &metrics->descent, &metrics->line_gap, &metrics->font_box.top,
                                &metrics->font_box.bottom, &metrics->underscore_size, &metrics->underscore_position,
                                &metrics->strikeout_size, &metrics->strikeout_position}) {
            *length = logical_length_y(*this, *length);
        }
        metrics->font_box.left = logical_length_x(*this, metrics->font_box.left);
        metrics->font_box.right = logical_length_x(*this, metrics->font_box.right);
    }
    return metrics;
}

}  // namespace qs::gfx
