/*
 * Checks colour matching, the stored form of a palette and the way logical palettes are mapped
 * onto the 256 system entries. Realising fills a mapping from each palette index to a system index
 * and returns how many system entries changed. The system palette keeps its state between calls,
 * so the order of the realize calls in a test determines the expected indices.
 */
#include "platform/gfx/palette.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qs::gfx {
namespace {

TEST(Palette, NearestIsTheFirstOfTheClosest) {
    const std::vector<PaletteEntry> entries{{0, 0, 100, 0}, {10, 0, 0, 0}, {0, 10, 0, 0}, {10, 0, 0, 0}};
    EXPECT_EQ(nearest_index(entries, rgb(5, 5, 0)), 1u);  // 1, 2 and 3 tie at 10
    // Entries 1 and 3 are both at distance 1, and the lower index wins.
    EXPECT_EQ(nearest_index(entries, rgb(9, 0, 0)), 1u);
    EXPECT_EQ(nearest_index({}, rgb(9, 0, 0)), std::nullopt);
    // The distance is the sum of absolute channel differences: 20 + 0 + 20 = 40.
    EXPECT_EQ(color_distance(rgb(10, 20, 30), rgb(30, 20, 10)), 40);
}

TEST(Palette, EntriesOutsideTheCountReadAsTheFirst) {
    Palette palette{std::vector<PaletteEntry>{{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}}};
    EXPECT_EQ(palette.entry(3), (PaletteEntry{4, 4, 4, 0}));
    EXPECT_EQ(palette.entry(99), palette.entry(0));
    // Refusing zero keeps an entry 0 for out-of-range reads to fall back on.
    EXPECT_FALSE(palette.resize(0));
    EXPECT_TRUE(palette.resize(2));
    EXPECT_EQ(palette.size(), 2u);
}

TEST(LogPalette, ReadsAndWritesTheStoredForm) {
    // Numbers are little-endian, so 0200 is a count of 2. Each entry then takes four bytes: red,
    // green, blue and flags.
    const Bytes bytes = qs::test::hex("0003 0200  FF8000 04  010203 00");
    ByteReader in{bytes};
    const auto entries = log_palette::decode(in);
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<PaletteEntry>{{255, 128, 0, palette_flag::no_collapse}, {1, 2, 3, 0}}));
    ByteWriter out;
    log_palette::encode(out, *entries);
    EXPECT_EQ(Bytes(out.view().begin(), out.view().end()), bytes);

    // In order: a count of zero, a wrong version, a second entry one byte short, and a count of
    // 0x0401 = 1025 with no entries behind it.
    for (const char* bad : {"0003 0000", "0002 0100 00000000", "0003 0200 00000000 000000", "0003 0104"}) {
        const Bytes data = qs::test::hex(bad);
        ByteReader reader{data};
        EXPECT_FALSE(log_palette::decode(reader)) << bad;
    }
}

TEST(SystemPalette, RealisingFillsFreeEntriesAndMatchesStaticColours) {
    SystemPalette system;
    EXPECT_EQ(color_of(system.entries()[0]), rgb(0, 0, 0));
    EXPECT_EQ(color_of(system.entries()[255]), rgb(255, 255, 255));
    EXPECT_EQ(color_of(system.entries()[249]), rgb(255, 0, 0));

    // Red is a static colour already; the other two take the first free entries; the third asks for its own.
    const Palette palette{{{255, 0, 0, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}, {1, 2, 3, palette_flag::no_collapse}}};
    std::vector<uint8_t> mapping;
    EXPECT_EQ(system.realize(palette, false, mapping), 3u);
    // The last colour equals the one placed at 10, but no_collapse forbids sharing, so it takes
    // 12. Three entries changed, as red was only matched at 249.
    EXPECT_EQ(mapping, (std::vector<uint8_t>{249, 10, 11, 12}));
    // Realising the same palette again changes nothing.
    EXPECT_EQ(system.realize(palette, false, mapping), 0u);
    EXPECT_EQ(mapping, (std::vector<uint8_t>{249, 10, 11, 12}));

    // A background palette keeps the foreground's entries and takes what is left.
    const Palette other{{{4, 5, 6, 0}, {7, 8, 9, 0}}};
    EXPECT_EQ(system.realize(other, true, mapping), 1u);
    // (4, 5, 6) is found at 11, and (7, 8, 9) takes 13, the first entry the foreground palette
    // left free.
    EXPECT_EQ(mapping, (std::vector<uint8_t>{11, 13}));
}

TEST(SystemPalette, WithoutStaticColoursOnlyBlackAndWhiteStay) {
    SystemPalette system;
    // set_use returns the previous use, not the new one.
    EXPECT_EQ(system.set_use(SystemPaletteUse::no_static), SystemPaletteUse::static_colors);
    std::vector<PaletteEntry> entries(254);
    // 254 entries fill all but black and white. Distinct reds keep them from sharing, so entry i
    // lands at i + 1.
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = {static_cast<uint8_t>(i), 1, 1, 0};
    std::vector<uint8_t> mapping;
    (void)system.realize(Palette{entries}, false, mapping);
    EXPECT_EQ(mapping.front(), 1);
    EXPECT_EQ(mapping.back(), 254);
    // A palette larger than the free entries falls back to the nearest.
    entries.push_back({200, 1, 2, 0});
    (void)system.realize(Palette{entries}, false, mapping);
    // Entry 200 is (200, 1, 1), only 1 away from the added colour, and sits at system index 201.
    EXPECT_EQ(mapping.back(), 1 + 200);
}

}  // namespace
}  // namespace qs::gfx
