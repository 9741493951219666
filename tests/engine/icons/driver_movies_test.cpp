// Movies that a driver plays, told through what the driver is asked: two movies of one format share one loaded
// driver, a movie of a format nobody serves is reported, and unloading spares the movie on the stage; and movie
// files made by the ffmpeg command, played by the driver that ships with the player.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/display/engine_objects.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/kernel/kernel.h"
#include "foundation/files/file_spec.h"
#include "media/movies/movie_drivers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A playing movie is ticked by a task that is always due, so the player never runs out of work by itself: each
// turn of the player is a few hundred idle steps.
constexpr int idle_steps = 200;

IconId icon(IconNumber number) { return icon_id(1, number); }

// The movie data of a 16 x 8 movie a driver plays; the driver fills in its frames and rate.
Bytes driver_movie_data() {
    ByteWriter out;
    // The writes follow the field order of the stored record, so their order and widths must stay
    // as they are: 13 bytes here and 7 zeros make 20. The length is left at zero, and the first
    // test reads back the 10 that the driver supplies.
    out.u16(MovieData::driver_movie_type).u32(0).i16(0).i16(16).i16(8).u8(0);
    out.zeros(7);
    return out.take();
}

// The stored reference of a file of the lessons folder, made while a player runs.
Bytes file_reference(std::string_view name) {
    // This player lives only for the call, so references are made while a piece is being built,
    // before the test's own player exists. The path C:\Lessons\a.tmv names the file that a test
    // puts at Lessons/a.tmv.
    Player maker{PieceBuilder{}};
    return stored_file_reference("C:\\Lessons\\" + std::string(name));
}

// The frame rate is stored as a compiled expression, not a number, so a short-lived player
// compiles the text first.
Bytes ten_a_second() {
    Player compiler{PieceBuilder{}};
    return compiler.compiled("10");
}

// Concurrency 0 holds the flowline until the movie has ended, and 1 lets it go on while the movie
// plays. The file itself is not made here: each test puts it on the player's drives, or leaves it
// out on purpose.
IconSpec driver_movie(std::string title, std::string_view file, uint8_t concurrency) {
    return icon_of(IconKind::movie, std::move(title))
        .with_property(tag::expression::frame_rate, ten_a_second())
        .with(selector::movie::play_mode, 1)
        .with(selector::movie::concurrency, concurrency)
        .with_property(tag::icon::driver_movie, driver_movie_data())
        .with_property(tag::icon::movie_file, file_reference(file));
}

// The driver's log of messages; loading it here keeps it, and its log, alive between the player's uses.
class DriverMovies : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is state shared by the whole program, so it is set before any player looks
        // for a driver and cleared again in TearDown.
        xmo_set_driver_folder(TEST_MOVIE_DRIVERS);
        driver = dlopen(TEST_MOVIE_DRIVER, RTLD_NOW);
        ASSERT_NE(driver, nullptr);
        take_log = reinterpret_cast<int32_t (*)(int32_t*, int32_t)>(dlsym(driver, "test_movie_driver_log"));
        ASSERT_NE(take_log, nullptr);
    }
    void TearDown() override {
        xmo_set_driver_folder({});
        // TearDown also runs when an assertion in SetUp has failed, so the handle may still be
        // null here.
        if (driver) dlclose(driver);
    }
    // Taking the log also empties it, which is why tests call this once and drop the result just
    // before the step they want to watch. One call takes at most 4096 messages, and the vector is
    // then cut to the number returned.
    std::vector<int32_t> log() {
        std::vector<int32_t> messages(4096);
        messages.resize(static_cast<size_t>(take_log(messages.data(), static_cast<int32_t>(messages.size()))));
        return messages;
    }
    void* driver = nullptr;
    int32_t (*take_log)(int32_t*, int32_t) = nullptr;
};

// The wanted messages must stand directly next to each other: a seek, a query and then a play
// would not match a seek followed by a play.
bool contains_in_order(const std::vector<int32_t>& messages, std::vector<int32_t> wanted) {
    return std::search(messages.begin(), messages.end(), wanted.begin(), wanted.end()) != messages.end();
}

