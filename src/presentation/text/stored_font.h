// The font record that a piece stores inside its style table, as the authoring tool measured the font: the style,
// the kind of face, the size of a bitmap face and the metrics block. Version 2 and later moved the metrics block
// two bytes on; in version 1 its first word is also the tenth word of the head.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/os/bytes.h"

namespace qs {

// What the font measured when it was realised: on the authoring machine in a stored record, on this one after a
// request is resolved. Stored as 32 bytes.
struct FontMetricsBlock {
    int16_t logical_height = 0;  // LOGFONT form: negative for the character height
    int16_t realised = 0;        // 1 once measured
    int16_t scalable = 0;        // 1 when the face scales (an outline face, or one that has an outline at -36)
    int16_t sample_width = 0;
    int16_t bold_sample_width = 0;
    int16_t cell_height = 0;
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t internal_leading = 0;
    int16_t external_leading = 0;
    int16_t max_char_width = 0;
    uint8_t pitch_and_family = 0;  // LOGFONT form
    uint8_t char_set = 0;
    int16_t overhang = 0;
    // Of an outline face only, 0 otherwise: its em square, the bottom of its box, its ascent and descent.
    int16_t outline_size = 0;
    int16_t outline_box_bottom = 0;
    int16_t outline_ascent = 0;

    static FontMetricsBlock decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const FontMetricsBlock&, const FontMetricsBlock&) = default;
};

inline constexpr size_t font_metrics_block_size = 32;
inline constexpr size_t font_head_words = 10;

// The words of a request's head that mean something here.
namespace font_head {
inline constexpr size_t bitmap_points = 0;  // the point size of a bitmap face
inline constexpr size_t bitmap_extra = 1;   // goes with the size: a new face or size voids both
inline constexpr size_t bitmap_ascent = 5;
inline constexpr size_t bitmap_descent = 6;
inline constexpr size_t bitmap_leading = 7;
inline constexpr size_t overlapped = 9;  // the metrics block's first word in a version 1 record
}  // namespace font_head

struct StoredFont {
    int16_t version = 2;
    uint16_t style_flags = 0;
    uint16_t font_flags = 0;
    std::array<int16_t, font_head_words> head{};
    FontMetricsBlock metrics;
    int16_t outline_descent = 0;

    // Where the metrics block starts, and the record's whole size.
    size_t metrics_offset() const { return version > 1 ? 26 : 24; }
    size_t stored_size() const { return metrics_offset() + font_metrics_block_size + 2; }

    // None when the bytes end before the record does.
    static std::optional<StoredFont> decode(ByteSpan bytes);
    void encode(ByteWriter& out) const;
    friend bool operator==(const StoredFont&, const StoredFont&) = default;
};

}  // namespace qs
