// The page search of a book: FindText and the functions of the found pages and the page history, the system
// variables that follow a search, a search that goes on in the background, and the found words highlighted.
#include "engine/navigation/page_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/icons/branch_data.h"
#include "engine/navigation/navigation.h"
#include "presentation/stage/display_objects.h"
#include "support/hex.h"
#include "support/player.h"
#include "support/word_sets.h"

namespace qs::test {
namespace {

// A Framework "Book" of four pages, each a Map with a Display of text and a Wait, then a Display after the Book.
struct Book {
    PieceBuilder piece;
    IconId framework = 0;
    std::vector<IconId> pages;
    std::vector<IconId> displays;
    IconId appendix = 0;
};

Book book() {
    Book book;
    PieceBuilder& piece = book.piece;
    const auto frame = piece.root().add(framework("Book"));
    book.framework = frame.id();
    const std::vector<std::pair<std::string, std::string>> content = {
        {"Races", "Running is fun. We like running."},
        {"Dogs", "Dogs run fast"},
        {"Cats", "A catalog of cats"},
        {"History", "Long ago he runs away"},
    };
    for (const auto& [title, text] : content) {
        const auto page = frame.add(map(title));
        book.pages.push_back(page.id());
        book.displays.push_back(add_text_display(piece, page, title + " text", {text}).id());
        page.add(wait());
    }
    piece.keywords(number_of(book.displays[0]), {"sport", "race"});
    book.appendix = add_text_display(piece, piece.root(), "Appendix", {"running notes"}).id();
    return book;
}

std::string number(IconId icon) { return std::to_string(icon); }

TEST(PageSearch, FindTextListsEachPageOnceByItsStem) {
    Book story = book();
    Player player{story.piece};
    player.run();

    // "running", "run" and "runs" share a stem; the index answers, and each page is listed once. The Appendix,
    // outside the pages, is a hit that lists nothing.
    EXPECT_EQ(player.eval("FindText(\"running\", 0, 0, 0, 0, 1)"), "4");
    EXPECT_EQ(player.eval("MatchCount"), "3");
    EXPECT_EQ(player.eval("SearchPercentComplete"), "100");
    EXPECT_EQ(player.eval("LastSearchString"), "running");
    EXPECT_EQ(player.eval("PageFoundTitle(1, 9)"), "Races\rDogs\rHistory\r");
    EXPECT_EQ(player.eval("PageFoundID(2)"), number(story.pages[1]));
    EXPECT_EQ(player.eval("PageFoundID(4)"), "0");
    EXPECT_EQ(player.eval("PageFoundTitle(3, 1)"), "");

    // A wildcard skips the index and reads the texts; the list starts afresh. Without context an icon is one hit.
    EXPECT_EQ(player.eval("FindText(\"cat*\", 0, 0, 0, 0, 1)"), "1");
    EXPECT_EQ(player.eval("MatchCount"), "1");
    EXPECT_EQ(player.eval("PageFoundTitle(1, 2147483647)"), "Cats\r");

    // Without the page flag the icons themselves are found, and the Book's next sibling is searched too.
    EXPECT_EQ(player.eval("FindText(\"running\", " + number(story.framework) + ")"), "4");
    EXPECT_EQ(player.eval("PageFoundID(4)"), number(story.appendix));
    EXPECT_EQ(player.eval("SearchPercentComplete"), "100");

    EXPECT_EQ(player.eval("FindText(\"race\", 0, 1, 0, 0, 1)"), "1");
    EXPECT_EQ(player.eval("PageFoundTitle(1)"), "Races\r");
    EXPECT_EQ(player.eval("FindText(\"dogs | cats\", 0, 0, 0, 0, 1)"), "2");
    EXPECT_EQ(player.eval("FindText(\"(dogs\", 0, 0, 0, 0, 1)"), "0");
    EXPECT_TRUE(player.alerts.empty());
    EXPECT_EQ(player.eval("FindText(\"zebra\")"), "0");
    EXPECT_EQ(player.eval("GetTextContaining(1)"), "");

    // A scope that is not a Map, Interaction, Decision or Framework starts nothing.
    EXPECT_EQ(player.eval("FindText(\"running\", " + number(story.displays[0]) + ")"), "0");
    EXPECT_EQ(player.eval("LastSearchString"), "zebra");
}

TEST(PageSearch, ContextFindsEveryHitAndTheTextAroundIt) {
    Book story = book();
    Player player{story.piece};
    player.run();

    // With context the texts confirm the index: only the literal word, each place a hit of its own.
    EXPECT_EQ(player.eval("FindText(\"running\", 0, 0, 0, 1, 1)"), "3");
    EXPECT_EQ(player.eval("MatchCount"), "2");
    EXPECT_EQ(player.eval("PageFoundTitle(1, 2)"), "Races\rRaces\r");
    EXPECT_EQ(player.eval("GetTextContaining(1, 2, 40)"), "Running is fun. We\rWe like running.");
    EXPECT_EQ(player.eval("GetTextContaining(2, 2, 4)"), "runn");
    EXPECT_EQ(player.eval("GetTextContaining(2, 1)"), "");
    EXPECT_EQ(player.eval("GetTextContaining(1, 3)"), "");
}

TEST(PageSearch, PageFunctionsOfTheHistoryAndTheTree) {
    Book story = book();
    story.piece.keywords(number_of(story.appendix), {"notes", "extra"});
    Player player{story.piece};
    player.run();
    ASSERT_TRUE(ex_hylk_go_to_page(story.pages[1], false, false));
    player.run();

    // The walk stops with the history, however far `to` reaches.
    EXPECT_EQ(player.eval("PageHistoryTitle(1, 2147483647)"), "Dogs\rRaces\r");
    EXPECT_EQ(player.eval("PageHistoryTitle(2)"), "Races\r");
    EXPECT_EQ(player.eval("PageHistoryID(1)"), number(story.pages[1]));
    EXPECT_EQ(player.eval("PageHistoryID(3)"), "0");
    EXPECT_EQ(player.eval("PurgePageHistory()"), "0");
    EXPECT_EQ(player.eval("PageHistoryID(1)"), "0");

    EXPECT_EQ(player.eval("PageContaining(" + number(story.displays[2]) + ")"), number(story.pages[2]));
    EXPECT_EQ(player.eval("PageContaining(" + number(story.pages[2]) + ")"), number(story.pages[2]));
    EXPECT_EQ(player.eval("PageContaining(" + number(story.framework) + ")"), "0");
    EXPECT_EQ(player.eval("PageContaining(" + number(story.displays[2]) + ", " + number(story.displays[0]) + ")"), "0");
    EXPECT_EQ(player.eval("Keywords(" + number(story.appendix) + ")"), "notes extra");
    EXPECT_EQ(player.eval("Keywords(" + number(story.displays[1]) + ")"), "");
}

int green_pixels(Player& player, const Rect& area) {
    int green = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x)
            green += (player.ui.shown(dsp_window(), {x, y}) & 0xFFFFFF) == 0x00FF00;
    }
    return green;
}

