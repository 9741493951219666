// Video icons told through what a logging driver is asked, and through what the learner is asked when no video
// device is set up.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/engine_objects.h"
#include "engine/icons/video_icons.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/motion_icon.h"
#include "foundation/files/settings.h"
#include "foundation/messages/window_table.h"
#include "media/movies/movie_drivers.h"
#include "media/video/video_devices.h"
#include "platform/os/serial_ports.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "presentation/buttons/button_windows.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/windows/dialog_controls.h"
#include "support/player.h"
#include "support/scratch_folder.h"

namespace qs::test {
namespace {

IconId icon(IconNumber number) { return icon_id(1, number); }

// The expected command lists rest on these numbers: speed 3, display 1 and a segment from frame
// 100 to frame 200, which come back as VDO_SPEED 3, VDO_DISPLAY 1, VDO_SEEK 100 and VDO_PLAY 200.
// The frames are expressions, so they are evaluated when the icon runs.
IconSpec video(std::string title) {
    return icon_of(IconKind::video, std::move(title))
        .with(selector::video::speed, 3)
        .with(selector::video::video_display, 1)
        .with_property(tag::expression::start_frame, expression("100"))
        .with_property(tag::expression::end_frame, expression("200"));
}

// Two video icons stand on the flowline but a single alert is expected, so the answer to the first
// has to hold for the second. No icon here waits, and one run therefore reaches the end of the
// piece.
TEST(VideoIcons, WithoutSettingsTheLearnerGoesOnWithoutVideoAndIsNotAskedAgain) {
    PieceBuilder piece;
    piece.root().add(video("Clip"));
    piece.root().add(video("Again"));
    Player player{piece};
    player.alert_button = 2;  // "Continue Without Video"
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_EQ(player.alerts[0], "There are no Player or Overlay Video Device Drivers selected.");
    EXPECT_EQ(player.eval("VideoResponding"), "0");
}

// Loads the driver library itself to read its log. dlopen shares a library that is already in the
// process, so this handle sees the commands the engine sends as long as the engine loads the same
// file.
class LoggedVideo : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but GoogleTest still calls TearDown, which is why
    // TearDown checks the handle before closing it.
    void SetUp() override {
        xmo_set_driver_folder(TEST_MOVIE_DRIVERS);
        driver = dlopen(TEST_VIDEO_DRIVER, RTLD_NOW);
        ASSERT_NE(driver, nullptr);
        take_log = reinterpret_cast<int32_t (*)(int32_t*, int32_t)>(dlsym(driver, "test_video_driver_log"));
        ASSERT_NE(take_log, nullptr);
    }
    void TearDown() override {
        xmo_set_driver_folder({});
        if (driver) dlclose(driver);
    }
    // (message, argument) pairs, without the questions the player asks along the way.
    std::vector<std::pair<int32_t, int32_t>> commands() {
        // Room for 2048 pairs. The log's return value becomes the size, so it counts integers and
        // not pairs. A read also empties the log: tests call this once and drop the result, to
        // leave out what was sent before the step they look at.
        std::vector<int32_t> raw(4096);
        raw.resize(static_cast<size_t>(take_log(raw.data(), static_cast<int32_t>(raw.size()))));
        std::vector<std::pair<int32_t, int32_t>> pairs;
        // Writing the bound as at + 1 leaves an empty log alone, where size() - 1 would wrap
        // around, and ignores a last integer without its partner.
        for (size_t at = 0; at + 1 < raw.size(); at += 2) {
            const int32_t message = raw[at];
            // How often these are asked depends on polling, so with them in the list the exact
            // comparisons would vary with timing.
            const bool question = message == VDO_STATUS || message == VDO_GET_FRAME || message == VDO_IS_PLAYING ||
                                  message == VDO_GET_LENGTH || message == VDO_DRIVER_INFO ||
                                  message == VDO_DEVICE_NAME || message == VDO_OVERLAY_INFO;
            if (!question) pairs.emplace_back(message, raw[at + 1]);
        }
        return pairs;
    }
    // Call this after the Player is built, as the tests do; the settings are then read again by
    // hand. Player and overlay name the same driver file, so the commands to both land in one log
    // in the order they were sent. The player's name is a parameter so that a test can ask for a
    // device the driver lacks.
    static void set_up_devices(std::string_view player = "Disc") {
        (void)ini_put_string("Video", "Port", "Com1");
        (void)ini_put_string("Video", "Player", player);
        (void)ini_put_string("Video", "Overlay", "Card");
        (void)ini_put_string("Video", "PlayerDriver32", "test_video_driver.vdr");
        (void)ini_put_string("Video", "OverlayDriver32", "test_video_driver.vdr");
        // As the player reads them when it starts.
        vdo_read_settings();
    }
    // Has to stay open as long as take_log is called, since that pointer leads into the library.
    void* driver = nullptr;
    // Fills a buffer of the given capacity and returns how many integers it wrote.
    int32_t (*take_log)(int32_t*, int32_t) = nullptr;
};

// The first icon added to a piece gets number 7 and the next 8, so the video is 7 and the wait 8.
TEST_F(LoggedVideo, ASegmentIsSetUpThenPlayedAndTheWaitEndsAtThePollThatFindsItStopped) {
    PieceBuilder piece;
    piece.root().add(video("Clip"));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    set_up_devices();
    (void)commands();
    player.run();
    EXPECT_TRUE(player.alerts.empty());
    const auto sent = commands();
    // Guards the begin() + 2 below, which would be undefined with fewer than two commands, and
    // asks for at least one command of the segment itself.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, VDO_OPEN) << "the player opens first";
    EXPECT_EQ(sent[1].first, VDO_OVERLAY_OPEN);
    const std::vector<std::pair<int32_t, int32_t>> segment(sent.begin() + 2, sent.end());
    // VDO_PLACE is logged with the right edge of the overlay, 0 here because no display frames it.
    // It comes twice, once while the segment is set up and once just before the play.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {VDO_PLACE, 0},  {VDO_CHROMA_KEY, -1}, {VDO_SPEED, 3}, {VDO_SEEK, 100}, {VDO_AUDIO, 0}, {VDO_AUDIO, 0},
        {VDO_OPTION, 0}, {VDO_DISPLAY, 1},     {VDO_PLACE, 0}, {VDO_PLAY, 200}, {101, 0},  // the play at normal speed,
                                                                                           // forward
    };
    EXPECT_EQ(segment, expected);
    // The video holds the flowline while it plays, so the wait after it has not been reached.
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));

    // The driver says it plays when asked twice; the flowline goes on at the poll that finds it stopped.
    int polls = 0;
    std::vector<IconNumber> waiting_at;
    // At most five steps of 300 ms, so a video that never ends fails the checks below and does not
    // hang the test.
    for (int step = 0; step < 5 && ex_kernel_current_icon() == icon(7); ++step) {
        player.advance(300).run();
        waiting_at.push_back(number_of(ex_kernel_current_icon()));
    }
    // Read directly and not through commands(), which would drop the VDO_IS_PLAYING questions
    // counted here.
    std::vector<int32_t> raw(4096);
    raw.resize(static_cast<size_t>(take_log(raw.data(), static_cast<int32_t>(raw.size()))));
    for (size_t at = 0; at + 1 < raw.size(); at += 2) polls += raw[at] == VDO_IS_PLAYING;
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
    // Two answers that it plays and one that it has stopped make three.
    EXPECT_LE(polls, 3) << "polled every 300 ms, and no more once stopped";
    EXPECT_GE(waiting_at.size(), 1u);
    // The frame reported afterwards is the segment's end, 200.
    EXPECT_EQ(player.eval("VideoFrame"), "200");
    EXPECT_EQ(player.eval("VideoResponding"), "1");
}

