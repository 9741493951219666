// Fonts: a face chosen by the catalog, scaled as GDI scales TrueType faces (the em for a negative height, the cell
// for a positive one), measured in whole pixels, and kept in the font table under 32-bit ids.
#include "platform/gfx/font.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/font_catalog.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/glyph_set.h"

namespace qs::gfx {

namespace {

// The character range every font reports: Windows-1252 text from the first control code GDI lists to the end.
constexpr uint8_t first_reported_char = 0x1E;
constexpr uint8_t default_reported_char = 0x1F;
constexpr uint8_t break_reported_char = 0x20;

// The cell of a font whose LOGFONT leaves the height at 0.
constexpr int32_t default_cell = 16;

// a x b / c, rounded half away from zero; c > 0.
int32_t scaled(int64_t a, int64_t b, int64_t c) {
    // The factors are widened to 64 bits before they are multiplied, since pixels times design
    // units can pass the 32-bit range.
    const int64_t product = a * b;
    // Adding half the divisor rounds, and doubling keeps that half whole for an odd c. Integer
    // division cuts towards zero, so a negative product is negated, rounded and negated back: 5 x
    // 1 / 2 gives 3, and -5 x 1 / 2 gives -3.
    const int64_t rounded = product >= 0 ? (2 * product + c) / (2 * c) : -((-2 * product + c) / (2 * c));
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

int32_t magnitude(int32_t value) {
    // Widening first gives INT32_MIN an absolute value that fits; the cap then bounds what a
    // caller can ask for.
    return static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{value}), max_pixels_per_em));
}

}  // namespace

// Each early return leaves glyphs_ null, which is what usable() tests, and the metrics at their
// defaults.
Font::Font(LogFont log_font) : log_font_(std::move(log_font)) {
    if (log_font_.face_name.size() > max_face_name) log_font_.face_name.resize(max_face_name);
    const std::optional<FaceChoice> choice = choose_face(log_font_);
    if (!choice) return;
    const FaceDesign* design = face_design(choice->file);
    if (design == nullptr) return;
    const FaceDesign& d = *design;
    const int32_t cell_units = d.win_ascent + d.win_descent;

    // The em and the split of the cell between ascent and descent.
    int32_t em = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    // A face's fixed cell wins over any requested height. A negative height yields 0 here, which
    // selects the em branch below.
    const int32_t cell = choice->fixed_cell > 0  ? choice->fixed_cell
                         : log_font_.height == 0 ? default_cell
                         : log_font_.height > 0  ? magnitude(log_font_.height)
                                                 : 0;
    if (cell > 0) {
        // With 2000 units an em, an ascent of 1800 and a descent of 600, a cell of 16 gives an em
        // of 13, an ascent of 12 and a descent of 4.
        em = std::clamp(scaled(cell, d.units_per_em, cell_units), 1, max_pixels_per_em);
        ascent = scaled(d.win_ascent, cell, cell_units);
        // Taken as the remainder, so that the two add up to exactly the cell; a cell of 5 split
        // evenly would otherwise round to 3 and 3.
        descent = cell - ascent;
    } else {
        em = std::max(1, magnitude(log_font_.height));
        ascent = scaled(d.win_ascent, em, d.units_per_em);
        descent = scaled(d.win_descent, em, d.units_per_em);
    }
    // This becomes a divisor below, so it must not be 0.
    const int32_t natural_average = std::max(1, d.average_width);
    // A requested width sets the horizontal em apart from the vertical one, stretching or
    // narrowing the glyphs. If the average is 1000 of 2000 units, a width of 8 gives 16 pixels
    // across whatever the height.
    const int32_t em_x =
        log_font_.width == 0
            ? em
            : std::clamp(scaled(magnitude(log_font_.width), d.units_per_em, natural_average), 1, max_pixels_per_em);

    glyphs_ = glyph_set(choice->file,
                        {.pixels_x = em_x, .pixels_y = em, .embolden = choice->embolden, .slant = choice->slant});
    if (!glyphs_) return;
    face_name_ = choice->name;
    // Emboldening counts as one more pixel of width in the average and maximum, even when the
    // average was requested outright.
    const int32_t bolder = choice->embolden ? 1 : 0;

    TextMetrics& m = metrics_;
    m.ascent = ascent;
    m.descent = descent;
    m.height = ascent + descent;
    // A face whose ascent and descent add up to less than its em would give a negative leading, so
    // it stops at 0.
    m.internal_leading = std::max(0, m.height - em);
    m.external_leading = scaled(d.line_gap, em, d.units_per_em);
    m.ave_char_width =
        (log_font_.width != 0 ? magnitude(log_font_.width) : scaled(d.average_width, em_x, d.units_per_em)) + bolder;
    m.max_char_width = scaled(d.max_advance, em_x, d.units_per_em) + bolder;
    m.weight = choice->weight;
    m.italic = log_font_.italic;
    m.underlined = log_font_.underline;
    m.struck_out = log_font_.strike_out;
    m.first_char = first_reported_char;
    m.last_char = 0xFF;
    m.default_char = default_reported_char;
    m.break_char = break_reported_char;
    m.char_set = choice->char_set;
    const bool fixed = (choice->pitch_and_family & font_pitch::mask) == font_pitch::fixed;
    // The variable bit is the reverse of the LOGFONT's fixed pitch: a variable swiss outline face
    // goes from 0x22 to 0x27, a fixed modern one from 0x31 to 0x36.
    m.pitch_and_family =
        static_cast<uint8_t>((choice->pitch_and_family & font_family::mask) | (fixed ? 0 : metric_pitch::variable) |
                             (choice->outline ? metric_pitch::vector | metric_pitch::truetype : 0));

    auto pixels = [&](int32_t units) { return scaled(units, em, d.units_per_em); };
    auto pixels_x = [&](int32_t units) { return scaled(units, em_x, d.units_per_em); };
    // Faces the catalog marks as bitmap ones leave this empty, though their glyphs come from a
    // scalable file too.
    if (choice->outline) {
        outline_ = OutlineMetrics{
            .em_square = d.units_per_em,
            .ascent = pixels(d.typo_ascent),
            .descent = pixels(d.typo_descent),
            .line_gap = pixels(d.typo_line_gap),
            .font_box = {pixels_x(d.box_left), pixels(d.box_top), pixels_x(d.box_right), pixels(d.box_bottom)},
            .underscore_size = std::max(1, pixels(d.underline_thickness)),
            .underscore_position = pixels(d.underline_position),
            .strikeout_size = std::max(1, pixels(d.strikeout_thickness)),
            .strikeout_position = pixels(d.strikeout_position),
        };
    }
    // The lines stay inside the cell, however the face places them.
    lines_.underline_rows = std::clamp(pixels(d.underline_thickness), 1, std::max(1, descent));
    // Design units grow upwards and rows count downwards, hence the sign change. A position of -2
    // with a descent of 4 and one row gives offset 2, and 3 is the lowest allowed. The inner max
    // keeps the clamp's bounds in order when the descent is 0.
    lines_.underline_offset =
        std::clamp(-pixels(d.underline_position), 0, std::max(0, descent - lines_.underline_rows));
    lines_.strikeout_rows = std::max(1, pixels(d.strikeout_thickness));
    // The offset is at least the number of rows above the baseline, so the last row ends just
    // above row 0.
    lines_.strikeout_offset =
        -std::clamp(pixels(d.strikeout_position), lines_.strikeout_rows, std::max(lines_.strikeout_rows, ascent));
}

