#include "platform/gfx/raster_op.h"

#include <gtest/gtest.h>

#include "canvas.h"

namespace qs::gfx {
namespace {

using test::Canvas;

constexpr Pixel white = 0xFFFFFF;

// Pixel x of the target gets the combination x & 7 of pattern, source and destination (P = bit 2, S = bit 1,
// D = bit 0), so after the blit it must be white exactly when bit x & 7 of the truth table is set. The blit starts
// at x = 3 and covers 13 pixels, so that rows begin inside the pattern and end with less than eight pixels.
class TernaryTruthTable : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(TernaryTruthTable, EveryOperationFollowsItsTable) {
    constexpr int32_t first = 3;
    constexpr int32_t count = 13;
    auto pattern = std::make_shared<Bitmap>(PixelFormat::rgb32, Size{8, 8});
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) pattern->row32(y)[x] = (x >> 2 & 1) ? white : 0;
    }
    Canvas source{{count, 1}, GetParam()};
    for (int32_t x = 0; x < count; ++x) source.set(x, 0, ((x + first) >> 1 & 1) ? white : 0);
    // A colour source onto a monochrome target turns white only where it has the source's background colour.
    (void)source.dc.set_background_color(colors::white);

    for (uint32_t table = 0; table < 256; ++table) {
        Canvas target{{first + count, 1}, GetParam()};
        for (int32_t x = 0; x < first + count; ++x) target.set(x, 0, (x & 1) ? white : 0);
        (void)target.dc.select_brush(Brush::of_pattern(pattern));
        ASSERT_TRUE(target.dc.bit_blt({first, 0}, {count, 1}, &source.dc, {0, 0}, RasterOp{table << 16}));
        for (int32_t x = first; x < first + count; ++x) {
            EXPECT_EQ(target.at(x, 0), (table >> (x & 7) & 1) ? white : 0) << "table " << table << " pixel " << x;
        }
        EXPECT_EQ(target.at(first - 1, 0), Pixel{0}) << "untouched, table " << table;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, TernaryTruthTable, ::testing::Values(PixelFormat::rgb32, PixelFormat::mono));

TEST(RasterOp, NamedOperationsCarryTheirTables) {
    struct Case {
        RasterOp op;
        uint8_t table;
        bool pattern, source, destination;
    };
    const Case cases[] = {
        {rop::srccopy, 0xCC, false, true, false},
        {rop::srcand, 0x88, false, true, true},
        {rop::srcpaint, 0xEE, false, true, true},
        {rop::srcinvert, 0x66, false, true, true},
        {rop::mergepaint, 0xBB, false, true, true},
        {rop::patcopy, 0xF0, true, false, false},
        {rop::dstinvert, 0x55, false, false, true},
        {rop::blackness, 0x00, false, false, false},
        {rop::source_xnor_destination, 0x99, false, true, true},
        {rop::pattern_selects_source, 0xCA, true, true, true},
        {rop::destination_or_not_pattern, 0xAF, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truth_table(c.op), c.table);
        EXPECT_EQ(uses_pattern(c.op), c.pattern) << int{c.table};
        EXPECT_EQ(uses_source(c.op), c.source) << int{c.table};
        EXPECT_EQ(uses_destination(c.op), c.destination) << int{c.table};
    }
}

// The sixteen binary modes, each as its results for (P, D) = (0, 0), (0, 1), (1, 0), (1, 1), worked out from the
// names of the modes.
TEST(Rop2, EveryModeFollowsItsName) {
    struct Case {
        Rop2 mode;
        int results[4];
    };
    const Case cases[] = {
        {Rop2::black, {0, 0, 0, 0}},        {Rop2::not_merge_pen, {1, 0, 0, 0}}, {Rop2::mask_not_pen, {0, 1, 0, 0}},
        {Rop2::not_copy_pen, {1, 1, 0, 0}}, {Rop2::mask_pen_not, {0, 0, 1, 0}},  {Rop2::not_destination, {1, 0, 1, 0}},
        {Rop2::xor_pen, {0, 1, 1, 0}},      {Rop2::not_mask_pen, {1, 1, 1, 0}},  {Rop2::mask_pen, {0, 0, 0, 1}},
        {Rop2::not_xor_pen, {1, 0, 0, 1}},  {Rop2::nop, {0, 1, 0, 1}},           {Rop2::merge_not_pen, {1, 1, 0, 1}},
        {Rop2::copy_pen, {0, 0, 1, 1}},     {Rop2::merge_pen_not, {1, 0, 1, 1}}, {Rop2::merge_pen, {0, 1, 1, 1}},
        {Rop2::white, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            const Pixel pen = (i & 2) ? white : 0;
            const Pixel destination = (i & 1) ? white : 0;
            EXPECT_EQ(apply_rop2(c.mode, pen, destination), c.results[i] ? white : 0)
                << "mode " << int{static_cast<uint8_t>(c.mode)} << " case " << i;
        }
    }
}

TEST(Rop2, WorksOnEachBitOfAColour) {
    EXPECT_EQ(apply_rop2(Rop2::xor_pen, 0x00FF00FF, 0x00F0F0F0), Pixel{0x000FF00F});
    EXPECT_EQ(apply_rop2(Rop2::not_copy_pen, 0x00123456, 0), Pixel{0x00EDCBA9});
}

}  // namespace
}  // namespace qs::gfx
