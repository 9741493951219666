// Movie icons as a learner sees them: which frame shows at which moment of the clock, how the flowline waits, and
// how a movie comes back after the learner leaves and returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/presentation_state.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/movie_icons.h"
#include "engine/kernel/kernel.h"
#include "engine/session/session.h"
#include "engine/triggers/triggers.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/display_objects.h"
#include "support/frame_movies.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A playing movie is ticked by a task that is always due, so the player never runs out of work by itself: each
// turn of the player is a few hundred idle steps.
constexpr int idle_steps = 200;

// The tests count on numbering in order of adding: the first icon put into a piece is 7 and the
// next one 8.
IconId icon(IconNumber number) { return icon_id(1, number); }

// Each frame is 4 by 4 pixels, so the point {1, 1} that shown_frame samples lies inside the
// picture and off its edge.
constexpr uint16_t side = 4;

// Frame n (from 0) is filled with colour index n + 1, whose colour is unlike every other frame's.
ColorRef frame_color(int frame) { return rgb(static_cast<uint8_t>(20 * (frame + 1)), 0, 100); }

// Puts frame_color(n) in entry n + 1 of a 256-entry table and fills frame n with the byte n + 1.
// For three frames the pixel bytes are 1, 2 and 3, while entry 0 and the entries from 4 up stay
// white. The count must stay at 255 or less, because the index has to fit both the table and a
// byte.
FrameMovieSpec solid_frames(int count) {
    FrameMovieSpec spec;
    spec.width = side;
    spec.height = side;
    std::vector<ColorRef> table(256, colors::white);
    for (int n = 0; n < count; ++n) table[static_cast<size_t>(n) + 1] = frame_color(n);
    spec.color_tables.push_back(table);
    for (int n = 0; n < count; ++n) {
        spec.frames.push_back({.pixels = std::vector<uint8_t>(side * side, static_cast<uint8_t>(n + 1))});
    }
    return spec;
}

// The 1-based frame the stage shows at the movie's top-left corner; 0 for none of them.
int shown_frame(Player& player) {
    // The mask drops the top byte, so that just the 24 colour bits are compared.
    const Pixel shown = player.ui.shown(dsp_window(), {1, 1}) & 0xFFFFFF;
    // Twenty candidates are more than any movie here has frames. Their red values stay distinct
    // even where the byte wraps: frame 12 gives 260, which becomes 4.
    for (int n = 0; n < 20; ++n) {
        if (shown == pixel_of(frame_color(n))) return n + 1;
    }
    return 0;
}

// Moves the clock first and then lets the player work, ten milliseconds at a time. Small steps let
// the movie's task see the times in between, as one big jump would not. A span that is no multiple
// of 10 is rounded up.
void play_for(Player& player, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) player.advance(10).run(idle_steps);
}

// One pass covers frames 1 to 10 and the movie plays twice. With the default concurrency of 0 the
// flowline waits for it to finish; tests that study the movie alone pass 1.
IconSpec ten_frames(PieceBuilder& piece, std::string_view rate, uint8_t concurrency = 0) {
    return frame_movie(piece, "Clip", solid_frames(10), frame_draw_mode::opaque, concurrency)
        .with_property(tag::expression::first_frame, expression("1"))
        .with_property(tag::expression::last_frame, expression("10"))
        .with_property(tag::expression::frame_rate, expression(rate))
        .with_property(tag::expression::repeat_count, expression("2"));
}

// At ten frames a second each frame stands for 100 ms, a pass takes 1000 ms and the two passes
// take 2000 ms. The times checked lie shortly before and after that end.
TEST(MovieIcons, TenFramesAtRateTenPlayTwiceByTheClockWhileTheFlowlineWaits) {
    PieceBuilder piece;
    piece.root().add(ten_frames(piece, "10"));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run(idle_steps);
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
    EXPECT_EQ(shown_frame(player), 1);
    EXPECT_EQ(player.eval("MediaLength@\"Clip\""), "10");

    // After 550 ms five whole frames have gone by, so the sixth shows. The odd 50 ms keep the
    // check in the middle of a frame.
    play_for(player, 550);
    EXPECT_EQ(shown_frame(player), 6);
    EXPECT_EQ(player.eval("MediaPosition@\"Clip\""), "6");
    EXPECT_EQ(player.eval("MediaPlaying@\"Clip\""), "1");
    EXPECT_EQ(player.eval("MoviePlaying"), "1");

    // The clock is now at 1990 ms, which is 990 ms into the second pass and so still inside its
    // last frame.
    play_for(player, 1440);
    EXPECT_EQ(shown_frame(player), 10) << "the second pass";
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));

    // At 2010 ms both passes are over. The flowline moves on to the wait icon, while the last
    // frame stays on the stage.
    play_for(player, 20);
    EXPECT_EQ(ex_kernel_current_icon(), icon(8)) << "finished at 2000 ms";
    EXPECT_EQ(shown_frame(player), 10);
    EXPECT_EQ(player.eval("MediaPlaying@\"Clip\""), "0");
    EXPECT_EQ(player.eval("MoviePlaying"), "0");
    EXPECT_EQ(player.eval("MediaPosition@\"Clip\""), "10");
}

