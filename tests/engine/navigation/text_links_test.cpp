/*
 * These tests ask hl_link_at_range where a stretch of hot text leads and check the NavLink it
 * fills in. The fixture opens a small piece and keeps a set of styles whose third carries a link.
 * Each test then hangs items on a text and queries ranges of characters, covering links from the
 * style, from a stored page and from stored navigation bytes.
 */
#include "engine/navigation/text_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "presentation/text/text_layout.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"
#include "support/styled_text.h"

namespace qs::test {
namespace {

constexpr StyleNumber linked_hot_text = 3;

// Narrows the range to the 16-bit offsets an item stores. The end is exclusive: with an item from
// 4 to 14, the query 0 to 4 finds no link.
TextItem item(int32_t from, int32_t to, TextItemKind kind, int32_t data) {
    return {static_cast<int16_t>(from), static_cast<int16_t>(to), data, kind, 0};
}

// A piece with a page and a Navigate icon that leads to the next page, whose number style 3's hot text links to.
class TextLinks : public testing::Test {
protected:
    TextLinks() {
        auto book = piece.root().add(framework("Book"));
        page = book.add(map("Rivers")).id();
        next = piece.root().add(navigate("Onwards").with(selector::navigate::nav_kind, 1)).id();
        EXPECT_EQ(flowline.open(1, piece), Error::none);
        StyleSpec hot = plain().hot();
        hot.extra_mask |= style_attr::link;
        // The style stores the 16-bit icon number, not the whole IconId, so the piece is needed to
        // turn it back into an icon.
        hot.link = static_cast<int16_t>(number_of(next));
        styles.emplace(1, std::vector<StyleSpec>{plain(), plain(), hot});
    }

    PieceBuilder piece;
    FlowlineSession flowline;
    IconId page = 0;
    IconId next = 0;
    std::optional<StyledSlot> styles;
    const IconId text_icon = icon_id(1, 40);
};

TEST_F(TextLinks, AStoredPageBeatsTheLinkOfTheHotTextStyle) {
    TextEditHandle text = styled_text(*styles, "See the rivers", {0, 0, 300, open_bottom});
    // Characters 4 to 14 are "the rivers"; the query 8 to 9 falls on the "r" of "rivers".
    text->items = {item(4, 14, TextItemKind::hot_text, linked_hot_text)};
    NavLink link;

    ASSERT_TRUE(hl_link_at_range(text_icon, *text, 8, 9, link));
    EXPECT_EQ(link.kind, NavKind::next_page) << "the style's Navigate icon";
    EXPECT_EQ(link.icon, text_icon);

    // Covers "rivers" alone, so "the " keeps the style's link.
    text->items.push_back(item(8, 14, TextItemKind::link_target, number_of(page)));
    ASSERT_TRUE(hl_link_at_range(text_icon, *text, 8, 9, link));
    EXPECT_EQ(link.kind, NavKind::fixed_page);
    EXPECT_EQ(link.target, page);
    EXPECT_EQ(link.expression_icon, text_icon);

    EXPECT_TRUE(hl_link_at_range(text_icon, *text, 4, 8, link)) << "outside the page's range: the style again";
    EXPECT_EQ(link.kind, NavKind::next_page);
    EXPECT_FALSE(hl_link_at_range(text_icon, *text, 0, 4, link)) << "plain text";
}

TEST_F(TextLinks, AMoveStoredWithTheRangeIsReadFromItsTwoBytesAndAnInvalidPageLeadsNowhere) {
    TextEditHandle text = styled_text(*styles, "Find it here", {0, 0, 300, open_bottom});
    // Find window (8), called, option bits 2 and 0-1 = 1 and 3; the second byte's bits 7 and 6.
    text->items = {item(0, 4, TextItemKind::link_navigation, 0xC08F), item(0, 4, TextItemKind::link_word, 1046),
                   item(5, 7, TextItemKind::link_target, 999)};
    NavLink link;
    ASSERT_TRUE(hl_link_at_range(text_icon, *text, 0, 2, link));
    // The low byte 0x8F splits into 8 for the find window and 1111: bit 3 is the call, bit 2 gives
    // 1 and bits 0-1 give 3. The high byte 0xC0 has bits 7 and 6 set, giving 1 and 1. The word
    // item over the same range supplies the expression.
    EXPECT_EQ(link.kind, NavKind::find_window);
    EXPECT_TRUE(link.calls);
    EXPECT_EQ(link.search_option_a, 1);
    EXPECT_EQ(link.search_options_b, 3);
    EXPECT_EQ(link.search_option_c, 1u);
    EXPECT_EQ(link.second_find_layout, 1u);
    EXPECT_EQ(link.expression, 1046);

    EXPECT_FALSE(hl_link_at_range(text_icon, *text, 5, 6, link)) << "icon 999 does not exist";
}

}  // namespace
}  // namespace qs::test
