/*
 * Puts the values of an icon's expressions into the places that a text marks for them. The fixture
 * compiles source into a property of a Display icon, opens the piece with a variable session, and
 * a TextItem then names that property by its tag. Refreshing evaluates the expression, formats the
 * result in the style at the place and replaces the characters there, moving later runs and items.
 * The order is fixed: compile, open, set variables, then refresh.
 */
#include "presentation/text/embedded_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/flowline/worlds.h"
#include "foundation/strings/number_format.h"
#include "language/parser.h"
#include "language/variable_names.h"
#include "language/variable_store.h"
#include "platform/gfx/canvas.h"
#include "presentation/pictures/embedded_objects.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"
#include "support/flowline_session.h"
#include "support/language_world.h"
#include "support/piece_builder.h"
#include "support/styled_text.h"

namespace qs {
namespace {

constexpr PropertyTag price = 1100;
constexpr PropertyTag name = 1101;
constexpr StyleNumber two_decimals = 3;
constexpr StyleNumber bold = 4;

// The third field of an embedded value is the tag of the property that holds the compiled
// expression, and 0 stands for a place without one. The range leaves out its end, and both ends
// must fit in 16 bits.
TextItem place(int32_t from, int32_t to, int32_t expression) {
    return {static_cast<int16_t>(from), static_cast<int16_t>(to), expression, TextItemKind::embedded_value, 0};
}

// A piece whose Display icon carries expressions compiled from source, and a text of that icon with places for
// them; style 3 shows numbers with two decimals.
class EmbeddedValues : public testing::Test {
protected:
    EmbeddedValues() {
        piece.variable("Cost", {});
        // The evaluator works through these installed interfaces, so they must be in place before
        // the first compile; the destructor takes them out last, after the session and name table
        // are gone.
        ev_install({&var_access(), &language, &language});
    }
    ~EmbeddedValues() override {
        var_close_session();
        var_drop_name_table(1);
        ev_install({});
    }

    // Compiling needs a name table, and so an open world, before the icon that will carry the
    // block exists. The piece is therefore opened for a moment as world 5, and the table and world
    // are gone again by the time open() uses world 1. The checks are EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    Bytes compiled(std::string_view source) {
        EXPECT_EQ(flowline.open(names_world, piece), Error::none);
        EXPECT_EQ(var_build_name_table(names_world), Error::none);
        CompileResult result = ev_compile(icon_id(names_world, icon_number::root), source, {});
        EXPECT_EQ(result.error, EvError::none) << source;
        var_drop_name_table(names_world);
        nd_world_close(names_world);
        return result.block;
    }
    IconId open(test::IconSpec spec) {
        // The icon has to be added before the piece is opened, and the variable session comes
        // after the name table.
        const IconId icon = piece.root().add(std::move(spec)).id(1);
        EXPECT_EQ(flowline.open(1, piece), Error::none);
        EXPECT_EQ(var_build_name_table(1), Error::none);
        EXPECT_EQ(var_open_session(1), Error::none);
        language.icon = icon_id(1, icon_number::root);
        return icon;
    }

