/*
 * Works buttons and list boxes in a dialog the way a user does, with mouse and keys through the
 * host, and the way a program does, with messages. Each test opens the panel described below and
 * then checks the controls' state, the notifications their parent received or the draw requests it
 * recorded. Raw host events are followed by pump() before any result is read.
 */
#include "controls_fixture.h"
#include "platform/os/virtual_keys.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;

// The group box is made first, so it lies in front of the buttons it frames.
constexpr std::string_view panel = R"(dialog	0 0 220 140
control	button	-1	4 2 70 44	BS_GROUPBOX	Speed
control	button	20	8 8 60 10	WS_TABSTOP WS_GROUP BS_AUTORADIOBUTTON	&Slow
control	button	21	8 20 60 10	BS_AUTORADIOBUTTON	&Fast
control	button	22	8 32 60 10	WS_GROUP BS_AUTORADIOBUTTON	&Other group
control	button	30	80 8 60 10	WS_TABSTOP BS_AUTOCHECKBOX	&Sound
control	button	31	80 20 60 10	WS_TABSTOP BS_CHECKBOX	&Manual
control	button	40	80 40 50 14	WS_TABSTOP	&Push
control	listbox	50	8 50 80 40	WS_BORDER WS_VSCROLL WS_TABSTOP LBS_NOTIFY LBS_SORT
control	listbox	51	100 60 80 60	WS_BORDER WS_VSCROLL WS_TABSTOP LBS_MULTIPLESEL
control	listbox	52	150 8 60 40	WS_BORDER WS_TABSTOP LBS_OWNERDRAWFIXED
)";

// The helpers send list box messages through the dialog by control id. Strings and buffers travel
// as addresses inside an LParam, so they must stay alive until the call returns.
class ButtonsAndLists : public Controls {
protected:
    void SetUp() override { open(panel); }
    LResult list(int32_t id, MessageId message, WParam wparam = 0, LParam lparam = 0) {
        return send_dialog_item_message(dialog, id, message, wparam, lparam);
    }
    LResult add(int32_t id, const char* text) { return list(id, LB_ADDSTRING, 0, reinterpret_cast<LParam>(text)); }
    // LB_GETTEXT is not told the size of the buffer, so test strings must fit in 63 characters and
    // a NUL. The buffer starts zeroed, so an index that does not exist reads as an empty string.
    std::string text_at(int32_t id, int32_t index) {
        char buffer[64] = {};
        list(id, LB_GETTEXT, static_cast<WParam>(index), reinterpret_cast<LParam>(buffer));
        return buffer;
    }
};

TEST_F(ButtonsAndLists, AutomaticButtonsCheckThemselvesAndRadioButtonsClearTheirGroup) {
    // Clicks reach the radio buttons through the group box in front of them.
    click(20);
    // WS_GROUP on 20 starts a group that runs up to the next control with that style, 22. Clicking
    // 21 therefore clears 20, and clicking 22 leaves 21 alone.
    click(21);
    click(22);
    EXPECT_EQ(is_dialog_button_checked(dialog, 20), BST_UNCHECKED);
    EXPECT_EQ(is_dialog_button_checked(dialog, 21), BST_CHECKED);  // 22 is in a group of its own
    EXPECT_EQ(is_dialog_button_checked(dialog, 22), BST_CHECKED);
    click(30);
    EXPECT_EQ(is_dialog_button_checked(dialog, 30), BST_CHECKED);
    click(30);
    EXPECT_EQ(is_dialog_button_checked(dialog, 30), BST_UNCHECKED);
    click(31);  // a plain check box only tells its parent
    EXPECT_EQ(is_dialog_button_checked(dialog, 31), BST_UNCHECKED);
    EXPECT_EQ(notifications(31), std::vector<uint16_t>{BN_CLICKED});
}

