// The learner's mouse on the stage: who takes each press (a button, a highlighted hot spot, a dragged display, the
// flowline waiting for a click), the buttons of button responses and Wait icons, check boxes and the default button,
// response cursors and pointer-over hot spots, and the check marks of hot spots.
#include <gtest/gtest.h>

#include "engine/display/engine_objects.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/interaction/click_tracking.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/responses.h"
#include "engine/kernel/kernel.h"
#include "engine/session/session.h"
#include "foundation/time/stopwatch.h"
#include "platform/os/virtual_keys.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/display_objects.h"
#include "support/player.h"

namespace qs::test {
namespace {

IconId icon(IconNumber number) { return icon_id(1, number); }

// The interaction waits for another response after this one, while a match on exit_branch leaves
// it. Many tests tell a match from a miss by which of the two happens.
constexpr uint32_t try_again = 0;
constexpr uint32_t exit_branch = 1;

// Checks the state as well as the icon, since the flowline can stand on an icon in another state,
// such as response_matched.
bool waiting_in(IconNumber number) {
    return ex_kernel_current_icon() == icon(number) && ex_kernel_state() == KernelState::waiting;
}

IconSpec button(std::string title, uint32_t branch) {
    return response(ResponseType::button, std::move(title)).branching(branch);
}

// The area spans 100 to 160 across and 100 to 140 down. The tests press at (120, 120) for inside
// and go to (300, 300) for outside.
IconSpec hot_spot(std::string title, uint32_t branch) {
    return response(ResponseType::hot_spot, std::move(title)).branching(branch).with_area(100, 100, 160, 140);
}

// Uses EXPECT because a fatal GoogleTest assertion cannot stand in a function that returns a
// value. If the object is missing, the failure is recorded and the test goes on with whatever the
// rectangle holds.
Rect bounds_of(IconNumber number, ObjectKind kind) {
    Rect rect;
    EXPECT_TRUE(ex_obj_get_rect(icon(number), kind, rect));
    return rect;
}

// Whole-number centre: the area 40, 40, 140, 70 gives (90, 55).
Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Entries {i16 icon number, i16 object kind} of a hot-object or target-object list.
Bytes object_list(std::initializer_list<IconNumber> icons) {
    ByteWriter out;
    for (const IconNumber number : icons) out.i16(static_cast<int16_t>(number)).i16(object_kind::display);
    return out.take();
}

// The picture's frame and the rectangle drawn in it are the same, so the display's bounds can be
// compared with the box directly.
RecordNumber box_picture(PieceBuilder& piece, const Rect& box) {
    return piece.add_record(PigWriter(box).rectangle(box).finish());
}

TEST(ClickTracking, AButtonChoosesItsResponseOnlyWhenReleasedOnIt) {
    PieceBuilder piece;
    // The first icon added is number 7 and its responses follow in the order they are added, so
    // the button is 8. The numbers in the tests depend on that order.
    auto quiz = piece.root().add(interaction("Ready?"));  // 7
    quiz.add(button("Go", exit_branch).with_area(40, 40, 140, 70));
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    const Rect face = bounds_of(8, object_kind::response);
    EXPECT_EQ(face, (Rect{40, 40, 140, 70}));

    player.press(centre(face));
    EXPECT_EQ(ex_click_state(), ClickState::object_tracks) << "the button, not the judging, takes the press";
    // Letting go away from the button must neither choose the response nor count as a try; the
    // check of the tries below would catch a miss that was judged.
    player.move({300, 300}).release({300, 300});
    EXPECT_TRUE(waiting_in(7));
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 0);

    player.click(centre(face));
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 1);
}