// A negative rate runs the range from its last frame to its first. A pass lasts the frame count
// times 1000 divided by the rate, rounded down: 10 * 1000 / 240 is 41. A rate of 1000 would give
// 10 without the cap, so 41 proves that it was treated as 240.
TEST(MovieIcons, RatesPlayBackwardsAndAreCappedAt240) {
    struct Case {
        std::string_view rate;
        int at_first_tick;
        uint32_t pass_ms;
    };
    for (const Case& c : {Case{"-10", 10, 1000}, Case{"1000", 1, 41}, Case{"240", 1, 41}}) {
        SCOPED_TRACE(std::string(c.rate));
        PieceBuilder piece;
        piece.root().add(ten_frames(piece, c.rate, 1));
        Player player{piece};
        player.run(idle_steps);
        EXPECT_EQ(shown_frame(player), c.at_first_tick);
        // The pass length can't be read through an expression here, so it is taken from the
        // display object itself. The cast gives null if the object is of another type, and the
        // assertion stops the test before it is used.
        const auto* movie = dynamic_cast<const MovieObject*>(ex_obj_find(icon(7), object_kind::display));
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->pass_ms, c.pass_ms);
    }
    PieceBuilder piece;
    piece.root().add(ten_frames(piece, "-10", 1));
    Player player{piece};
    player.run(idle_steps);
    play_for(player, 50);  // halfway into each frame, clear of where the clock's fractions round
    // Samples are taken at 50, 150 and so on up to 950 ms, one in the middle of each frame. Each
    // is recorded before the clock moves on, so the ten values cover exactly the first backward
    // pass.
    std::vector<int> seen;
    for (int tick = 0; tick < 10; ++tick) {
        seen.push_back(shown_frame(player));
        play_for(player, 100);
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

// None of these cases moves the clock with play_for. A movie that counts as finished must
// therefore be so from its range, its repeat count or its play mode, and not because its time ran
// out.
TEST(MovieIcons, OddRangesAndCounts) {
    struct Case {
        const char* title;
        std::string_view first, last, repeat;
        int shown;
        bool finished;
        // Mode 1 plays a set number of times; the last two cases override it.
        uint32_t mode = 1;
    };
    const Case cases[] = {
        {"repeat count 0 shows the first frame and is done", "3", "8", "0", 3, true},
        {"a single frame shows and is done", "4", "4", "1", 4, true},
        {"first frame 0 clamps to the first", "0", "5", "1", 1, false},
        {"playing while moving, an object that does not move is done", "2", "8", "1", 2, true, 3},
        {"playing during a motion to a point, likewise", "5", "8", "1", 5, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PieceBuilder piece;
        piece.root().add(frame_movie(piece, "Clip", solid_frames(10), frame_draw_mode::opaque, 1)
                             .with(selector::movie::play_mode, c.mode)
                             .with_property(tag::expression::first_frame, expression(c.first))
                             .with_property(tag::expression::last_frame, expression(c.last))
                             .with_property(tag::expression::frame_rate, expression("10"))
                             .with_property(tag::expression::repeat_count, expression(c.repeat)));
        Player player{piece};
        player.run(idle_steps);
        EXPECT_EQ(shown_frame(player), c.shown);
        // The third case keeps playing because its clamped range, 1 to 5, still holds several
        // frames.
        EXPECT_EQ(player.eval("MediaPlaying@\"Clip\""), c.finished ? "0" : "1");
    }
}

// Without a last frame expression the five-frame movie stops on frame 4. The four frames need 400
// ms at this rate, so 1000 ms is ample and the fourth is where it rests, not a passing moment.
TEST(MovieIcons, AMissingLastFrameLeavesTheFinalFrameUnplayed) {
    PieceBuilder piece;
    piece.root().add(frame_movie(piece, "Clip", solid_frames(5), frame_draw_mode::opaque, 1)
                         .with_property(tag::expression::frame_rate, expression("10")));
    Player player{piece};
    player.run(idle_steps);
    play_for(player, 1000);
    EXPECT_EQ(player.eval("MediaPlaying@\"Clip\""), "0");
    EXPECT_EQ(shown_frame(player), 4);
}

// Seek, pause and play act on one running movie in turn, and each step starts from the frame the
// step before left. Concurrency 1 lets the flowline go on to the wait icon meanwhile.
TEST(MovieIcons, MediaFunctionsSeekPauseAndPlayAgain) {
    PieceBuilder piece;
    piece.root().add(ten_frames(piece, "10", 1));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run(idle_steps);
    EXPECT_EQ(player.eval("MediaPosition@\"Hold\""), "1") << "an icon without a movie";

    // Frames count from 1, so 0 and 11 are the nearest values outside a movie of ten frames.
    EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 0)"), "");
    EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 11)"), "");
    EXPECT_EQ(shown_frame(player), 1) << "frames outside the movie change nothing";

    EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 7)"), "");
    player.run(idle_steps);
    EXPECT_EQ(shown_frame(player), 7);
    play_for(player, 100);
    EXPECT_EQ(shown_frame(player), 8) << "playing goes on from the frame sought";

    // The second argument is 1 to pause and 0 to go on. An unpaused movie would move five frames
    // in the 500 ms that follow.
    EXPECT_EQ(player.calculate("MediaPause(IconID@\"Clip\", 1)"), "");
    play_for(player, 500);
    EXPECT_EQ(shown_frame(player), 8);
    EXPECT_EQ(player.calculate("MediaPause(IconID@\"Clip\", 0)"), "");
    // One frame's time after resuming shows frame 9. The paused 500 ms are not made up for, or the
    // movie would have jumped ahead.
    play_for(player, 100);
    EXPECT_EQ(shown_frame(player), 9) << "resumed where it stood";

    // Playing starts over at frame 1, unlike ending a pause, which keeps the place.
    EXPECT_EQ(player.calculate("MediaPlay(IconID@\"Clip\")"), "");
    player.run(idle_steps);
    EXPECT_EQ(shown_frame(player), 1) << "played again from the start";
}

