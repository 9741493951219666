// The presentation window's menus as the engine builds them: item texts and their accelerators, separators,
// greyed items that no accelerator reaches, and titles laid out again when one goes.
#include <gtest/gtest.h>

#include <string>

#include "foundation/keys/key_codes.h"
#include "platform/ui/menus.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/windows/presentation_menus.h"
#include "support/ui_session.h"

namespace qs {
namespace {

// Letters are given as capitals with the control bit added, and the menus name this one "Ctrl+S".
constexpr KeyCode ctrl_s = key_bit::ctrl | 'S';

// Starts each test with an empty menu bar, to which the tests append pull-downs.
class PresentationMenus : public ::testing::Test {
protected:
    // The work is done here and not in a constructor because ASSERT_TRUE returns from its
    // function, which a constructor doesn't allow.
    void SetUp() override {
        fnt_startup();
        menu_reset();
        ASSERT_TRUE(menu_create(bar, nullptr));
    }
    void TearDown() override {
        // Destroying the bar also covers the pull-downs appended to it, as it owns them by then.
        menu_destroy(bar);
        fnt_shutdown();
    }

    // A pull-down with the items given, appended to the bar under the id.
    void pull_down(uint32_t id, std::string_view title, std::initializer_list<MenuItemRecord> items) {
        // The popup is filled completely before it is appended, because appending hands it to the
        // bar and leaves this local record without a handle.
        Menu popup;
        ASSERT_TRUE(menu_create(popup, nullptr, true));
        for (const MenuItemRecord& item : items) {
            ASSERT_TRUE(menu_append_item(popup, item.id, item.state, item.text, item.accelerator));
        }
        ASSERT_TRUE(menu_append_item(bar, id, 0, title, 0, &popup));
        EXPECT_EQ(popup.handle, ui::MenuId::none) << "the bar owns the pull-down now";
    }

    std::string shown(int32_t title, int32_t item) {
        return ui::menu_string(ui::sub_menu(bar.handle, title), static_cast<uint32_t>(item), ui::MF_BYPOSITION)
            .value_or("<none>");
    }

    test::UiSession ui;
    Menu bar;
};

// The limit for adding the accelerator is tested before the text is cut. With 54 characters, a tab
// and "Ctrl+S" make 61, which is cut to 59 and ends in "Ctrl"; with 55 the accelerator is left out
// entirely.
TEST_F(PresentationMenus, ItemTextsKeep59CharactersAndNameTheirAcceleratorWhileTheyAreShorterThan55) {
    const std::string seventy(70, 'x');
    const std::string fifty_four(54, 'y');
    const std::string fifty_five(55, 'z');
    pull_down(7, "Lesson",
              {{.id = 8, .text = seventy},
               {.id = 9, .accelerator = ctrl_s, .text = fifty_four},
               {.id = 10, .accelerator = ctrl_s, .text = fifty_five},
               {.id = 11, .accelerator = key_bit::virtual_key | 0x74, .text = "Next"}});
    EXPECT_EQ(shown(0, 0), std::string(59, 'x'));
    EXPECT_EQ(shown(0, 1), (fifty_four + "\tCtrl+S").substr(0, 59));
    EXPECT_EQ(shown(0, 2), fifty_five);
    EXPECT_EQ(shown(0, 3), "Next\tF5");
}

// Just the exact texts "-" and "(-" count. "(Print" starts with the same parenthesis and must
// remain an ordinary item.
TEST_F(PresentationMenus, ADashOrADashInParenthesesMakesASeparator) {
    pull_down(7, "Lesson", {{.id = 8, .text = "-"}, {.id = 9, .text = "(-"}, {.id = 10, .text = "(Print"}});
    const ui::MenuId popup = ui::sub_menu(bar.handle, 0);
    EXPECT_NE(ui::menu_state(popup, 0, ui::MF_BYPOSITION) & ui::MF_SEPARATOR, 0u);
    EXPECT_NE(ui::menu_state(popup, 1, ui::MF_BYPOSITION) & ui::MF_SEPARATOR, 0u);
    EXPECT_EQ(ui::menu_state(popup, 2, ui::MF_BYPOSITION) & ui::MF_SEPARATOR, 0u);
}

TEST_F(PresentationMenus, AcceleratorsAreFoundInPullDownsUnlessTheirItemIsGreyed) {
    pull_down(7, "Lesson", {{.id = 8, .accelerator = ctrl_s, .text = "Save"}});
    // The greyed item sits in a second pull-down, so the search has to go beyond the first and
    // still pass over it.
    pull_down(9, "Extra",
              {{.id = 10, .state = menu_state::greyed, .accelerator = key_bit::ctrl | 'P', .text = "Print"}});
    EXPECT_EQ(menu_find_accelerator(bar, key_bit::ctrl | 's'), 8u) << "letters match in either case";
    EXPECT_EQ(menu_find_accelerator(bar, key_bit::ctrl | 'P'), std::nullopt);
    // The control bit is part of the match, so a plain S finds nothing.
    EXPECT_EQ(menu_find_accelerator(bar, 'S'), std::nullopt);
    EXPECT_NE(ui::menu_state(ui::sub_menu(bar.handle, 1), 0, ui::MF_BYPOSITION) & ui::MF_GRAYED, 0u);
}

// The state is kept twice, in the record and in the system's menu, and a change must reach both.
TEST_F(PresentationMenus, GreyingATitleOnScreenAndInItsRecord) {
    pull_down(7, "Lesson", {{.id = 8, .text = "Save"}});
    menu_set_item_flags(bar, 7, menu_state::greyed);
    EXPECT_EQ(menu_get_item_flags(bar, 7), menu_state::greyed);
    EXPECT_NE(ui::menu_state(bar.handle, 0, ui::MF_BYPOSITION) & ui::MF_GRAYED, 0u);
    // Greyed turns into two system flags, since an item should both look grey and refuse to be
    // chosen.
    EXPECT_EQ(menu_flags_to_mf(menu_state::greyed | menu_state::checked),
              ui::MF_GRAYED | ui::MF_DISABLED | ui::MF_CHECKED);
}

// Titles lie side by side, each starting where the one before ends, so removing one leaves a gap
// that the others have to close.
TEST_F(PresentationMenus, DeletingTheFirstTitleMovesTheOthersBackByItsWidth) {
    pull_down(7, "File", {{.id = 8, .text = "Quit"}});
    pull_down(9, "Lesson", {{.id = 10, .text = "Next"}});
    pull_down(11, "Help", {{.id = 12, .text = "Hints"}});
    // This is a copy on purpose: the deletion changes the bar's own list, and the old positions
    // are needed for comparison.
    const std::vector<MenuItemRecord> before = menu_items(bar);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0].left, 0);
    EXPECT_EQ(before[1].left, before[0].right);
    EXPECT_GT(before[0].width(), 0);

