// Navigation between the pages of a Framework: the moves a link describes, the page history that records the pages
// entered, and the navigation state kept with the session.
#include "engine/navigation/navigation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_types.h"
#include "engine/kernel/jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/page_history.h"
#include "engine/session/session.h"
#include "foundation/flowline/property_tags.h"
#include "presentation/transitions/transitions.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

IconId icon(IconNumber number) { return icon_id(1, number); }

// A resuming piece with Framework 7 and its pages 8, 9 and 10, plain Maps.
constexpr IconId framework_icon = icon_id(1, 7);
// The tests name pages by their index here, 0 to 2, which holds as long as the pages are added
// straight after the Framework.
const std::vector<IconId> pages = {icon_id(1, 8), icon_id(1, 9), icon_id(1, 10)};

PieceBuilder three_pages() {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    auto book = piece.root().add(framework("Book"));
    for (const char* title : {"One", "Two", "Three"}) book.add(map(title));
    return piece;
}

// The Framework's selected path is the page it has open, so this can be asked even when the kernel
// stands on an icon deeper in the page.
IconId current_page() { return ex_brdata_get_selected_path(framework_icon); }

// Carries out a move of the kind from the current page, and runs until the kernel halts on the next.
bool move(Player& player, NavKind kind) {
    // The result tells whether the move was accepted; the jump itself is made by the run() after
    // it. A refused move leaves nothing pending.
    const bool done = ex_hylk_navigate({.icon = current_page(), .expression_icon = current_page(), .kind = kind});
    player.run();
    return done;
}

// Next from the last page gives the first, and previous from the first gives the last.
TEST(Navigation, MovesBetweenPagesWrapAroundTheFramework) {
    struct Case {
        NavKind kind;
        size_t from;
        size_t to;
    };
    const Case cases[] = {
        {NavKind::next_page, 0, 1},     {NavKind::next_page, 2, 0},  {NavKind::previous_page, 1, 0},
        {NavKind::previous_page, 0, 2}, {NavKind::first_page, 2, 0}, {NavKind::last_page, 0, 2},
    };
    Player player{three_pages()};
    player.run();
    ASSERT_EQ(ex_kernel_state(), KernelState::halted);
    for (const Case& c : cases) {
        // The cases share one player, so each first jumps to its own starting page instead of
        // relying on where the last one ended.
        ex_kernel_plan_jump(pages[c.from], jump_kind::ordinary);
        player.run();
        ASSERT_EQ(current_page(), pages[c.from]);
        EXPECT_TRUE(move(player, c.kind)) << static_cast<int>(c.kind);
        EXPECT_EQ(current_page(), pages[c.to]) << static_cast<int>(c.kind) << " from " << c.from;
        EXPECT_EQ(ex_kernel_current_icon(), pages[c.to]);
        EXPECT_EQ(ex_kernel_state(), KernelState::halted);
    }
}

// The Framework names a plug-in transition for its pages; none is there, so the first page says so by name as it
// comes in, and the transition is no longer held once the page has ended.
TEST(Navigation, APageComesInWithItsFrameworksTransition) {
    PieceBuilder piece;
    auto book = piece.root().add(framework("Book").with(selector::framework::page_transition,
                                                        static_cast<uint32_t>(transition_code::first_plugin)));
    // The name is two properties under neighbouring tags. They differ in their capital, so the
    // search for "Sparkle" in the alert matches this text and not the second one.
    book.property(tag::icon::transition_name, stored_text("Sparkle"));
    book.property(static_cast<PropertyTag>(tag::icon::transition_name + 1), stored_text("sparkle-transition"));
    book.add(map("One"));
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_state(), KernelState::halted);
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("Sparkle"), std::string::npos) << player.alerts[0];
    EXPECT_FALSE(ex_wind_effect_locked());
}

TEST(Navigation, APreviousPageWithNoPageChosenAndAnIconThatIsNoPageDoNothing) {
    Player player{three_pages()};
    player.run();
    // A selected path of 0 means that no page is chosen, which leaves a previous page nothing to
    // count from.
    ex_brdata_set_selected_path(framework_icon, 0);
    EXPECT_FALSE(ex_hylk_navigate({.icon = pages[1], .kind = NavKind::previous_page}));
    // The Framework itself, and an icon number past the piece's nodes.
    EXPECT_FALSE(ex_hylk_navigate({.target = framework_icon, .icon = pages[1], .kind = NavKind::fixed_page}));
    EXPECT_FALSE(ex_hylk_navigate({.target = icon(500), .icon = pages[1], .kind = NavKind::fixed_page}));
    // A refused link must not leave a request behind, or the next run would still jump.
    EXPECT_FALSE(ex_kernel_request_pending());
    EXPECT_EQ(ex_kernel_current_icon(), pages[0]);
}

