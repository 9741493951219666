// Hot text in a Display icon's text, as the learner's mouse meets it through the click tracker: a click on a hot
// word follows its link and names it in HotTextClicked, and a pointer-over link fires once for each visit.
#include <gtest/gtest.h>

#include "engine/display/display_text.h"
#include "engine/display/engine_objects.h"
#include "engine/interaction/click_tracking.h"
#include "engine/kernel/kernel.h"
#include "language/variable_store.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/text/text_painting.h"
#include "presentation/text/text_style.h"
#include "support/player.h"
#include "support/styled_text.h"

namespace qs::test {
namespace {

constexpr StyleNumber hot_style = 3;
const Rect text_area{10, 10, 300, 40};

// "See the rivers", its last word in the hot style, shown by a Display, and a Navigate icon that it leads to.
PieceBuilder river_piece(HotTrigger trigger) {
    PieceBuilder piece;
    StyleSpec hot = plain().hot();
    hot.hot_trigger = static_cast<uint8_t>(trigger);
    hot.extra_mask |= style_attr::link;
    hot.link = 9;
    piece.styles(style_table({plain(), plain(), hot}));
    const Bytes text = packed_text("See the rivers", text_area,
                                   {TextRun{.first = 0, .style = 2}, TextRun{.first = 8, .style = hot_style}});
    piece.root().add(display("Page").with_graphics(
        piece.add_record(PigWriter({0, 0, 320, 60}).embedded(pig_op::text_object, text_area, text).finish())));
    piece.root().add(wait("Read").with(selector::wait::ends_on_key, 1));  // 8
    piece.root().add(navigate("Onwards").with(selector::navigate::nav_kind, 1));
    return piece;
}

// Where a character of the shown text lies on the stage.
Point character_point(int32_t position) {
    EngineObject* page = ex_obj_find(icon_id(1, 7), object_kind::display);
    auto* member = page ? dynamic_cast<DisplayTextMember*>(page->list.first()) : nullptr;
    if (!member) return {};
    const Rect caret = ed_char_rect(*member->text, position, true);
    return {caret.left + 2, (caret.top + caret.bottom) / 2};
}

std::string hot_text(Player& player) { return player.eval("HotTextClicked"); }

void forget_hot_text() {
    Value empty;
    (void)ev_value_set_text(empty, "");
    (void)var_set_runtime_value(click_variable::hot_text_clicked, empty);
}

TEST(HotText, AClickOnHotTextNamesItAndPlainTextDoesNot) {
    Player player{river_piece(HotTrigger::single_click)};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon_id(1, 8));

    player.click(character_point(1));
    EXPECT_EQ(hot_text(player), "");
    EXPECT_EQ(player.eval("WordClicked"), "See");
    player.advance(1000).click(character_point(10));
    EXPECT_EQ(hot_text(player), "rivers");
}

TEST(HotText, APointerOverLinkFiresOncePerVisit) {
    Player player{river_piece(HotTrigger::pointer_over)};
    player.run();
    player.move(character_point(9));
    EXPECT_EQ(hot_text(player), "rivers");
    forget_hot_text();
    player.move(character_point(11));
    EXPECT_EQ(hot_text(player), "") << "still on the same visit";
    player.move(character_point(1)).move(character_point(12));
    EXPECT_EQ(hot_text(player), "rivers");
}

}  // namespace
}  // namespace qs::test