// Matching takes the button off the stage with its display, so the second click works only if the
// button was made again and can be pressed.
TEST(ClickTracking, AButtonErasedWithItsDisplayComesBackWhenTheInteractionWaitsAgain) {
    PieceBuilder piece;
    piece.root().add(interaction("Again")).add(button("Once more", try_again).with_area(40, 40, 140, 70));  // 7, 8
    Player player{piece};
    player.run();
    player.click({90, 55});
    ASSERT_TRUE(waiting_in(7));
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 1);
    ASSERT_TRUE(ex_button_enabled(icon(8), object_kind::response));

    // The pause keeps this click at the same point from being taken as the second half of a double
    // click.
    player.advance(1000).click({90, 55});
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 2);
}

// An Interaction (7) with one hot spot that flashes when it matches.
PieceBuilder highlighted_hot_spot() {
    PieceBuilder piece;
    piece.root()
        .add(interaction("Where?"))
        .add(hot_spot("Spot", exit_branch).with(selector::response::highlight_when_matched, 1));
    return piece;
}

// The press starts the flash, and the release decides. Outside the area the match is dropped;
// inside, it is accepted but held until the flash has had its full time.
TEST(ClickTracking, AHighlightedHotSpotIsChosenOnReleaseInsideAndNoSoonerThanTheFlash) {
    Player player{highlighted_hot_spot()};
    player.run();

    player.press({120, 120});
    EXPECT_EQ(ex_click_state(), ClickState::flashing);
    player.move({300, 300}).release({300, 300});
    EXPECT_TRUE(waiting_in(7)) << "released outside, the match is dropped";

    player.advance(1000);
    player.press({120, 120});
    const uint32_t pressed = ex_click_get_last().time;
    // Released 5 pixels from the press, so the checks of ClickX and ClickY show that the place of
    // the press is the one kept.
    player.release({125, 125});
    EXPECT_TRUE(ex_kernel_at_end());
    // No time was advanced between press and release, so the wait for the flash has to move the
    // clock itself.
    EXPECT_GE(os::now_ms() - pressed, flash_ms);
    EXPECT_EQ(player.eval("ClickX"), "120");
    EXPECT_EQ(player.eval("ClickY"), "120");
    player.advance(2000);
    // Counted from the press: 150 ms went by before the clock was advanced and 2000 ms after,
    // which makes 2.15 seconds.
    EXPECT_EQ(player.eval("ClickSeconds"), "2.15");
}

// The pause has to cancel the flash for good. If resuming took it up again, the release inside the
// area would choose the response and end the piece.
TEST(ClickTracking, APauseDuringAFlashEndsItWithoutAChoice) {
    Player player{highlighted_hot_spot()};
    player.run();
    player.press({120, 120});
    ASSERT_EQ(ex_click_state(), ClickState::flashing);
    ex_module_broadcast(ModuleCode::pause);
    ex_module_broadcast(ModuleCode::resume);
    EXPECT_EQ(ex_click_state(), ClickState::idle);
    player.release({120, 120});
    EXPECT_TRUE(waiting_in(7));
}

TEST(ClickTracking, APressThatStraysIsNoClickForAWaitButAStillOneIs) {
    PieceBuilder piece;
    piece.root().add(wait("Click").with(selector::wait::ends_on_click, 1));  // 7
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));

    // Distance is taken in a straight line: 4 across and 4 down is about 5.66 pixels, too far for
    // a click.
    player.press({50, 50}).move({54, 54}).release({54, 54});
    EXPECT_TRUE(waiting_in(7)) << "moved more than 5 pixels";
    player.advance(1000);  // not a double click, which would be swallowed
    // 3 across and 4 down is exactly 5 pixels, which still counts, so this pair of presses pins
    // the limit from both sides.
    player.press({50, 50}).move({53, 54}).release({53, 54});
    EXPECT_TRUE(ex_kernel_at_end());
}

// With no position given, the button is put at (4, 24). Its size is checked as a minimum because
// the label can make it larger. Ending the wait has to take the button off the stage too.
TEST(ClickTracking, AContinueButtonWithoutAPlaceSitsNearTheCornerAndEndsTheWait) {
    PieceBuilder piece;
    piece.root().add(wait("Hold").with(selector::wait::continue_button, 1));  // 7
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    const Rect face = bounds_of(7, object_kind::continue_button);
    EXPECT_EQ(face.top_left(), (Point{4, 24}));
    EXPECT_GE(face.width(), 80);
    EXPECT_GE(face.height(), 24);

    player.click(centre(face));
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_FALSE(ex_obj_exists(icon(7), object_kind::continue_button));
}

