// The outline faces behind our fonts and the glyphs drawn from them: a face file's design metrics, and one face at
// one pixel size, with the hinted monochrome image and whole-pixel advance of each of its 256 character codes,
// rendered on first use and kept.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qs::gfx {

// Where a face lives: a file, and the face's number within it.
struct FaceFile {
    std::string path;
    int32_t index = 0;

    friend bool operator==(const FaceFile&, const FaceFile&) = default;
};

// How a face's character codes reach its glyphs.
enum class CodeMapping : uint8_t {
    windows_1252,  // bytes are Windows-1252 text, looked up as Unicode
    symbol,        // bytes name the glyphs of a symbol face directly
};

// A face's metrics in its own design units, as GDI would read them from its tables.
struct FaceDesign {
    int32_t units_per_em = 1000;
    int32_t win_ascent = 0;   // above the baseline, the top of the character cell
    int32_t win_descent = 0;  // below it, positive
    int32_t line_gap = 0;     // the external leading
    int32_t typo_ascent = 0;
    int32_t typo_descent = 0;  // negative
    int32_t typo_line_gap = 0;
    int32_t average_width = 0;
    int32_t max_advance = 0;
    int32_t underline_position = 0;  // the top of the underline, negative below the baseline
    int32_t underline_thickness = 0;
    int32_t strikeout_position = 0;  // the top of the stroke, above the baseline
    int32_t strikeout_thickness = 0;
    int32_t box_left = 0, box_bottom = 0, box_right = 0, box_top = 0;
    int32_t weight = 400;
    bool italic = false;
    bool fixed_pitch = false;
    bool scalable = true;
    uint8_t family = 0;  // the FF_ family of the pitch-and-family byte
    CodeMapping mapping = CodeMapping::windows_1252;
};

struct GlyphImage {
    int32_t left = 0;  // of the first column, from the pen position
    int32_t top = 0;   // rows above the baseline to the first row
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;          // bytes a row
    int32_t advance = 0;        // whole pixels
    std::vector<uint8_t> bits;  // leftmost pixel in the highest bit, 1 where there is ink

    bool ink(int32_t x, int32_t y) const {
        const size_t byte = static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x / 8);
        return (bits[byte] >> (7 - x % 8) & 1) != 0;
    }
};

// What changes the look of a face beyond its file and size.
struct GlyphStyle {
    int32_t pixels_x = 0;  // horizontal pixels an em; the vertical count when 0
    int32_t pixels_y = 16;
    bool embolden = false;  // a face with no heavier weight of its own is drawn twice, a pixel apart
    bool slant = false;     // and one with no italic is sheared

    friend bool operator==(const GlyphStyle&, const GlyphStyle&) = default;
};

class LoadedFace;

class GlyphSet {
public:
    GlyphSet(std::shared_ptr<LoadedFace> face, GlyphStyle style);
    ~GlyphSet();
    GlyphSet(const GlyphSet&) = delete;
    GlyphSet& operator=(const GlyphSet&) = delete;

    const GlyphStyle& style() const { return style_; }
    const FaceDesign& design() const;
    const GlyphImage& glyph(uint8_t code);
    int32_t advance(uint8_t code) { return glyph(code).advance; }
    // How many glyphs have been rendered so far.
    size_t rendered() const { return rendered_; }

private:
    void render(uint8_t code, GlyphImage& image);

    std::shared_ptr<LoadedFace> face_;
    GlyphStyle style_;
    struct SizeHandle;
    std::unique_ptr<SizeHandle> size_;
    std::array<GlyphImage, 256> glyphs_;
    std::array<bool, 256> ready_{};
    size_t rendered_ = 0;
};

// The design metrics of a face file; none when FreeType cannot read it.
const FaceDesign* face_design(const FaceFile& file);

// The glyphs of a face at a size and style, shared by every font that asks for the same; none when the file cannot
// be read. Sets nobody holds any more are dropped once more than a few dozen have been made.
std::shared_ptr<GlyphSet> glyph_set(const FaceFile& file, const GlyphStyle& wanted);

// Sizes beyond this are drawn at this size: no screen needs more, and a glyph's image grows with its square.
inline constexpr int32_t max_pixels_per_em = 1024;

}  // namespace qs::gfx