TEST_F(DriverMovies, TwoMoviesOfOneFormatShareOneLoadedDriverUntilBothClose) {
    PieceBuilder piece;
    // The first movie lets the flowline pass, so the second opens while it is still in use. That
    // overlap is what brings the use count to 2.
    piece.root().add(driver_movie("First", "a.tmv", 1));
    piece.root().add(driver_movie("Second", "b.tmv", 0));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.drives.put("Lessons/a.tmv", "movie");
    player.drives.put("Lessons/b.tmv", "movie");
    (void)log();
    player.run(idle_steps);
    const std::vector<int32_t> opened = log();
    const std::vector<int32_t> info{XMO_DRIVER_INFO, XMO_FORMAT_NAME, XMO_FORMAT_DETAILS};
    // The ranges below reach seven messages in, so a shorter log has to stop the test here.
    ASSERT_GE(opened.size(), 7u);
    // Three messages describe the driver when the table is built, and the four after them belong
    // to opening the first movie.
    EXPECT_EQ(std::vector<int32_t>(opened.begin(), opened.begin() + 3), info) << "the table is built once";
    EXPECT_EQ(std::vector<int32_t>(opened.begin() + 3, opened.begin() + 7),
              (std::vector<int32_t>{XMO_CREATE, XMO_OPEN_FILE, XMO_MOVIE_INFO, XMO_QUERY}));
    EXPECT_TRUE(contains_in_order(opened, {XMO_SEEK, XMO_PLAY_TO})) << "the play step starts the driver";
    ASSERT_EQ(xmo_driver_table().size(), 1u);
    EXPECT_EQ(xmo_driver_table()[0].use_count, 2);
    EXPECT_EQ(player.eval("MediaLength@\"First\""), "10") << "written into the movie data as it opened";
    EXPECT_EQ(player.eval("GetMovieInstance(IconID@\"First\")"), "1001");

    // A movie only gets on when its task is ticked, so time moves in small steps with a run after
    // each one.
    for (int step = 0; step < 20; ++step) player.advance(10).run(idle_steps);
    EXPECT_EQ(ex_kernel_current_icon(), icon(9)) << "the second movie held the flowline to its last frame";
    // Positions count from 1 and the played range ends one short of the ten frames, so a finished
    // movie stands at 9.
    EXPECT_EQ(player.eval("MediaPosition@\"Second\""), "9");

    (void)log();
    player.close();
    // The fixture's own handle keeps the library loaded after the player has let it go, so the
    // closing messages can still be read.
    const std::vector<int32_t> closed = log();
    EXPECT_EQ(std::count(closed.begin(), closed.end(), XMO_CLOSE_FILE), 2);
    EXPECT_TRUE(contains_in_order(closed, {XMO_CLOSE_FILE, XMO_DELETE}));
    EXPECT_EQ(std::count(closed.begin(), closed.end(), XMO_DELETE), 2) << "each instance closes once";
    // The row for the format stays in the table once its driver is gone; only its use count and
    // entry are cleared.
    ASSERT_EQ(xmo_driver_table().size(), 1u);
    EXPECT_EQ(xmo_driver_table()[0].use_count, 0);
    EXPECT_EQ(xmo_driver_table()[0].entry, nullptr) << "the driver is let go with the last movie";
}

TEST_F(DriverMovies, UnloadingEveryMovieSparesTheOneOnTheStage) {
    PieceBuilder piece;
    piece.root().add(driver_movie("Shown", "a.tmv", 1));
    // The wait keeps the flowline from reaching Later, so only icon 7 is on the stage when the
    // movies are unloaded.
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    piece.root().add(driver_movie("Later", "b.tmv", 1));
    Player player{piece};
    player.drives.put("Lessons/a.tmv", "movie");
    player.drives.put("Lessons/b.tmv", "movie");
    player.run(idle_steps);
    // Both movies must be among the preloaded ones, or sparing the first would prove nothing about
    // the unloading.
    ASSERT_TRUE(xmo_preload(icon(7))) << "a movie on the stage joins the preloaded ones";
    ASSERT_TRUE(xmo_preload(icon(9)));
    EXPECT_EQ(player.eval("GetMovieInstance(IconID@\"Later\")"), "1002") << "opened ahead of its icon";
    (void)log();
    EXPECT_EQ(player.eval("Unload(-1)"), "0");
    const std::vector<int32_t> unloaded = log();
    EXPECT_EQ(std::count(unloaded.begin(), unloaded.end(), XMO_CLOSE_FILE), 1) << "only the movie off the stage";
    EXPECT_EQ(player.eval("GetMovieInstance(IconID@\"Shown\")"), "1001");
    // An instance of 0 means that the icon has no open movie.
    EXPECT_EQ(player.eval("GetMovieInstance(IconID@\"Later\")"), "0");
}

