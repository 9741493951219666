/*
 * Fits lists of own colours around reserved ones with clr_fit_system_colors and compares the whole
 * result. The dropping step, clr_drop_nearest, is also driven alone, and the hash and built-in
 * tables are held to fixed values. Expected lists are in palette order, since a colour's index
 * matters as much as its value.
 */
#include "presentation/stage/palette_fitting.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

using Entries = std::vector<PaletteEntry>;

constexpr PaletteEntry black{0, 0, 0, 0};
constexpr PaletteEntry white{255, 255, 255, 0};

TEST(PaletteFitting, HashCoversVersionAndCountAsWellAsEntries) {
    EXPECT_EQ(clr_palette_hash(Entries{}), 0x00030000u);
    EXPECT_EQ(clr_palette_hash(Entries{{0x10, 0x20, 0x30, 0}}), 0x31231000u);
    EXPECT_NE(clr_palette_hash(Entries{{0x10, 0x20, 0x30, 0}}), clr_palette_hash(Entries{{0x10, 0x20, 0x30, 4}}));
}

TEST(PaletteFitting, OwnColoursGoBetweenTheReservedOnesWithoutRepeats) {
    const Entries reserved{black, {128, 0, 0, 0}, {0, 128, 0, 0}, white};
    // Equality here looks at red, green and blue, not at the flags: {10, 20, 30, 1} counts as a
    // repeat of {10, 20, 30, 0}, and {128, 0, 0} is dropped because it is reserved. The two left
    // fill slots 2 and 3, and slots 4 and 5 stay empty ones.
    Entries entries{{10, 20, 30, 0}, {128, 0, 0, 0}, {10, 20, 30, 1}, {40, 50, 60, 0}};
    clr_fit_system_colors(entries, reserved, 8);
    constexpr uint8_t own = gfx::palette_flag::no_collapse;
    EXPECT_EQ(entries,
              (Entries{black, {128, 0, 0, 0}, {10, 20, 30, own}, {40, 50, 60, own}, {}, {}, {0, 128, 0, 0}, white}));
}

TEST(PaletteFitting, TooManyColoursLoseThoseNearestTheReservedOnes) {
    Entries entries;
    for (int i = 0; i < 8; ++i) entries.push_back({static_cast<uint8_t>(30 * i + 10), 0, 0, 0});
    // Eight slots less two reserved leave six for eight reds, so two must go.
    clr_fit_system_colors(entries, Entries{black, white}, 8);
    // (10, 0, 0) is nearest black and (220, 0, 0) nearest white.
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries.front(), black);
    EXPECT_EQ(entries[1].red, 40);
    EXPECT_EQ(entries[6].red, 190);
    EXPECT_EQ(entries.back(), white);
}

TEST(PaletteFitting, EntryNearestToSeveralReservedColoursIsDroppedOnceAndTheSearchRepeats) {
    Entries entries{{10, 10, 10, 0}, {100, 100, 100, 0}, {120, 120, 120, 0}};
    // Grey 10 is nearest to both reserved colours but counts as one drop; the second drop needs a
    // new search, which takes grey 100.
    clr_drop_nearest(entries, Entries{black, {5, 5, 5, 0}}, 2);
    EXPECT_EQ(entries, (Entries{{120, 120, 120, 0}}));
}

TEST(PaletteFitting, NoPaletteLeavesTheEntriesAlone) {
    Entries entries{white, white, {1, 2, 3, 0}};
    clr_fit_system_colors(entries, Entries{black, white}, 0);
    EXPECT_EQ(entries, (Entries{white, white, {1, 2, 3, 0}}));
}

TEST(PaletteFitting, BuiltinPalettes) {
    const Entries sixteen = clr_builtin_palette(BuiltinPalette::colors16);
    ASSERT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(sixteen.front(), white);
    EXPECT_EQ(sixteen[7], (PaletteEntry{192, 192, 192, 0}));
    EXPECT_EQ(sixteen.back(), black);

    const Entries full = clr_builtin_palette(BuiltinPalette::colors256);
    ASSERT_EQ(full.size(), 256u);
    EXPECT_EQ(full[0], white);
    EXPECT_EQ(full[1], (PaletteEntry{255, 255, 204, 0}));
    EXPECT_EQ(full[6], (PaletteEntry{255, 204, 255, 0}));
    EXPECT_EQ(full[214], (PaletteEntry{0, 0, 51, 0}));
    // The colour steps would need 6 * 6 * 6 = 216 slots, but black is held back for index 255, so
    // the ramps start at 215.
    EXPECT_EQ(full[215], (PaletteEntry{238, 0, 0, 0}));
    EXPECT_EQ(full[235], (PaletteEntry{0, 0, 238, 0}));
    EXPECT_EQ(full[254], (PaletteEntry{17, 17, 17, 0}));
    EXPECT_EQ(full[255], black);
}

}  // namespace
}  // namespace qs