TEST(PageSearch, FoundWordsAreHighlightedUntilTheLearnerMovesOn) {
    Book story = book();
    story.piece.setting(selector::piece::highlight_found_words, 1);
    Player player{story.piece};
    player.run();
    const Rect text_area{10, 10, 390, 40};
    ASSERT_EQ(green_pixels(player, text_area), 0);

    EXPECT_EQ(player.eval("FindText(\"running\", 0, 0, 0, 0, 1)"), "4");
    player.run();
    EXPECT_TRUE(ex_hylk_highlight_on());
    const int marked = green_pixels(player, text_area);
    EXPECT_GT(marked, 100);

    // Both places of the word, found by context, mark as much.
    EXPECT_EQ(player.eval("FindText(\"running\", 0, 0, 0, 1, 1)"), "3");
    player.run();
    EXPECT_EQ(green_pixels(player, text_area), marked);

    ASSERT_TRUE(
        ex_hylk_navigate({.icon = story.pages[0], .expression_icon = story.pages[0], .kind = NavKind::next_page}));
    EXPECT_FALSE(ex_hylk_highlight_on());
    player.run();
    EXPECT_EQ(ex_brdata_get_selected_path(story.framework), story.pages[1]);
    EXPECT_EQ(green_pixels(player, text_area), 0);
}

TEST(PageSearch, ABackgroundSearchPausesAndEndsAtAHundred) {
    Book story = book();
    Player player{story.piece};
    player.run();

    // Each reading of the clock takes a second, so that every slice is used up after an icon or two.
    player.ui.host.set_clock_step(1000);
    EXPECT_EQ(player.eval("FindText(\"running\", 0, 0, 0, 0, 1, 1)"), "0");
    EXPECT_TRUE(ex_hylk_search_running());
    const int32_t first = ex_hylk_search_percent();
    EXPECT_LT(first, 100);

    EXPECT_EQ(ex_hylk_toggle_search(), -1);
    player.step(5);
    EXPECT_EQ(ex_hylk_search_percent(), first);
    EXPECT_EQ(ex_hylk_toggle_search(), 1);
    player.step(200);
    player.ui.host.set_clock_step(0);
    EXPECT_FALSE(ex_hylk_search_running());
    EXPECT_EQ(player.eval("SearchPercentComplete"), "100");
    EXPECT_EQ(player.eval("MatchCount"), "3");
    EXPECT_EQ(ex_hylk_toggle_search(), 0);

    // A new search ends one that runs.
    player.ui.host.set_clock_step(1000);
    EXPECT_EQ(player.eval("FindText(\"running\", 0, 0, 0, 0, 1, 1)"), "0");
    EXPECT_TRUE(ex_hylk_search_running());
    player.ui.host.set_clock_step(0);
    EXPECT_EQ(player.eval("FindText(\"dogs\", 0, 0, 0, 0, 1)"), "1");
    EXPECT_FALSE(ex_hylk_search_running());
    EXPECT_EQ(player.eval("MatchCount"), "1");
}

TEST(PageSearch, TheFoundPagesAreKeptWithTheSession) {
    Book story = book();
    story.piece.setting(selector::piece::resumes, 1);
    Player player{story.piece};
    player.run();
    EXPECT_EQ(player.eval("FindText(\"running\", 0, 0, 0, 1, 1)"), "3");
    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(player.eval("PageFoundTitle(1, 5)"), "Races\rRaces\r");
    EXPECT_EQ(player.eval("GetTextContaining(2, 2, 4)"), "runn");
    FoundPage found;
    ASSERT_TRUE(ex_hylk_get_found_page(found, 2));
    EXPECT_EQ(found, (FoundPage{story.pages[0], story.displays[0], 0, 24, 30, HitPlace::display_text}));
}

TEST(PageSearch, AFoundPageIsTwentyTwoBytes) {
    ByteWriter out;
    FoundPage{0x10008, 0x10009, 1, 24, 30, HitPlace::display_text}.encode(out);
    EXPECT_EQ(out.take(), hex("08000100 09000100 0100 1800 1E00 02000000 00000000"));
}

}  // namespace
}  // namespace qs::test