TEST_F(DriverMovies, AMovieOfAFormatNoDriverServesIsReportedAndThePieceGoesOn) {
    PieceBuilder piece;
    // With concurrency 0 the flowline would wait for the end of the movie, so reaching the end of
    // the piece shows that a movie that never opened does not hold it.
    piece.root().add(driver_movie("Odd", "c.zzz", 0));
    Player player{piece};
    // The file does exist, so that the driver is the only thing lacking and no question about the
    // file comes up.
    player.drives.put("Lessons/c.zzz", "movie");
    player.run(idle_steps);
    EXPECT_TRUE(ex_kernel_at_end());
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_EQ(player.alerts[0], "Unable to locate external movie driver for: C:\\Lessons\\c.zzz");
}

TEST_F(DriverMovies, AMissingMovieFileIsAskedForAndCancellingLeavesTheIconWithoutAMovie) {
    PieceBuilder piece;
    piece.root().add(driver_movie("Moved", "gone.tmv", 1));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    // The file lies in another folder than the one its stored reference names, so the lookup fails
    // and the player has to ask.
    player.drives.put("Lessons/Elsewhere/gone.tmv", "movie");
    std::string title;
    std::string name;
    // The answer is arranged before the run because the dialog opens inside it. The callback only
    // records what it saw, and the checks follow once the run is over.
    UiSession::then([&](WindowId dialog) {
        title = ui::window_text(dialog);
        // The offered name is read before the next call overwrites the same item with the full
        // path.
        name = ui::dialog_item_text(dialog, 1152);
        (void)ui::set_dialog_item_text(dialog, 1152, "C:\\Lessons\\Elsewhere\\gone.tmv");
        player.ui.host.type(ui::host_window_of(dialog), "\r");
    });
    (void)log();
    player.run(idle_steps);
    EXPECT_EQ(title, "Where is movie gone.tmv?");
    EXPECT_EQ(name, "gone.tmv");
    const std::vector<int32_t> found = log();
    EXPECT_TRUE(contains_in_order(found, {XMO_CREATE, XMO_OPEN_FILE})) << "the chosen file is played";
    EXPECT_TRUE(player.alerts.empty());

    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    // The choice made in the first session is not remembered: the reopened piece asks again, and
    // this time Escape cancels the dialog.
    UiSession::then([&](WindowId dialog) { player.ui.host.type(ui::host_window_of(dialog), "\x1b"); });
    (void)log();
    player.run(idle_steps);
    const std::vector<int32_t> cancelled = log();
    EXPECT_EQ(std::count(cancelled.begin(), cancelled.end(), XMO_CREATE), 0) << "no movie without its file";
    EXPECT_EQ(ex_kernel_current_icon(), icon(8)) << "the piece goes on to the wait";
}

TEST_F(DriverMovies, AMovieOnTheStageComesBackInItsPlaceInAResumedSession) {
    PieceBuilder piece;
    // With this setting a reopened piece goes on where it was closed instead of starting over.
    piece.setting(selector::piece::resumes, 1);
    ByteWriter offset;
    offset.i16(100).i16(60);
    piece.root().add(driver_movie("Shown", "a.tmv", 1).with_property(tag::icon::offset, offset.take()));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.drives.put("Lessons/a.tmv", "movie");
    player.run(idle_steps);
    // The object is looked up afresh at each call, since closing the player ends the one found
    // before. If there is none, the empty rectangle fails the comparison.
    const auto bounds = [] {
        const EngineObject* movie = ex_obj_find(icon(7), object_kind::display);
        return movie ? movie->bounds : Rect{};
    };
    // The 16 x 8 movie has its centre at (8, 4); the offset of (100, 60) moves it to (108, 64),
    // which gives 100 to 116 across and 60 to 68 down.
    ASSERT_EQ(bounds(), (Rect{100, 60, 116, 68})) << "centred on its own centre moved by the offset";

    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run(idle_steps);
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
    EXPECT_EQ(bounds(), (Rect{100, 60, 116, 68}));
}