// The overlay is framed by a Display icon's object; when a Motion icon moves that object, the overlay is placed
// again over where it went.
TEST_F(LoggedVideo, AnOverlayFramedByADisplayFollowsItWhenItMoves) {
    // Numbers run in the order of adding: the display is 7, the video 8, the motion 9 and the wait
    // 10. The overlay and motion records below refer to the display by this number, so an icon
    // added before it would break them.
    constexpr IconNumber box = 7;
    PieceBuilder piece;
    // The left edge is 0 on purpose: after the move, the frame's left edge is also the distance it
    // travelled.
    const Rect frame{0, 0, 40, 30};
    piece.root().add(display("Frame").with_graphics(piece.add_record(PigWriter(frame).rectangle(frame).finish())));
    ByteWriter overlay;
    overlay.u16(0).u16(box).u16(0).i16(object_kind::display).u16(0);
    piece.root().add(video("Clip").with_property(tag::icon::overlay_area, overlay.take()));
    // Begins with the same icon number and object kind as the overlay record, which is what ties
    // the motion to the frame of the video.
    ByteWriter moved;
    moved.i16(box).i16(object_kind::display).i16(120).i16(15);
    piece.root().add(icon_of(IconKind::motion, "Move")
                         .with(selector::motion::motion_type, static_cast<uint32_t>(MotionType::to_point))
                         .with_property(tag::icon::motion_object, moved.take())
                         .with_property(tag::expression::motion_rate, expression("0")));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    set_up_devices();
    (void)commands();
    player.run();
    // Lets the video on icon 8 finish, after which the motion runs and the flowline stops at the
    // wait on icon 10.
    for (int step = 0; step < 5 && ex_kernel_current_icon() == icon(8); ++step) player.advance(300).run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(10));

    // The log was emptied before the run and not read since, so this covers the set-up, the play
    // and the move.
    std::vector<int32_t> placed_right_edges;
    for (const auto& [message, right] : commands()) {
        if (message == VDO_PLACE) placed_right_edges.push_back(right);
    }
    // Placed as the segment is set up and as it plays, over the frame where it stands, and once more after it moved.
    ASSERT_EQ(placed_right_edges.size(), 3u);
    // Compares the shift of the overlay with where the object really is, so the test does not
    // depend on how the motion turns its record into a position.
    Rect now;
    ASSERT_TRUE(ex_obj_get_rect(icon(box), object_kind::display, now));
    EXPECT_NE(now.left, 0) << "the frame moved";
    // Placement 1 was made before the move and placement 2 after it. If the frame's left edge went
    // from 0 to 50, the two right edges would have to differ by 50.
    EXPECT_EQ(placed_right_edges[2] - placed_right_edges[1], now.left)
        << "placed again, as far to the right as the frame went";
}

