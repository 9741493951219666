/*
 * Drives the stage's colour module through its clr_ functions and reads the outcome back from the
 * module, the system colours and the screen's palette. The module and the system look are shared
 * state that outlives a call, so the fixture sets them up and puts them back around each test.
 * Order counts: the colour depth comes before clr_init, the piece before its palette is loaded,
 * and the load before activation or saving. PaletteBlock, the saved form of a palette, is tested
 * by itself without the fixture.
 */
#include "presentation/stage/colors.h"

#include <gtest/gtest.h>

#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "presentation/stage/palette_block.h"
#include "presentation/stage/palette_fitting.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/piece_builder.h"
#include "support/ui_session.h"

namespace qs {
namespace {

using gfx::PaletteEntry;
using test::hex;
using test::PieceBuilder;

// Colour properties are stored as one 32-bit value, so a test has to hand them over in this form.
Bytes color_bytes(ColorRef color) { return ByteWriter{}.u32(static_cast<uint32_t>(color)).take(); }

Bytes palette_bytes(const std::vector<PaletteEntry>& entries) {
    ByteWriter out;
    gfx::log_palette::encode(out, entries);
    return out.take();
}

TEST(PaletteBlock, ReadsAndWritesTheSavedForm) {
    // In order: a zero word, the 32-bit keeps_static flag, the version word 0x0300 of a Windows
    // LOGPALETTE, the count 2, then four bytes per entry: red, green, blue and flags. Words are
    // little-endian, so 0200 is 2.
    const Bytes stored = hex("0000 01000000 0003 0200 102030 00 405060 04");
    ByteReader in(stored);
    const std::optional<PaletteBlock> block = PaletteBlock::decode(in);
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->keeps_static);
    EXPECT_EQ(block->entries, (std::vector<PaletteEntry>{{0x10, 0x20, 0x30, 0}, {0x40, 0x50, 0x60, 4}}));
    ByteWriter out;
    block->encode(out);
    EXPECT_EQ(out.take(), stored);

    // One fault each: a first word that is not zero, version 0x0200 instead of 0x0300, and a count
    // of 1 followed by two of the entry's four bytes.
    for (const char* refused : {"0100 00000000 0003 0000", "0000 00000000 0002 0000", "0000 00000000 0003 0100 1020"}) {
        const Bytes bytes = hex(refused);
        ByteReader bad(bytes);
        EXPECT_FALSE(PaletteBlock::decode(bad)) << refused;
    }
}

class Colors : public ::testing::Test {
protected:
    void SetUp() override { start(32); }
    // The look and the system colours do not belong to the fixture object, so without these resets
    // a test's depth or colours would leak into the next one. The session members are still alive
    // here, since they are destroyed only after TearDown.
    void TearDown() override {
        clr_term();
        ui::set_system_look({});
        ui::reset_system_colors();
    }

    // Sets the depth first so that clr_init already finds it. SetUp has run this with 32 bits by
    // the time a test calls it again with 8 to get a palette display.
    void start(uint16_t bits) {
        ui::set_system_look({.bits_per_pixel = bits});
        clr_init();
    }

    // Opens the piece as the running one, for as long as the fixture lives or until the next piece.
    void run(const PieceBuilder& piece) {
        // emplace destroys the previous session before it builds the next, so two sessions never
        // hold the running piece's world at once.
        flowline.emplace();
        ASSERT_EQ(flowline->open(running_piece_world, piece), Error::none);
    }