// Runs the same piece with and without the continue button, since the button decides whether a
// click elsewhere on the stage is enough to go on.
TEST(ClickTracking, AnInteractionLeftAsAResponseWaitsForItsContinueButtonOrAClick) {
    for (const bool with_button : {true, false}) {
        PieceBuilder piece;
        piece.root().add(interaction("Note")
                             .with(selector::interaction::leaves_as_response, 1)
                             .with(selector::interaction::continue_button, with_button ? 1 : 0));  // 7
        Player player{piece};
        player.run();
        // The interaction has no responses to wait for, so it stops as if one had matched and not
        // in the ordinary waiting state.
        ASSERT_EQ(ex_kernel_state(), KernelState::response_matched) << with_button;
        EXPECT_EQ(ex_obj_exists(icon(7), object_kind::continue_button), with_button);

        player.click({300, 300});
        EXPECT_EQ(ex_kernel_at_end(), !with_button) << "a click ends it only without a continue button";
        if (with_button) {
            // With the button shown, the click at (300, 300) did nothing, and the piece has to be
            // ended through the button.
            player.advance(1000).click(centre(bounds_of(7, object_kind::continue_button)));
            EXPECT_TRUE(ex_kernel_at_end());
            EXPECT_FALSE(ex_obj_exists(icon(7), object_kind::continue_button));
        }
    }
}

TEST(ClickTracking, APerpetualButtonCalledFromAWaitGreysItsContinueButtonUntilItReturns) {
    PieceBuilder piece;
    auto menu = piece.root().add(interaction("Menu"));                                                           // 7
    // Being perpetual keeps this button usable after the interaction has been left, so it can be
    // pressed while the flowline stands at icon 11. The wait inside it is icon 9 and the Start
    // button 10.
    auto help = menu.add(button("Help", 3).with(selector::response::perpetual, 1).with_area(400, 10, 500, 40));  // 8
    help.add(wait("Read the help").with(selector::wait::ends_on_click, 1));
    menu.add(button("Start", exit_branch).with_area(400, 60, 500, 90));
    piece.root().add(wait("Hold").with(selector::wait::continue_button, 1));  // 11
    Player player{piece};
    player.run();
    player.click({450, 75});
    ASSERT_TRUE(waiting_in(11));
    // Looks the button up afresh on every call and does not keep a pointer, since running the
    // piece in between may change the button objects.
    const auto look = [] { return ex_button_find(icon(11), object_kind::continue_button)->state; };
    EXPECT_EQ(look(), DrawingState::normal);

    player.click({450, 25});
    ASSERT_TRUE(waiting_in(9));
    EXPECT_EQ(look(), DrawingState::disabled);
    // Any click on the stage ends the help's wait, and the flowline goes back to the wait it was
    // called from. The continue button then has to look normal again.
    player.advance(1000).click({200, 200});
    EXPECT_TRUE(waiting_in(11));
    EXPECT_EQ(look(), DrawingState::normal);
}

// Both buttons ask to be the default. "First" exits and "Second" tries again, so reaching the end
// of the piece also shows which one Enter pressed.
TEST(ClickTracking, EnterPressesTheFirstDefaultButtonOnce) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Which?"));  // 7
    quiz.add(button("First", exit_branch).with(selector::response::default_button, 1).with_area(10, 10, 100, 40));
    quiz.add(button("Second", try_again).with(selector::response::default_button, 1).with_area(10, 60, 100, 90));
    Player player{piece};
    player.run();
    ASSERT_NE(ex_button_default(), nullptr);
    EXPECT_EQ(ex_button_default()->tail.icon, icon(8)) << "only the button made first is the default";

    player.key(os::VK_RETURN).run();
    EXPECT_TRUE(ex_kernel_at_end());
    // One key press counts as one try; if the button reacted to both the key and a character made
    // from it, this would be 2.
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 1);
    EXPECT_EQ(player.eval("TimesMatched@\"First\""), "1");
}