// A video that plays on inside a Decision's path is stopped as the Decision is left.
TEST_F(LoggedVideo, AVideoPlayingInsideAContainerStopsWhenTheContainerIsLeft) {
    PieceBuilder piece;
    // Each add returns the icon just added, so the video (9) lies in the map (8) inside the
    // decision (7). With no_wait the flowline leaves the video while it is still playing, which is
    // what makes leaving the decision matter.
    piece.root().add(decision("Choose")).add(map("Path")).add(video("Clip").with(selector::video::no_wait, 1));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    set_up_devices();
    (void)commands();
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(10));
    const auto sent = commands();
    // The search for the stop starts from this play, so a stop sent earlier, during set-up, cannot
    // satisfy the test.
    const auto play = std::find_if(sent.begin(), sent.end(), [](const auto& c) { return c.first == VDO_PLAY; });
    ASSERT_NE(play, sent.end());
    EXPECT_NE(std::find_if(play, sent.end(), [](const auto& c) { return c.first == VDO_STOP; }), sent.end());
    EXPECT_EQ(vdo_current_icon(), 0);
}

// Covers three things in turn: what the control window draws, what two of its buttons send, and
// what closing it ends.
TEST_F(LoggedVideo, TheControlWindowPlaysToTheSegmentsEndsAndItsCloseBoxStopsTheVideo) {
    PieceBuilder piece;
    piece.root().add(video("Clip").with(selector::video::control_window, 1));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    set_up_devices();
    player.run();
    const WindowId controls = wnd_find_kind(WindowKind::video_window);
    ASSERT_NE(controls, WindowId::none);
    EXPECT_EQ(player.eval("VideoDone"), "0") << "an open control window counts as playing";
    // Lets pending window messages such as painting be handled before pixels are read.
    player.ui.drain();
    // The mask keeps the three colour bytes and drops the top one.
    EXPECT_EQ(player.ui.shown(controls, {120, 12}) & 0xFFFFFF, 0u) << "the stop button's square";
    EXPECT_EQ(player.ui.shown(controls, {110, 20}) & 0xFFFFFF, 0xC0C0C0u) << "on the button's face";
    (void)commands();

    // Fast reverse goes to the lower of the start and the limit, forward to the higher.
    for (const int32_t id : {11, 18}) {
        // The message carries the button's window and a common command code, not the id, so the
        // window has to be looked up first.
        const WindowId button = ui::child_by_id(controls, id);
        ASSERT_NE(button, WindowId::none);
        (void)ui::send_message(controls, ui::WM_COMMAND, custbutt_command, static_cast<ui::LParam>(button));
    }
    const auto pressed = commands();
    // The segment runs from 100 to 200: reverse plays down to 100 at speed 5, and forward plays up
    // to 200 at the icon's own speed 3.
    const std::vector<std::pair<int32_t, int32_t>> played = {{VDO_SPEED, 5}, {VDO_PLAY, 100}, {100, 1},
                                                             {VDO_SPEED, 3}, {VDO_PLAY, 200}, {101, 0}};
    // The whole list is compared, so an extra command between the two presses would fail as well.
    EXPECT_EQ(pressed, played);

    (void)ui::send_message(controls, ui::WM_CLOSE);
    const auto closed = commands();
    EXPECT_NE(std::find(closed.begin(), closed.end(), std::pair<int32_t, int32_t>{VDO_STOP, 0}), closed.end());
    EXPECT_EQ(wnd_find_kind(WindowKind::video_window), WindowId::none);
    EXPECT_EQ(vdo_current_icon(), IconId{0}) << "the video and its conditions are let go";
}