TEST_F(ButtonsAndLists, APressCountsOnlyWhenReleasedOverTheButton) {
    const Point at = centre_of(40);
    host.press(host_window(), at);
    pump();
    // The state holds other bits too, such as the focus, so the pushed bit is masked out before
    // the comparison.
    EXPECT_EQ(send_dialog_item_message(dialog, 40, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
    // The mouse leaves with its button still down, so the release lands elsewhere and must not
    // count as a click.
    host.move_mouse(host_window(), at + Point{200, 0});
    host.release(host_window(), at + Point{200, 0});
    pump();
    EXPECT_TRUE(notifications(40).empty());
    click(40);
    EXPECT_EQ(notifications(40), std::vector<uint16_t>{BN_CLICKED});
    // The space bar presses the button with the focus.
    host.key_down(host_window(), VK_SPACE, ' ');
    host.key_up(host_window(), VK_SPACE);
    pump();
    // Notifications add up over the test: one from the click and one from the space bar.
    EXPECT_EQ(notifications(40).size(), 2u);
}

TEST_F(ButtonsAndLists, ASortedListKeepsItsStringsInOrderWithTheirData) {
    // Sorting ignores case, which gives Apple, banana, fig, pear.
    for (const char* name : {"pear", "Apple", "fig", "banana"}) add(50, name);
    EXPECT_EQ(list(50, LB_GETCOUNT), 4);
    EXPECT_EQ(text_at(50, 0), "Apple");
    EXPECT_EQ(text_at(50, 1), "banana");
    EXPECT_EQ(text_at(50, 3), "pear");
    // A start of -1 searches from the top. "FI" finds "fig" by its beginning in either case, while
    // the exact search needs the whole string and so fails for "fi".
    EXPECT_EQ(list(50, LB_FINDSTRING, static_cast<WParam>(-1), reinterpret_cast<LParam>("FI")), 2);
    EXPECT_EQ(list(50, LB_FINDSTRINGEXACT, static_cast<WParam>(-1), reinterpret_cast<LParam>("fi")), LB_ERR);
    // The data belongs to the item and not to its position: "fig" moves from 2 to 3 when "zest"
    // goes in at 0, and its 99 moves with it.
    EXPECT_EQ(list(50, LB_SETITEMDATA, 2, 99), 0);
    EXPECT_EQ(list(50, LB_INSERTSTRING, 0, reinterpret_cast<LParam>("zest")), 0);  // inserting ignores the order
    EXPECT_EQ(list(50, LB_GETITEMDATA, 3), 99);
    EXPECT_EQ(list(50, LB_GETTEXTLEN, 9), LB_ERR);
    // Deleting returns the number of items left, four out of five.
    EXPECT_EQ(list(50, LB_DELETESTRING, 0), 4);
    EXPECT_EQ(list(50, LB_GETCURSEL), LB_ERR);
}

TEST_F(ButtonsAndLists, ClicksAndKeysSelectAndTellTheParent) {
    for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}) add(50, name);
    set_dialog_focus(dialog, dialog_item(dialog, 50));
    // With nothing selected yet, the first Down selects item 0.
    key(VK_DOWN);
    EXPECT_EQ(list(50, LB_GETCURSEL), 0);
    key(VK_END);
    EXPECT_EQ(list(50, LB_GETCURSEL), 8);
    // The last item is scrolled into view.
    EXPECT_GT(list(50, LB_GETTOPINDEX), 0);
    // Home scrolls back to the top, so that row 1 is in view for the clicks below.
    key(VK_HOME);
    EXPECT_EQ(list(50, LB_GETTOPINDEX), 0);
    Rect row{};
    list(50, LB_GETITEMRECT, 1, reinterpret_cast<LParam>(&row));
    // The row's rectangle is relative to the list box, while the host wants a point relative to
    // the dialog. Both origins go through screen coordinates, and the small offset puts the point
    // inside the row.
    const Point at =
        client_to_screen(dialog_item(dialog, 50), {row.left + 3, row.top + 2}) - client_to_screen(dialog, {});
    host.click(host_window(), at);
    // A second click on the same spot makes a double click.
    host.click(host_window(), at);
    pump();
    EXPECT_EQ(list(50, LB_GETCURSEL), 1);
    const auto codes = notifications(50);
    // The four changes are Down to 0, End to 8, Home to 0 and the first click to 1. The second
    // click adds a double click and no further change.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 4);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_DBLCLK), 1);
}

TEST_F(ButtonsAndLists, AMultipleSelectionListTogglesItems) {
    for (const char* name : {"one", "two", "three"}) add(51, name);
    set_dialog_focus(dialog, dialog_item(dialog, 51));
    // Space toggles the item with the caret, and the arrows move the caret without selecting.
    // Items 0 and 2 end up chosen, and 1 is passed over.
    key(VK_SPACE, ' ');
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_SPACE, ' ');
    EXPECT_EQ(list(51, LB_GETSELCOUNT), 2);
    int32_t chosen[4] = {};
    EXPECT_EQ(list(51, LB_GETSELITEMS, 4, reinterpret_cast<LParam>(chosen)), 2);
    EXPECT_EQ(chosen[0], 0);
    EXPECT_EQ(chosen[1], 2);
    // LB_SETCURSEL is for lists with a single selection, so it fails here.
    EXPECT_EQ(list(51, LB_SETCURSEL, 1), LB_ERR);
    // An index of -1 applies to every item, and the 0 clears them.
    list(51, LB_SETSEL, 0, -1);
    EXPECT_EQ(list(51, LB_GETSELCOUNT), 0);
}

TEST_F(ButtonsAndLists, AnOwnerDrawnListIsMeasuredOnceAndDrawnByItsParent) {
    // The height is known before the first item is added, so the parent was asked for it when the
    // list was made.
    EXPECT_EQ(list(52, LB_GETITEMHEIGHT), 20);
    add(52, "first");
    add(52, "second");
    list(52, LB_SETITEMDATA, 1, 0x5150);
    list(52, LB_SETCURSEL, 1);
    // Requests from earlier painting are dropped, so the count below covers this one update: a
    // request for each of the two items, in order.
    drawn.clear();
    update_window(dialog_item(dialog, 52));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].control_type, ODT_LISTBOX);
    EXPECT_EQ(drawn[1].control_id, 52);
    EXPECT_EQ(drawn[1].item_id, 1);
    EXPECT_EQ(drawn[1].item_data, 0x5150u);
    // The state can hold further bits, such as the focus, so the selected bit alone is compared.
    EXPECT_EQ(drawn[1].state & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(drawn[1].rect.height(), 20);
    EXPECT_EQ(drawn[0].state & ODS_SELECTED, 0u);
}

}  // namespace
}  // namespace qs::ui::test
