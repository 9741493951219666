// Jumps across the flowline: the order in which icons are left and containers entered, Framework exit and entry
// lists run on the way, a jump that waits on a list surviving a save, and the queue's order.
#include "engine/kernel/jumps.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/engine_objects.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/sound_icons.h"
#include "foundation/flowline/selectors.h"
#include "presentation/pictures/picture_stream.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

constexpr KeyCode any_key = 0x20;

IconId icon(IconNumber number) { return icon_id(1, number); }

// The log counts back from 0, the newest entry, so walking from the highest index down gives the
// icons in the order they were entered. The argument is how many entries to read; a log that holds
// fewer gives 0 for the rest, which then stands at the front of the result.
std::vector<IconNumber> entered_since(int16_t mark_entries) {
    std::vector<IconNumber> icons;
    for (int32_t back = mark_entries - 1; back >= 0; --back) icons.push_back(number_of(ex_kernel_icon_log_get(back)));
    return icons;
}

// Framework A (7) with page 8 and an exit list (9); Framework B (10) with an entry list (11) and pages 12, 13.
PieceBuilder two_frameworks(IconSpec exit_list) {
    // Numbers follow the order of the add calls, lists included: the exit list is added after page
    // A1 and before Framework B, and so gets 9.
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    auto a = piece.root().add(framework("A"));
    a.add(map("A1"));
    a.add_exit(std::move(exit_list));
    auto b = piece.root().add(framework("B"));
    b.add_entry(calc("B entry"));
    b.add(map("B1"));
    b.add(map("B2"));
    return piece;
}

// Planning an ordinary jump takes effect at once: before any run() the kernel already stands at
// the Map (7) in the enter state, with nothing left in the queue. The run then goes through the
// Map again and comes back to its first child, the Wait (8).
TEST(Jumps, AJumpToAnAncestorLeavesUpToItAndEntersItAfresh) {
    PieceBuilder piece;
    auto lesson = piece.root().add(map("Lesson"));
    lesson.add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(8));
    ex_kernel_plan_jump(icon(7), jump_kind::ordinary);
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
    EXPECT_EQ(ex_kernel_state(), KernelState::enter);
    EXPECT_TRUE(ex_queue_actions().empty());
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
}

// A jump back into a Map part-way takes from the stage what the icons after the target showed, and stops their sound.
TEST(Jumps, AJumpBackIntoAMapErasesWhatCameAfterTheTargetAndStopsItsSound) {
    // The numbers used below are Lesson 7, First 8, Look 9, Second 10, Music 11 and Listen 12.
    PieceBuilder piece;
    auto lesson = piece.root().add(map("Lesson"));
    const Rect first{0, 0, 40, 40};
    const Rect second{60, 0, 100, 40};
    lesson.add(display("First").with_graphics(piece.add_record(PigWriter(first).rectangle(first).finish())));
    lesson.add(wait("Look").with(selector::wait::ends_on_key, 1));
    lesson.add(display("Second").with_graphics(piece.add_record(PigWriter(second).rectangle(second).finish())));
    // With this concurrency the flowline does not wait for the sound to finish, so it is still
    // playing when Listen is reached.
    lesson.add(piece.sound("Music", pcm_header(), Bytes(22050, 0x80)).with(selector::sound::concurrency, 1));
    lesson.add(wait("Listen").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(9));
    player.key(any_key).run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(12));
    ASSERT_TRUE(snd_is_playing());
    // False both when the display object is gone and when it exists without being shown, so the
    // check after the jump holds for either way of erasing.
    const auto shown = [](IconNumber number) {
        const EngineObject* object = ex_obj_find(icon(number), object_kind::display);
        return object != nullptr && object->has(object_flag::shown);
    };
    ASSERT_TRUE(shown(10));

    // The target lies between the two displays: First (8) comes before it and stays, while Second
    // (10) and the sound (11) come after it and have to go.
    ex_kernel_plan_jump(icon(9), jump_kind::ordinary);
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(9));
    EXPECT_TRUE(shown(8)) << "shown before the target";
    EXPECT_FALSE(shown(10));
    EXPECT_FALSE(snd_is_playing());
}

// Unlike a planned jump, a requested one is carried out by the run() that follows. Framework B
// (10) becomes the current Framework but leaves no entry of its own between the lists and the
// page.
TEST(Jumps, FromAPageOfOneFrameworkToAnotherRunsTheExitListTheEntryListThenThePage) {
    Player player{two_frameworks(calc("A exit"))};
    player.run();
    ASSERT_EQ(ex_kernel_state(), KernelState::halted);
    ASSERT_EQ(ex_kernel_current_icon(), icon(8));
    // The log is given its size before the jump, because the order of the icons entered is read
    // from it afterwards.
    ex_kernel_set_icon_log_size(100);
    ex_kernel_request({.kind = KernelRequestKind::jump, .icon = icon(13)});
    player.run();
    // One entry more than is compared; only the last three matter, so whatever came before the
    // exit list has no effect.
    const std::vector<IconNumber> log = entered_since(4);
    EXPECT_EQ(std::vector<IconNumber>(log.end() - 3, log.end()), (std::vector<IconNumber>{9, 11, 13}));
    EXPECT_EQ(ex_kernel_current_icon(), icon(13));
    EXPECT_EQ(ex_kernel_state(), KernelState::halted);
    EXPECT_EQ(ex_kernel_current_framework(), icon(10));
}

