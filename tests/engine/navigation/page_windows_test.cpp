// The Find and Recent Pages windows over a book: words typed and found, the pages listed by title, going to one,
// the list of recent pages refilled as pages are entered, and the texts a piece gives them.
#include "engine/navigation/page_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/icons/branch_data.h"
#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/text/standard_fonts.h"
#include "support/player.h"
#include "support/word_sets.h"

namespace qs::test {
namespace {

struct Book {
    PieceBuilder piece;
    IconId framework = 0;
    std::vector<IconId> pages;
};

// Pages "Zebras", "Races" and "Dogs" (in that order on the flowline), each a Map with a Display and a Wait.
Book book() {
    Book book;
    const auto frame = book.piece.root().add(framework("Book"));
    book.framework = frame.id();
    const std::vector<std::pair<std::string, std::string>> content = {
        {"Zebras", "Zebras are running"}, {"Races", "Running is fun"}, {"Dogs", "Dogs run fast"}, {"Cats", "Cats nap"}};
    for (const auto& [title, text] : content) {
        const auto page = frame.add(map(title));
        book.pages.push_back(page.id());
        add_text_display(book.piece, page, title + " text", {text});
        page.add(wait());
    }
    return book;
}

std::vector<std::string> list_items(WindowId dialog, int32_t list) {
    std::vector<std::string> items;
    const auto count = ui::send_dialog_item_message(dialog, list, ui::LB_GETCOUNT);
    for (ui::LResult i = 0; i < count; ++i) {
        char text[256] = {};
        (void)ui::send_dialog_item_message(dialog, list, ui::LB_GETTEXT, static_cast<ui::WParam>(i),
                                           reinterpret_cast<ui::LParam>(text));
        items.emplace_back(text);
    }
    return items;
}

void press(WindowId dialog, int32_t id) {
    (void)ui::send_message(dialog, ui::WM_COMMAND, ui::command_wparam(id, 0),
                           static_cast<ui::LParam>(raw(ui::dialog_item(dialog, id))));
}

TEST(FindWindow, TypedWordsListEachPageOnceByTitleAndGoToOne) {
    Book story = book();
    Player player{story.piece};
    player.run();
    ASSERT_TRUE(ex_hylk_navigate({.icon = story.pages[0], .kind = NavKind::find_window}));
    const WindowId find = dlg_find_window();
    ASSERT_NE(find, WindowId::none);
    EXPECT_EQ(ui::dialog_item_text(find, 1), "Find");
    EXPECT_EQ(ui::dialog_item_text(find, 9), "Page:");
    EXPECT_FALSE(ui::is_enabled(ui::dialog_item(find, 6)));

    (void)ui::set_dialog_item_text(find, 3, "running");
    press(find, 1);
    EXPECT_EQ(list_items(find, 4), (std::vector<std::string>{"Dogs", "Races", "Zebras"}));
    EXPECT_EQ(ui::dialog_item_text(find, 7), "100%");
    EXPECT_EQ(player.eval("MatchCount"), "3");
    EXPECT_FALSE(ui::is_enabled(ui::dialog_item(find, 6)));
    EXPECT_EQ(ui::send_dialog_item_message(find, 4, ui::LB_GETCURSEL), 0);

    // The stage goes on taking the learner's clicks while the window is open.
    player.click({300, 300});
    (void)ui::send_dialog_item_message(find, 4, ui::LB_SETCURSEL, 1);
    press(find, 5);
    player.run();
    EXPECT_EQ(ex_brdata_get_selected_path(story.framework), story.pages[1]);
    EXPECT_EQ(dlg_find_window(), find);

    // Opening it again raises the same window; Cancel closes it and ends the highlight.
    EXPECT_TRUE(ex_hylk_navigate({.icon = story.pages[1], .kind = NavKind::find_window}));
    EXPECT_EQ(dlg_find_window(), find);
    press(find, 2);
    EXPECT_EQ(dlg_find_window(), WindowId::none);
    EXPECT_FALSE(ui::is_window(find));
    Rect remembered;
    EXPECT_TRUE(ex_hylk_get_window_rect(NavWindow::find, remembered));
}

TEST(FindWindow, ThePieceGivesItsOwnTextsAndTheSecondLayoutListsEveryHit) {
    Book story = book();
    const std::string label = "Look for these words now";
    story.piece.root().property(46, stored_text(label));  // the text of the Find button
    Player player{story.piece};
    player.run();
    ASSERT_NE(dlg_open_find({.icon = story.pages[0], .second_find_layout = 1}), WindowId::none);
    const WindowId find = dlg_find_window();
    EXPECT_EQ(ui::dialog_item_text(find, 1), label);
    EXPECT_EQ(ui::dialog_item_text(find, 8), "Word:");
    // The button is widened to its text.
    EXPECT_GT(ui::window_rect(ui::dialog_item(find, 1)).width(), ui::window_rect(ui::dialog_item(find, 2)).width());

    (void)ui::set_dialog_item_text(find, 3, "running");
    press(find, 1);
    // With context only the literal word counts: "Dogs run fast" has none.
    EXPECT_EQ(list_items(find, 4), (std::vector<std::string>{"Races", "Zebras"}));

    // The other layout replaces this one.
    ASSERT_NE(dlg_open_find({.icon = story.pages[0]}), WindowId::none);
    EXPECT_FALSE(ui::is_window(find));
    EXPECT_EQ(ui::dialog_item_text(dlg_find_window(), 8), "Word/Phrase:");
}

// The Find window opens again where it was closed, not at the framework's default place that it passes through.
TEST(FindWindow, OpensAgainWhereItWasClosed) {
    Book story = book();
    Player player{story.piece};
    player.run();
    WindowId find = dlg_open_find({.icon = story.pages[0]});
    ASSERT_NE(find, WindowId::none);
    const Rect kept = ui::window_rect(find).offset({-30, 20});
    (void)ui::move_window(find, kept);
    dlg_close_page_windows();
    find = dlg_open_find({.icon = story.pages[0]});
    ASSERT_NE(find, WindowId::none);
    EXPECT_EQ(ui::window_rect(find), kept);
}

TEST(RecentPagesWindow, ShowsTheNewestPagesAndRefillsAsPagesAreEntered) {
    Book story = book();
    story.piece.setting(selector::piece::recent_pages_count, 3);
    Player player{story.piece};
    player.run();
    for (const size_t page : {1, 2, 3}) {
        ASSERT_TRUE(ex_hylk_go_to_page(story.pages[page], false, false));
        player.run();
    }
    ASSERT_TRUE(ex_hylk_navigate({.icon = story.pages[3], .kind = NavKind::recent_pages_window}));
    const WindowId recent = dlg_recent_pages_window();
    ASSERT_NE(recent, WindowId::none);
    EXPECT_EQ(list_items(recent, 3), (std::vector<std::string>{"Cats", "Dogs", "Races"}));

    ASSERT_TRUE(ex_hylk_go_to_page(story.pages[0], false, false));
    player.run();
    EXPECT_EQ(list_items(recent, 3), (std::vector<std::string>{"Zebras", "Cats", "Dogs"}));

    // A double click goes back without a new entry in the history.
    const size_t entries = ex_hist_count();
    (void)ui::send_dialog_item_message(recent, 3, ui::LB_SETCURSEL, 2);
    (void)ui::send_message(recent, ui::WM_COMMAND, ui::command_wparam(3, ui::LBN_DBLCLK),
                           static_cast<ui::LParam>(raw(ui::dialog_item(recent, 3))));
    player.run();
    EXPECT_EQ(ex_brdata_get_selected_path(story.framework), story.pages[2]);
    EXPECT_EQ(ex_hist_count(), entries);
}

// A desktop's title bar centres the caption between the icon and the buttons: the window is wide enough for its
// caption, its own or one the piece gives, to be read in full, and the list fills it.
TEST(RecentPagesWindow, IsWideEnoughForItsWholeCaption) {
    for (const std::string caption : {"", "Every page you have seen so far"}) {
        SCOPED_TRACE(caption);
        Book story = book();
        if (!caption.empty()) story.piece.root().property(42, stored_text(caption));  // the window's caption
        Player player{story.piece};
        player.run();
        ASSERT_TRUE(ex_hylk_go_to_page(story.pages[1], false, false));
        player.run();
        ASSERT_TRUE(ex_hylk_navigate({.icon = story.pages[1], .kind = NavKind::recent_pages_window}));
        const WindowId recent = dlg_recent_pages_window();
        ASSERT_TRUE(ui::is_window(recent));
        const std::string shown(ui::window_text(recent));
        EXPECT_EQ(shown, caption.empty() ? "Recent Pages" : caption);
        const int32_t buttons = 2 * 3 * ui::system_metric(ui::SM_CXSIZE);
        EXPECT_GE(ui::window_rect(recent).width(), fnt_stock_text_width(nullptr, StandardFont{8}, shown) + buttons);
        EXPECT_EQ(ui::window_rect(ui::dialog_item(recent, 3)).size(), ui::client_rect(recent).size());
    }
}

// With no place of its own remembered, the window is as large as its list needs: three rows while the history is
// shorter, a row for each page beyond that, and each title in full. A place it was closed in is kept next time.
TEST(RecentPagesWindow, WithoutARememberedPlaceItIsSizedToItsList) {
    PieceBuilder piece;
    const auto frame = piece.root().add(framework("Course"));
    std::vector<IconId> pages;
    for (const char* title : {"Start", "Second", "A page whose title is longer than the caption of the window"}) {
        const auto page = frame.add(map(title));
        page.add(wait());
        pages.push_back(page.id());
    }
    Player player{piece};
    player.run();
    const auto open_recent = [&] {
        EXPECT_TRUE(ex_hylk_navigate({.icon = pages[0], .kind = NavKind::recent_pages_window}));
        return dlg_recent_pages_window();
    };
    const auto rows_shown = [](WindowId recent) {
        const WindowId list = ui::dialog_item(recent, 3);
        return ui::client_rect(list).height() / static_cast<int32_t>(ui::send_message(list, ui::LB_GETITEMHEIGHT));
    };

    WindowId recent = open_recent();
    ASSERT_TRUE(ui::is_window(recent));
    ASSERT_EQ(list_items(recent, 3).size(), 1u);
    EXPECT_EQ(rows_shown(recent), 3) << "three rows at least";
    dlg_close_page_windows();
    ex_hylk_set_window_rect(NavWindow::recent_pages, {});

    for (const IconId page : {pages[1], pages[2], pages[0]}) {
        ASSERT_TRUE(ex_hylk_go_to_page(page, false, false));
        player.run();
    }
    recent = open_recent();
    ASSERT_EQ(list_items(recent, 3).size(), 4u);
    EXPECT_EQ(rows_shown(recent), 4);
    const WindowId list = ui::dialog_item(recent, 3);
    ui::WindowDc dc(list, true);
    ASSERT_TRUE(dc);
    (void)dc->select_font(static_cast<gfx::FontId>(ui::send_message(list, ui::WM_GETFONT)));
    for (const std::string& title : list_items(recent, 3))
        EXPECT_GE(ui::client_rect(list).width(), dc->text_extent(title).width + 4) << title;
    EXPECT_EQ(ui::window_rect(list).size(), ui::client_rect(recent).size());

    const Rect kept = ui::window_rect(recent).offset({5, 5});
    (void)ui::move_window(recent, kept);
    dlg_close_page_windows();
    ASSERT_TRUE(ex_hylk_go_to_page(pages[1], false, false));
    player.run();
    recent = open_recent();
    EXPECT_EQ(ui::window_rect(recent), kept) << "the remembered place, not the list's";
}

}  // namespace
}  // namespace qs::test