    ASSERT_TRUE(menu_delete_item(bar, 7));
    // The id is gone after the first call, so deleting it again reports failure and changes
    // nothing.
    EXPECT_FALSE(menu_delete_item(bar, 7));
    const std::vector<MenuItemRecord>& after = menu_items(bar);
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < after.size(); ++i) {
        // The title now at i was at i + 1 before, and both its edges move left by the width of the
        // deleted one.
        EXPECT_EQ(after[i].left, before[i + 1].left - before[0].width());
        EXPECT_EQ(after[i].right, before[i + 1].right - before[0].width());
    }
    // The running width is where the next title would be placed, so it must shrink along with the
    // list.
    EXPECT_EQ(bar.running_width, after.back().right);
    EXPECT_EQ(menu_item_position(bar, 11), 1);
    EXPECT_EQ(ui::menu_item_count(bar.handle), 2);
    EXPECT_EQ(shown(0, 0), "Next");
}

// Refilling a pull-down takes three steps: copy it, clear and fill the copy, then put the copy in
// the old one's place under the same id.
TEST_F(PresentationMenus, ARefilledPullDownTakesThePlaceOfTheOldOne) {
    pull_down(7, "Lesson", {{.id = 8, .text = "Save"}, {.id = 9, .state = menu_state::greyed, .text = "Print"}});
    Menu copy;
    ASSERT_TRUE(menu_copy_popup(bar, 7, copy));
    // The copy has to bring along the items and their greyed state, not just their texts.
    EXPECT_EQ(ui::menu_item_count(copy.handle), 2);
    EXPECT_NE(ui::menu_state(copy.handle, 1, ui::MF_BYPOSITION) & ui::MF_GRAYED, 0u);
    menu_clear(copy);
    ASSERT_TRUE(menu_append_item(copy, 10, 0, "Help", 0));
    ASSERT_TRUE(menu_replace_popup(bar, 7, copy));
    EXPECT_EQ(ui::menu_item_count(ui::sub_menu(bar.handle, 0)), 1);
    EXPECT_EQ(shown(0, 0), "Help");
    // The bar's record of the pull-down must be replaced together with the menu on screen, or
    // accelerators would be looked up among the old items.
    EXPECT_EQ(bar.popups.at(7).size(), 1u);
    // An id that the bar doesn't have is refused.
    EXPECT_FALSE(menu_copy_popup(bar, 99, copy));
}

}  // namespace
}  // namespace qs
