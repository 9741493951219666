#include "presentation/stage/symbols.h"

#include <gtest/gtest.h>

#include <memory>

namespace qs {
namespace {

constexpr ColorRef blue = rgb(0, 0, 255);
constexpr ColorRef red = rgb(255, 0, 0);

class Symbols : public ::testing::Test {
protected:
    Symbols() {
        (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{64, 64}));
        (void)dc.fill_rect({0, 0, 64, 64}, gfx::Brush::solid(blue));
    }
    ColorRef at(int32_t x, int32_t y) const { return dc.pixel({x, y}).value_or(ColorRef{}); }

    gfx::DeviceContext dc;
};

// The ticked box has its hot spot at (3, 3); its first rows are clear above the box's top edge at row 3.
TEST_F(Symbols, AMaskedSymbolLeavesItsClearPixelsAlone) {
    sym_draw_at_hotspot(dc, symbol::matched_mark, {20, 20});
    EXPECT_EQ(at(17, 17), blue);           // clear
    EXPECT_EQ(at(17, 20), colors::black);  // the box's edge
    EXPECT_EQ(at(18, 21), colors::white);  // inside the box
    EXPECT_EQ(at(16, 20), blue);           // left of the symbol

    sym_draw_colored(dc, symbol::unmatched_mark, red, {40, 40});
    EXPECT_EQ(at(37, 40), red);
    EXPECT_EQ(at(38, 41), colors::white);
    EXPECT_EQ(at(37, 37), blue);
    EXPECT_EQ(dc.text_color(), colors::black);
}

TEST_F(Symbols, APlainBlitIsOpaqueAndAMissingSymbolDrawsNothing) {
    EXPECT_TRUE(sym_blit(dc, symbol_bitmap_base + symbol::matched_mark, {0, 0}, SymbolMode::copy));
    EXPECT_EQ(at(0, 0), colors::white);
    EXPECT_EQ(at(0, 3), colors::black);
    EXPECT_EQ(sym_get_size(dc, symbol_bitmap_base + symbol::clock_face), (Size{34, 34}));

    EXPECT_FALSE(sym_blit_masked(dc, symbol_bitmap_base + 99, {0, 0}, SymbolMode::copy));
    EXPECT_EQ(sym_get_size(dc, symbol_bitmap_base + 99), (Size{}));
}

TEST_F(Symbols, TheClockFaceIsDarkWhereTheSweepIsPainted) {
    sym_draw_at_hotspot(dc, symbol::clock_face, {32, 32});
    // Its centre lies on the hot spot; the disc is dark out to radius 11 but for the hour marks, and the corner
    // is clear.
    EXPECT_EQ(at(32 + 5, 32 + 5), colors::black);
    EXPECT_EQ(at(32 - 13, 32 - 17), blue);
    EXPECT_EQ(at(32, 32 - 12), colors::white);
}

}  // namespace
}  // namespace qs
