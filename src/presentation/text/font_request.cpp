/*
 * Measures faces on this machine and answers for the size, layout and weight of a font request.
 * fnt_resolve_request is the centre: it looks up the face, has realise measure it with temporary
 * fonts, and rewrites the metrics and flags. Building a request from a stored font and changing
 * its face or size all end in that call. The size and layout queries measure nothing; they read
 * the stored head words for a bitmap face and the metrics for others, so they reflect the last
 * resolve.
 */
#include "presentation/text/font_request.h"

#include <algorithm>
#include <optional>

#include "platform/gfx/font.h"
#include "platform/os/case_blind.h"

namespace qs {

namespace {

// The height at which a face that is not an outline face is asked whether it scales all the same.
constexpr int32_t scalable_probe_height = -36;

// Clamps instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t saturated16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// On Windows a leading @ names a face's form for vertical writing.
bool is_system_face(std::string_view face) {
    return os::equal_case_blind(face, "System") || os::equal_case_blind(face, "@System");
}

// A font of the platform's table for the length of a measurement.
class MeasuringFont {
public:
    // Owns the font id until the destructor deletes it; a copy would delete it twice, hence none
    // is allowed.
    explicit MeasuringFont(const gfx::LogFont& log_font) : id_(gfx::create_font(log_font)) {}
    ~MeasuringFont() {
        if (id_ != gfx::FontId::none) (void)gfx::delete_font(id_);
    }
    MeasuringFont(const MeasuringFont&) = delete;
    MeasuringFont& operator=(const MeasuringFont&) = delete;