// Two things are followed in turn: a rate taken from a variable that changes while the movie
// plays, and the same movie after the session is closed and reopened.
TEST(MovieIcons, APerpetualMovieFollowsItsRateAndPlaysOnInANewSession) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    (void)piece.variable("Speed");
    // The movie's expressions must be compiled before a player for the tested piece exists. A
    // second piece that declares the same variable does this, so that Speed has the same place in
    // both.
    PieceBuilder names;
    names.variable("Speed");
    Player compiler{names};
    // Names user variable 1, which is Speed, as what the frame rate depends on. Stored beside the
    // rate expression, it makes a change of Speed reach the playing movie.
    const Bytes watches = stored_dependencies(0, {{TriggerEvent::variable_changed, 1}});
    piece.root().add(frame_movie(piece, "Loop", solid_frames(10), frame_draw_mode::opaque, 2)
                         .with(selector::movie::play_mode, 2)
                         .with_property(tag::expression::first_frame, compiler.compiled("1"))
                         .with_property(tag::expression::last_frame, compiler.compiled("10"))
                         .with_property(tag::expression::frame_rate, compiler.compiled("Speed"))
                         .with_property(dependency_tag(tag::expression::frame_rate), watches)
                         .with_property(tag::expression::stop_condition, compiler.compiled("0")));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run(idle_steps);
    EXPECT_EQ(ex_kernel_current_icon(), icon(8)) << "a perpetual movie never holds the flowline";
    // Speed has not been assigned yet and counts as 0.
    play_for(player, 500);
    EXPECT_EQ(shown_frame(player), 1) << "rate 0 stands still";

    (void)player.eval("Speed := 10");
    // Passes the changed variable on to what watches it, before the clock moves again. At the new
    // rate 350 ms lead from frame 1 to frame 4.
    ex_trig_update();
    player.run(idle_steps);
    play_for(player, 350);
    EXPECT_EQ(shown_frame(player), 4);

    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    // A new process shows its window for the first time, which lets the restored tasks run.
    ex_module_broadcast(ModuleCode::window_first_shown);
    player.run(idle_steps);
    EXPECT_EQ(shown_frame(player), 4) << "the movie comes back at its frame";
    // The 1000 ms are one full round of ten frames, so the frame is the same as before. The 300 ms
    // after that add three frames and tell a moving picture from one that stands still.
    play_for(player, 1000);
    EXPECT_EQ(shown_frame(player), 4) << "and goes round: ten frames a second for a second";
    play_for(player, 300);
    EXPECT_EQ(shown_frame(player), 7);
    EXPECT_EQ(player.eval("MediaPlaying@\"Loop\""), "1");
}

}  // namespace
}  // namespace qs::test