// A device its driver does not have is a failure to report, not a ready device behind the failing stub.
TEST_F(LoggedVideo, APlayerTheDriverDoesNotHaveIsReportedAndThePieceGoesOn) {
    // The settings name a driver that loads and a device it does not know, so the failure comes
    // from opening the device and not from missing settings as in the first test.
    PieceBuilder piece;
    piece.root().add(video("Clip"));
    Player player{piece};
    set_up_devices("Jukebox");
    player.alert_button = 2;  // "&Continue Without Video"
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_EQ(player.alerts[0], "Unable to communicate with the current player device.");
    EXPECT_EQ(player.eval("VideoResponding"), "0");
}

// The setup dialog on a machine whose serial ports are the devices of a scratch folder.
class VideoSetup : public LoggedVideo {
protected:
    // If the base's SetUp fails an ASSERT, it returns from that function alone and this line still
    // runs; TearDown undoes it in either case.
    void SetUp() override {
        LoggedVideo::SetUp();
        os::set_serial_device_folder(ports.path().string());
    }
    void TearDown() override {
        os::set_serial_device_folder({});
        LoggedVideo::TearDown();
    }
    // The items of a list of the dialog, and the one selected, marked with a star.
    static std::vector<std::string> items(WindowId dialog, int32_t list) {
        // Selections count from 1 while list items count from 0, hence item + 1: selection 1 puts
        // the star on item 0.
        std::vector<std::string> texts;
        const auto count = ui::send_dialog_item_message(dialog, list, ui::CB_GETCOUNT);
        const int32_t selected = dlg_list_get_selection(dialog, list);
        for (int32_t item = 0; item < count; ++item) {
            // The message is given no buffer length, so an item and its terminator have to fit in
            // 64 characters. The resize below cuts the text at the terminator.
            std::string text(64, '\0');
            (void)ui::send_dialog_item_message(dialog, list, ui::CB_GETLBTEXT, static_cast<ui::WParam>(item),
                                               reinterpret_cast<ui::LParam>(text.data()));
            text.resize(text.find('\0'));
            texts.push_back(item + 1 == selected ? "*" + text : text);
        }
        return texts;
    }
    // Takes positions counted from 1, not port numbers. The player and overlay lists begin with
    // "None", so 2 is their first real device, while the port list has no such entry and 1 is
    // already a port.
    static void choose(WindowId dialog, int32_t player, int32_t port, int32_t overlay) {
        dlg_list_set_selection(dialog, 100, player);
        dlg_list_set_selection(dialog, 101, port);
        dlg_list_set_selection(dialog, 104, overlay);
    }
    // Belongs to the fixture and so outlives TearDown, which stops the serial code from using the
    // folder before it is removed.
    ScratchFolder ports;
};

