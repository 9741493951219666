// The icon functions in a running piece: the tree and its child lists, kinds and titles, the icon log, displays
// shown, erased and restacked from calculations, and a Decision's paths made available again.
#include <gtest/gtest.h>

#include <string>

#include "engine/display/engine_objects.h"
#include "engine/icons/icon_flags.h"
#include "foundation/flowline/icon_titles.h"
#include "platform/gfx/color.h"
#include "presentation/pictures/picture_stream.h"
#include "support/frame_movies.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs::test {
namespace {

// The id as text, ready to be pasted into a script; every piece here is opened as file 1.
std::string id(IconNumber number) { return std::to_string(icon_id(1, number)); }

// Filled and without a frame, so the whole area is painted.
RecordNumber box(PieceBuilder& piece, const Rect& area) {
    return piece.add_record(PigWriter(area).pen(false).fill(true).rectangle(area).finish());
}

TEST(IconFunctions, TheRootGoesByThePiecesFileAndAConditionalResponseByItsCondition) {
    PieceBuilder piece;
    piece.variable("Ready");
    Bytes condition;
    {
        // This Player serves only to compile the condition against the piece's variables. The
        // block ends it before the Player that runs the piece is made.
        Player compiler{piece};
        condition = compiler.compiled("Ready = 1");
    }
    piece.root()
        .add(interaction("Waiting"))                                         // 7
        .add(response(ResponseType::conditional, "stored title, not shown")  // 8
                 .with_property(tag::expression::condition, condition));
    Player player{piece};
    player.run();
    // The title is the condition turned back into source text, so the stored title must not
    // appear.
    EXPECT_EQ(player.eval("IconTitle(" + id(8) + ")"), "Ready = 1");
    EXPECT_EQ(player.eval("IconTitle"), "Piece.qpp") << "the root's own";
}

TEST(IconFunctions, TheTreeItsListsKindsAndTitles) {
    PieceBuilder piece;
    // Icons are numbered from 7 in the order they are added, and the table below relies on it: a
    // new icon in the middle shifts every number after it.
    const auto book = piece.root().add(framework("Book"));          // 7
    book.add_entry(map("Entry"));                                   // 8
    book.add(map("First"));                                         // 9
    const auto second = book.add(map("Second"));                    // 10
    // A backslash makes the hyphen part of the title, and a double hyphen starts a comment. The
    // short title drops both the backslash and the comment but keeps the space before it, giving
    // "Caf-e ".
    const auto shown = second.add(display("Caf\\-e -- the menu"));  // 11
    book.add_exit(map("Out"));                                      // 12
    piece.root().add(wait("Pause"));                                // 13
    Player player{piece};
    player.run();

    // A Framework has three child lists: 0, the default, holds the pages, 1 the entry pane and 2
    // the exit pane. Icon 7 thus has 2 children by default, 1 in list 1, and none in a list 3.
    // ChildIDToNum also accepts an icon deeper down: 11 lies inside Second, the second page, so
    // the answer is 2. Entry is 1 in its own list but 0 among the pages.
    const struct {
        std::string source;
        std::string value;
    } cases[] = {
        {"IconParent(" + id(11) + ")", id(10)},
        {"IconNext(" + id(9) + ")", id(10)},
        {"IconPrev(" + id(9) + ")", "0"},
        {"IconNumChildren(" + id(7) + ")", "2"},
        {"IconNumChildren(" + id(7) + ", 1)", "1"},
        {"IconNumChildren(" + id(7) + ", 3)", "0"},
        {"IconFirstChild(" + id(7) + ", 2)", id(12)},
        {"IconLastChild(" + id(7) + ")", id(10)},
        {"IconLastChild(" + id(11) + ")", "0"},
        {"ChildNumToID(" + id(7) + ", 2)", id(10)},
        {"ChildNumToID(" + id(7) + ", 3)", "0"},
        {"ChildNumToID(" + id(7) + ", 0)", "0"},
        {"ChildIDToNum(" + id(7) + ", " + id(11) + ")", "2"},
        {"ChildIDToNum(" + id(7) + ", " + id(8) + ", 1)", "1"},
        {"ChildIDToNum(" + id(7) + ", " + id(8) + ")", "0"},
        {"ChildIDToNum(" + id(9) + ", " + id(11) + ")", "0"},
        {"IconType(" + id(7) + ")", "12"},
        {"IconType(999999)", "0"},
        {"IconTypeName(14)", ""},
        {"IconTitle(" + id(11) + ")", "Caf\\-e -- the menu"},
        {"IconTitleShort(" + id(11) + ")", "Caf-e "},
        {"IconTitle(" + std::to_string(icon_id(1, icon_number::root)) + ")", ""},
    };
    for (const auto& [source, value] : cases) EXPECT_EQ(player.eval(source), value) << source;
    EXPECT_EQ(player.eval("IconTypeName(8)"), nd_kind_name(IconKind::calc));
    (void)shown;
}

TEST(IconFunctions, TheIconLogWalksEitherWay) {
    PieceBuilder piece;
    // Logging is turned on by the first icon, so the icons after it are recorded.
    piece.root().add(calc("Log").calculation(compiled_calculation(PieceBuilder{}, "IconLog := 10")));
    piece.root().add(map("First"));
    piece.root().add(map("Second"));
    piece.root().add(wait("Pause"));
    Player player{piece};
    player.run();
    // Entry 0 is the newest, and the order of the two arguments sets the direction: 0 to 2 goes
    // back in time, 2 to 0 forward.
    EXPECT_EQ(player.eval("IconLogTitle(0, 2)"), "Pause\rSecond\rFirst");
    EXPECT_EQ(player.eval("IconLogTitle(2, 0)"), "First\rSecond\rPause");
    EXPECT_EQ(player.eval("IconLogTitle(1)"), "Second");
    // Places before the newest entry or past the oldest give empty text, not an error.
    EXPECT_EQ(player.eval("IconLogTitle(-1, -5)"), "");
    EXPECT_EQ(player.eval("IconLogTitle(50, 60)"), "");
    // No argument means the newest entry, here Pause: Log is 7, First 8, Second 9 and Pause 10.
    EXPECT_EQ(player.eval("IconLogID()"), id(10));
    EXPECT_EQ(player.eval("IconLogID(-1)"), "0");
}

TEST(IconFunctions, DisplaysShownErasedAndRestackedFromACalculation) {
    PieceBuilder piece;
    piece.root().add(display("Left").with_graphics(box(piece, {0, 0, 40, 40})));    // 7
    piece.root().add(display("Right").with_graphics(box(piece, {20, 0, 60, 40})));  // 8
    // Icon 11 comes after the Wait, so the flowline has not reached it and only this call can show
    // it. Icon 8 is on the stage already, and icon 9 is the Calc icon itself, which has no display
    // to erase.
    const std::string work = "LayerDisplay(5, " + id(7) + ")\rDisplayIconNoErase(" + id(11) + ")\rDisplayIconNoErase(" +
                             id(8) + ")\rEraseIcon(" + id(9) + ")";
    piece.root().add(calc("Work").calculation(compiled_calculation(PieceBuilder{}, work)));  // 9
    piece.root().add(wait("Pause"));                                                         // 10
    piece.root().add(display("Kept").with_graphics(box(piece, {200, 100, 240, 140})));       // 11
    Player player{piece};
    player.run();

    EngineObject* left = ex_obj_find(icon_id(1, 7), object_kind::display);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->tail.layer, 5);
    EXPECT_TRUE(left->has(object_flag::middle));
    // Restacked above the others, so it is the top object.
    EXPECT_EQ(ex_obj_for_each([](EngineObject&) { return false; }), left);