// The test driver reaches its last frame as it is asked whether it has stopped, so the play step that finds the movie
// done is the first to see that frame: it is drawn then, and stays. A resumed session works the play state out
// afresh, so the movie plays once more and ends on the same frame.
TEST_F(DriverMovies, AMoviePlayedToItsEndShowsItsLastFrameAlsoAfterAResume) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    ByteWriter offset;
    offset.i16(100).i16(60);
    piece.root().add(driver_movie("Clip", "a.tmv", 0).with_property(tag::icon::offset, offset.take()));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.drives.put("Lessons/a.tmv", "movie");
    const auto play_to_the_wait = [&] {
        player.run(idle_steps);
        // The limit of 50 steps keeps a movie that never stops from hanging the test; the checks
        // below then fail instead.
        for (int step = 0; step < 50 && player.eval("MediaPlaying@\"Clip\"") != "0"; ++step) {
            player.advance(10).run(idle_steps);
        }
        EXPECT_EQ(ex_kernel_current_icon(), icon(8));
        EXPECT_EQ(player.eval("MediaPosition@\"Clip\""), "9");
        // The driver paints frame n in 0x100000 times n + 1; the range ends one short of the last of ten frames.
        EXPECT_EQ(player.ui.shown(dsp_window(), {108, 64}) & 0xFFFFFF, 0x900000u);
    };
    play_to_the_wait();

    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    // The movie already counts as playing before the first run after the reopening, so the second
    // pass really plays it again and does not just find the old end state.
    EXPECT_EQ(player.eval("MediaPlaying@\"Clip\""), "1");
    play_to_the_wait();
}

TEST_F(DriverMovies, AMovieWithItsSoundOnStopsTheSoundThatPlays) {
    // The movie without sound is the control: the music must play on there, which shows that it is
    // the sound setting, not the opening of a movie, that stops it.
    for (const bool with_sound : {false, true}) {
        PieceBuilder piece;
        // Concurrency 1 lets the flowline move on to the movie while the music is still playing.
        piece.root().add(piece.sound("Music", pcm_header(), Bytes(22050, 0x80)).with(selector::sound::concurrency, 1));
        piece.root().add(driver_movie("Talk", "a.tmv", 1).with(selector::movie::plays_sound, with_sound ? 1 : 0));
        Player player{piece};
        player.drives.put("Lessons/a.tmv", "movie");
        player.ui.host.set_audio_format({11025, 1});
        player.run(idle_steps);
        // If the movie had failed to open, the music would play on for the wrong reason, so this
        // is settled first.
        ASSERT_NE(player.eval("GetMovieInstance(IconID@\"Talk\")"), "0") << "the movie is open";
        EXPECT_EQ(snd_is_playing(), !with_sound) << with_sound;
    }
}

// A driver that takes the mouse may hide the pointer over its movie: moving about over the movie keeps it hidden,
// and beside the movie the arrow comes back.
TEST_F(DriverMovies, APointerTheDriverHidesStaysHiddenWhileTheMouseMovesOverTheMovie) {
    PieceBuilder piece;
    piece.root().add(driver_movie("Clip", "hides.tmv", 1));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.drives.put("Lessons/hides.tmv", "movie");
    player.run(idle_steps);
    Rect bounds;
    // The evaluator answers in text, so the id is parsed back into a number for the lookup.
    const auto clip = static_cast<IconId>(std::stoll(player.eval("IconID@\"Clip\"")));
    ASSERT_TRUE(ex_obj_get_rect(clip, object_kind::display, bounds));
    // The movie is 16 wide and 8 high, so 40 to the right of its corner is beside it, while (2, 2)
    // and (5, 3) are both over it.
    player.move(bounds.top_left() + Point{40, 0});
    const host::HostCursor arrow = player.ui.host.cursor();
    // The pointer must be visible at the start, or finding it hidden over the movie would say
    // nothing about the driver.
    ASSERT_NE(arrow, host::HostCursor::none);

    player.move(bounds.top_left() + Point{2, 2});
    EXPECT_EQ(player.ui.host.cursor(), host::HostCursor::none);
    player.move(bounds.top_left() + Point{5, 3});
    EXPECT_EQ(player.ui.host.cursor(), host::HostCursor::none) << "a move over the movie keeps it hidden";
    player.move(bounds.top_left() + Point{40, 0});
    EXPECT_EQ(player.ui.host.cursor(), arrow);
}