Font::~Font() = default;

std::optional<OutlineMetrics> Font::outline_metrics() const { return outline_; }

int32_t Font::char_width(uint8_t code) const { return glyphs_ ? glyphs_->advance(code) : 0; }

int32_t Font::text_width(std::string_view text, int32_t extra) const {
    if (!glyphs_) return 0;
    int64_t width = 0;
    // The cast keeps codes from 0x80 up from turning negative where char is signed. The extra
    // follows the last character too: three advances of 5 with an extra of 2 make 21.
    for (const char c : text) width += glyphs_->advance(static_cast<uint8_t>(c)) + int64_t{extra};
    return static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

Size Font::text_extent(std::string_view text, int32_t extra) const {
    return {text_width(text, extra), metrics_.height};
}

namespace {

struct FontEntry {
    std::unique_ptr<Font> font;
    bool stock = false;
};

struct FontTable {
    HandleTable<FontId, FontEntry> entries;
    FontId system = FontId::none;
};

FontTable& table() {
    static FontTable fonts;
    return fonts;
}

LogFont system_log_font() {
    LogFont log_font;
    log_font.height = default_cell;
    log_font.weight = font_weight::bold;
    log_font.pitch_and_family = font_pitch::variable | font_family::swiss;
    log_font.face_name = "System";
    return log_font;
}

}  // namespace

FontId create_font(const LogFont& log_font) {
    auto font = std::make_unique<Font>(log_font);
    if (!font->usable()) return FontId::none;
    return table().entries.add(std::make_shared<FontEntry>(FontEntry{std::move(font), false}));
}

bool delete_font(FontId font) {
    FontEntry* entry = table().entries.find(font);
    if (entry == nullptr) return false;
    // A stock font stays in the table, so the id cached in the table's system field remains valid.
    if (!entry->stock) (void)table().entries.remove(font);
    return true;
}

FontId stock_font(StockFont which) {
    FontTable& fonts = table();
    switch (which) {
        case StockFont::system:
            // Made on first use. A failure is not cached, so the next call tries again.
            if (fonts.system == FontId::none) {
                auto font = std::make_unique<Font>(system_log_font());
                if (!font->usable()) return FontId::none;
                fonts.system = fonts.entries.add(std::make_shared<FontEntry>(FontEntry{std::move(font), true}));
            }
            return fonts.system;
    }
    return FontId::none;
}

// The table keeps ownership: the pointer is good only until delete_font removes the entry.
const Font* find_font(FontId font) {
    const FontEntry* entry = table().entries.find(font);
    return entry == nullptr ? nullptr : entry->font.get();
}

// The result is still null when the system font itself cannot be made, so callers must check it.
const Font* font_or_system(FontId font) {
    if (const Font* found = find_font(font); found != nullptr) return found;
    return find_font(stock_font(StockFont::system));
}

}  // namespace qs::gfx
