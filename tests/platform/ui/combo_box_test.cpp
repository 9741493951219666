/*
 * Exercises a sorted, list-only combo box (40) and one with an edit field (41) inside a live
 * dialog. Clicks and keys travel through the host's queue and are pumped by the fixture, while CB_
 * messages are sent straight to the control and answer at once. Both boxes get the same strings in
 * the same order, so an index tells whether the box sorted them.
 */
#include "controls_fixture.h"
#include "platform/os/virtual_keys.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;

constexpr std::string_view lessons = R"(dialog	0 0 200 100
control	combobox	40	10 10 100 60	WS_TABSTOP CBS_DROPDOWNLIST CBS_SORT
control	combobox	41	10 30 100 60	WS_TABSTOP CBS_DROPDOWN
control	button	IDOK	120 10 50 14	WS_TABSTOP BS_DEFPUSHBUTTON	OK
)";

class ComboBox : public Controls {
protected:
    void SetUp() override {
        open(lessons);
        for (const char* lesson : {"Shapes", "Colours", "Motion"}) {
            send_dialog_item_message(dialog, 40, CB_ADDSTRING, 0, reinterpret_cast<LParam>(lesson));
            send_dialog_item_message(dialog, 41, CB_ADDSTRING, 0, reinterpret_cast<LParam>(lesson));
        }
        pump();
    }
};

TEST_F(ComboBox, AClickDropsTheListAndAClickOnAnItemChoosesIt) {
    click(40);
    ASSERT_EQ(send_dialog_item_message(dialog, 40, CB_GETDROPPEDSTATE), 1);
    EXPECT_EQ(focus_window(), dialog_item(dialog, 40));
    EXPECT_EQ(active_window(), dialog);
    // The list is sorted: Colours, Motion, Shapes. The second row is Motion.
    const WindowId list = window_from_point(window_rect(dialog_item(dialog, 40)).bottom_right() + Point{-20, 0});
    ASSERT_NE(list, WindowId::none);
    Rect row{};
    ASSERT_NE(send_message(list, LB_GETITEMRECT, 1, reinterpret_cast<LParam>(&row)), LB_ERR);
    const Point at = client_to_screen(list, {row.left + 5, (row.top + row.bottom) / 2});
    // The list is hit through its own host window, so the screen point is made relative to the
    // list's corner.
    host.click(host_of(list), at - window_rect(list).top_left());
    pump();
    EXPECT_EQ(send_dialog_item_message(dialog, 40, CB_GETDROPPEDSTATE), 0);
    EXPECT_EQ(send_dialog_item_message(dialog, 40, CB_GETCURSEL), 1);
    EXPECT_EQ(window_text(dialog_item(dialog, 40)), "Motion");
    const auto codes = notifications(40);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_CLOSEUP), codes.end());
}

TEST_F(ComboBox, ArrowsChangeAClosedListAndEscapeUndoesAnOpenOne) {
    click(40);
    key(VK_ESCAPE);
    // A known start: Down on the closed list must then go from 0 to 1.
    send_dialog_item_message(dialog, 40, CB_SETCURSEL, 0);
    set_dialog_focus(dialog, dialog_item(dialog, 40));
    key(VK_DOWN);
    EXPECT_EQ(send_dialog_item_message(dialog, 40, CB_GETCURSEL), 1);
    EXPECT_EQ(send_dialog_item_message(dialog, 40, CB_GETDROPPEDSTATE), 0);
    key(VK_F4);
    ASSERT_EQ(send_dialog_item_message(dialog, 40, CB_GETDROPPEDSTATE), 1);
    // Moves the open list's choice from 1 on to 2, which gives Escape something to undo: the
    // answer below is 1 again.
    key(VK_DOWN);
    key(VK_ESCAPE);
    EXPECT_EQ(send_dialog_item_message(dialog, 40, CB_GETDROPPEDSTATE), 0);
    EXPECT_EQ(send_dialog_item_message(dialog, 40, CB_GETCURSEL), 1);
    EXPECT_TRUE(is_window(dialog));  // Escape closed the list, not the dialog
}

TEST_F(ComboBox, ADropDownTypesIntoItsEditAndChoosingAnItemFillsIt) {
    set_dialog_focus(dialog, dialog_item(dialog, 41));
    // Matches none of the items, so the text can only come from typing.
    type("Geo");
    EXPECT_EQ(window_text(dialog_item(dialog, 41)), "Geo");
    const auto codes = notifications(41);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
    send_dialog_item_message(dialog, 41, CB_SETCURSEL, 2);  // unsorted: Shapes, Colours, Motion
    EXPECT_EQ(window_text(dialog_item(dialog, 41)), "Motion");
    EXPECT_EQ(dialog_item_text(dialog, 41), "Motion");
}

}  // namespace
}  // namespace qs::ui::test