// The exit list is a Wait here, so the jump stops half-way with its remaining actions still
// queued. These have to be saved with the session: without them the key would end the Wait but the
// flowline would not know to go on to page 13.
TEST(Jumps, AJumpWaitingInAnExitListGoesOnAfterASave) {
    Player player{two_frameworks(wait("Goodbye").with(selector::wait::ends_on_key, 1))};
    player.run();
    ex_kernel_request({.kind = KernelRequestKind::jump, .icon = icon(13)});
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(9));
    ASSERT_EQ(ex_kernel_state(), KernelState::waiting);
    const size_t waiting = ex_queue_actions().size();
    ASSERT_GT(waiting, 0u);

    ASSERT_EQ(player.reopen(), Error::none);
    // Only the number of actions is compared here; that they still lead to the right place is
    // shown by the arrival at icon 13 below.
    EXPECT_EQ(ex_queue_actions().size(), waiting);
    EXPECT_EQ(ex_kernel_current_icon(), icon(9));
    EXPECT_EQ(ex_kernel_post_input(nullptr, any_key), 1);
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(13));
    EXPECT_EQ(ex_kernel_state(), KernelState::halted);
    EXPECT_TRUE(ex_queue_actions().empty());
}

// Framework 7 with pages 8 and 9 and an exit list (10), then a Wait (11).
PieceBuilder book_then_wait() {
    PieceBuilder piece;
    auto book = piece.root().add(framework("Book"));
    book.add(map("Page 1"));
    book.add(map("Page 2"));
    book.add_exit(calc("Closing"));
    piece.root().add(wait("After").with(selector::wait::ends_on_key, 1));
    return piece;
}

// The way out of page 8 passes over page 9: the exit list (10) is entered next, and then the icon
// after the Framework (11).
TEST(Jumps, LeavingAFrameworkRunsItsExitListAndGoesOnAfterIt) {
    Player player{book_then_wait()};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(8));
    ex_kernel_set_icon_log_size(100);
    ex_kernel_leave_framework(icon(7));
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(11));
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
    const std::vector<IconNumber> log = entered_since(3);
    EXPECT_EQ(std::vector<IconNumber>(log.end() - 2, log.end()), (std::vector<IconNumber>{10, 11}));
}

// A call adds a level that remembers the icon it was made from, so page 9 is current while page 8
// is kept as its caller.
TEST(Jumps, CallingAPageKeepsThePageItWasCalledFrom) {
    Player player{book_then_wait()};
    player.run();
    ex_kernel_call_page(icon(9));
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(9));
    EXPECT_EQ(ex_kernel_state(), KernelState::halted);
    EXPECT_EQ(ex_kernel_call_depth(), 1);
    EXPECT_EQ(ex_kernel_called_from(icon(9)), icon(8));
    // A jump to the other page within the call moves the call there.
    ex_kernel_plan_jump(icon(8), jump_kind::ordinary);
    EXPECT_EQ(ex_kernel_call_depth(), 1);
    // Page 8 is now both the called page and the one the call came from. Asking about 9 would no
    // longer fit, since the level follows the icon it was moved to.
    EXPECT_EQ(ex_kernel_called_from(icon(8)), icon(8));
}

// The list is kept with the next action last, so {2, 1, 4, 3} runs as 3, 4, 1, 2: the newer plan
// first, each plan in the order it was queued.
TEST(Jumps, ActionsQueuedWhileAnOlderPlanWaitsRunFirstAndInTheirOwnOrder) {
    PieceBuilder piece;
    Player player{piece};
    // Beginning with false empties the queue, as the end of the test shows; beginning with true
    // keeps the older actions and puts the new plan ahead of them. The icon values 1 to 4 serve
    // only to tell the actions apart.
    ex_queue_begin(false);
    ex_kernel_queue_action(JumpActionKind::new_sequence, 1, 0, 0, 0);
    ex_kernel_queue_action(JumpActionKind::new_sequence, 2, 0, 0, 0);
    ex_queue_begin(true);
    ex_kernel_queue_action(JumpActionKind::new_sequence, 3, 0, 0, 0);
    ex_kernel_queue_action(JumpActionKind::new_sequence, 4, 0, 0, 0);
    std::vector<IconId> next_last;
    for (const JumpAction& action : ex_queue_actions()) next_last.push_back(action.icon);
    EXPECT_EQ(next_last, (std::vector<IconId>{2, 1, 4, 3}));
    ex_queue_begin(false);
    EXPECT_TRUE(ex_queue_actions().empty());
}

// Four 32-bit values, low byte first, and 16 bits of flags: 4 x 4 + 2 = 18. Saved sessions hold
// queued actions, so a change of order or width here changes what they can be read back from.
TEST(Jumps, AnActionIsStoredInEighteenBytes) {
    ByteWriter out;
    JumpAction{.kind = JumpActionKind::enter_container, .icon = icon(7), .state = icon(1), .other = icon(8), .flags = 3}
        .encode(out);
    EXPECT_EQ(out.take(), hex("01000000 07000100 01000100 08000100 0300"));
}

}  // namespace
}  // namespace qs::test
