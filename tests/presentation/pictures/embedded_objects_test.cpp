/*
 * Draws an icon's graphics that contain a text object, from a piece built in memory to pixels on a
 * canvas. Opening the graphic holds its record until it is closed, and the draw calls in between
 * use that held record. The text needs the styles of the piece, so these are loaded after the
 * piece is opened and before anything is drawn.
 */
#include "presentation/pictures/embedded_objects.h"

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "presentation/pictures/picture_placement.h"
#include "presentation/text/piece_styles.h"
#include "presentation/text/style_lists.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/styled_text.h"

namespace qs {
namespace {

using gfx::test::Canvas;

// Counts each pixel that is not pure white, so the soft edges of letters would count too. Right
// and bottom are outside the area.
int dark_pixels(const Canvas& canvas, const Rect& area) {
    int count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) count += canvas.at(x, y) != 0xFFFFFF;
    }
    return count;
}

// A Display icon's graphics with a text object in them, drawn in the styles of the icon's piece.
TEST(EmbeddedObjects, AnIconsGraphicsDrawTheirTextInTheStylesOfItsPiece) {
    test::FlowlineSession session;
    test::PieceBuilder piece;
    piece.styles(test::style_table({test::plain(), test::plain().sized(20)}));
    const Rect text_area{10, 10, 90, 40};
    const RecordNumber picture =
        piece.add_record(PigWriter({0, 0, 100, 50})
                             .fill(false)
                             .rectangle({0, 0, 100, 50})
                             .embedded(pig_op::text_object, text_area, test::packed_text("Hello", text_area))
                             .finish());
    const auto icon = piece.root().add(test::display("Welcome").with_graphics(picture));
    txt_styles_startup();
    ASSERT_EQ(session.open(1, piece), Error::none);
    ASSERT_EQ(txt_load_styles(1), Error::none);

    // Taken before the graphic is opened, so that the counts below show one record held while it
    // is open and none left over after closing.
    const size_t held = session.records.held();
    IconGraphic graphic;
    ASSERT_TRUE(gfx_graphic_open(icon.id(), graphic));
    EXPECT_EQ(session.records.held(), held + 1);
    EXPECT_EQ(graphic.bounds, (Rect{0, 0, 100, 50}));
    Canvas canvas({100, 50}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    ASSERT_EQ(gfx_graphic_draw(canvas.dc, {0, 0, 100, 50}, graphic), PigResult::done);
    // The exact shape of the letters depends on the font, so a minimum number of pixels is asked
    // for.
    EXPECT_GT(dark_pixels(canvas, text_area), 20) << "the text";
    EXPECT_EQ(canvas.at(0, 25), 0u) << "the frame";
    // A point inside the frame but below the text area stays white, because the rectangle is drawn
    // without a fill.
    EXPECT_EQ(canvas.at(50, 45), 0xFFFFFFu);

    // Plain drawing leaves the text out; a damaged text ends the picture.
    Canvas plain({100, 50}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    PigDrawRequest request;
    request.dc = &plain.dc;
    // Reuses the record that the graphic holds, so this has to come before the graphic is closed.
    request.picture = graphic.held.handle();
    ASSERT_EQ(pig_draw(request), PigResult::done);
    EXPECT_EQ(dark_pixels(plain, text_area), 0);
    EXPECT_EQ(pig_draw_embedded_text(plain.dc, {text_area, test::hex("0900")}, icon.id()), PigResult::damaged);

    gfx_graphic_close(graphic);
    EXPECT_EQ(session.records.held(), held);
    txt_styles_shutdown();
}

}  // namespace
}  // namespace qs