TEST_F(VideoSetup, TheLearnerChoosesAmongTheDriversDevicesAndFreePortsAndTheChoiceIsOpenedAndKept) {
    PieceBuilder piece;
    piece.root().add(video("Clip"));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    (void)ports.write("ttyS0", "");
    (void)ports.write("ttyS1", "");
    (void)ports.write("ttyS3", "");
    // Another program holds the second port.
    const int held = ::open((ports / "ttyS1").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An flock belongs to the open file and not to the process, so a second open of the port in
    // this same program finds it locked.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    player.alert_button = 1;  // "Setup Video"
    std::vector<std::string> players;
    std::vector<std::string> port_names;
    std::vector<std::string> overlays;
    std::string caption;
    // The dialog runs inside player.run(), so what it should do is registered beforehand. The
    // variables captured by reference are filled during the run and checked after it.
    UiSession::then([&](WindowId dialog) {
        caption = ui::window_text(dialog);
        players = items(dialog, 100);
        port_names = items(dialog, 101);
        overlays = items(dialog, 104);
        // Picks Disc, the second port listed and Card. With Com2 held, the second port in the list
        // is Com4.
        choose(dialog, 2, 2, 2);
        player.ui.host.type(ui::host_window_of(dialog), "\r");
        // The player on the fourth port does not answer; the dialog stays for another choice.
        UiSession::then([&](WindowId again) {
            choose(again, 2, 1, 2);
            player.ui.host.type(ui::host_window_of(again), "\r");
        });
    });
    (void)commands();
    player.run();
    ::close(held);
    EXPECT_EQ(caption, "Video Setup");
    EXPECT_EQ(players, (std::vector<std::string>{"*None", "Disc"})) << "no hidden device, and no older driver's";
    EXPECT_EQ(port_names, (std::vector<std::string>{"*Com1", "Com4"})) << "no held port, and Prin is none of them";
    EXPECT_EQ(overlays, (std::vector<std::string>{"*None", "Card"}));
    // The question that opens the setup and the failure on Com4; the second choice adds no alert.
    ASSERT_EQ(player.alerts.size(), 2u);
    EXPECT_EQ(player.alerts[0], "There are no Player or Overlay Video Device Drivers selected.");
    EXPECT_EQ(player.alerts[1], "Unable to communicate with Disc.");
    const auto sent = commands();
    // The log also holds the failed attempt on Com4, so the test searches for the play and does
    // not compare the whole list.
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::pair{int32_t{VDO_PLAY}, int32_t{200}}), sent.end())
        << "the chosen devices play the segment";
    EXPECT_EQ(player.eval("VideoResponding"), "1");
    EXPECT_EQ(vdo_record().speed, 3);
    // The port kept has to be Com1, the one that answered, and not the Com4 chosen first.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"Port", "Com1"},
             {"Player", "Disc"},
             {"PlayerDriver32", "test_video_driver.vdr"},
             {"Overlay", "Card"},
             {"OverlayDriver32", "test_video_driver.vdr"},
         }) {
        EXPECT_EQ(ini_get_string("Video", key, "", 64), value) << key;
    }
}