TEST(PageHistory, A101stPageDropsTheOldestAndGoingBackAddsNone) {
    Player player{three_pages()};
    player.run();
    // Entering the first page at the start already counts as one, so a hundred moves make 101
    // entries.
    ASSERT_EQ(ex_hist_count(), 1u);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(move(player, NavKind::next_page));
    // Entered: pages 1, 2, 3, 1, ... 101 times; the first is gone, the 101st (page 2) is newest.
    EXPECT_EQ(ex_hist_count(), page_history_capacity);
    // Counting starts with 1 for the newest entry. Entry n is page index (n - 1) mod 3: the 101st
    // has 100 mod 3 = 1, and the oldest left, the 2nd, has 1 as well. Numbers outside 1 to 100
    // give 0.
    EXPECT_EQ(ex_hist_page_back(1), pages[1]);
    EXPECT_EQ(ex_hist_page_back(100), pages[1]);
    EXPECT_EQ(ex_hist_page_back(0), 0);
    EXPECT_EQ(ex_hist_page_back(101), 0);

    // Going back moves the cursor and leaves the entries alone. From the newest, at index 99, two
    // steps lead to index 97, which is the 99th page entered: 98 mod 3 = 2.
    EXPECT_TRUE(move(player, NavKind::recent_page));
    EXPECT_EQ(current_page(), pages[0]);
    EXPECT_TRUE(move(player, NavKind::recent_page));
    EXPECT_EQ(current_page(), pages[2]);
    EXPECT_EQ(ex_hist_count(), page_history_capacity);
    EXPECT_EQ(ex_hist_cursor(), 97);
}

TEST(PageHistory, TheSamePageEnteredTwiceInARowIsKeptOnce) {
    Player player{three_pages()};
    player.run();
    // The link to the page already open is accepted and carried out; it is the history that leaves
    // the repeat out.
    ASSERT_TRUE(ex_hylk_navigate({.target = pages[0], .icon = pages[0], .kind = NavKind::fixed_page}));
    player.run();
    EXPECT_EQ(ex_hist_count(), 1u);
    ex_hist_clear();
    EXPECT_EQ(ex_hist_count(), 0u);
    // With an empty history there is no page to go back to, and the answer is 0.
    EXPECT_EQ(ex_hist_go_back(), 0);
}

// The pages entered are the first and the last, then a step back to the first: two entries with
// the cursor at 0. After the resume, ex_hist_page_back(1) still gives the last page, since it
// counts from the newest entry and not from the cursor.
TEST(PageHistory, TheHistoryAndTheRememberedWindowsSurviveAResume) {
    Player player{three_pages()};
    player.run();
    (void)move(player, NavKind::last_page);
    (void)move(player, NavKind::recent_page);
    ex_hylk_set_window_rect(NavWindow::recent_pages, {10, 20, 310, 220});
    ex_hylk_set_found_pages({.list = hex("0100 0800 0100"), .count = 1});
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(ex_hist_count(), 2u);
    EXPECT_EQ(ex_hist_page_back(1), pages[2]);
    EXPECT_EQ(ex_hist_cursor(), 0);
    Rect rect;
    EXPECT_TRUE(ex_hylk_get_window_rect(NavWindow::recent_pages, rect));
    EXPECT_EQ(rect, (Rect{10, 20, 310, 220}));
    EXPECT_FALSE(ex_hylk_get_window_rect(NavWindow::find, rect));
    // The rectangle still held the other window's values, so the failed read must have emptied it.
    EXPECT_EQ(rect, Rect{});
    EXPECT_EQ(ex_hylk_found_pages().list, hex("0100 0800 0100"));
    EXPECT_EQ(ex_hylk_found_pages().count, 1);
}

TEST(PageHistory, TheSavedBlockIsTwentyTwoBytes) {
    Player player{three_pages()};
    player.run();
    (void)move(player, NavKind::next_page);
    std::array<uint8_t, page_history_block_size> block{};
    ModuleMessage save{.code = ModuleCode::save, .size = page_history_block_size, .block = block};
    // The message lends the block to the history module, which writes its state into it; the bytes
    // are copied afterwards for comparison.
    ASSERT_EQ(ex_module_send(static_cast<int>(ModuleSlot::history), save), Error::none);
    const Bytes saved(block.begin(), block.end());
    // Handle, 400 bytes, count 2, capacity 100, cursor 1, then the chunk.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 20), hex("00000000 90010000 02000000 64000000 01000000"));
    // A count beyond the capacity is no history of ours.
    std::array<uint8_t, page_history_block_size> bad = block;
    // Handle and byte size take the first eight bytes, so this is the low byte of the count, and
    // 101 is one more than the capacity of 100.
    bad[8] = 101;
    ModuleMessage restore{.code = ModuleCode::restore, .size = page_history_block_size, .block = bad};
    EXPECT_EQ(ex_module_send(static_cast<int>(ModuleSlot::history), restore), session_error::size_mismatch);
}

