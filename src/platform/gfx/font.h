// The fonts a device context selects: a font is made from a LOGFONT-like description, matched against the faces of
// this machine through one substitution table, and measured as GDI measures its fonts. Fonts live in a table of
// 32-bit ids, as pieces and modules hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"

namespace qs::gfx {

enum class FontId : uint32_t { none };

// Text alignment flags with their Windows values (TA_...).
namespace text_align {
inline constexpr uint32_t left = 0;
inline constexpr uint32_t right = 2;
inline constexpr uint32_t center = 6;
inline constexpr uint32_t top = 0;
inline constexpr uint32_t bottom = 8;
inline constexpr uint32_t baseline = 24;
inline constexpr uint32_t update_position = 1;
inline constexpr uint32_t horizontal_mask = 6;
inline constexpr uint32_t vertical_mask = 24;
}  // namespace text_align

// Options of ext_text_out with their Windows values (ETO_...).
namespace text_option {
inline constexpr uint32_t opaque = 0x0002;
inline constexpr uint32_t clipped = 0x0004;
}  // namespace text_option

// Character sets, pitches, families and weights of a LOGFONT, with their Windows values.
namespace char_set {
inline constexpr uint8_t ansi = 0;
inline constexpr uint8_t default_set = 1;
inline constexpr uint8_t symbol = 2;
inline constexpr uint8_t oem = 255;
}  // namespace char_set

namespace font_pitch {
inline constexpr uint8_t default_pitch = 0;
inline constexpr uint8_t fixed = 1;
inline constexpr uint8_t variable = 2;
inline constexpr uint8_t mask = 0x03;
}  // namespace font_pitch

namespace font_family {
inline constexpr uint8_t dont_care = 0x00;
inline constexpr uint8_t roman = 0x10;
inline constexpr uint8_t swiss = 0x20;
inline constexpr uint8_t modern = 0x30;
inline constexpr uint8_t script = 0x40;
inline constexpr uint8_t decorative = 0x50;
inline constexpr uint8_t mask = 0xF0;
}  // namespace font_family

namespace font_weight {
inline constexpr int32_t dont_care = 0;
inline constexpr int32_t normal = 400;
inline constexpr int32_t bold = 700;
inline constexpr int32_t heavy = 900;
}  // namespace font_weight

// The low bits of a text metric's pitch and family (TMPF_...). Windows names the first "fixed pitch", yet it is set
// for fonts of variable pitch; the name here says what it means.
namespace metric_pitch {
inline constexpr uint8_t variable = 0x01;
inline constexpr uint8_t vector = 0x02;
inline constexpr uint8_t truetype = 0x04;
}  // namespace metric_pitch

// A face name holds at most this many characters, as in a LOGFONT.
inline constexpr size_t max_face_name = 31;

// What CreateFontIndirect is given. A negative height is the character height (the em), a positive one the cell
// height (ascent + descent), 0 the system font's cell. Escapement, orientation and the precisions are kept but
// change nothing: text runs left to right, and every face is drawn the same way.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;  // the average character width, 0 for the face's own proportions
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = font_weight::dont_care;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    uint8_t char_set = char_set::ansi;
    uint8_t out_precision = 0;
    uint8_t clip_precision = 0;
    uint8_t quality = 0;
    uint8_t pitch_and_family = 0;
    std::string face_name;

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// GetTextMetrics.
struct TextMetrics {
    int32_t height = 0;  // the cell: ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internal_leading = 0;  // the cell less the em
    int32_t external_leading = 0;  // the space the face asks for between cells
    int32_t ave_char_width = 0;
    int32_t max_char_width = 0;
    int32_t weight = 0;
    int32_t overhang = 0;
    int32_t digitized_aspect_x = 96;
    int32_t digitized_aspect_y = 96;
    uint8_t first_char = 0;
    uint8_t last_char = 0;
    uint8_t default_char = 0;
    uint8_t break_char = 0;
    bool italic = false;
    bool underlined = false;
    bool struck_out = false;
    uint8_t pitch_and_family = 0;  // metric_pitch bits, then the family
    uint8_t char_set = 0;

    friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

// The part of GetOutlineTextMetrics that outline faces answer, in pixels; y grows upwards from the baseline.
struct OutlineMetrics {
    int32_t em_square = 0;  // design units an em
    int32_t ascent = 0;
    int32_t descent = 0;  // negative
    int32_t line_gap = 0;
    Rect font_box;  // left, top (the highest point), right, bottom (the lowest, negative)
    int32_t underscore_size = 0;
    int32_t underscore_position = 0;  // negative below the baseline
    int32_t strikeout_size = 0;
    int32_t strikeout_position = 0;
};

// A face as the font list knows it (EnumFontFamilies for one name).
struct FaceFamily {
    std::string name;
    uint8_t pitch_and_family = 0;  // font_pitch and font_family bits, as a LOGFONT holds them
    uint8_t char_set = char_set::ansi;
    bool outline = false;  // TrueType-like: scalable, with outline metrics
};

// Where underline and strike-out are drawn: the first row counted down from the baseline row (the first row
// below the glyphs' feet), and the number of rows.
struct TextLines {
    int32_t underline_offset = 0;
    int32_t underline_rows = 1;
    int32_t strikeout_offset = 0;  // negative: above the baseline
    int32_t strikeout_rows = 1;
};

class GlyphSet;
struct FaceChoice;

class Font {
public:
    explicit Font(LogFont log_font);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False when no face at all could be had; such a font measures nothing and draws nothing.
    bool usable() const { return glyphs_ != nullptr; }
    const LogFont& log_font() const { return log_font_; }
    const TextMetrics& metrics() const { return metrics_; }
    std::optional<OutlineMetrics> outline_metrics() const;
    const TextLines& lines() const { return lines_; }
    // GetTextFace: the name of the face the font was matched to.
    const std::string& face_name() const { return face_name_; }

    // Whole-pixel advances (GetCharWidth) and the width of a text with `extra` added after every character.
    int32_t char_width(uint8_t code) const;
    int32_t text_width(std::string_view text, int32_t extra = 0) const;
    Size text_extent(std::string_view text, int32_t extra = 0) const;

    GlyphSet* glyphs() const { return glyphs_.get(); }

private:
    LogFont log_font_;
    std::string face_name_;
    std::shared_ptr<GlyphSet> glyphs_;
    TextMetrics metrics_;
    std::optional<OutlineMetrics> outline_;
    TextLines lines_;
};

// Stock fonts (GetStockObject), with the Windows numbers; the system font is every context's first font.
enum class StockFont : uint8_t { system = 13 };

// CreateFontIndirect: none only when this machine has no face to draw with at all.
FontId create_font(const LogFont& log_font);
// DeleteObject: false for an id that names no font; a stock font is left alone and answers true.
bool delete_font(FontId font);
FontId stock_font(StockFont which);
const Font* find_font(FontId font);
// The font a context draws with when `font` is selected: the system font for none or a deleted font.
const Font* font_or_system(FontId font);

// The face of this name, when this machine has one or the substitution table knows it; names compare ignoring case.
std::optional<FaceFamily> find_face_family(std::string_view face_name);

}  // namespace qs::gfx