    EngineObject* kept = ex_obj_find(icon_id(1, 11), object_kind::display);
    ASSERT_NE(kept, nullptr);
    // Shown by DisplayIconNoErase for the first time, so it takes the setting that call gives.
    EXPECT_EQ(kept->tail.erasable, 0);
    // A display already shown keeps its erasable setting.
    EXPECT_NE(ex_obj_find(icon_id(1, 8), object_kind::display)->tail.erasable, 0);
}

// Two frames of one colour, twelve pixels a side.
FrameMovieSpec still_movie() {
    // Each pixel holds index 1 of a table that is white but for that black entry, so all 144
    // pixels of both frames are black.
    FrameMovieSpec spec;
    spec.width = spec.height = 12;
    std::vector<ColorRef> table(256, colors::white);
    table[1] = colors::black;
    spec.color_tables.push_back(table);
    for (int n = 0; n < 2; ++n) spec.frames.push_back({.pixels = std::vector<uint8_t>(12 * 12, 1)});
    return spec;
}

TEST(IconFunctions, AMovieIconIsStartedAndRestackedFromACalculation) {
    PieceBuilder piece;
    piece.root().add(display("Under").with_graphics(box(piece, {0, 0, 40, 40})));  // 7
    // The movie stands after the Wait, so it can only be on the stage if this calculation started
    // it. LayerDisplay needs its object to exist, hence the order.
    const std::string work = "DisplayIcon(" + id(10) + ")\rLayerDisplay(3, " + id(10) + ")";
    piece.root().add(calc("Work").calculation(compiled_calculation(PieceBuilder{}, work)));  // 8
    piece.root().add(wait("Pause"));                                                         // 9
    piece.root().add(frame_movie(piece, "Clip", still_movie(), 3, 1));                       // 10
    Player player{piece};
    player.run(200);

    EngineObject* movie = ex_obj_find(icon_id(1, 10), object_kind::display);
    ASSERT_NE(movie, nullptr) << "DisplayIcon starts a Movie icon's movie";
    EXPECT_EQ(movie->tail.layer, 3);
    EXPECT_EQ(ex_obj_for_each([](EngineObject&) { return false; }), movie);
}