    static constexpr WorldNumber names_world = 5;
    // Style numbers count from 1 in this list, so the number format is style 3 and bold is style
    // 4, matching the constants above.
    test::StyledSlot styles{
        1,
        {test::plain(), test::plain(),
         test::plain().formatted(number_format::fixed_decimals | number_format::keep_trailing_zeros |
                                 number_format::decimal_point | 2),
         test::plain().styled(style_font::bold)}};
    test::PieceBuilder piece;
    test::LanguageWorld language;
    test::FlowlineSession flowline;
};

TEST_F(EmbeddedValues, ARealInATwoDecimalStyleShowsTwoDecimalsAndMovesWhatFollowsWhenItGrows) {
    const IconId icon = open(test::display("Prices").with_property(price, compiled("Cost * 2")));
    language.eval("Cost := 1.2345");
    //                                           0123456789012
    TextEditHandle text = test::styled_text(styles, "Total: 0 now!", {0, 0, 400, open_bottom});
    // The style at the place decides the number format: without it the two decimals asked for
    // below would not appear.
    test::restyle(*text, 7, 8, two_decimals);
    test::restyle(*text, 9, 12, bold);
    text->items = {place(7, 8, price), {9, 12, 0, TextItemKind::marked, 0}};

    ev_embed_refresh(*text, icon, EmbedMode::values);
    // 1.2345 * 2 = 2.469, shown as 2.47. Four characters replace one, so what follows moves by 3:
    // the place ends at 11 and the marked word goes from 9..12 to 12..15.
    EXPECT_EQ(text->chars, "Total: 2.47 now!");
    EXPECT_EQ(text->items[0].end, 11);
    EXPECT_EQ((std::pair{text->items[1].start, text->items[1].end}), (std::pair<int16_t, int16_t>{12, 15}));
    EXPECT_EQ(ed_run_index_at(*text, 12), ed_run_index_at(*text, 14)) << "the bold run moved with its characters";
    EXPECT_EQ(text->runs[static_cast<size_t>(ed_run_index_at(*text, 12))].style, bold);

    // A changed value goes over the place it now holds; strings are shown as they are.
    ev_embed_set_value(*text, price, Value::of_inline("free"));
    EXPECT_EQ(text->chars, "Total: free now!");
    ev_embed_set_value(*text, price, Value::of_real(10));
    // The zeros come from keep_trailing_zeros in style 3, which survived the string shown in
    // between.
    EXPECT_EQ(text->chars, "Total: 10.00 now!");
}

TEST_F(EmbeddedValues, TextDrawnWithAPictureShowsItsValues) {
    const IconId icon = open(test::display("Prices").with_property(price, compiled("Cost * 2")));
    language.eval("Cost := 1.2345");
    const Rect area{0, 0, 190, 40};
    // The record still holds the old "0" with style 3 from position 7; the value is put in while
    // drawing.
    const Bytes record =
        test::packed_text("Total: 0", area, {TextRun{}, TextRun{7, 0, two_decimals, 0}}, {place(7, 8, price)});
    gfx::test::Canvas drawn({200, 40}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ASSERT_EQ(pig_draw_embedded_text(drawn.dc, {area, record}, icon), PigResult::done);

    // Plain style is enough for comparison, as style 3 differs from it in number format and not in
    // looks.
    TextEditHandle expected = test::styled_text(styles, "Total: 2.47", area);
    gfx::test::Canvas plain({200, 40}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ed_draw(*expected, plain.dc, nullptr);
    EXPECT_EQ(drawn.picture(), plain.picture());
}

TEST_F(EmbeddedValues, ModesShowValuesBackslashesOrNothing) {
    const IconId icon = open(test::display("Names").with_property(name, compiled("\"Ada\"")));
    struct Case {
        EmbedMode mode;
        std::string shown;
    };
    // A place shows nothing as the invisible stand-in of an empty value.
    for (const Case& c : {Case{EmbedMode::values, "[Ada][{]"}, Case{EmbedMode::placeholders, "[x][\\]"},
                          Case{EmbedMode::empty, "[{][{]"}}) {
        TextEditHandle text = test::styled_text(styles, "[x][y]", {0, 0, 400, open_bottom});
        // The second place has no expression, so it shows nothing even when values are wanted, and
        // a backslash among placeholders. Filling the first with "Ada" moves it from 4 to 6, so it
        // has to be found by its updated range.
        text->items = {place(1, 2, name), place(4, 5, 0)};
        ev_embed_refresh(*text, icon, c.mode);
        EXPECT_EQ(text->chars, c.shown) << static_cast<int>(c.mode);
    }
}

TEST_F(EmbeddedValues, PlacesAreFoundCountedAndRangedWithTheLinkWords) {
    TextEditHandle text = test::styled_text(styles, "abcdefgh", {0, 0, 400, open_bottom});
    // Without items there is no lowest or highest number, and the result is empty, not a pair of
    // zeros.
    EXPECT_FALSE(ev_embed_number_range(*text));
    text->items = {{0, 1, 7, TextItemKind::hot_text, 0},
                   place(1, 2, 1200),
                   {2, 3, 1050, TextItemKind::link_word, 0},
                   place(3, 4, 1300),
                   place(5, 6, 1200)};
    EXPECT_EQ(ev_embed_count(*text), 3);
    TextItem found;
    EXPECT_EQ(ev_embed_find(*text, 1200, &found), 2);
    // Two places carry 1200, and the item handed back is the earlier one.
    EXPECT_EQ(found.start, 1);
    EXPECT_EQ(ev_embed_find(*text, 7, nullptr), 0) << "a hot-text item is no place";
    const auto range = ev_embed_number_range(*text);
    ASSERT_TRUE(range);
    // The lowest comes from the link word, which ev_embed_count leaves out. The hot-text item's 7
    // would be lower still, but its number is not that of an expression.
    EXPECT_EQ(range->lowest, 1050);
    EXPECT_EQ(range->highest, 1300);
}

}  // namespace
}  // namespace qs