    const gfx::Font* operator->() const { return gfx::find_font(id_); }
    const gfx::Font& operator*() const { return *gfx::find_font(id_); }
    // Test this before using -> or *, which rely on find_font giving a font.
    explicit operator bool() const { return gfx::find_font(id_) != nullptr; }

private:
    gfx::FontId id_;
};

bool is_truetype(const gfx::Font& font) { return (font.metrics().pitch_and_family & gfx::metric_pitch::truetype) != 0; }

struct RealisedFont {
    FontMetricsBlock metrics;
    int16_t outline_descent = 0;
};

// Measures the face as the request asks for it, in the normal weight; none when no face at all can be had. The
// pitch, family and character set stay the request's, as the font list gave them.
std::optional<RealisedFont> realise(const FontRequest& request) {
    gfx::LogFont log_font;
    log_font.height = request.metrics.logical_height;
    log_font.weight = gfx::font_weight::normal;
    log_font.char_set = request.metrics.char_set;
    log_font.pitch_and_family = request.metrics.pitch_and_family;
    log_font.face_name = request.face_name;
    const MeasuringFont font{log_font};
    if (!font) return std::nullopt;

    const gfx::TextMetrics& tm = font->metrics();
    // A fresh block: only the requested height, pitch, family and character set carry over, and
    // fields not set below keep their defaults.
    FontMetricsBlock block;
    block.logical_height = request.metrics.logical_height;
    block.pitch_and_family = request.metrics.pitch_and_family;
    block.char_set = request.metrics.char_set;
    block.cell_height = saturated16(tm.height);
    block.ascent = saturated16(tm.ascent);
    block.descent = saturated16(tm.descent);
    block.internal_leading = saturated16(tm.internal_leading);
    block.external_leading = saturated16(tm.external_leading);
    block.max_char_width = saturated16(tm.max_char_width);
    block.overhang = saturated16(tm.overhang);
    int16_t outline_descent = 0;
    if (is_truetype(*font)) {
        // A TrueType face without outline metrics leaves these fields at their defaults but still
        // counts as scalable.
        if (const std::optional<gfx::OutlineMetrics> outline = font->outline_metrics()) {
            block.outline_size = saturated16(outline->em_square);
            block.outline_box_bottom = saturated16(outline->font_box.bottom);
            block.outline_ascent = saturated16(outline->ascent);
            outline_descent = saturated16(outline->descent);
        }
        block.scalable = 1;
    } else {
        // One face name can yield a bitmap font at one height and a TrueType font at another, so
        // the same request is tried again at the probe height.
        gfx::LogFont probe = log_font;
        probe.height = scalable_probe_height;
        const MeasuringFont probed{probe};
        block.scalable = probed && is_truetype(*probed) ? 1 : 0;
    }
    block.sample_width = saturated16(font->text_width(font_sample_text));
    gfx::LogFont bold = log_font;
    bold.weight = fnt_weight(request, true);
    const MeasuringFont bold_font{bold};
    // When no bold font can be had the normal width stands in, so the field is filled either way.
    block.bold_sample_width = bold_font ? saturated16(bold_font->text_width(font_sample_text)) : block.sample_width;
    // A negative height asks for a character height, one above zero for a cell height. The latter
    // is turned into the former from what was measured: a cell of 16 with internal leading 3 gives
    // -13.
    if (block.logical_height >= 0) block.logical_height = saturated16(-(int32_t{tm.height} - tm.internal_leading));
    block.realised = 1;
    return RealisedFont{block, outline_descent};
}

}  // namespace

// In 16.16 fixed point, 0xC000 is 3/4 and 87381 is 4/3; the stored sizes were made with these steps, and a pixel
// count is taken to 18 bits first.
int32_t fnt_pixels_to_points(int32_t pixels) {
    // 13 pixels are 9.75 points and give 10; 16 give 12. The count must lie in 0 to 262143, as the
    // mask turns -1 into 262143.
    return static_cast<int32_t>(((int64_t{pixels} & 0x3FFFF) * 0xC000 + 0x8000) >> 16);
}

// 10 points give 13 pixels and 12 give 16. The product needs 64 bits: 25000 points would already
// overflow 32.
int32_t fnt_points_to_pixels(int32_t points) { return static_cast<int32_t>((int64_t{points} * 87381 + 0x8000) >> 16); }

uint16_t fnt_normalize_style(uint16_t flags) {
    if (flags & (font_flag::bitmap | font_flag::outline)) return flags;
    // 0x08 becomes 0x18 and 0 becomes 0x20. The hint bit stays, and a word that has a kind comes
    // back unchanged, so a second call does nothing.
    return static_cast<uint16_t>(flags | ((flags & font_flag::bitmap_hint) ? font_flag::bitmap : font_flag::outline));
}

StoredSize fnt_stored_size(const StoredFont& font) {
    // A stored word may lack its kind, so it is normalised for this test. A resolved request
    // always has one, which lets fnt_is_bitmap test the bit directly.
    if (fnt_normalize_style(font.font_flags) & font_flag::bitmap) return {font.head[font_head::bitmap_points], true};
    return {fnt_pixels_to_points(int32_t{font.metrics.cell_height} - font.metrics.internal_leading), false};
}

int32_t fnt_point_size(const FontRequest& request) {
    // A cell height of 16 less internal leading 3 is 13 pixels, so 10 points.
    return fnt_pixels_to_points(int32_t{request.metrics.cell_height} - request.metrics.internal_leading);
}

int32_t fnt_request_points(const FontRequest& request) {
    return fnt_is_bitmap(request) ? request.head[font_head::bitmap_points] : fnt_point_size(request);
}

int32_t fnt_ascent(const FontRequest& request) {
    return fnt_is_bitmap(request) ? request.head[font_head::bitmap_ascent] : request.metrics.ascent;
}

int32_t fnt_descent(const FontRequest& request) {
    return fnt_is_bitmap(request) ? request.head[font_head::bitmap_descent] : request.metrics.descent;
}

int32_t fnt_leading(const FontRequest& request) {
    return fnt_is_bitmap(request) ? request.head[font_head::bitmap_leading] : request.metrics.external_leading;
}

int32_t fnt_line_height(const FontRequest& request) {
    // The three parts make the same bitmap test, so stored and measured metrics are not mixed in
    // one sum.
    return fnt_ascent(request) + fnt_descent(request) + fnt_leading(request);
}

int32_t fnt_weight(const FontRequest& request, bool bold) {
    if (!bold) return gfx::font_weight::normal;
    // The System face is already bold at its usual weight, so plain bold would hardly show.
    return is_system_face(request.face_name) ? gfx::font_weight::heavy : gfx::font_weight::bold;
}

FontRequest fnt_request_from_stored(const StoredFont& font, std::string_view face_name) {
    FontRequest request;
    request.face_name = std::string{face_name.substr(0, gfx::max_face_name)};
    request.style_flags = font.style_flags;
    request.font_flags = font.font_flags;
    request.head = font.head;
    request.head[font_head::overlapped] = 0;
    // The stored sample width and flags must be in place before the resolve, which compares them
    // with what it finds here.
    request.metrics = font.metrics;
    request.outline_descent = font.outline_descent;
    fnt_resolve_request(request);
    return request;
}

void fnt_req_set_face(FontRequest& request, std::string_view face_name) {
    request.face_name = std::string{face_name.substr(0, gfx::max_face_name)};
    request.head[font_head::bitmap_points] = 0;
    request.head[font_head::bitmap_extra] = 0;
    fnt_resolve_request(request);
}

void fnt_req_set_size(FontRequest& request, int32_t points) {
    // Zero or less keeps the present height, but the request is still resolved. 10 points give
    // height -13; 12288 points come to 16384 pixels, over the limit, and are held at -16384.
    if (points > 0) {
        const int32_t pixels = fnt_points_to_pixels(points);
        request.metrics.logical_height =
            pixels > font_largest_pixel_height ? font_oversized_height : static_cast<int16_t>(-pixels);
    }
    request.head[font_head::bitmap_points] = 0;
    request.head[font_head::bitmap_extra] = 0;
    fnt_resolve_request(request);
}

// No resolve is needed: the measurement takes the normal and the bold width whatever the style
// flags say.
void fnt_req_set_flags(FontRequest& request, uint16_t style_flags) { request.style_flags = style_flags; }

void fnt_resolve_request(FontRequest& request) {
    const uint16_t old_flags = request.font_flags;
    // Kept now, because the measurement overwrites the metrics and the comparison comes at the
    // end.
    const int16_t old_sample_width = request.metrics.sample_width;

    const std::optional<gfx::FaceFamily> family = gfx::find_face_family(request.face_name);
    if (family) {
        request.metrics.pitch_and_family = family->pitch_and_family;
        request.metrics.char_set = family->char_set;
    } else if (const gfx::Font* fallback = gfx::find_font(gfx::stock_font(gfx::StockFont::system))) {
        // The request keeps its face name; only these attributes come from the system font, and
        // they go into the font asked for below.
        request.metrics.pitch_and_family = fallback->log_font().pitch_and_family;
        request.metrics.char_set = fallback->log_font().char_set;
    }

    // If nothing can be measured, the earlier metrics stay apart from pitch, family and character
    // set, and the flags are still worked out.
    if (const std::optional<RealisedFont> realised = realise(request)) {
        request.metrics = realised->metrics;
        request.outline_descent = realised->outline_descent;
    }

    // Only bits 3 to 5 survive; the lower three are set anew. Old flags 0x09, with the face
    // present and its width unchanged, give 0x08, then 0x18 with the kind, then 0x1A with
    // stored_bit0.
    uint16_t flags = fnt_normalize_style(old_flags & font_flag::kept_on_resolve);
    // Bit 0 of the flags it came with: the stored word's own, or a missing face when resolved before.
    if (old_flags & font_flag::face_missing) flags |= font_flag::stored_bit0;
    if (!family) flags |= font_flag::face_missing;
    // A width of zero or less gives nothing to compare with, so no difference is noted.
    if (old_sample_width > 0 && old_sample_width != request.metrics.sample_width) {
        flags |= font_flag::sample_width_differs;
    }
    request.font_flags = flags;
}

}  // namespace qs