// The driver file has to exist while the dialog fills its lists and be gone when the choice is
// confirmed, so the test works on a copy it can delete.
TEST_F(VideoSetup, ADriverThatWillNotLoadIsReportedAndTheDialogStaysForAnotherChoice) {
    ScratchFolder drivers;
    std::filesystem::copy_file(TEST_VIDEO_DRIVER, drivers / "disc.vdr");
    xmo_set_driver_folder(drivers.path().string());
    (void)ports.write("ttyS0", "");
    PieceBuilder piece;
    piece.root().add(video("Clip"));
    Player player{piece};
    player.alert_button = 1;
    bool stayed = false;
    UiSession::then([&](WindowId dialog) {
        choose(dialog, 2, 1, 2);
        // The order matters: removed before the choice, the device might not be there to pick;
        // removed after Enter, the load could succeed.
        std::filesystem::remove(drivers / "disc.vdr");
        player.ui.host.type(ui::host_window_of(dialog), "\r");
        // The dialog is captured by value because this function runs after the outer one has
        // returned and its parameter is gone.
        UiSession::then([&, dialog](WindowId again) {
            stayed = again == dialog;
            // Escape cancels, so the run can go on without a working driver.
            player.ui.host.type(ui::host_window_of(again), "\x1b");
        });
    });
    player.run();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(player.alerts.size(), 2u);
    EXPECT_EQ(player.alerts[1], "Unable to load driver disc.vdr.");
    EXPECT_TRUE(ex_kernel_at_end()) << "cancelled, the piece goes on without video";
    // Asking the player directly shows which driver is in place: the stub answers an open with -3.
    EXPECT_EQ(vdo_player_call(VDO_OPEN), -3) << "the failing stub stands in until a setup succeeds";
    EXPECT_EQ(ini_get_string("Video", "Player", "", 64), "") << "nothing is kept";
}

// Each case takes away one thing the setup needs and leaves the other, so each message is tied to
// its own cause.
TEST_F(VideoSetup, WithNothingToChooseTheLearnerIsToldAndTheVideoStaysSilent) {
    struct Case {
        bool drivers;
        bool port;
        std::string_view told;
    };
    for (const Case& c : {
             Case{true, false, "No communication ports exist or all are busy. No video is possible at this time."},
             Case{false, true, "No video drivers could be found. Video disabled."},
         }) {
        // Declared outside the condition so that the folder lasts until the driver folder is set
        // back at the end of the round.
        ScratchFolder empty;
        if (!c.drivers) xmo_set_driver_folder(empty.path().string());
        if (c.port) (void)ports.write("ttyS0", "");
        PieceBuilder piece;
        piece.root().add(video("Clip"));
        Player player{piece};
        player.alert_button = 1;
        player.run();
        EXPECT_TRUE(ex_kernel_at_end()) << c.told;
        ASSERT_EQ(player.alerts.size(), 2u) << c.told;
        EXPECT_EQ(player.alerts[1], c.told);
        EXPECT_EQ(vdo_player_call(VDO_STATUS), 0) << "the silent stub answers";
        xmo_set_driver_folder(TEST_MOVIE_DRIVERS);
        // Clears the port for a following round. Removing a file that is not there is no error,
        // which covers the case without a port.
        std::filesystem::remove(ports / "ttyS0");
    }
}

}  // namespace
}  // namespace qs::test
