// A font as a piece describes it, independent of the machine: face name, height, style, and the metrics the face
// had where the piece was made. Resolving a request measures the face on this machine and notes how it differs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "presentation/text/stored_font.h"

namespace qs {

// Style flags of a request and of a stored font; further bits are carried.
namespace font_style {
inline constexpr uint16_t bold = 0x01;
inline constexpr uint16_t italic = 0x02;
inline constexpr uint16_t underline = 0x04;
}  // namespace font_style

namespace font_flag {
inline constexpr uint16_t face_missing = 0x01;          // no face of the name here: the default font's stands in
inline constexpr uint16_t stored_bit0 = 0x02;           // the flags it was resolved from had bit 0 set
inline constexpr uint16_t sample_width_differs = 0x04;  // the face here is wider or narrower than where it was made
inline constexpr uint16_t bitmap_hint = 0x08;           // of a word without a kind: a bitmap face
inline constexpr uint16_t bitmap = 0x10;
inline constexpr uint16_t outline = 0x20;
inline constexpr uint16_t kept_on_resolve = 0x38;  // bits 3 to 5
}  // namespace font_flag

// What the width of a face is sampled on, and the largest size in pixels a request holds as a height.
inline constexpr std::string_view font_sample_text = "MMMMMMMMMMi Brightmoor";
inline constexpr int32_t font_largest_pixel_height = 0x3FFF;
inline constexpr int16_t font_oversized_height = static_cast<int16_t>(0xC000);

struct FontRequest {
    std::array<int16_t, font_head_words> head{};
    FontMetricsBlock metrics;
    int16_t outline_descent = 0;
    uint16_t style_flags = 0;
    uint16_t font_flags = 0;
    std::string face_name;  // at most 31 characters

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// v x 3 / 4 and v x 4 / 3, rounded, in the fixed-point steps the stored sizes were made with.
int32_t fnt_pixels_to_points(int32_t pixels);
int32_t fnt_points_to_pixels(int32_t points);

// The word with its kind added when it has none: bitmap when bit 3 is set, else outline.
uint16_t fnt_normalize_style(uint16_t flags);

struct StoredSize {
    int32_t points = 0;
    bool bitmap = false;
};
// A bitmap face's stored point size, or the point size of the stored metrics' character height.
StoredSize fnt_stored_size(const StoredFont& font);
// The point size of the request's character height.
int32_t fnt_point_size(const FontRequest& request);
// The size that style tables match and report: the stored size of a bitmap face, else fnt_point_size.
int32_t fnt_request_points(const FontRequest& request);
inline bool fnt_is_bitmap(const FontRequest& request) { return (request.font_flags & font_flag::bitmap) != 0; }

// Layout metrics: a bitmap face keeps those it was made with, an outline face has those measured here.
int32_t fnt_ascent(const FontRequest& request);
int32_t fnt_descent(const FontRequest& request);
int32_t fnt_leading(const FontRequest& request);
int32_t fnt_line_height(const FontRequest& request);

// The request of a stored font in the face `face_name`, resolved here.
FontRequest fnt_request_from_stored(const StoredFont& font, std::string_view face_name);
void fnt_req_set_face(FontRequest& request, std::string_view face_name);
void fnt_req_set_size(FontRequest& request, int32_t points);
void fnt_req_set_flags(FontRequest& request, uint16_t style_flags);
void fnt_resolve_request(FontRequest& request);

// The weight of a request's face: bold is heavier still for the system face.
int32_t fnt_weight(const FontRequest& request, bool bold);

}  // namespace qs