TEST(IconFunctions, EraseIconOfMinusOneErasesEverything) {
    PieceBuilder piece;
    piece.root().add(display("Left").with_graphics(box(piece, {0, 0, 40, 40})));  // 7
    // The Calc icon first names itself, which shows nothing and leaves Left alone; the -1 then
    // takes Left away.
    piece.root().add(calc("Clear").calculation(
        compiled_calculation(PieceBuilder{}, "EraseIcon(" + id(8) + ")\rEraseIcon(-1)")));  // 8
    piece.root().add(wait("Pause").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    EXPECT_FALSE(ex_obj_exists(icon_id(1, 7), object_kind::display));
}

TEST(IconFunctions, ReplaceSelectionMakesTakenPathsAvailableAgain) {
    // The two rounds differ only in the call made inside the path. IconParent(0) stands in where
    // nothing should change, so a difference in the flag comes from ReplaceSelection.
    for (const bool replaced : {false, true}) {
        PieceBuilder piece;
        const auto pick = piece.root().add(decision("Pick"));  // 7
        const auto first = pick.add(map("One"));               // 8
        // Without an argument the function works on the Decision whose path holds the calling
        // icon.
        first.add(calc("Again").calculation(
            compiled_calculation(PieceBuilder{}, replaced ? "ReplaceSelection()" : "IconParent(0)")));
        first.add(wait("Pause"));
        pick.add(map("Two"));
        Player player{piece};
        player.run();
        // Taking the path One clears its available flag, and ReplaceSelection sets it again.
        EXPECT_EQ((ex_data_flags(icon_id(1, 8)) & icon_flag::available) != 0, replaced);
        if (!replaced) {
            // Called from outside the path, the function is given the Decision's id. Its result is
            // 0 even when it works, so the flag has to be read to see the effect.
            EXPECT_EQ(player.eval("ReplaceSelection(" + id(7) + ")"), "0");
            EXPECT_NE(ex_data_flags(icon_id(1, 8)) & icon_flag::available, 0);
        }
    }
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// A Framework named itself loads its entry and exit panes but leaves its pages; named through the Map that holds
// it, its pages come too.
TEST(IconFunctions, PreloadOfAFrameworkSkipsItsPagesAndOfItsMapLoadsThem) {
    // The Framework has one display in its entry pane and one in its page, so the counts tell
    // which branches were loaded.
    PieceBuilder piece;
    const auto shelf = piece.root().add(map("Shelf"));                      // 7
    const auto book = shelf.add(framework("Book"));                         // 8
    const auto entry = book.add_entry(map("Entry"));                        // 9
    entry.add(display("Cover").with_graphics(box(piece, {0, 0, 40, 40})));  // 10
    const auto page = book.add(map("Page"));                                // 11
    page.add(display("Text").with_graphics(box(piece, {0, 0, 80, 80})));    // 12
    book.add_exit(map("Out"));                                              // 13
    piece.root().add(wait("Pause").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    EXPECT_EQ(player.eval("Preload(" + id(8) + ")"), "4");  // Entry, Cover, Out, Book
    // All of 7 to 13: Shelf, Book, Entry, Cover, Page, Text and Out. The four icons of the call
    // before are counted again, so the result is not the number newly loaded.
    EXPECT_EQ(player.eval("Preload(" + id(7) + ", 0)"), "7");
    EXPECT_EQ(player.eval("NetPreload(" + id(12) + ")"), "1");
    // An id that names no icon loads nothing and gives 0.
    EXPECT_EQ(player.eval("Preload(999999)"), "0");
}

}  // namespace
}  // namespace qs::test