// A check box changes on release, as a push button does, and its state can also be set from an
// expression.
TEST(ClickTracking, ACheckBoxTogglesOnlyOnAReleaseInside) {
    PieceBuilder piece;
    ButtonRecord box;
    box.flags = button_flag::native | button_flag::check_box;
    box.look = static_cast<uint16_t>(ButtonKind::win95_check);
    piece.button(40, box);
    auto quiz = piece.root().add(interaction("Options"));  // 7
    // The response finds its look by the number 40, under which the record was added to the piece
    // above.
    quiz.add(button("Sound", try_again).with(selector::response::button, 40).with_area(20, 20, 140, 44));
    Player player{piece};
    player.run();
    const Rect face = bounds_of(8, object_kind::response);

    player.press(centre(face)).move({300, 300}).release({300, 300});
    EXPECT_EQ(player.eval("Checked@\"Sound\""), "0");
    // This click also matches the response, but try_again brings the interaction back to waiting,
    // and the tick has to survive that.
    player.click(centre(face));
    EXPECT_EQ(player.eval("Checked@\"Sound\""), "1");
    EXPECT_TRUE(waiting_in(7));
    EXPECT_EQ(ex_button_find(icon(8), object_kind::response)->state, DrawingState::checked);
    // Assigning the variable has to reach the button at once: the state is checked without running
    // the piece in between.
    player.eval("Checked@\"Sound\" := 0");
    EXPECT_EQ(ex_button_find(icon(8), object_kind::response)->state, DrawingState::normal);
}

TEST(ClickTracking, AButtonWithAPointerOverLookShowsItWhileThePointerIsOnIt) {
    PieceBuilder piece;
    ButtonRecord look;
    look.flags = button_flag::native;
    look.look = static_cast<uint16_t>(ButtonKind::win95_push);
    // Giving this state a part is what provides the button with a pointer-over look.
    look.state(DrawingState::pointer_over).parts = part_bit::has_label;
    piece.button(40, look);
    piece.root()
        .add(interaction("Hover"))
        .add(button("Lit", try_again).with(selector::response::button, 40).with_area(20, 20, 140, 44));  // 8
    Player player{piece};
    player.run();
    const auto state = [] { return ex_button_find(icon(8), object_kind::response)->state; };
    player.move({80, 32});
    EXPECT_EQ(state(), DrawingState::pointer_over);
    player.move({300, 300});
    EXPECT_EQ(state(), DrawingState::normal);
}

// The first click is inside the area but must not match. The second follows with no time advanced,
// so the two together make a double click.
TEST(ClickTracking, ADoubleClickHotSpotTakesOnlyADoubleClick) {
    PieceBuilder piece;
    piece.root().add(interaction("Twice")).add(hot_spot("Spot", exit_branch).with(selector::response::double_click, 1));
    Player player{piece};
    player.run();
    player.click({120, 120});
    EXPECT_TRUE(waiting_in(7));
    EXPECT_EQ(player.eval("DoubleClick"), "0");
    player.click({120, 120});
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(player.eval("DoubleClick"), "1");
}

