// Time limits as a learner meets them: the clock of a timed response fills its pie and sends the flowline on when
// the time is up, unless the response is not active then; and the inactivity time-out, which any input restarts,
// fires once, and starts afresh in a resumed session.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/engine_objects.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/kernel.h"
#include "engine/session/engine_tasks.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "platform/gfx/color.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

// All icons here belong to piece 1, which sits in the high half of the id: icon(9) is 0x00010009.
IconId icon(IconNumber number) { return icon_id(1, number); }

constexpr Point clock_at{300, 100};

// The clock position is stored as x, then y, 16 bits each, so coordinates have to fit a signed
// 16-bit number.
Bytes position(Point at) {
    ByteWriter out;
    out.i16(static_cast<int16_t>(at.x)).i16(static_cast<int16_t>(at.y));
    return out.take();
}

// Quick? (7) waits for Paris (8) or two seconds (9); either leaves for Hold (10).
PieceBuilder timed_quiz(int active_if = 1) {
    // Icons get their numbers in the order they are added, the first one 7. The tests name icons
    // by number, so adding one in between shifts every number after it.
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Quick?"));
    quiz.add(response(ResponseType::text_entry, "Paris").branching(1));
    quiz.add(response(ResponseType::time_limit, "Too slow")
                 .branching(1)
                 .with(selector::response::time_limit_shown, 1)
                 .with_property(tag::expression::time_limit, constant(2))
                 .with_property(tag::expression::active_if, constant(active_if))
                 .with_property(tag::icon::clock_position, position(clock_at)));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    return piece;
}

// Reads the pixel that is really on the display window, so it answers only for what has been drawn
// by the last run().
bool white_at(Player& player, Point at) { return player.ui.shown(dsp_window(), at) == pixel_of(colors::white); }

// At 1.2 s of 2 s the pie covers 0.6 of the circle, or 216 degrees. Nine o'clock lies at 90
// degrees counter-clockwise and is covered after 0.5 s; three o'clock lies at 270 degrees and
// would be covered only after 1.5 s.
TEST(TimeLimitClock, ATwoSecondLimitFillsItsPieBeepsAndGoesToItsResponse) {
    Player player{timed_quiz()};
    player.run();
    ASSERT_TRUE(ex_obj_exists(icon(9), object_kind::clock));
    // Both points lie on the level of the clock's position, 7 pixels to either side, so one tells
    // the left half of the pie from the right.
    const Point nine_o_clock{clock_at.x - 7, clock_at.y};
    const Point three_o_clock{clock_at.x + 7, clock_at.y};
    EXPECT_FALSE(white_at(player, nine_o_clock));

    player.advance(1200).run();
    EXPECT_TRUE(white_at(player, nine_o_clock)) << "the pie fills counter-clockwise from 12 o'clock";
    EXPECT_FALSE(white_at(player, three_o_clock));
    EXPECT_NEAR(std::stod(player.eval("TimeRemaining@\"Quick?\"")), 0.8, 0.1);
    EXPECT_EQ(player.ui.host.beeps(), 0);

    // 1200 + 900 = 2100 ms, just past the limit of 2000.
    player.advance(900).run();
    EXPECT_EQ(player.ui.host.beeps(), 1);
    EXPECT_EQ(ex_kernel_current_icon(), icon(10));
    EXPECT_FALSE(ex_obj_exists(icon(9), object_kind::clock)) << "the Interaction was left";
}

// Only time in an open session counts. 800 ms pass before the close, so 1.2 s are left on return,
// and the minute in between takes nothing away.
TEST(TimeLimitClock, AResumedSessionKeepsTheTimeLeft) {
    PieceBuilder piece = timed_quiz();
    // Without this setting a reopened piece has no session to go back to, so the tests that call
    // reopen() turn it on.
    piece.setting(selector::piece::resumes, 1);
    Player player{piece};
    player.run();
    player.advance(800).run();
    player.close();
    player.advance(60000);
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_TRUE(ex_obj_exists(icon(9), object_kind::clock));
    EXPECT_NEAR(std::stod(player.eval("TimeRemaining@\"Quick?\"")), 1.2, 0.1);
    // With 1200 ms left, 1300 more are enough; a clock started afresh would need 2000 and leave
    // the learner at the question.
    player.advance(1300).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(10));
}