    // Declared before the flowline so that it is destroyed after it; members go in reverse order.
    test::UiSession session;
    std::optional<test::FlowlineSession> flowline;
};

TEST_F(Colors, StageColoursComeFromTheRunningPiece) {
    // No piece is open yet, so these are the fallback colours.
    EXPECT_EQ(clr_get_back_color(), colors::white);
    EXPECT_EQ(clr_get_key_color(), default_key_color);

    PieceBuilder coloured;
    coloured.root()
        .property(tag::piece::background_colour, color_bytes(rgb(1, 2, 3)))
        .property(tag::piece::key_colour, color_bytes(rgb(4, 5, 6)));
    run(coloured);
    EXPECT_EQ(clr_get_back_color(), rgb(1, 2, 3));
    EXPECT_EQ(clr_get_key_color(), rgb(4, 5, 6));

    PieceBuilder system_coloured;
    // With this setting on, the window colour of the system wins over the background colour that
    // the piece also stores.
    system_coloured.setting(selector::piece::system_window_colour, 1);
    system_coloured.root().property(tag::piece::background_colour, color_bytes(rgb(1, 2, 3)));
    run(system_coloured);
    EXPECT_EQ(clr_get_back_color(), ui::system_color(ui::COLOR_WINDOW));

    // A piece without colour properties must fall back to the defaults and not inherit from the
    // piece before it.
    run(PieceBuilder{});
    EXPECT_EQ(clr_get_back_color(), colors::white);
    EXPECT_EQ(clr_get_key_color(), default_key_color);
}

TEST_F(Colors, TrueColourDisplayUsesThePiecePaletteUnfitted) {
    // The equal first two entries show that nothing is merged or filled up: three go in and three
    // come out, where the 8-bit display of the next test yields 256.
    const std::vector<PaletteEntry> own{{1, 2, 3, 0}, {1, 2, 3, 0}, {255, 255, 255, 0}};
    PieceBuilder piece;
    piece.root().property(tag::piece::palette, palette_bytes(own));
    run(piece);
    ASSERT_TRUE(clr_load_file_palette());
    ASSERT_TRUE(clr_get_palette());
    EXPECT_EQ(clr_get_palette()->size(), 3u);
    EXPECT_EQ(clr_get_palette_hash(), clr_palette_hash(own));
    // On a true-colour display there is no system palette index to find, and -1 says so.
    EXPECT_EQ(clr_nearest_system_index(colors::white), -1);
    EXPECT_EQ(clr_color_depth(), 32);
}

TEST_F(Colors, SavedPaletteComesBackAndCountZeroMeansTheDefault) {
    start(8);
    run(PieceBuilder{});
    ASSERT_TRUE(clr_load_file_palette());
    const uint32_t default_hash = clr_get_palette_hash();
    EXPECT_EQ(clr_get_palette()->size(), 256u);
    // The default palette is saved by name only.
    EXPECT_EQ(clr_save_palette(), hex("0000 01000000 0003 0000"));

    const std::vector<PaletteEntry> own{{10, 20, 30, 0}, {40, 50, 60, 0}};
    ASSERT_TRUE(clr_set_palette_record(&own, false));
    const uint32_t own_hash = clr_get_palette_hash();
    EXPECT_NE(own_hash, default_hash);
    // Fitting shifts the piece's colours: its first entry lands at index 1, not 0, and gains the
    // no_collapse flag.
    EXPECT_EQ(clr_get_palette()->entry(1), (PaletteEntry{10, 20, 30, gfx::palette_flag::no_collapse}));
    const Bytes saved = clr_save_palette();

    // The same ten bytes that were saved for the default, with a count of zero. They must replace
    // the piece's two-colour palette rather than produce an empty one.
    ASSERT_TRUE(clr_restore_palette(hex("0000 01000000 0003 0000")));
    EXPECT_EQ(clr_get_palette_hash(), default_hash);
    ASSERT_TRUE(clr_restore_palette(saved));
    EXPECT_EQ(clr_get_palette_hash(), own_hash);
    // A block that cannot be read brings back the piece's own.
    EXPECT_FALSE(clr_restore_palette(hex("0100")));
    // The call returned false, yet the palette has changed: a failed restore does not leave the
    // previous palette in place.
    EXPECT_EQ(clr_get_palette_hash(), default_hash);
}

TEST_F(Colors, PieceTakingAllEntriesChangesSystemColoursOnlyWhileActive) {
    // Static colours can be taken over only on a palette display, hence 8 bits.
    start(8);
    const ColorRef menu = ui::system_color(ui::COLOR_MENU);
    const ColorRef caption = ui::system_color(ui::COLOR_ACTIVECAPTION);
    const WindowId stage = session.plain_window({0, 0, 40, 30});
    PieceBuilder piece;
    piece.setting(selector::piece::take_all_palette_entries, 1);
    run(piece);
    ASSERT_TRUE(clr_load_file_palette());

    clr_on_activate(stage);
    EXPECT_EQ(ui::screen_display().system_palette.use(), gfx::SystemPaletteUse::no_static);
    EXPECT_EQ(ui::system_color(ui::COLOR_MENU), colors::white);
    EXPECT_EQ(ui::system_color(ui::COLOR_ACTIVECAPTION), colors::black);
    // The palette took the entries that the static colours had.
    EXPECT_EQ(clr_nearest_system_index(rgb(255, 255, 204)), 1);

    clr_on_deactivate(stage);
    EXPECT_EQ(ui::screen_display().system_palette.use(), gfx::SystemPaletteUse::static_colors);
    EXPECT_EQ(ui::system_color(ui::COLOR_MENU), menu);
    EXPECT_EQ(ui::system_color(ui::COLOR_ACTIVECAPTION), caption);

    // Closing the piece while it holds them gives them back too.
    clr_on_activate(stage);
    ASSERT_EQ(ui::system_color(ui::COLOR_MENU), colors::white);
    (void)ui::destroy_window(stage);
    // No deactivation came before this, and the window is already gone, so the reset alone has to
    // return the static entries and the system colours.
    clr_reset_saved_palette();
    EXPECT_FALSE(clr_get_palette());
    EXPECT_EQ(ui::screen_display().system_palette.use(), gfx::SystemPaletteUse::static_colors);
    EXPECT_EQ(ui::system_color(ui::COLOR_MENU), menu);
}

TEST_F(Colors, PieceKeepingTheStaticColoursLeavesSystemColoursAlone) {
    start(8);
    const WindowId stage = session.plain_window({0, 0, 40, 30});
    run(PieceBuilder{});
    ASSERT_TRUE(clr_load_file_palette());
    clr_on_activate(stage);
    EXPECT_EQ(ui::screen_display().system_palette.use(), gfx::SystemPaletteUse::static_colors);
    // A colour that the user changes meanwhile is not put back at deactivation.
    const ui::ColorIndex menu[] = {ui::COLOR_MENU};
    const ColorRef green[] = {rgb(0, 255, 0)};
    ui::set_system_colors(menu, green);
    // Activation took nothing here, so deactivation has nothing to return. Writing back a
    // remembered menu colour would undo the green.
    clr_on_deactivate(stage);
    EXPECT_EQ(ui::system_color(ui::COLOR_MENU), rgb(0, 255, 0));
}

TEST_F(Colors, SelectingRealisesInTheBackgroundWhileAsked) {
    // No piece has been opened, and loading still succeeds and leaves a palette to select.
    ASSERT_TRUE(clr_load_file_palette());
    gfx::DeviceContext dc;
    clr_adjust_palette_background(true);
    EXPECT_EQ(clr_get_palette_background(), 1);
    clr_select_palette(dc);
    EXPECT_EQ(dc.palette(), clr_get_palette());
    clr_adjust_palette_background(false);
    EXPECT_EQ(clr_get_palette_background(), 0);
}

}  // namespace
}  // namespace qs
