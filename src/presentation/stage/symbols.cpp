/*
 * Draws the program's small bitmaps by number onto a device context. Each drawing call has
 * sym_load_bitmap pick the bitmap for the context's depth, then copies it from a temporary memory
 * context with a raster operation. The masked forms look up a mask as well and use it to keep the
 * screen around the symbol, and the hot-spot forms shift the position and draw masked. A missing
 * bitmap draws nothing.
 */
#include "presentation/stage/symbols.h"

#include <array>

#include "presentation/stage/program_artwork.h"

namespace qs {

namespace {

constexpr int32_t deep_variant_offset = 2000;    // screens of 8 bits or more
constexpr int32_t colour_variant_offset = 1000;  // screens of more than 3 bits
constexpr int32_t first_hot_spot_symbol = 51;

// Shifts bind tighter than |, so (13, 17) packs to 13 | 544 = 557. Both coordinates must lie in 0
// to 31, or they run into each other's bits.
constexpr uint16_t hot_spot_word(int32_t x, int32_t y) { return static_cast<uint16_t>(x | y << 5); }
// One word a symbol from 51 on: x in bits 0-4, y in bits 5-9.
constexpr std::array<uint16_t, 4> hot_spots{hot_spot_word(13, 17), hot_spot_word(3, 3), hot_spot_word(3, 3),
                                            hot_spot_word(10, 4)};

gfx::RasterOp operation_of(SymbolMode mode) {
    switch (mode) {
        case SymbolMode::and_screen: return gfx::rop::srcand;
        case SymbolMode::merge_paint: return gfx::rop::mergepaint;
        case SymbolMode::exclusive_nor: return gfx::rop::source_xnor_destination;
        default: return gfx::rop::srccopy;
    }
}

// A memory context holding a bitmap, compatible with the one drawn on.
gfx::DeviceContext holding(const gfx::DeviceContext& dc, std::shared_ptr<gfx::Bitmap> bitmap) {
    gfx::DeviceContext source = gfx::DeviceContext::compatible_with(dc);
    (void)source.select_bitmap(std::move(bitmap));
    return source;
}

bool blit(gfx::DeviceContext& dc, std::shared_ptr<gfx::Bitmap> bitmap, Point at, gfx::RasterOp op) {
    // Taken before the move below, which leaves `bitmap` empty.
    const Size size = bitmap->size();
    const gfx::DeviceContext source = holding(dc, std::move(bitmap));
    return dc.bit_blt(at, size, &source, {}, op);
}

bool stretch(gfx::DeviceContext& dc, std::shared_ptr<gfx::Bitmap> bitmap, const Rect& destination,
             const Rect& source_area, gfx::RasterOp op) {
    const gfx::DeviceContext source = holding(dc, std::move(bitmap));
    return dc.stretch_blt(destination.top_left(), destination.size(), &source, source_area.top_left(),
                          source_area.size(), op);
}

// A monochrome mask draws black where the symbol is and white where it is clear, whatever the context's colours.
class MaskColours {
public:
    // The setters return the colours they replace; the destructor puts these back, so the caller's
    // colours hold again after the mask.
    explicit MaskColours(gfx::DeviceContext& dc)
        : dc_(dc), text_(dc.set_text_color(colors::black)), background_(dc.set_background_color(colors::white)) {}
    MaskColours(const MaskColours&) = delete;
    MaskColours& operator=(const MaskColours&) = delete;
    ~MaskColours() {
        (void)dc_.set_text_color(text_);
        (void)dc_.set_background_color(background_);
    }

private:
    gfx::DeviceContext& dc_;
    ColorRef text_;
    ColorRef background_;
};

}  // namespace

// Each lookup that finds nothing falls through to the next: at 24 bits, id 551 tries 2551, 1551
// and 551; at 4 bits, 1551 and 551. The result is null when the last one fails too.
std::shared_ptr<gfx::Bitmap> sym_load_bitmap(const gfx::DeviceContext& dc, int32_t id) {
    const int32_t depth = dc.bits_per_pixel();
    if (depth >= 8) {
        if (auto bitmap = art_bitmap(id + deep_variant_offset)) return bitmap;
    }
    if (depth > 3) {
        if (auto bitmap = art_bitmap(id + colour_variant_offset)) return bitmap;
    }
    return art_bitmap(id);
}

Size sym_get_size(const gfx::DeviceContext& dc, int32_t id) {
    const auto bitmap = sym_load_bitmap(dc, id);
    return bitmap ? bitmap->size() : Size{};
}

bool sym_blit(gfx::DeviceContext& dc, int32_t id, Point at, SymbolMode mode) {
    auto bitmap = sym_load_bitmap(dc, id);
    return bitmap && blit(dc, std::move(bitmap), at, operation_of(mode));
}

bool sym_stretch(gfx::DeviceContext& dc, int32_t id, const Rect& destination, const Rect& source, SymbolMode mode) {
    auto bitmap = sym_load_bitmap(dc, id);
    return bitmap && stretch(dc, std::move(bitmap), destination, source, operation_of(mode));
}

bool sym_blit_masked(gfx::DeviceContext& dc, int32_t id, Point at, SymbolMode mode) {
    auto bitmap = sym_load_bitmap(dc, id);
    if (!bitmap) return false;
    // The mask goes by the plain id, whichever depth variant was loaded: 551 and its variants
    // share mask 3551.
    auto mask = art_bitmap(id + artwork_mask_offset);
    // Only this path uses the mode; with a mask, the three passes below fix the result.
    if (!mask) return blit(dc, std::move(bitmap), at, operation_of(mode));
    // Inverting twice leaves the screen where the mask is white; where it is black the second pass leaves the
    // symbol alone.
    bool drawn = blit(dc, bitmap, at, gfx::rop::srcinvert);
    {
        // The block ends before the last pass, so both inversions run under the caller's colours.
        // They must match to cancel out, and sym_draw_colored needs its ink there.
        const MaskColours colours(dc);
        drawn = blit(dc, std::move(mask), at, gfx::rop::srcand) && drawn;
    }
    return blit(dc, std::move(bitmap), at, gfx::rop::srcinvert) && drawn;
}

bool sym_stretch_masked(gfx::DeviceContext& dc, int32_t id, const Rect& destination, const Rect& source,
                        SymbolMode mode) {
    auto bitmap = sym_load_bitmap(dc, id);
    if (!bitmap) return false;
    if (auto mask = art_bitmap(id + artwork_mask_offset)) {
        // The symbol's place goes white, so that it can be combined with the screen there alone.
        const MaskColours colours(dc);
        (void)stretch(dc, std::move(mask), destination, source, gfx::rop::mergepaint);
    }
    // Over the whitened place, and_screen gives white AND symbol, which is the symbol itself.
    // Around it the mode still applies to the bitmap's own pixels.
    return stretch(dc, std::move(bitmap), destination, source, operation_of(mode));
}

// Takes the symbol's number, not its bitmap id. Symbol 51 has word 557: the low five bits give 13
// and the next five 17. Numbers 50 and 55 fall outside the table and give (0, 0).
Point sym_hot_spot(int32_t n) {
    const int32_t index = n - first_hot_spot_symbol;
    if (index < 0 || index >= static_cast<int32_t>(hot_spots.size())) return {};
    const uint16_t word = hot_spots[static_cast<size_t>(index)];
    return {word & 0x1F, word >> 5 & 0x1F};
}

// Symbol 51 at (100, 100) is bitmap 551 with its corner at (87, 83).
void sym_draw_at_hotspot(gfx::DeviceContext& dc, int32_t n, Point at) {
    (void)sym_blit_masked(dc, symbol_bitmap_base + n, at - sym_hot_spot(n), SymbolMode::copy);
}

// The ink is set as the text colour before drawing; the mask pass replaces it for its own length
// only.
void sym_draw_colored(gfx::DeviceContext& dc, int32_t n, ColorRef ink, Point at) {
    const ColorRef text = dc.set_text_color(ink);
    const ColorRef background = dc.set_background_color(colors::white);
    sym_draw_at_hotspot(dc, n, at);
    (void)dc.set_text_color(text);
    (void)dc.set_background_color(background);
}

}  // namespace qs