// The limit still runs down to zero, but with active_if at 0 there is neither a beep nor a branch,
// and the Interaction (7) goes on waiting for its text answer.
TEST(TimeLimitClock, AResponseThatIsNotActiveWhenTimeIsUpOnlyStopsItsClock) {
    Player player{timed_quiz(0)};
    player.run();
    player.advance(2100).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
    EXPECT_EQ(player.ui.host.beeps(), 0);
    EXPECT_EQ(player.eval("TimeRemaining@\"Quick?\""), "0");
}

// A Wait has a clock of its own, found under the Wait's icon. It still exists at 900 ms of the
// 1000 and is gone once the flowline has moved on at 1100.
TEST(TimeLimitClock, ATimedWaitEndsWhenItsClockRunsOut) {
    PieceBuilder piece;
    piece.root().add(wait("Pause").with_property(tag::expression::wait_time_limit, constant(1)));  // 7
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));                           // 8
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(7));
    EXPECT_TRUE(ex_clock_exists(icon(7)));
    player.advance(900).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
    player.advance(200).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
    EXPECT_FALSE(ex_clock_exists(icon(7)));
    EXPECT_EQ(player.ui.host.beeps(), 0) << "a clock that is not shown runs out silently";
}

// Hold (7) waits for a key; Away (8) is where the time-out goes.
PieceBuilder idle_piece() {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    piece.root().add(wait("Away").with(selector::wait::ends_on_key, 1));
    return piece;
}

// Starts the time-out in the way a title does, through expressions. The target is looked up by its
// title, so the piece must hold an icon called Away, and the player must already be open.
void set_time_out(Player& player, const char* seconds) {
    (void)player.eval(std::string("TimeOutLimit := ") + seconds);
    (void)player.eval("TimeOutGoTo(IconID@\"Away\")");
}

// The mouse moves at 1.5 s, so the limit of 2 s now ends at 3.5 s. At 3.0 s nothing has happened
// yet; at 3.6 s the flowline has gone to Away.
TEST(InactivityTimeOut, InputRestartsItAndItFiresOnce) {
    Player player{idle_piece()};
    player.run();
    set_time_out(player, "2");
    player.advance(1500).run();
    player.move({10, 10});
    player.advance(1500).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7)) << "the mouse moved 1.5 s ago";
    player.advance(600).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
    EXPECT_EQ(player.eval("TimeOutLimit"), "0") << "firing clears it";
}

TEST(InactivityTimeOut, InputInAnyWindowOfThePlayerRestartsIt) {
    Player player{idle_piece()};
    player.run();
    // The class has to be registered before a window can be created from it.
    ASSERT_TRUE(ui::register_class({.name = "ToolWindow", .procedure = ui::def_window_proc}));
    const WindowId tool = ui::create_window(
        {.class_name = "ToolWindow", .style = ui::WS_POPUP | ui::WS_VISIBLE, .rect = {600, 0, 800, 200}});
    player.run();
    set_time_out(player, "2");
    // Input is fed in at the host's level, so the host window behind the tool window is needed,
    // not its engine id.
    const host::HostWindow other = player.ui.host_of(tool);
    player.advance(1500).run();
    // Hold ends on a key, so finding icon 7 still current also shows that this key restarted the
    // time-out without being taken as an answer to the Wait.
    player.ui.host.key_down(other, 'A', 'a');
    player.run();
    player.advance(1500).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7)) << "a key went to the other window 1.5 s ago";
    // The second restart comes at 3.0 s, so the limit ends at 5.0 s: icon 7 is still current at
    // 4.5 s and icon 8 at 5.1 s.
    player.ui.host.move_mouse(other, {20, 20});
    player.run();
    player.advance(1500).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7)) << "the mouse moved over it 1.5 s ago";
    player.advance(600).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
    (void)ui::destroy_window(tool);
}

// Three seconds go by, three times the limit that was set, and the learner is still at Hold.
TEST(InactivityTimeOut, InitializeForgetsWhereItGoes) {
    Player player{idle_piece()};
    player.run();
    set_time_out(player, "1");
    (void)player.eval("Initialize()");
    player.advance(3000).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
}

