/*
 * Builds small pieces with PieceBuilder, runs them in a Player and checks what the engine leaves
 * on the stage: stacking order, what erasing takes away, what a resume brings back and which
 * pixels show. Some tests put bare objects on the display list through add_object, while others
 * let display, framework and erase icons make them as the piece runs. Results are read from the
 * object list, through stack() and ex_obj_find, and from the window's pixels. The list is shared
 * state reached through free functions, so each test that uses it builds its Player first. Icons
 * are numbered from 7 in the order they are added, so literal numbers such as 7 and 8 name them.
 */
#include <gtest/gtest.h>

#include "engine/display/display_icons.h"
#include "engine/display/display_text.h"
#include "engine/display/erasing.h"
#include "engine/display/presentation_state.h"
#include "engine/display/presentation_window.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/kernel/jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/navigation.h"
#include "platform/ui/windows.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/display_objects.h"
#include "presentation/transitions/transitions.h"
#include "support/hex.h"
#include "support/player.h"
#include "support/styled_text.h"

namespace qs {
namespace {

using test::PieceBuilder;
using test::Player;

// The box is both the bounds of the picture and its only rectangle, so a test can compare an
// object's bounds with it. No attribute is set before the rectangle, and the pixel checks count on
// the default fill being black.
RecordNumber black_box(PieceBuilder& piece, const Rect& box) {
    return piece.add_record(PigWriter(box).rectangle(box).finish());
}

// The engine objects of the stage, bottom to top, as (icon number, layer).
std::vector<std::pair<IconNumber, int32_t>> stack() {
    std::vector<std::pair<IconNumber, int32_t>> order;
    (void)ex_obj_for_each([&order](EngineObject& object) {
        // The walk visits the topmost object first, so inserting at the front turns the order
        // round: visits to 11, 9, 8 give {8, 9, 11}. Returning true keeps the walk going to the
        // end of the list.
        order.insert(order.begin(), {number_of(object.tail.icon), object.tail.layer});
        return true;
    });
    return order;
}

// A box that answers hit tests over its bounds.
int32_t box_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    // A hit test that comes without a message counts as a miss, so the point is never read through
    // a null pointer. Other codes get the default behaviour.
    if (code == OBJ_HIT_TEST) return message && object.bounds.contains(message->point) ? 1 : 0;
    return dsp_default_handler(object, code, message);
}

// Puts a bare object on the list without showing a display icon. A layer above 0 also puts it in
// the middle plane and layer 0 sets no plane flag, a difference the erasing test relies on. The
// result is ObjectId::none when the icon already has an object of this kind.
ObjectId add_object(IconNumber icon, int32_t layer, Rect bounds = {0, 0, 10, 10}) {
    auto object = std::make_unique<EngineObject>();
    object->bounds = bounds;
    // Taken before the move, which leaves the pointer empty. The reference is good only if the
    // engine kept the object, so it is used below only after an id came back.
    EngineObject& made = *object;
    const ObjectId id = ex_obj_create(std::move(object), box_handler, icon_id(1, icon), object_kind::display,
                                      layer > 0 ? object_flag::middle : 0, layer);
    if (id != ObjectId::none) made.tail.erasable = 1;
    return id;
}

TEST(EngineObjects, StackByLayerWithLaterObjectsAboveEqualOnes) {
    PieceBuilder piece;
    Player player{piece};
    ASSERT_NE(add_object(7, 1), ObjectId::none);
    ASSERT_NE(add_object(8, 0), ObjectId::none);
    ASSERT_NE(add_object(9, 1), ObjectId::none);
    ASSERT_NE(add_object(10, top_layer), ObjectId::none);
    ASSERT_NE(add_object(11, 2), ObjectId::none);
    // The layers were given in the order 1, 0, 1, top, 2. Sorting puts 8 at the bottom and 10 at
    // the top, and of the two objects on layer 1 the later one, 9, lies above 7.
    EXPECT_EQ(stack(), (std::vector<std::pair<IconNumber, int32_t>>{{8, 0}, {7, 1}, {9, 1}, {11, 2}, {10, top_layer}}));
    // Icon 7 already has an object of the display kind, and asking for another layer does not make
    // room for a second one.
    EXPECT_EQ(add_object(7, 5), ObjectId::none) << "one object of a kind per icon";
}

TEST(EngineObjects, TieModeOneRestacksAboveTheNeighbourUnderANewId) {
    PieceBuilder piece;
    Player player{piece};
    const ObjectId lower = add_object(7, 0);
    (void)add_object(8, 1);
    // Object 7 moves from layer 0 to layer 1, where 8 already lies. Under LayerTie::keep it stays
    // below 8 and keeps its id, so ids held elsewhere still find it.
    EXPECT_EQ(ex_obj_set_layer(icon_id(1, 7), object_kind::display, 1, LayerTie::keep), lower);
    EXPECT_EQ(stack().front().first, 7);
    // The layer is already 1, so only the tie rule differs: 7 is lifted over 8 and gets a new id.
    // Code that restacks this way must go on with the returned id, not the old one.
    const ObjectId moved = ex_obj_set_layer(icon_id(1, 7), object_kind::display, 1, LayerTie::above);
    EXPECT_NE(moved, lower);
    EXPECT_EQ(stack().back(), (std::pair<IconNumber, int32_t>{7, 1}));
}

TEST(EngineObjects, HitTestsGoFrontToBackAndFromBelowSkipTheFront) {
    PieceBuilder piece;
    Player player{piece};
    (void)add_object(7, 0);
    (void)add_object(8, 1);
    // Made without add_object, which has no way to ask for the front plane. Its layer is 0, below
    // the 1 of object 8, so being found first comes from its plane and not from its layer.
    auto front = std::make_unique<EngineObject>();
    front->bounds = {0, 0, 10, 10};
    (void)ex_obj_create(std::move(front), box_handler, icon_id(1, 9), object_kind::display, object_flag::front, 0);
    const EngineObject* top = ex_obj_find_at_point({5, 5});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(number_of(top->tail.icon), 9);
    // With a starting object the search goes on beneath it: from 8 it passes over 8 itself and the
    // front object 9, though both contain the point, and finds 7.
    const EngineObject* next = ex_obj_find_at_point({5, 5}, ex_obj_find(icon_id(1, 8), object_kind::display));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(number_of(next->tail.icon), 7);
}

TEST(EngineObjects, ErasingByLayerAndBySequenceNumber) {
    PieceBuilder piece;
    Player player{piece};
    (void)add_object(7, 0);
    (void)add_object(8, 3);
    // The sequence numbers are written by hand so that the range calls below have known values to
    // match.
    ex_obj_find(icon_id(1, 7), 0)->tail.sequence = 4;
    ex_obj_find(icon_id(1, 8), 0)->tail.sequence = 5;
    ex_obj_erase_seq_range(static_cast<int16_t>(ex_seq_counter() + 1), 0);
    EXPECT_EQ(stack().size(), 2u) << "a range above the counter erases nothing";
    // Object 7, on layer 0 and without a plane flag, goes. Object 8 was created on layer 3 and so
    // in the middle plane, which this call leaves alone.
    ex_obj_erase_layers(0);
    EXPECT_EQ(stack(), (std::vector<std::pair<IconNumber, int32_t>>{{8, 3}})) << "the middle plane stays";
    // Both ends of the range are included: 5 to 5 still takes the object numbered 5.
    ex_obj_erase_seq_range(5, 5);
    EXPECT_TRUE(stack().empty());
}

TEST(EngineObjects, ZoomStepsFollowTheSizeAndSmoothness) {
    const ZoomPlan plan = ex_w_zoom_plan({0, 0, 200, 100}, effect_code::zoom_in, 108);
    EXPECT_EQ(plan.step, 15);
    EXPECT_EQ(plan.steps, 4);
    EXPECT_EQ(ex_w_zoom_plan({0, 0, 200, 100}, effect_code::zoom_out, 128).step, 100) << "speed at least 1";
}

TEST(PresentationState, APlainUpdateLeavesALockedTransitionPending) {
    PieceBuilder piece;
    Player player{piece};
    ASSERT_EQ(ex_wind_set_effect(8, icon_id(1, 1), 63), Error::none);
    // The lock decides what the next two calls do. The reset leaves effect 8 in place because of
    // it, while the screen update uses the effect up, returning it to plain and releasing the
    // lock.
    ex_wind_set_effect_lock(true);
    ex_wind_reset_effect();
    EXPECT_EQ(ex_wind_effect().code, 8);
    ex_wind_update_screen();
    EXPECT_EQ(ex_wind_effect().code, effect_code::plain);
    EXPECT_FALSE(ex_wind_effect_locked());
}

TEST(DisplayIcons, ADisplayShowsItsPictureOnTheStage) {
    PieceBuilder piece;
    const Rect box{20, 30, 120, 80};
    const auto icon = piece.root().add(test::display("Box").with_graphics(black_box(piece, box)));
    Player player{piece};
    player.run();
    const EngineObject* object = ex_obj_find(icon.id(), object_kind::display);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->bounds, box);
    EXPECT_NE(object->tail.sequence, 0);
    EXPECT_EQ(object->tail.erasable, 1);
    // The point (70, 55) is the middle of the box and (10, 10) lies outside it, on the white
    // stage. The mask drops the top byte, so only the colour is compared.
    EXPECT_EQ(player.ui.shown(dsp_window(), {70, 55}) & 0xFFFFFF, 0u);
    EXPECT_EQ(player.ui.shown(dsp_window(), {10, 10}) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(ex_disp_icon_layer(icon.id(), 0), 0);
    EXPECT_EQ(ex_disp_clamp_layer(icon.id(), 100000), highest_display_layer);
}

// What an opaque picture covers need not be rebuilt from below: a display erased above it leaves the picture to
// draw over the place, and only what sticks out goes down to the objects and the background beneath.
TEST(DisplayIcons, AnOpaquePictureTakesOverTheErasedPlacesItCovers) {
    PieceBuilder piece;
    const Rect cover{0, 0, 100, 100};
    const Rect inside{20, 20, 40, 40};
    const Rect across{90, 90, 130, 130};
    piece.root().add(test::display("Cover").with_graphics(black_box(piece, cover)).with(selector::display::opaque, 1));
    const auto note = piece.root().add(test::display("Note").with_graphics(black_box(piece, inside)));
    const auto label = piece.root().add(test::display("Label").with_graphics(black_box(piece, across)));
    piece.root().add(test::wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    EngineObject* shown = ex_obj_find(icon_id(1, 7), object_kind::display);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->send(OBJ_IS_OPAQUE), 1);

    ex_obj_erase(note.id(), object_kind::display);
    ex_obj_erase(label.id(), object_kind::display);
    // Note's place, 20 to 40, lies wholly inside the opaque cover, so it goes to the cover's own
    // redraw list. Label's place runs from 90 to 130, past the cover's edge at 100, and is
    // returned whole for rebuilding rather than split at that edge.
    const RectList rebuilt = dsp_collect_erase(dsp_main_list(), object_flag::all_planes, {}, nullptr);
    EXPECT_EQ(rebuilt.rects, std::vector<Rect>{across});
    EXPECT_EQ(shown->redraw.rects, std::vector<Rect>{inside});
}

// A shape drawn in the erase mode paints the stage's own background colour, not white.
TEST(DisplayIcons, AShapeInTheEraseModePaintsTheStageBackground) {
    PieceBuilder piece;
    piece.root().property(tag::piece::background_colour, test::hex("102030 00"));
    const Rect box{20, 20, 100, 100};
    const Rect hole{40, 40, 80, 80};
    // The draw mode applies to what follows it, so it must stand between the two rectangles: the
    // box is filled normally and the hole is then painted over it. Set earlier, it would cover the
    // box as well.
    piece.root().add(
        test::display("Holed box")
            .with_graphics(piece.add_record(PigWriter(box).rectangle(box).draw_mode(3).rectangle(hole).finish())));
    Player player{piece};
    player.run();
    EXPECT_EQ(player.ui.shown(dsp_window(), {30, 30}) & 0xFFFFFF, 0u);
    // The hole must match the piece's own background, 10 20 30. The expected colour goes through
    // pixel_of because a pixel need not have the byte order of a colour value.
    EXPECT_EQ(player.ui.shown(dsp_window(), {60, 60}) & 0xFFFFFF, pixel_of(rgb(0x10, 0x20, 0x30)) & 0xFFFFFF);
}

TEST(DisplayIcons, CalculationsReadWhereADisplayLiesAndItsLayer) {
    PieceBuilder piece;
    // The odd width shows how the centre is rounded: the width is 121 - 20 = 101, and DisplayX is
    // (20 + 121) / 2 = 70.5, read as 70. DisplayY is (30 + 80) / 2 = 55. Blank has no picture, so
    // its width reads 0 and its layer -1.
    piece.root().add(test::display("Box").with_graphics(black_box(piece, {20, 30, 121, 80})));
    piece.root().add(test::display("Blank"));
    Player player{piece};
    player.run();
    for (const auto& [source, value] : std::vector<std::pair<const char*, const char*>>{{"DisplayLeft@\"Box\"", "20"},
                                                                                        {"DisplayTop@\"Box\"", "30"},
                                                                                        {"DisplayWidth@\"Box\"", "101"},
                                                                                        {"DisplayHeight@\"Box\"", "50"},
                                                                                        {"DisplayX@\"Box\"", "70"},
                                                                                        {"DisplayY@\"Box\"", "55"},
                                                                                        {"Layer@\"Box\"", "0"},
                                                                                        {"DisplayWidth@\"Blank\"", "0"},
                                                                                        {"Layer@\"Blank\"", "-1"}}) {
        EXPECT_EQ(player.eval(source), value) << source;
    }
}

TEST(DisplayIcons, ReenteredWithoutATransitionItStaysAndKeepsItsId) {
    PieceBuilder piece;
    const auto icon = piece.root().add(test::display("Box").with_graphics(black_box(piece, {0, 0, 40, 40})));
    Player player{piece};
    player.run();
    const ObjectId first = ex_obj_find(icon.id(), object_kind::display)->id();
    // Entering the icon again still answers with a sequence number, but the object already on the
    // stage is kept: same id, and no second entry in the list.
    EXPECT_NE(ex_disp_show(icon.id(), display_show::on_entry), 0);
    EXPECT_EQ(ex_obj_find(icon.id(), object_kind::display)->id(), first);
    EXPECT_EQ(stack().size(), 1u);
}

TEST(DisplayIcons, ThousandsShownAndErasedCrossRenumberingsWithoutTrace) {
    PieceBuilder piece;
    const auto icon = piece.root().add(test::display("Box").with_graphics(black_box(piece, {0, 0, 40, 40})));
    Player player{piece};
    player.run();
    for (int i = 0; i < 2000; ++i) {
        const int16_t number = ex_disp_show(icon.id(), 0);
        ASSERT_NE(number, 0);
        // The range holds just the number handed out in this pass. The erased number is then
        // reported to the sequence counter and the list purged, so the next pass starts with
        // nothing of this one on the stage.
        ex_obj_erase_seq_range(number, number);
        ex_seq_add_erased(number, number);
        (void)dsp_purge_list(dsp_main_list(), true);
    }
    EXPECT_TRUE(player.alerts.empty());
    EXPECT_TRUE(stack().empty());
}

// Turning a page takes the old page's display from the stage; the display of the Framework's entry stays.
TEST(Erasing, TurningAPageErasesTheOldPageButNotTheEntry) {
    PieceBuilder piece;
    auto book = piece.root().add(test::framework("Book"));
    book.add_entry(test::display("Banner").with_graphics(black_box(piece, {0, 0, 200, 20})));
    auto first = book.add(test::map("One"));
    first.add(test::display("Box").with_graphics(black_box(piece, {0, 40, 40, 80})));
    book.add(test::map("Two"));
    piece.root().add(test::wait("After").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    // An erased object may still be in the list, so a missing object and one without the shown
    // flag both count as gone. That lets the checks below do without a purge.
    const auto shown = [](IconNumber number) {
        const EngineObject* object = ex_obj_find(icon_id(1, number), object_kind::display);
        return object != nullptr && object->has(object_flag::shown);
    };
    // Numbers follow the order of adding: Book 7, Banner 8, One 9, Box 10, Two 11, After 12.
    // Adding an icon in between would shift the literals used below.
    ASSERT_TRUE(shown(8));
    ASSERT_TRUE(shown(10));
    ASSERT_TRUE(ex_hylk_navigate({.icon = first.id(), .expression_icon = first.id(), .kind = NavKind::next_page}));
    // The navigation above is only accepted there. This run carries it out, and it ends on page
    // Two, icon 11.
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon_id(1, 11));
    EXPECT_TRUE(shown(8)) << "the entry's display";
    EXPECT_FALSE(shown(10)) << "the old page's display";
    // The point (20, 60) lay in the old page's box and must be white again, while (20, 10) lies in
    // the banner and stays black.
    EXPECT_EQ(player.ui.shown(dsp_window(), {20, 60}) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(player.ui.shown(dsp_window(), {20, 10}) & 0xFFFFFF, 0u);

    // Leaving the Framework takes the entry's display too.
    ex_kernel_plan_jump(icon_id(1, 12), jump_kind::ordinary);
    // The jump was only planned, so the framework is left, and its entry's display erased, during
    // this run.
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon_id(1, 12));
    EXPECT_FALSE(shown(8));
}

TEST(Erasing, AContainerErasesTheDisplaysAfterItsOwnNumber) {
    PieceBuilder piece;
    const auto frame = piece.root().add(test::framework("Pages"));
    const auto page = frame.add(test::display("Page").with_graphics(black_box(piece, {0, 0, 40, 40})));
    Player player{piece};
    EXPECT_EQ(ex_erase_level(page.id()), erase_level_pages);
    // The frame must be numbered before the page is shown. Erasing takes the displays numbered
    // after the container, so in the other order the page would have the lower number and stay.
    ex_seq_set_icon_number(frame.id(), ex_seq_next());
    ASSERT_NE(ex_disp_show(page.id(), 0), 0);
    // The steps that a running piece goes through are made by hand here: the frame is told of its
    // child before its level is erased.
    ex_erase_note_child(frame.id(), page.id());
    ex_erase_container_level(frame.id(), erase_level_pages);
    (void)dsp_purge_list(dsp_main_list(), true);
    EXPECT_TRUE(stack().empty());
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(PresentationState, AResumedSessionShowsTheSameObjectsUnderTheSameIds) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    const Rect box{20, 30, 120, 80};
    const auto shown = piece.root().add(test::display("Box").with_graphics(black_box(piece, box)));
    piece.root().add(test::wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    // The id and sequence are copied out because closing empties the list, after which no pointer
    // to the object may be used.
    const ObjectId id = ex_obj_find(shown.id(), object_kind::display)->id();
    const int16_t sequence = ex_obj_find(shown.id(), object_kind::display)->tail.sequence;
    player.close();
    EXPECT_TRUE(dsp_main_list().empty());

    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    const EngineObject* object = ex_obj_find(shown.id(), object_kind::display);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->id(), id);
    EXPECT_EQ(object->tail.sequence, sequence);
    EXPECT_EQ(object->bounds, box);
    // The saved object must come back as its own type, not as a plain EngineObject, or it could
    // not draw its picture again.
    ASSERT_NE(dynamic_cast<const DisplayGraphicsObject*>(object), nullptr);
    EXPECT_EQ(player.ui.shown(dsp_window(), {70, 55}) & 0xFFFFFF, 0u);
    // New objects continue the saved counter.
    EXPECT_GT(add_object(40, 0), id);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(EngineObjects, TheTailIsStoredWithTheSlotOfItsTypeHandler) {
    EngineObjectTail tail;
    tail.type = ex_disp_handler;
    tail.icon = icon_id(1, 7);
    tail.sequence = 3;
    tail.layer = -2;
    tail.created_planes = object_flag::middle;
    tail.erasable = 1;
    tail.mover = icon_id(1, 7);
    ByteWriter out;
    tail.encode(out);
    // Numbers are stored low byte first: icon 7 of file 1 is 07000100, sequence 3 is 0300 and
    // layer -2 is FEFFFFFF. The handler is stored as slot 1, since a function's address would mean
    // nothing in a later session.
    Bytes expected = test::hex("01000000 07000100 0000 0300 FEFFFFFF 02000000");
    // Growing the vector adds zero bytes, which is what the motion blocks hold here because the
    // tail sets no motion.
    expected.resize(expected.size() + 136);  // the motion blocks
    const Bytes end = test::hex("00000000 0400 01000000 07000100");
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_EQ(out.take(), expected);
    ByteReader in{expected};
    const EngineObjectTail back = EngineObjectTail::decode(in);
    EXPECT_EQ(back.type, ex_disp_handler);
    EXPECT_EQ(back.mover, tail.mover);
    // The reserved slot and an index outside the table both give the default handler, so a stored
    // number always leads to something callable.
    EXPECT_EQ(ex_obj_handler_from_index(object_type_slot::reserved), dsp_default_handler);
    EXPECT_EQ(ex_obj_handler_from_index(99), dsp_default_handler);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(DisplayIcons, EmbeddedTextBecomesAMemberThatSurvivesAResume) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    piece.styles(test::style_table({test::plain(), test::plain().sized(20)}));
    const Rect text_area{10, 10, 90, 40};
    const RecordNumber picture =
        piece.add_record(PigWriter({0, 0, 100, 50})
                             .embedded(pig_op::text_object, text_area, test::packed_text("Hello", text_area))
                             .finish());
    const auto shown = piece.root().add(test::display("Welcome").with_graphics(picture));
    piece.root().add(test::wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    // Counts the pixels in the text's area that are not white. The exact glyphs depend on the
    // font, so the test asks only for more than 20 such pixels and for the same count after the
    // resume.
    const auto dark_in_text = [&player, &text_area] {
        int dark = 0;
        for (int32_t y = text_area.top; y < text_area.bottom; ++y) {
            for (int32_t x = text_area.left; x < text_area.right; ++x) {
                dark += (player.ui.shown(dsp_window(), {x, y}) & 0xFFFFFF) != 0xFFFFFF;
            }
        }
        return dark;
    };
    EngineObject* object = ex_obj_find(shown.id(), object_kind::display);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->list.size(), 1u);
    // The text is not painted into the picture's object but hangs in that object's own list, as
    // its only member.
    EXPECT_NE(dynamic_cast<DisplayTextMember*>(object->list.first()), nullptr);
    const int dark = dark_in_text();
    EXPECT_GT(dark, 20);

    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    // Looked up again because the earlier pointer went with the closed session.
    object = ex_obj_find(shown.id(), object_kind::display);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->list.size(), 1u);
    EXPECT_EQ(dark_in_text(), dark);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// Two displays, then an Erase icon of each mode whose list names the first one.
TEST(Erasing, AnEraseIconErasesByItsMode) {
    struct Case {
        int32_t mode;
        std::vector<IconNumber> left;
    };
    for (const Case& c :
         {Case{erase_mode::listed, {8}}, Case{erase_mode::all_but_listed, {7}}, Case{erase_mode::everything, {}}}) {
        // Each mode gets a new piece and Player, so numbering starts again at 7 and nothing erased
        // in one pass carries over to the next.
        PieceBuilder piece;
        const auto first = piece.root().add(test::display("A").with_graphics(black_box(piece, {0, 0, 40, 40})));
        const auto second = piece.root().add(test::display("B").with_graphics(black_box(piece, {50, 0, 90, 40})));
        ASSERT_EQ(first.number(), 7);
        ASSERT_EQ(second.number(), 8);
        piece.root().add(test::icon_of(IconKind::erase, "Erase")
                             .with(selector::erase::mode, static_cast<uint32_t>(c.mode))
                             .with_property(tag::icon::erase_list, test::hex("0700 0000")));
        Player player{piece};
        player.run();
        (void)dsp_purge_list(dsp_main_list(), true);
        std::vector<IconNumber> left;
        for (const auto& [number, layer] : stack()) left.push_back(number);
        EXPECT_EQ(left, c.left) << "mode " << c.mode;
        // The point lies in the first display only, so it is black just when 7 is the icon left,
        // which is the all_but_listed case.
        EXPECT_EQ(player.ui.shown(dsp_window(), {20, 20}) & 0xFFFFFF,
                  c.left == std::vector<IconNumber>{7} ? 0u : 0xFFFFFFu)
            << "mode " << c.mode;
    }
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(PresentationWindow, OnlyAWholeForwardedMouseRecordIsTaken) {
    // Read low byte first, 0102 is 0x0201, the left button going down, 1400 1E00 is the point (20,
    // 30) and 0500 is the sending window.
    const Bytes whole = test::hex("0102 0100 1400 1E00 0500");
    const std::optional<ForwardedMouse> record = ForwardedMouse::decode(whole);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->message, ui::WM_LBUTTONDOWN);
    EXPECT_EQ(record->screen, (Point{20, 30}));
    EXPECT_EQ(record->sender, WindowId{5});
    // The first is one byte short and the second one byte too long. The third has the full length,
    // but its message is 0x0100, a key and not a mouse message.
    for (const char* refused : {"0102 0100 1400 1E00 05", "0102 0100 1400 1E00 0500 00", "0001 0100 1400 1E00 0500"}) {
        EXPECT_FALSE(ForwardedMouse::decode(test::hex(refused))) << refused;
    }
}

// A repaint that the window asks for draws the stage again from the back plane up, not from what the planes held:
// a look changed behind the planes' back shows in the area repainted.
TEST(PresentationWindow, ARepaintDrawsTheAreaAgainInEveryPlane) {
    PieceBuilder piece;
    piece.root().add(test::wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    DrawAttributes blue;
    blue.fill_color = blue.pen_color = rgb(0, 0, 255);
    // The shape goes straight into the display list with no icon behind it. The list owns it, and
    // the returned reference lets the test change it later.
    DisplayObject& box =
        dsp_main_list().insert(gfx_new_rect(blue, {0, 0, 40, 40}, object_flag::back | object_flag::shown), nullptr);
    (void)box.send(OBJ_INVALIDATE);
    player.run();
    ASSERT_EQ(player.ui.shown(dsp_window(), {20, 20}) & 0xFFFFFF, 0x0000FFu);

    // Only the attribute changes and no OBJ_INVALIDATE is sent, so nothing tells the stage that
    // the box looks different. The window's own repaint request has to bring the red out.
    static_cast<ShapeObject&>(box).attributes.fill_color = rgb(255, 0, 0);
    const Rect lost{0, 0, 10, 10};
    (void)ui::invalidate_rect(dsp_window(), &lost, true);
    player.run();
    EXPECT_EQ(player.ui.shown(dsp_window(), {5, 5}) & 0xFFFFFF, 0xFF0000u);
    // The request covers 0 to 10 only, so (5, 5) turns red while (20, 20) keeps the blue drawn
    // before.
    EXPECT_EQ(player.ui.shown(dsp_window(), {20, 20}) & 0xFFFFFF, 0x0000FFu) << "outside the repaint";
}

TEST(PresentationWindow, AForwardedMouseMessageFromAStrangerReachesNothing) {
    PieceBuilder piece;
    piece.root().add(test::wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    // A sender that is no window of the player is answered but not followed.
    const Bytes bytes = test::hex("0102 0100 1400 1E00 3412");
    const ui::CopyData copy{.kind = forwarded_mouse_kind, .data = bytes};
    // The address of a local may be passed because send_message returns only after the message is
    // handled. The answer 1 means the record was accepted, even though its sender, 0x1234, is no
    // window here.
    EXPECT_EQ(ui::send_message(dsp_window(), ui::WM_COPYDATA, 0, reinterpret_cast<ui::LParam>(&copy)), 1);
    const ui::CopyData other{.kind = 7, .data = bytes};
    // The same bytes under another kind are refused with 0, so the kind is checked and not just
    // the contents.
    EXPECT_EQ(ui::send_message(dsp_window(), ui::WM_COPYDATA, 0, reinterpret_cast<ui::LParam>(&other)), 0);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(DisplayIcons, ReenteredWithATransitionItIsErasedAndNumberedAnew) {
    PieceBuilder piece;
    const auto icon = piece.root().add(test::display("Box")
                                           .with_graphics(black_box(piece, {0, 0, 40, 40}))
                                           .with(selector::display::transition, transition_code::bands_upwards));
    Player player{piece};
    player.run();
    const EngineObject* first = ex_obj_find(icon.id(), object_kind::display);
    ASSERT_NE(first, nullptr);
    // Kept as values because the second showing replaces this object.
    const ObjectId id = first->id();
    const int16_t number = first->tail.sequence;
    EXPECT_NE(ex_disp_show(icon.id(), display_show::on_entry), 0);
    const EngineObject* again = ex_obj_find(icon.id(), object_kind::display);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->id(), id);
    EXPECT_GT(again->tail.sequence, number);
    // The new object is drawn in this run. The purge that follows clears out what was erased, so
    // the count of one shows that the old object is gone and not merely hidden.
    player.run();
    (void)dsp_purge_list(dsp_main_list(), true);
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_EQ(player.ui.shown(dsp_window(), {20, 20}) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(PresentationWindow, FlushingDropsOnlyTheKindsAskedFor) {
    PieceBuilder piece;
    piece.root().add(test::wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    (void)ui::post_message(dsp_window(), ui::WM_LBUTTONDOWN);
    (void)ui::post_message(dsp_window(), ui::WM_KEYDOWN, 'A');
    ex_w_flush_input(flush_input::mouse);
    ui::Message left;
    // The click was posted first and would be returned first if it were still queued, so finding
    // the key here shows that only the mouse message was dropped.
    ASSERT_TRUE(ui::peek_message(left, dsp_window()));
    EXPECT_EQ(left.message, ui::WM_KEYDOWN);
    ex_w_flush_input(flush_input::keys);
    // The range runs from the first key message to the last mouse message, so one look covers both
    // kinds.
    EXPECT_FALSE(ui::peek_message(left, dsp_window(), ui::WM_KEYFIRST, ui::WM_MOUSELAST));
}

}  // namespace
}  // namespace qs
