// FreeType at the edge: faces are opened once, each glyph set has a FreeType size object of its own on its face,
// and glyphs are loaded hinted for monochrome output, the way the screens of the pieces' time drew text.
#include "platform/gfx/glyph_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/gfx/font.h"
#include "platform/os/codepage.h"

namespace qs::gfx {

namespace {

// The letter frequencies by which the character width of a Latin face is averaged (lower case, then the space),
// in thousandths: the average that the first versions of the OS/2 table define and that old faces carry.
constexpr std::array<int32_t, 27> average_weights{64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                                  56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

// About 11 degrees, the slant that a face without an italic is given.
constexpr FT_Fixed synthetic_shear = 0x3333;

// Panose family kinds and serif styles.
constexpr uint8_t panose_latin_text = 2;
constexpr uint8_t panose_latin_script = 3;
constexpr uint8_t panose_latin_decorative = 4;
constexpr uint8_t panose_latin_pictorial = 5;
constexpr uint8_t panose_first_sans_serif = 11;
// Bit 31 of the first code page range in the OS/2 table, which marks a symbol character set.
constexpr uint32_t symbol_code_page_bit = 0x80000000;

// A size at which unused sets are dropped, not a hard limit: sets still held elsewhere stay in the
// list beyond it.
constexpr size_t glyph_sets_kept = 48;

// Turns FreeType's 26.6 fixed point, 64 units to a pixel, into whole pixels. Adding 32 before the
// shift rounds halves up, so 607 gives 9 and 608 gives 10.
int32_t round_26_6(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

}  // namespace

// Owns one open FT_Face, with its design measurements and a table from byte codes to glyph
// indexes. The glyph sets of a face share this object, and with it the face's current charmap,
// active size and single glyph slot, so whatever a load leaves in the slot must be read before the
// next load.
class LoadedFace {
public:
    // read_design goes first, because map_codes consults the mapping it chose and fills in the
    // average and maximum widths it left at zero or below.
    explicit LoadedFace(FT_Face face) : face_(face) {
        read_design();
        map_codes();
    }
    ~LoadedFace() { FT_Done_Face(face_); }
    LoadedFace(const LoadedFace&) = delete;
    LoadedFace& operator=(const LoadedFace&) = delete;

    FT_Face face() const { return face_; }
    const FaceDesign& design() const { return design_; }
    FT_UInt glyph_index(uint8_t code) const { return glyph_indexes_[code]; }

private:
    void read_design();
    void map_codes();
    FT_UInt index_in(FT_Encoding encoding, FT_ULong code) const;
    int32_t design_advance(FT_UInt index) const;
    int32_t weighted_average_width() const;

    FT_Face face_;
    FaceDesign design_;
    std::array<FT_UInt, 256> glyph_indexes_{};
};

// Works in font units and in layers: FreeType's own face record gives a value for nearly
// everything, the OS/2 table then overrides what it states usably, and the last steps replace
// heights and thicknesses that are still not positive.
void LoadedFace::read_design() {
    FaceDesign& d = design_;
    d.scalable = FT_IS_SCALABLE(face_);
    // A face that is not scalable can report 0 here; 1000 keeps the fractions of the em below from
    // all becoming zero.
    d.units_per_em = face_->units_per_EM > 0 ? face_->units_per_EM : 1000;
    d.fixed_pitch = FT_IS_FIXED_WIDTH(face_);
    d.italic = (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    d.weight = (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 700 : 400;
    d.typo_ascent = face_->ascender;
    d.typo_descent = face_->descender;
    d.win_ascent = face_->ascender;
    // The sign is turned: FreeType's descender is negative below the baseline, while win_descent
    // is a distance, so -434 becomes 434. typo_descent keeps the negative form.
    d.win_descent = -face_->descender;
    d.max_advance = face_->max_advance_width;
    d.underline_thickness = face_->underline_thickness;
    // FreeType gives the middle of the underline; GDI works with its top.
    d.underline_position = face_->underline_position + face_->underline_thickness / 2;
    d.strikeout_thickness = face_->underline_thickness;
    d.strikeout_position = d.units_per_em / 4 + face_->underline_thickness / 2;
    d.box_left = static_cast<int32_t>(face_->bbox.xMin);
    d.box_bottom = static_cast<int32_t>(face_->bbox.yMin);
    d.box_right = static_cast<int32_t>(face_->bbox.xMax);
    d.box_top = static_cast<int32_t>(face_->bbox.yMax);

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    uint8_t panose_kind = 0;
    uint8_t panose_serif = 0;
    // FreeType marks a missing OS/2 table with version 0xFFFF, so a pointer that is not null is
    // not enough.
    if (os2 != nullptr && os2->version != 0xFFFF) {
        // Both heights are taken or neither, so that the cell never mixes the OS/2 table with
        // FreeType's ascender and descender.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            d.win_ascent = os2->usWinAscent;
            d.win_descent = os2->usWinDescent;
        }
        d.typo_ascent = os2->sTypoAscender;
        d.typo_descent = os2->sTypoDescender;
        d.typo_line_gap = os2->sTypoLineGap;
        if (os2->usWeightClass >= 100 && os2->usWeightClass <= 1000) d.weight = os2->usWeightClass;
        if (os2->yStrikeoutSize > 0) {
            d.strikeout_position = os2->yStrikeoutPosition;
            d.strikeout_thickness = os2->yStrikeoutSize;
        }
        d.average_width = os2->xAvgCharWidth;
        panose_kind = os2->panose[0];
        panose_serif = os2->panose[1];
        if ((os2->ulCodePageRange1 & symbol_code_page_bit) != 0 || panose_kind == panose_latin_pictorial) {
            d.mapping = CodeMapping::symbol;
        }
    }
    // The leading GDI puts between lines: what the horizontal header's gap adds beyond the cell.
    if (hhea != nullptr) {
        const int32_t cell = d.win_ascent + d.win_descent;
        const int32_t typographic = hhea->Ascender - hhea->Descender;
        // With a gap of 100, a cell of 2200 and a typographic height of 2150, the cell already
        // covers 50 of the gap and 50 remain. A cell that covers the whole gap gives 0, never a
        // negative leading.
        d.line_gap = std::max(0, hhea->Line_Gap - (cell - typographic));
    }
    // Splits the em four to one when no usable heights were found: 1000 units give 800 above the
    // baseline and 200 below.
    if (d.win_ascent + d.win_descent <= 0) {
        d.win_ascent = d.units_per_em * 4 / 5;
        d.win_descent = d.units_per_em - d.win_ascent;
    }
    if (d.underline_thickness <= 0) d.underline_thickness = d.units_per_em / 20;
    if (d.strikeout_thickness <= 0) d.strikeout_thickness = d.underline_thickness;

    // Fixed pitch is tested before Panose, so a monospaced face is modern whatever its serifs. For
    // text faces a serif style of 11 or more gives swiss, 2 to 10 gives roman, and 0 or 1 says
    // nothing and gives 0.
    if (d.fixed_pitch) {
        d.family = font_family::modern;
    } else if (panose_kind == panose_latin_text) {
        d.family = panose_serif >= panose_first_sans_serif ? font_family::swiss
                   : panose_serif >= 2                     ? font_family::roman
                                                           : 0;
    } else if (panose_kind == panose_latin_script) {
        d.family = font_family::script;
    } else if (panose_kind == panose_latin_decorative || panose_kind == panose_latin_pictorial) {
        d.family = font_family::decorative;
    }
}

// Tries each charmap of the encoding until one knows the code, since a face may carry several. It
// leaves the last charmap tried selected on the face, so callers cannot rely on the current one. 0
// means not found, which is also the index of the missing-character glyph.
FT_UInt LoadedFace::index_in(FT_Encoding encoding, FT_ULong code) const {
    for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
        if (face_->charmaps[i]->encoding != encoding) continue;
        if (FT_Set_Charmap(face_, face_->charmaps[i]) != 0) continue;
        if (const FT_UInt index = FT_Get_Char_Index(face_, code); index != 0) return index;
    }
    return 0;
}

void LoadedFace::map_codes() {
    // A face whose Unicode map has no Latin capital A but that has another map is a symbol face too.
    auto has_map = [&](FT_Encoding encoding) {
        for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
            if (face_->charmaps[i]->encoding == encoding) return true;
        }
        return false;
    };
    const bool has_symbol_map = has_map(FT_ENCODING_MS_SYMBOL);
    const bool has_unicode_map = has_map(FT_ENCODING_UNICODE);
    // This only ever switches the mapping to symbol; a choice that read_design made from the OS/2
    // table stands.
    if (has_symbol_map || (index_in(FT_ENCODING_UNICODE, 'A') == 0 && index_in(FT_ENCODING_ADOBE_CUSTOM, 'A') != 0)) {
        design_.mapping = CodeMapping::symbol;
    }
    for (int code = 0; code < 256; ++code) {
        FT_UInt index = 0;
        if (design_.mapping == CodeMapping::symbol) {
            // Symbol faces keep their glyphs at the bytes themselves, or in the private area that begins at F000.
            const FT_ULong private_code = 0xF000 | static_cast<FT_ULong>(code);
            // The first hit wins. Code 0x41 is looked up as F041 and then 41 in the symbol map, as
            // 41 in the Adobe custom map, and last as 41 and F041 in the Unicode map.
            for (const auto& [encoding, at] :
                 {std::pair{FT_ENCODING_MS_SYMBOL, private_code}, std::pair{FT_ENCODING_MS_SYMBOL, FT_ULong(code)},
                  std::pair{FT_ENCODING_ADOBE_CUSTOM, FT_ULong(code)}, std::pair{FT_ENCODING_UNICODE, FT_ULong(code)},
                  std::pair{FT_ENCODING_UNICODE, private_code}}) {
                if ((index = index_in(encoding, at)) != 0) break;
            }
        } else if (has_unicode_map) {
            index = index_in(FT_ENCODING_UNICODE, os::code_point_of(static_cast<uint8_t>(code)));
        } else if (face_->num_charmaps > 0 && FT_Set_Charmap(face_, face_->charmaps[0]) == 0) {
            index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
        }
        glyph_indexes_[static_cast<size_t>(code)] = index;
    }
    // The index table must be complete by now, as the averaging reads it. For windows_1252 faces
    // the computed average replaces the OS/2 figure; a symbol face keeps its own figure if that is
    // positive.
    if (design_.average_width <= 0 || design_.mapping == CodeMapping::windows_1252) {
        if (const int32_t average = weighted_average_width(); average > 0) design_.average_width = average;
    }
    if (design_.max_advance <= 0) {
        for (int code = 0; code < 256; ++code) {
            design_.max_advance = std::max(design_.max_advance, design_advance(glyph_indexes_[code]));
        }
    }
}

// Loads unscaled, so the advance comes back in font units and no active size is needed. It
// overwrites the face's glyph slot, and a glyph that fails to load counts as 0.
int32_t LoadedFace::design_advance(FT_UInt index) const {
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0;
    return static_cast<int32_t>(face_->glyph->advance.x);
}

// The frequency-weighted width of the lower-case letters and the space, or when a face lacks one of them the plain
// average of every character it has.
int32_t LoadedFace::weighted_average_width() const {
    int64_t weighted = 0;
    bool complete = true;
    for (size_t i = 0; i < average_weights.size(); ++i) {
        const auto code = static_cast<uint8_t>(i < 26 ? 'a' + i : ' ');
        if (glyph_indexes_[code] == 0) complete = false;
        weighted += int64_t{average_weights[i]} * design_advance(glyph_indexes_[code]);
    }
    // The weights add up to 1000, so dividing by that gives the mean: if every letter and the
    // space were 500 units wide, the result would be 500.
    if (complete && design_.mapping == CodeMapping::windows_1252) return static_cast<int32_t>(weighted / 1000);
    int64_t sum = 0;
    int32_t count = 0;
    for (int code = 0x20; code < 256; ++code) {
        const FT_UInt index = glyph_indexes_[static_cast<size_t>(code)];
        if (index == 0) continue;
        // Glyphs without an advance are left out of both the sum and the count, so they do not
        // pull the average down.
        if (const int32_t advance = design_advance(index); advance > 0) {
            sum += advance;
            ++count;
        }
    }
    return count > 0 ? static_cast<int32_t>(sum / count) : 0;
}

namespace {

struct FaceEntry {
    FaceFile file;
    std::shared_ptr<LoadedFace> face;  // none when the file could not be read
};

// Everything this code keeps between calls. Faces are never removed from the list, so a face that
// was opened stays open; glyph sets can be dropped by glyph_set.
struct FreeTypeState {
    FT_Library library = nullptr;
    bool failed = false;
    std::vector<FaceEntry> faces;
    std::vector<std::shared_ptr<GlyphSet>> sets;
};

// Never destroyed: fonts in static tables may still hold glyph sets when the program ends.
FreeTypeState& state() {
    static auto* state = new FreeTypeState;
    return *state;
}

// A file that cannot be opened is recorded as well, with a null face, so later requests get the
// same answer without another attempt. The failed flag does the same for the library itself.
std::shared_ptr<LoadedFace> loaded_face(const FaceFile& file) {
    FreeTypeState& s = state();
    for (const FaceEntry& entry : s.faces) {
        if (entry.file == file) return entry.face;
    }
    if (s.library == nullptr && !s.failed && FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        s.failed = true;
    }
    std::shared_ptr<LoadedFace> face;
    FT_Face ft_face = nullptr;
    if (s.library != nullptr && FT_New_Face(s.library, file.path.c_str(), file.index, &ft_face) == 0) {
        face = std::make_shared<LoadedFace>(ft_face);
    }
    s.faces.push_back({file, face});
    return face;
}

}  // namespace

// A size belongs to its face, so it has to be released while that face is still open.
struct GlyphSet::SizeHandle {
    FT_Size size = nullptr;
    ~SizeHandle() {
        if (size != nullptr) FT_Done_Size(size);
    }
};

namespace {

// A pixels_x of 0 or less means the same as the height, so 0 by 12 becomes 12 by 12. The height is
// clamped first because the width may copy it.
GlyphStyle normalized(GlyphStyle style) {
    style.pixels_y = std::clamp(style.pixels_y, 1, max_pixels_per_em);
    style.pixels_x = std::clamp(style.pixels_x > 0 ? style.pixels_x : style.pixels_y, 1, max_pixels_per_em);
    return style;
}

}  // namespace

GlyphSet::GlyphSet(std::shared_ptr<LoadedFace> face, GlyphStyle style)
    : face_(std::move(face)), style_(normalized(style)), size_(std::make_unique<SizeHandle>()) {
    FT_Face ft = face_->face();
    // FT_Set_Pixel_Sizes works on the face's active size, so the new one must be activated first
    // or another set's size would be changed. On failure size_->size ends up null, and render then
    // yields empty images.
    if (FT_New_Size(ft, &size_->size) == 0 && FT_Activate_Size(size_->size) == 0) {
        if (FT_Set_Pixel_Sizes(ft, static_cast<FT_UInt>(style_.pixels_x), static_cast<FT_UInt>(style_.pixels_y)) != 0) {
            FT_Done_Size(std::exchange(size_->size, nullptr));
        }
    } else {
        size_->size = nullptr;
    }
}

GlyphSet::~GlyphSet() = default;

const FaceDesign& GlyphSet::design() const { return face_->design(); }

// Renders on first use and afterwards answers from the stored image. A failed render is marked
// ready too, so it stays as it is and is not tried again.
const GlyphImage& GlyphSet::glyph(uint8_t code) {
    GlyphImage& image = glyphs_[code];
    if (!ready_[code]) {
        render(code, image);
        ready_[code] = true;
        ++rendered_;
    }
    return image;
}

void GlyphSet::render(uint8_t code, GlyphImage& image) {
    image = {};
    FT_Face ft = face_->face();
    // Other glyph sets on the same face activate their own sizes, so this one is activated again
    // before every load.
    if (size_->size == nullptr || FT_Activate_Size(size_->size) != 0) return;
    // A character the face lacks is drawn as the face's missing-character glyph.
    if (FT_Load_Glyph(ft, face_->glyph_index(code), FT_LOAD_TARGET_MONO) != 0 &&
        FT_Load_Glyph(ft, 0, FT_LOAD_TARGET_MONO) != 0) {
        return;
    }
    FT_GlyphSlot slot = ft->glyph;
    // Taken before the outline is slanted and before rendering, so a slanted face keeps its
    // upright spacing and a glyph that fails to render still moves the text along.
    image.advance = std::max(0, round_26_6(slot->advance.x));
    if (style_.slant && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Moves each point right by about a fifth of its height: 10 pixels above the baseline
        // shifts 2, the baseline stays put, and descenders move left. Glyphs that are already
        // bitmaps are not slanted.
        FT_Matrix shear{0x10000, synthetic_shear, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;

    const FT_Bitmap& source = slot->bitmap;
    const int32_t grow = style_.embolden ? 1 : 0;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    // Emboldening smears the ink one pixel to the right, so an inked glyph gains a column. A blank
    // one such as the space gains none, yet its advance still grows by one like the others.
    image.width = static_cast<int32_t>(source.width) + (source.width > 0 ? grow : 0);
    image.height = static_cast<int32_t>(source.rows);
    // Rows are packed to whole bytes, so 9 pixels take 2. FreeType's own pitch may include
    // padding, which is why the rows are copied pixel by pixel and not as one block.
    image.pitch = (image.width + 7) / 8;
    image.advance += grow;
    image.bits.assign(static_cast<size_t>(image.pitch) * static_cast<size_t>(image.height), 0);
    for (int32_t y = 0; y < image.height; ++y) {
        const unsigned char* row = source.buffer + static_cast<ptrdiff_t>(y) * source.pitch;
        uint8_t* out = image.bits.data() + static_cast<size_t>(y * image.pitch);
        for (int32_t x = 0; x < static_cast<int32_t>(source.width); ++x) {
            const bool ink = source.pixel_mode == FT_PIXEL_MODE_MONO   ? (row[x / 8] >> (7 - x % 8) & 1) != 0
                             : source.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] >= 128
                                                                       : false;
            if (!ink) continue;
            // The smear can cross a byte: with grow at 1, x = 7 sets 0x01 in the first byte and
            // 0x80 in the second. The column added to the width keeps this within the row.
            for (int32_t dx = 0; dx <= grow; ++dx) out[(x + dx) / 8] |= static_cast<uint8_t>(0x80 >> ((x + dx) % 8));
        }
    }
}

// The pointer stays valid after the local share is gone, because the face list keeps its own.
const FaceDesign* face_design(const FaceFile& file) {
    const std::shared_ptr<LoadedFace> face = loaded_face(file);
    return face ? &face->design() : nullptr;
}

// Returns null when the file cannot be opened or the face is not scalable. Equal requests share
// one set, and with it the glyphs already rendered.
std::shared_ptr<GlyphSet> glyph_set(const FaceFile& file, const GlyphStyle& wanted) {
    const std::shared_ptr<LoadedFace> face = loaded_face(file);
    if (!face || !face->design().scalable) return nullptr;
    // Kept sets hold the normalized style, so the request must be normalized before comparing, or
    // a width of 0 would never match.
    const GlyphStyle style = normalized(wanted);
    FreeTypeState& s = state();
    for (const auto& kept : s.sets) {
        // Each loaded face has one design object, so equal addresses mean the same face.
        if (kept->style() == style && &kept->design() == &face->design()) return kept;
    }
    auto set = std::make_shared<GlyphSet>(face, style);
    if (s.sets.size() >= glyph_sets_kept) {
        // A use count of 1 means only this list holds the set. All such sets go at once, and the
        // new one is added afterwards so that it is not among them.
        std::erase_if(s.sets, [](const std::shared_ptr<GlyphSet>& kept) { return kept.use_count() == 1; });
    }
    s.sets.push_back(set);
    return set;
}

}  // namespace qs::gfx