// Inverting twice has to give back the very same pixels, so whole stage images are compared and
// not just points in the area.
TEST(ClickTracking, AKeyFlashesAHighlightedHotSpotForAMomentAndLeavesTheStageAsItWas) {
    PieceBuilder piece;
    piece.root().add(interaction("Where?")).add(hot_spot("Spot", exit_branch));  // 7, 8
    Player player{piece};
    player.run();
    const Rect stage = dsp_stage_rect();
    const auto pixels = [&] { return player.ui.pixels(dsp_window(), stage.size()); };
    const auto at = [&](const std::vector<ColorRef>& shown, Point p) {
        // Pixels lie row by row, so a point's index is y times the stage width plus x. On a stage
        // 640 wide, (130, 120) would be 120 * 640 + 130 = 76930.
        return shown[static_cast<size_t>(p.y) * static_cast<size_t>(stage.width()) + static_cast<size_t>(p.x)];
    };
    const std::vector<ColorRef> before = pixels();
    ex_button_invert_hot(icon(8));
    const std::vector<ColorRef> inverted = pixels();
    // The middle of the area changes, while its corner at (100, 100) does not, so the inversion
    // starts inside the edge.
    EXPECT_NE(at(inverted, {130, 120}), at(before, {130, 120}));
    EXPECT_EQ(at(inverted, {100, 100}), at(before, {100, 100})) << "the area's edge is left as it was";
    ex_button_invert_hot(icon(8));
    EXPECT_EQ(pixels(), before);

    const uint32_t start = os::now_ms();
    ex_button_flash_hot(icon(8));
    // The call itself takes the full time of the flash and has restored the stage by the time it
    // returns.
    EXPECT_GE(os::now_ms() - start, flash_ms);
    EXPECT_EQ(pixels(), before);
}

TEST(ClickTracking, ADisabledButtonDisappearsUnlessItStaysVisible) {
    PieceBuilder piece;
    // An empty piece is enough to compile an expression. The compiled "0" then goes into the piece
    // under test as a condition that is never true.
    Player compiler{PieceBuilder{}};
    const Bytes never = compiler.compiled("0");
    auto quiz = piece.root().add(interaction("Later"));  // 7
    // Both buttons are inactive from the start and differ just in button_stays_visible, so the
    // difference in look comes from that setting.
    quiz.add(button("Gone", exit_branch).with_area(10, 10, 100, 40).with_property(tag::expression::active_if, never));
    quiz.add(button("Grey", exit_branch)
                 .with_area(10, 60, 100, 90)
                 .with_property(tag::expression::active_if, never)
                 .with(selector::response::button_stays_visible, 1));
    Player player{piece};
    player.run();
    const ButtonObject* gone = ex_button_find(icon(8), object_kind::response);
    const ButtonObject* grey = ex_button_find(icon(9), object_kind::response);
    ASSERT_TRUE(gone && grey);
    // The inactive button is still an object that can be found; it is hidden, not removed.
    EXPECT_TRUE(gone->has_bit(button_bit::hidden));
    EXPECT_FALSE(grey->has_bit(button_bit::hidden));
    EXPECT_EQ(grey->state, DrawingState::disabled);

    // Neither the hidden nor the greyed button may take a press. Both would exit, so still waiting
    // at 7 shows that both were ignored.
    player.click({50, 25}).click({50, 75});
    EXPECT_TRUE(waiting_in(7));
}

// Coming into the area counts, not being there. After a match the interaction waits again with the
// pointer still inside, and without this rule it would match over and over.
TEST(ClickTracking, APointerOverHotSpotMatchesOnceOnEachEntry) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Hover"));  // 7
    quiz.add(hot_spot("Over", try_again).with(selector::response::matched_on_pointer_over, 1));
    Player player{piece};
    player.run();

    player.move({120, 120}).move({130, 125});
    EXPECT_EQ(player.eval("TimesMatched@\"Over\""), "1");
    // Leaving the area and coming back is a new entry, which brings the count to 2.
    player.move({300, 300}).move({120, 120});
    EXPECT_EQ(player.eval("TimesMatched@\"Over\""), "2");
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 2);
}

TEST(ClickTracking, AHotSpotOverAPictureShowsItsCursor) {
    PieceBuilder piece;
    // The picture spans 90 to 200 both ways and so lies under the whole hot spot; the response's
    // cursor has to win over the display there.
    piece.root().add(display("Map").with_graphics(box_picture(piece, {90, 90, 200, 200})));
    piece.root()
        .add(interaction("Where?"))
        .add(hot_spot("Spot", try_again).with(selector::response::cursor, cursor_kind::cross));
    Player player{piece};
    player.run();
    player.move({120, 120});
    EXPECT_EQ(cur_get_current(), (CursorRef{0, cursor_kind::cross}));
}