// 1.9 of the 2 seconds are used up before the close. A period carried over would end 0.1 s after
// the return; a fresh one is still running at 1.0 s and over at 2.1 s.
TEST(InactivityTimeOut, AResumedSessionStartsItAfresh) {
    Player player{idle_piece()};
    player.run();
    set_time_out(player, "2");
    player.advance(1900).run();
    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    player.advance(1000).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7)) << "the saved task was due, but the period starts again";
    player.advance(1100).run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
}

// The call only sets up a task, and the task does the writing, so a run() is needed before the
// records can be compared.
TEST(RecordWriting, SaveRecordsWritesTheLearnersRecordsAtTheNextTick) {
    Player player{idle_piece()};
    player.run();
    const std::string before = player.records();
    (void)player.eval("SaveRecords()");
    player.run();
    const std::string once = player.records();
    EXPECT_NE(once, before);
    EXPECT_FALSE(ex_task_exists(EngineTaskKind::record_writing, 0, 0)) << "without minutes it writes once";
    (void)player.eval("SaveRecords(2)");
    // No run() comes between, so the repeating task exists as soon as the call returns.
    EXPECT_TRUE(ex_task_exists(EngineTaskKind::record_writing, 1, 0));
}

TEST(RecordWriting, WhatSaveRecordsWroteIsAPlaceToResume) {
    Player player{idle_piece()};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(7));
    (void)player.eval("SaveRecords()");
    player.run();
    const std::string written = player.records();
    // The learner goes on, and the player is lost before it can save again.
    player.key('A');
    ASSERT_EQ(ex_kernel_current_icon(), icon(8));
    player.close();
    // Closing saves the session as well, with the learner already at Away. Putting the earlier
    // copy back over that file leaves just what SaveRecords wrote, and the reopened session has to
    // start from it.
    player.drives.put("Learners/Piece.rec", written);
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
    EXPECT_TRUE(player.alerts.empty());
}

// The limit is kept in milliseconds in a signed 32-bit range, whose top, 2147483647, reads as
// 2147483.647 seconds. Ten million seconds would be 10000000000 ms and are held to that top; a
// negative limit becomes 0.
TEST(InactivityTimeOut, ItsLimitIsHeldToWhatAMillisecondCountCanSay) {
    Player player{idle_piece()};
    player.run();
    const struct {
        const char* seconds;
        const char* read;
    } cases[] = {{"1.5", "1.5"}, {"0", "0"}, {"-3", "0"}, {"10000000", "2147483.647"}};
    for (const auto& limit : cases) {
        (void)player.eval(std::string("TimeOutLimit := ") + limit.seconds);
        EXPECT_EQ(player.eval("TimeOutLimit"), limit.read) << limit.seconds;
    }
}

TEST(TimeLimitClock, ItsStoredFieldsKeepTheTimeThatPassedAndNoPointer) {
    ClockObject clock;
    // A stopped watch keeps the elapsed time itself in base, so the value read back is 1234
    // whatever the current time is.
    clock.watch = {.base = 1234, .pause_bits = stopwatch_pause_bit1, .stopped = true};
    clock.limit = 2000;
    clock.for_response = true;
    clock.run_out = true;
    clock.owner = icon(9);
    ByteWriter out;
    clock.encode_class(out);
    const Bytes stored = out.take();
    // In order: 1234 ms elapsed, the pause bits and the stopped mark in one byte each, the limit
    // of 2000, both flags together in one 16-bit word (05), the owner's id, and four zero bytes
    // where no pointer is kept. That makes 20 bytes.
    EXPECT_EQ(stored, hex("d2040000 02 01  d0070000  05 00  09000100  00000000"));
    ASSERT_EQ(stored.size(), ClockObject::stored_size);

    ByteReader in{stored};
    const std::unique_ptr<EngineObject> back = ex_clock_decode_class(in);
    // The decoder returns the base type. The cast gives null for a null result as well as for an
    // object of another type, so the one check below covers both.
    const auto* restored = dynamic_cast<const ClockObject*>(back.get());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(clk_sw_elapsed(restored->watch), 1234u);
    EXPECT_EQ(restored->limit, 2000);
    EXPECT_TRUE(restored->for_response && restored->run_out);
    EXPECT_EQ(restored->owner, icon(9));
}

}  // namespace
}  // namespace qs::test