// Movie files made here by the ffmpeg command, played by the driver that ships with the player.
class MovieFiles : public ::testing::Test {
protected:
    void SetUp() override { xmo_set_driver_folder(MOVIE_DRIVERS); }
    void TearDown() override { xmo_set_driver_folder({}); }
};

// The command's output as bytes; empty when it failed.
std::string run_command(const std::string& command) {
    std::string out;
    // The command goes through a shell, so callers can use quotes and join commands with &&. Only
    // its standard output is captured.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Appending by length keeps zero bytes, which raw video frames contain.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    // The exit status is only known after closing the pipe. If it is not zero, the output read so
    // far is thrown away, so a partial frame is never taken for a result.
    return pclose(pipe) == 0 ? out : std::string{};
}

// These must agree with the size=64x48 in the ffmpeg commands below, which spell it out as text.
constexpr int movie_width = 64;
constexpr int movie_height = 48;

// The same record as driver_movie_data, but in the size of the generated files, so that shown and
// decoded pixels can be compared one to one.
Bytes sized_movie_data() {
    ByteWriter out;
    out.u16(MovieData::driver_movie_type).u32(0).i16(0).i16(movie_width).i16(movie_height).u8(0);
    out.zeros(7);
    return out.take();
}

TEST_F(MovieFiles, AFrameSoughtToIsTheOneTheCommandDecodes) {
    struct Case {
        const char* file;
        const char* codec;
    };
    for (const Case c : {Case{"clip.avi", "cinepak"}, Case{"clip.mov", "qtrle"}, Case{"clip.mpg", "mpeg1video"}}) {
        SCOPED_TRACE(c.file);
        PieceBuilder piece;
        piece.root().add(icon_of(IconKind::movie, "Clip")
                             .with(selector::movie::play_mode, 1)
                             .with(selector::movie::concurrency, 1)
                             .with_property(tag::icon::driver_movie, sized_movie_data())
                             .with_property(tag::icon::movie_file, file_reference(c.file)));
        piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
        Player player{piece};
        // The command runs outside the player and needs the real path behind the lesson file. The
        // drives belong to the player, so the player is made first and the file is written before
        // the first run.
        const std::string host = player.drives.host(std::string("Lessons/") + c.file);
        // On success ffmpeg prints nothing here, which would look like a failure to run_command,
        // so the echo supplies some output once the file has been made.
        ASSERT_FALSE(run_command("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -frames:v 12 -c:v " +
                                 std::string(c.codec) + " '" + host + "' && echo made")
                         .empty());
        player.run(idle_steps);
        EXPECT_EQ(player.eval("MediaLength@\"Clip\""), "12");
        EXPECT_EQ(player.calculate("MediaSeek(IconID@\"Clip\", 8)"), "");
        // The seek is followed by a run so that the player can show the new frame before its
        // pixels are read.
        player.run(idle_steps);
        EXPECT_EQ(player.eval("MediaPosition@\"Clip\""), "8");

        // The player counts frames from 1 and the ffmpeg filter from 0, so position 8 is n = 7.
        // The backslash keeps the comma from ending the filter.
        const std::string expected = run_command("ffmpeg -loglevel error -i '" + host +
                                                 "' -vf 'select=eq(n\\,7)' -frames:v 1 -f rawvideo -pix_fmt bgr0 -");
        // A full frame is 64 x 48 x 4 = 12288 bytes. The loops index up to that size, so a short
        // or empty output must stop here.
        ASSERT_EQ(expected.size(), size_t{movie_width} * movie_height * 4);
        int differing = 0;
        for (int y = 0; y < movie_height; ++y) {
            for (int x = 0; x < movie_width; ++x) {
                const size_t at = (static_cast<size_t>(y) * movie_width + static_cast<size_t>(x)) * 4;
                // The bytes come as blue, green, red and an unused one, so 10 20 30 00 in hex
                // becomes 0x302010. Each goes through uint8_t first, because a signed char of 0x80
                // or more would otherwise spread its sign over the other colours.
                const Pixel wanted = static_cast<uint8_t>(expected[at]) | static_cast<uint8_t>(expected[at + 1]) << 8 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(expected[at + 2])) << 16;
                // Differences are counted rather than checked one by one, so a wrong frame gives
                // one failure instead of thousands. The movie has no offset and lies at the
                // stage's top left corner, so x and y serve for both pictures.
                differing += (player.ui.shown(dsp_window(), {x, y}) & 0xFFFFFF) != wanted;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// The sign changes of a tone, two a period, give its frequency.
double frequency_of(const std::vector<int16_t>& samples, int rate) {
    int changes = 0;
    for (size_t i = 1; i < samples.size(); ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0);
    return samples.empty() ? 0 : changes * rate / (2.0 * static_cast<double>(samples.size()));
}

// The root mean square of the samples: silence gives 0, and a wave switching between 1000 and
// -1000 gives 1000. It goes with the frequency check, which faint noise could also pass.
double loudness_of(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (const int16_t sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A movie's sound track is heard while it plays with its sound on, at the movie's rate, and stops when the movie
// pauses.
TEST_F(MovieFiles, AMovieWithSoundOnIsHeardAtItsRateWhilePlayingAndFallsSilentWhenPaused) {
    constexpr int heard_rate = 11025;
    struct Case {
        bool with_sound;
        const char* rate;
        double tone;  // heard
    };
    // The file is made at 10 frames a second, so a rate of 20 plays it twice as fast and lifts the
    // 440 Hz tone to 880.
    for (const Case c : {Case{true, "10", 440}, Case{true, "20", 880}, Case{false, "10", 0}}) {
        SCOPED_TRACE(c.rate);
        Bytes rate;
        {
            // The inner block ends this player before the one under test is made.
            Player compiler{PieceBuilder{}};
            rate = compiler.compiled(c.rate);
        }
        PieceBuilder piece;
        piece.root().add(icon_of(IconKind::movie, "Clip")
                             .with(selector::movie::play_mode, 1)
                             .with(selector::movie::concurrency, 1)
                             .with(selector::movie::plays_sound, c.with_sound ? 1 : 0)
                             .with_property(tag::expression::frame_rate, rate)
                             .with_property(tag::icon::driver_movie, sized_movie_data())
                             .with_property(tag::icon::movie_file, file_reference("tone.avi")));
        piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
        Player player{piece};
        player.ui.host.set_audio_format({heard_rate, 1});
        const std::string host = player.drives.host("Lessons/tone.avi");
        // Three seconds of film last 1.5 seconds at the doubled rate, so the movie is still
        // playing after the one second that is listened to.
        ASSERT_FALSE(run_command("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i "
                                 "sine=frequency=440:sample_rate=22050 -t 3 -c:v cinepak -c:a pcm_s16le -ac 1 '" +
                                 host + "' && echo made")
                         .empty());
        player.run(idle_steps);
        // Ten steps of 100 make the second of sound measured below.
        for (int tick = 0; tick < 10; ++tick) player.advance(100).run(idle_steps);
        const auto* stream = player.ui.host.stream(host::AudioStream{1});
        if (!c.with_sound) {
            EXPECT_EQ(stream, nullptr) << "a movie with its sound off opens no sound";
            continue;
        }
        ASSERT_NE(stream, nullptr);
        // The samples are copied because pausing removes the stream they belong to.
        const std::vector<int16_t> heard = stream->played;
        // At least nine tenths of a second is asked for, 9922 samples, which leaves some room for
        // the start.
        EXPECT_GE(heard.size(), size_t{heard_rate} * 9 / 10) << "a second of sound, heard without a gap";
        EXPECT_NEAR(frequency_of(heard, heard_rate), c.tone, 10);
        EXPECT_GT(loudness_of(heard), 1000);

        EXPECT_EQ(player.calculate("MediaPause(IconID@\"Clip\", 1)"), "");
        player.run(idle_steps);
        // Another half second passes so that sound starting up again after the pause would show as
        // a second stream.
        player.advance(500).run(idle_steps);
        EXPECT_EQ(player.ui.host.stream(host::AudioStream{1}), nullptr) << "pausing drops what was queued";
        EXPECT_EQ(player.ui.host.stream(host::AudioStream{2}), nullptr) << "and nothing more is heard";
    }
}

}  // namespace
}  // namespace qs::test