// Closing and reopening with the resume setting brings the piece back to the same interaction. Its
// button and its pointer-over area have to be set up again without the flowline entering the
// interaction anew.
TEST(ClickTracking, ButtonsAndPointerOverAreasComeBackWithAResumedSession) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    auto quiz = piece.root().add(interaction("Again"));  // 7
    quiz.add(hot_spot("Over", try_again).with(selector::response::matched_on_pointer_over, 1));
    quiz.add(button("Leave", exit_branch).with_area(300, 40, 400, 70));
    Player player{piece};
    player.run();
    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_TRUE(waiting_in(7));
    const ButtonObject* leave = ex_button_find(icon(9), object_kind::response);
    ASSERT_NE(leave, nullptr);
    // The label is checked because the button has to be rebuilt from the piece or from the saved
    // session, not merely found at its old place.
    EXPECT_EQ(leave->label, "Leave");

    // The count starts from 0 before this move, so 1 shows that the restored area reacts to the
    // pointer.
    player.move({120, 120});
    EXPECT_EQ(player.eval("TimesMatched@\"Over\""), "1");
    player.click({350, 55});
    EXPECT_TRUE(ex_kernel_at_end());
}

// The button lies wholly inside the hot spot. (102, 102) is in the hot spot alone, (130, 120) is
// in both and shows the button's cursor, and (300, 300) is in neither and shows the arrow.
TEST(ClickTracking, AButtonsCursorShowsOverAHotSpotWithAnother) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Pointers"));  // 7
    quiz.add(hot_spot("Spot", try_again).with(selector::response::cursor, cursor_kind::cross));
    quiz.add(
        button("Press", try_again).with(selector::response::cursor, cursor_kind::hand).with_area(110, 110, 150, 130));
    Player player{piece};
    player.run();

    player.move({102, 102});
    EXPECT_EQ(cur_get_current(), (CursorRef{0, cursor_kind::cross}));
    player.move({130, 120});
    EXPECT_EQ(cur_get_current(), (CursorRef{0, cursor_kind::hand}));
    player.move({300, 300});
    EXPECT_EQ(cur_get_current(), arrow_cursor);
}

// A movable display "Box" (icon 7) and an Interaction (8) whose target area takes it.
PieceBuilder sorting_piece(const Rect& box, const Rect& target, DropPlacement placement = DropPlacement::stays) {
    // The target's object list names icon 7, so the display has to be the first icon added.
    PieceBuilder piece;
    piece.root().add(display("Box").with_graphics(box_picture(piece, box)).with(selector::display::movable, 1));
    piece.root()
        .add(interaction("Sort"))
        .add(response(ResponseType::target_area, "Bin")
                 .branching(exit_branch)
                 .with_area(static_cast<int16_t>(target.left), static_cast<int16_t>(target.top),
                            static_cast<int16_t>(target.right), static_cast<int16_t>(target.bottom))
                 .with_property(tag::icon::target_objects, object_list({7}))
                 .with(selector::response::target_drop_placement, static_cast<uint32_t>(placement)));
    return piece;
}