TEST(Navigation, ACallToAPageFromInsideItsFrameworkMovesTheCallInsteadOfNesting) {
    // A Wait (8) ahead of Framework 9, whose pages are 10 and 11.
    PieceBuilder piece;
    // Icons are numbered as they are added: Menu is 7, the Wait 8, the Framework 9 and its pages
    // 10 and 11.
    piece.root().add(map("Menu")).add(wait("Choose").with(selector::wait::ends_on_key, 1));
    auto book = piece.root().add(framework("Book"));
    book.add(map("One"));
    book.add(map("Two"));
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(8));

    ASSERT_TRUE(ex_hylk_go_to_page(icon(10), true, false));
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(10));
    ASSERT_EQ(ex_kernel_call_depth(), 1);
    // The kernel is now inside the called Framework. A second call to one of its pages replaces
    // the page in the existing frame, so the depth stays 1 and the caller is still the Wait, where
    // a return leads.
    ASSERT_TRUE(ex_hylk_go_to_page(icon(11), true, false));
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(11));
    ASSERT_EQ(ex_kernel_call_depth(), 1);
    const CallFrame* frame = ex_kernel_frame(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->called, icon(11));
    EXPECT_EQ(frame->caller.icon, icon(8));
}

// Page 8 holds a Navigate icon (9) whose link goes to the page it names; pages 10 and 11 follow.
PieceBuilder navigating_piece(IconSpec link) {
    // The link is added inside the first page, straight after it, and so gets number 9 and moves
    // the later pages to 10 and 11. The flow meets it while running through the first page.
    PieceBuilder piece;
    auto book = piece.root().add(framework("Book"));
    book.add(map("One")).add(std::move(link));
    book.add(map("Two"));
    book.add(map("Three"));
    return piece;
}

TEST(NavigateIcon, ItsLinkGoesToAFixedOrACalculatedPage) {
    const Bytes page_eleven = constant(11);
    // Icon 9 is the Navigate icon itself: it lies within a page but isn't one.
    const Bytes page_nine = constant(9);
    struct Case {
        IconSpec link;
        IconId lands_on;
    };
    const Case cases[] = {
        {navigate("To three").with(selector::navigate::fixed_page, 11), icon(11)},
        {navigate("Calculated")
             .with(selector::navigate::nav_kind, static_cast<uint32_t>(NavKind::calculated_page))
             .with_property(tag::expression::calculated_page, page_eleven),
         icon(11)},
        // A calculated icon that is no page is ignored: the first page stays.
        {navigate("Not a page")
             .with(selector::navigate::nav_kind, static_cast<uint32_t>(NavKind::calculated_page))
             .with_property(tag::expression::calculated_page, page_nine),
         icon(8)},
    };
    for (const Case& c : cases) {
        // Each link gets a piece and a player of its own, so no selected page or history carries
        // over from the case before.
        Player player{navigating_piece(c.link)};
        player.run();
        EXPECT_EQ(ex_kernel_current_icon(), c.lands_on) << c.link.title;
        EXPECT_EQ(ex_kernel_state(), KernelState::halted);
    }
}

TEST(NavigateIcon, ItsLinkReadsTheKindTheTargetAndTheCallFlag) {
    PieceBuilder piece;
    auto book = piece.root().add(framework("Book"));
    book.add(map("One"));
    piece.root().add(navigate("Link").with(selector::navigate::fixed_page, 8).with(selector::navigate::calls, 1));
    piece.root().add(
        navigate("Out").with(selector::navigate::nav_kind, static_cast<uint32_t>(NavKind::exit_framework)));
    piece.root().add(navigate("Nothing"));
    // The flowline is opened without a player: reading a link takes the stored icons alone, and
    // nothing is run.
    FlowlineSession flowline;
    ASSERT_EQ(flowline.open(1, piece), Error::none);
    NavLink link;
    EXPECT_TRUE(hl_read_nav_link(icon(9), link));
    EXPECT_EQ(link.target, icon(8));
    EXPECT_TRUE(link.calls);
    EXPECT_EQ(link.icon, icon(9));
    EXPECT_TRUE(hl_read_nav_link(icon(10), link));
    EXPECT_EQ(link.kind, NavKind::exit_framework);
    // The same NavLink is read into again, so a target of 0 shows that the page from the first
    // link was cleared.
    EXPECT_EQ(link.target, 0);
    // Without a page or a kind the icon has no link to read, and the result says so.
    EXPECT_FALSE(hl_read_nav_link(icon(11), link));
    EXPECT_EQ(hl_enclosing_framework(icon(8)), icon(7));
    EXPECT_EQ(hl_page_of(icon(8)), icon(8));
    // The Navigate icon stands on the main flowline, outside the Framework, so it belongs to no
    // page and the answer is 0.
    EXPECT_EQ(hl_page_of(icon(9)), 0);
}

}  // namespace
}  // namespace qs::test