// A drag moves the box by as much as the pointer moves. From (30, 30) to (40, 40) its centre goes
// to (40, 40), which is why the next press is made there.
TEST(ClickTracking, ADisplayDraggedOntoATargetAreaIsMatchedAndNamedAsMoved) {
    Player player{sorting_piece({10, 10, 50, 50}, {200, 100, 300, 200})};
    player.run();
    ASSERT_TRUE(waiting_in(8));

    player.press({30, 30}).move({40, 40}).release({40, 40});
    EXPECT_TRUE(waiting_in(8)) << "dropped outside the target";
    // The object counts as moved although no response matched the drop.
    EXPECT_EQ(player.eval("ObjectMoved"), "Box");

    player.advance(1000);
    player.press({40, 40}).move({150, 100}).move({250, 150}).release({250, 150});
    EXPECT_TRUE(ex_kernel_at_end());
    // The box was held by its centre, so after the drop its centre is where the pointer was
    // released.
    EXPECT_EQ(centre(bounds_of(7, object_kind::display)), (Point{250, 150}));
    EXPECT_EQ(ex_brdata_get_object_matched(icon(8)), icon(7));
}

TEST(ClickTracking, ATargetAreaLeavesPutsBackOrCentresTheObjectDroppedOnIt) {
    // The pointer is released at (220, 120), which is neither the box's first centre (30, 30) nor
    // the target's centre (250, 150). Each placement therefore leaves the box at a different
    // point.
    const struct {
        DropPlacement placement;
        Point at;
    } cases[] = {
        {DropPlacement::stays, {220, 120}},
        {DropPlacement::back, {30, 30}},
        {DropPlacement::centre, {250, 150}},
    };
    for (const auto& c : cases) {
        Player player{sorting_piece({10, 10, 50, 50}, {200, 100, 300, 200}, c.placement)};
        player.run();
        const uint32_t pressed = clk_now_ms();
        player.press({30, 30}).move({120, 80}).move({220, 120}).release({220, 120});
        EXPECT_TRUE(ex_kernel_at_end()) << static_cast<int>(c.placement);
        EXPECT_EQ(centre(bounds_of(7, object_kind::display)), c.at) << static_cast<int>(c.placement);
        if (c.placement == DropPlacement::back) {
            // Measured from before the press. No time is advanced by the test itself, so all of it
            // passes inside the engine while the release is handled.
            EXPECT_GE(clk_now_ms() - pressed, 1500u) << "the object slides home before the flowline goes on";
        }
    }
}

TEST(ClickTracking, ADisplayMovableInAnAreaIsDraggedOnlyInsideIt) {
    PieceBuilder piece;
    ByteWriter area;
    // Read as the points (100, 20) and (20, 200), these span 20 to 100 across and 20 to 200 down,
    // which contains the box's first centre at (30, 30).
    area.i16(100).i16(20).i16(20).i16(200);  // stored corners in any order
    piece.root().add(display("Box")
                         .with_graphics(box_picture(piece, {10, 10, 50, 50}))
                         .with(selector::display::movable, 2)
                         .with(selector::display::positioning, 4)
                         .with_property(tag::icon::line_or_area, area.take()));  // 7
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();

    player.press({30, 30}).move({60, 120}).move({400, 300});
    // The limit holds the centre of the box, not its edges: the pointer goes on to (400, 300)
    // while the centre stops at x 100 and y 200.
    EXPECT_EQ(centre(bounds_of(7, object_kind::display)), (Point{100, 200})) << "held at the area's corner";
    player.release({400, 300});
    EXPECT_EQ(player.eval("ObjectMoved"), "Box");
}

// The box starts inside the target, so a press and release on the spot drops it there. The
// response matches, but ObjectMoved stays empty because nothing changed place.
TEST(ClickTracking, AnObjectDroppedWhereItStartedIsJudgedButNotMoved) {
    Player player{sorting_piece({200, 100, 240, 140}, {180, 80, 260, 160})};
    player.run();
    player.press({220, 120}).release({220, 120});
    EXPECT_TRUE(ex_kernel_at_end()) << "a click on the target's own object is a drop, not a click";
    EXPECT_EQ(player.eval("ObjectMoved"), "");
}

// Over (8) covers the left half of Under (7); Hover (9) has a pointer-over hot-object response for the listed ones.
PieceBuilder covered_object_piece(std::initializer_list<IconNumber> listed) {
    // Icons added later lie on top, so Over hides Under for x from 10 to 50, while x from 50 to 90
    // shows Under alone. The tests use (30, 50) and (70, 50) for the two halves.
    PieceBuilder piece;
    piece.root().add(display("Under").with_graphics(box_picture(piece, {10, 10, 90, 90})));  // 7
    piece.root().add(display("Over").with_graphics(box_picture(piece, {10, 10, 50, 90})));   // 8
    auto quiz = piece.root().add(interaction("Hover"));                                      // 9
    quiz.add(response(ResponseType::hot_object, "Hovered")
                 .branching(try_again)
                 .with(selector::response::matched_on_pointer_over, 1)
                 .with_property(tag::icon::hot_objects, object_list(listed)));
    return piece;
}

// Under has the pointer within its bounds both times. At (30, 50) Over lies between them and
// nothing matches; at (70, 50) nothing covers it.
TEST(ClickTracking, ACoveredPointerOverHotObjectDoesNotMatch) {
    Player player{covered_object_piece({7})};
    player.run();

    player.move({30, 50});
    EXPECT_EQ(player.eval("TimesMatched@\"Hovered\""), "0");
    player.move({70, 50});
    EXPECT_EQ(player.eval("TimesMatched@\"Hovered\""), "1");
    EXPECT_EQ(ex_brdata_get_object_matched(icon(9)), icon(7));
    EXPECT_EQ(player.eval("ObjectMatched@\"Hover\""), "Under");
}

// Over is on top at (30, 50) and is listed too, yet nothing matches. The first listed object under
// the pointer is chosen before covering is tested, and the search does not go on to the next one.
TEST(ClickTracking, APointerOverHotObjectListTakesItsFirstObjectUnderThePointerWhenNothingCoversIt) {
    Player player{covered_object_piece({7, 8})};
    player.run();

    player.move({30, 50});
    EXPECT_EQ(player.eval("TimesMatched@\"Hovered\""), "0") << "Under comes first in the list and is covered there";
    player.move({70, 50});
    EXPECT_EQ(player.eval("TimesMatched@\"Hovered\""), "1");
    EXPECT_EQ(player.eval("ObjectMatched@\"Hover\""), "Under");
}

// The dark pixels of the stage in the rectangle.
int dark_pixels(Player& player, const Rect& rect) {
    const Rect stage = dsp_stage_rect();
    const std::vector<ColorRef> pixels = player.ui.pixels(dsp_window(), stage.size());
    int dark = 0;
    // Right and bottom edges are left out, so a rectangle 24 by 24 covers 576 pixels. The
    // rectangle has to lie on the stage, as the index is not checked.
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(stage.width()) + static_cast<size_t>(x)] ==
                colors::black) {
                ++dark;
            }
        }
    }
    return dark;
}

// The mark belongs to the interaction, as a check_marks object of icon 7, and not to the hot
// spot's own icon.
TEST(ClickTracking, AMarkedHotSpotShowsAnEmptyBoxAtItsLeftAndATickOnceMatched) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Mark"));  // 7
    quiz.add(hot_spot("Spot", try_again).with(selector::response::mark_when_matched, 1));
    Player player{piece};
    player.run();
    ASSERT_TRUE(ex_obj_exists(icon(7), object_kind::check_marks));
    // The mark is centred 14 pixels in from the area's left edge and halfway down, at (114, 120).
    // Half its size, 12, is taken off each way, which gives 102 to 126 across and 108 to 132 down.
    const Rect mark = Rect::at({100 + 14 - 12, 120 - 12}, {24, 24});
    const int empty = dark_pixels(player, mark);
    EXPECT_GT(empty, 0) << "the empty box";

    // The click is to the right of the mark but inside the hot spot, so the area as a whole
    // matches and not just the box.
    player.click({140, 120});
    EXPECT_TRUE(waiting_in(7));
    // The tick is drawn in the box, so it has to add dark pixels to those of the empty one.
    EXPECT_GT(dark_pixels(player, mark), empty) << "the tick";
}

}  // namespace
}  // namespace qs::test
