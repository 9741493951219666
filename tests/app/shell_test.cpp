// The player's life on the scripted host: start-up, its main window and system menu, and the ways a run ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/piece_files.h"
#include "app/shutdown.h"
#include "app/start_up.h"
#include "app/system_menu.h"
#include "foundation/files/settings.h"
#include "foundation/messages/fatal_error.h"
#include "foundation/store/record_files.h"
#include "foundation/time/tasks.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/menus.h"
#include "presentation/stage/stage_window.h"
#include "support/piece_builder.h"
#include "support/player.h"
#include "support/scratch_drives.h"
#include "support/store_builder.h"
#include "support/store_files.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

// Runs the player on a scripted host and checks what it answers and what it leaves behind.
// PlayerRun tests call app_run whole, so they arm beforehand whatever will end the run: a timer
// that presses Escape in the open dialog, or a host that runs out of input. MainWindow tests do
// the start-up steps by hand and send messages straight to the window, without a loop in between.
// Start-up, settings and shutdown state outlive a single test, so they are reset before use or put
// back afterwards.
class PlayerRun : public ::testing::Test {
protected:
    host::HostWindow main_host() const { return ui::host_window_of(app_main_window()); }
    // Without a piece to open the player shows the open-file dialog: once it is up, `look`, then Escape.
    void cancel_open_dialog(const std::function<void()>& look = {}) {
        // app_run does not return while the dialog is up, so the timer has to be set before it.
        // `look` is captured by copy because this helper has long returned when the timer fires.
        // The timer is killed first, so the look and the Escape happen once.
        ui::set_timer({}, 0, 30, [this, look](WindowId, uint32_t id, uint32_t) {
            ui::kill_timer({}, id);
            if (look) look();
            ui.host.type(ui::host_window_of(ui::active_window()), "\x1b");
        });
    }
    // A piece for the command line, so that the player runs without a dialog.
    std::string put_piece() {
        // The bytes are copied by their range, so zeros inside the piece survive the move into a
        // string. The path put on the scratch drive and the path returned must go on naming the
        // same file.
        PieceBuilder piece;
        piece.root().add(display("Title"));
        const Bytes file = piece.file();
        drives.put("Lessons/Intro.qpp", std::string(file.begin(), file.end()));
        return "C:\\Lessons\\Intro.qpp";
    }

    // Declared before the session, so the drives are made first and outlive it when the test ends.
    ScratchDrives drives;
    UiSession ui;
};

TEST_F(PlayerRun, StartsWithAnEmptyMainWindowAndFailsWhenClosedWithoutAPiece) {
    bool looked = false;
    // The checks run inside the callback because the main window exists only during app_run;
    // afterwards app_main_window answers none.
    cancel_open_dialog([&] {
        const WindowId main = app_main_window();
        EXPECT_EQ(ui::window_class_name(main), main_window_class);
        EXPECT_EQ(ui::window_text(main), "Quillscape");
        EXPECT_TRUE(ui::is_visible(main));
        // As with GetSystemMenu, false asks for the menu as it stands; true would put the default
        // one back, without the About item.
        const ui::MenuId system = ui::system_menu(main, false);
        EXPECT_EQ(ui::menu_string(system, about_command, ui::MF_BYCOMMAND), "&About...");
        EXPECT_EQ(ui::menu_item_count(app_sysmenu_copy()), ui::menu_item_count(system));
        looked = true;
    });
    EXPECT_EQ(app_run(""), exit_failure);
    // Had the timer never fired, the expectations in the callback would have been skipped without
    // a failure.
    EXPECT_TRUE(looked);
    EXPECT_TRUE(app_shutdown_done());
    EXPECT_EQ(app_main_window(), WindowId::none);
}

TEST_F(PlayerRun, TheEndOfTheDesktopSessionShutsDownFromTheWindowProcedure) {
    // Unanswered, the scripted desktop ends its session: the main window agrees and shuts the player down at once,
    // closing the piece that ran.
    EXPECT_EQ(app_run(put_piece()), exit_success);
    EXPECT_EQ(app_current_file().world_slot, 0);
    // The host ran dry a single time, so one end of session was enough to finish the run.
    EXPECT_EQ(ui.host.starved_count(), 1);
    EXPECT_TRUE(app_shutdown_done());
}

TEST_F(PlayerRun, AFatalErrorIsCaughtShutsDownAndFails) {
    int starved = 0;
    // This handler takes the place of the session's end. Only the first starvation raises the
    // error; a later one just queues a quit, so the run cannot wait for input without end.
    ui.host.on_starved = [&](host::ScriptedHost& host) {
        if (starved++ == 0) err_fatal("%s, %d", "shell", 7);
        host.queue(host::QuitRequested{});
    };
    EXPECT_EQ(app_run(put_piece()), exit_failure);
    EXPECT_TRUE(app_shutdown_done());
}

TEST_F(PlayerRun, TheCommandLineIsKeptForOpeningThePiece) {
    cancel_open_dialog();
    // No such file was put on the drive, so the dialog still comes up and has to be cancelled. The
    // text is read after the run, which shows that shutdown keeps it.
    EXPECT_EQ(app_run("C:\\Lessons\\Intro.qpp"), exit_failure);
    EXPECT_EQ(app_command_line(), "C:\\Lessons\\Intro.qpp");
}

// The main window between start-up and shutdown, without its loop.
class MainWindow : public PlayerRun {
protected:
    void SetUp() override {
        // An earlier test in the same process may have left the shutdown marked as done. The steps
        // after it build on one another, so each must succeed before the next is tried.
        app_reset_shutdown();
        ASSERT_TRUE(app_init_early());
        ASSERT_TRUE(app_init_subsystems());
        ASSERT_TRUE(app_init_main(ui::SW_SHOWNORMAL));
        main = app_main_window();
        // Empties the queue of what start-up posted, so that a test looking for a waiting message
        // finds only its own.
        ui.drain();
    }
    void TearDown() override {
        // A test may set the world slot by hand without running a piece. Clearing it first keeps
        // shutdown from closing a piece that never ran.
        app_current_file() = CurrentFileState{};
        app_shutdown();
    }

    ui::LResult send(ui::MessageId message, ui::WParam wparam = 0, ui::LParam lparam = 0) const {
        return ui::send_message(main, message, wparam, lparam);
    }
    // The window posts its close command instead of closing at once, so the request can be seen in
    // the queue while the window still stands. Both ends of the filter are WM_SYSCOMMAND, which
    // leaves other messages out.
    bool close_request_waits() const {
        ui::Message waiting;
        return ui::peek_message(waiting, main, ui::WM_SYSCOMMAND, ui::WM_SYSCOMMAND) && waiting.wparam == ui::SC_CLOSE;
    }

    WindowId main{};
};

TEST_F(MainWindow, DoubleClickingTheSystemMenuBoxOfAMenuBarCloses) {
    const Rect frame = ui::window_rect(main);
    // The box is 16 pixels wide after the border, and its right edge still counts. With the frame
    // at 0 and a border of 1, x = 17 closes and x = 18 does not. The miss is tried first, while
    // the queue holds no close request.
    const int32_t box_right = frame.left + ui::system_metric(ui::SM_CXBORDER) + 16;
    EXPECT_EQ(send(ui::WM_NCLBUTTONDBLCLK, ui::HTMENU, ui::point_lparam({box_right + 1, frame.top + 30})), 0);
    EXPECT_FALSE(close_request_waits());
    EXPECT_EQ(send(ui::WM_NCLBUTTONDBLCLK, ui::HTMENU, ui::point_lparam({box_right, frame.top + 30})), 1);
    EXPECT_TRUE(close_request_waits());
}

// A piece whose stage fills the screen under the caption keeps its window in place: a press or a double click on
// the caption is taken, while on a smaller piece's caption it goes on to the default handling.
TEST(MainWindowCaption, AStageThatFillsTheScreenIsNotDraggedByTheCaption) {
    struct Case {
        StageKind kind;
        ui::LResult answer;
    };
    for (const Case c : {Case{StageKind::svga, 1}, Case{StageKind::mac_classic, 0}}) {
        PieceBuilder piece;
        piece.setting(selector::piece::window_size, static_cast<uint32_t>(c.kind));
        piece.setting(selector::piece::title_bar, 1);
        // Nobody presses a key, so the piece stays at this icon and its window is still there when
        // run returns.
        piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
        Player player{piece};
        player.run();
        const WindowId main = app_main_window();
        // The first case rests on this height: the svga stage fills such a screen, and on a taller
        // one it would leave room to drag.
        ASSERT_EQ(ui::system_metric(ui::SM_CYSCREEN), 600) << "the player's screen is 800 x 600";
        const Rect frame = ui::window_rect(main);
        for (const ui::MessageId press : {ui::WM_NCLBUTTONDOWN, ui::WM_NCLBUTTONDBLCLK}) {
            EXPECT_EQ(ui::send_message(main, press, ui::HTCAPTION, ui::point_lparam({frame.left + 100, frame.top + 5})),
                      c.answer)
                << static_cast<int>(c.kind) << " " << press;
        }
    }
}

TEST_F(MainWindow, KeepsItsSizeAndAgreesToTheEndOfTheSession) {
    // The answer 1 says the command was taken; the window swallows it and stays as it was.
    EXPECT_EQ(send(ui::WM_SYSCOMMAND, ui::SC_MAXIMIZE), 1);
    EXPECT_FALSE(ui::is_maximized(main));
    EXPECT_EQ(send(ui::WM_QUERYENDSESSION), 1);
    // The query is only a question, which another program may still refuse, so agreeing to it must
    // leave the player running.
    EXPECT_FALSE(app_shutdown_done());
    EXPECT_EQ(send(ui::WM_SYSKEYDOWN, os::VK_F(10)), 0);
}

TEST_F(MainWindow, TheSystemMenuGreysWhatTheWindowCannotDo) {
    const ui::MenuId system = ui::system_menu(main, false);
    const int32_t items = ui::menu_item_count(system);
    // Start-up has already added this command, and appending it again must not give the menu a
    // second item.
    app_sysmenu_append(system, about_command, "&About...");
    EXPECT_EQ(ui::menu_item_count(system), items);

    // The greying is worked out when the menu is about to open, so the message has to come before
    // the states are read. The 1 in the high word marks the menu as the window's system menu.
    EXPECT_EQ(send(ui::WM_INITMENUPOPUP, static_cast<ui::WParam>(system), ui::make_lparam(0, 1)), 0);
    const auto greyed = [&](uint32_t command) {
        return (ui::menu_state(system, command, ui::MF_BYCOMMAND) & ui::MF_GRAYED) != 0;
    };
    EXPECT_TRUE(greyed(ui::SC_SIZE));  // no thick frame
    EXPECT_FALSE(greyed(ui::SC_MOVE));
    EXPECT_FALSE(greyed(ui::SC_MINIMIZE));
    EXPECT_TRUE(greyed(ui::SC_MAXIMIZE));  // the newer shell never maximizes a piece
    EXPECT_TRUE(greyed(ui::SC_RESTORE));
    EXPECT_FALSE(greyed(ui::SC_CLOSE));
    EXPECT_FALSE(greyed(about_command));

    ui::show_window(main, ui::SW_MINIMIZE);
    // Minimizing alone does not refresh the menu; it is opened again so that Minimize and Restore
    // trade places.
    EXPECT_EQ(send(ui::WM_INITMENUPOPUP, static_cast<ui::WParam>(system), ui::make_lparam(0, 1)), 0);
    EXPECT_TRUE(greyed(ui::SC_MINIMIZE));
    EXPECT_FALSE(greyed(ui::SC_RESTORE));
}

TEST(SystemMenuBox, TheOlderShellDividesItsBoxWithALine) {
    struct Case {
        std::optional<VersionReport> report;
        int32_t width;
    };
    for (const Case& shell :
         {Case{std::nullopt, 16}, Case{VersionReport{0x3303, VersionReport::Extended{2, 3, 51}}, 17}}) {
        ut_set_version_report(shell.report);
        const auto box = app_make_sysmenu_bitmap();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->size(), (Size{shell.width, 16}));
        // The window's outline, then the line of the older shell at its right edge.
        EXPECT_EQ(box->row32(2)[2], pixel_of(colors::black));
        // Column 15 lies inside the box in both shapes. That it is not black shows that the black
        // at column 16 is a line of its own and not the background.
        EXPECT_NE(box->row32(8)[15], pixel_of(colors::black));
        if (shell.width == 17) {
            EXPECT_EQ(box->row32(8)[16], pixel_of(colors::black));
        }
    }
    // The report holds for the whole process, so one left set would change the shell that later
    // tests see.
    ut_set_version_report(std::nullopt);
}

TEST_F(MainWindow, OtherPlayersLearnHowTheRunningPieceIsOpen) {
    drives.put("Lessons/Intro.qpp", text_of(build_store({.type = "WPCR"})));
    ASSERT_EQ(open_store("C:\\Lessons\\Intro.qpp"), Error::none);
    // Opening the store does not make it the running piece; the slot is set by hand to stand for
    // that.
    app_current_file().world_slot = 1;
    // The path differs from the opened one only in case, and still matches.
    EXPECT_EQ(app_answer_file_query("C:\\LESSONS\\intro.QPP"), open_here::read_only);
    EXPECT_EQ(app_answer_file_query("C:\\Lessons\\Other.qpp"), open_here::not_here);
    // A path that names nothing keeps a writer away.
    EXPECT_EQ(app_answer_file_query(""), open_here::read_only);
    // The same question, asked by message. Nothing here gives this value a path, so it is answered
    // like the empty one.
    EXPECT_EQ(send(inter_instance_query, 0xC999), open_here::read_only);
}

TEST_F(MainWindow, WithNothingToDoThePlayerSleepsUntilTheNextTaskIsDue) {
    const uint32_t start = ui.host.now_ms();
    std::vector<uint32_t> runs;
    (void)task_schedule(
        TaskId::none, nullptr,
        [&](Task&) {
            runs.push_back(ui.host.now_ms() - start);
            // The wait ends only when a message arrives. WM_NULL asks for nothing, so it wakes the
            // player after the third run without other effect.
            if (runs.size() == 3) (void)ui::post_message(main, ui::WM_NULL);
            return TaskResult::keep;
        },
        500, 1);
    app_idle_until_message();
    // Each run comes within the head start of its period's end, reached by sleeping rather than spinning.
    ASSERT_EQ(runs.size(), 3u);
    for (size_t run = 0; run < runs.size(); ++run) {
        // A task may run early by the head start, and the next period counts from that early run,
        // so the slack adds up. With a head start of h, the second run may come anywhere from 1000
        // - 2h to 1000.
        EXPECT_GE(runs[run], 500 * (run + 1) - task_head_start_ms * (run + 1)) << run;
        EXPECT_LE(runs[run], 500 * (run + 1)) << run;
    }
    EXPECT_EQ(ui.host.starved_count(), 0);
}

TEST_F(MainWindow, QuickTimeStartsOnceUnlessTheSettingsSayNo) {
    struct Case {
        const char* setting;
        QuickTimeState state;
    };
    // The case without a setting comes first, while the drive has no settings file yet; the later
    // cases write over the file left by the one before. "NO" shows that the value is read without
    // regard to case.
    for (const Case& run : {Case{nullptr, QuickTimeState::started}, Case{"NO", QuickTimeState::left_off},
                            Case{"yes", QuickTimeState::started}}) {
        if (run.setting) drives.put("WINDOWS/Q35W.INI", std::string("[Options]\r\nQuickTime=") + run.setting + "\r\n");
        ini_open();
        // Puts the state back to not_tried; otherwise the first case would decide for all of them.
        app_reset_shutdown();
        EXPECT_EQ(app_quicktime_state(), QuickTimeState::not_tried);
        app_start_quicktime();
        EXPECT_EQ(app_quicktime_state(), run.state) << (run.setting ? run.setting : "no setting");
        // The setting is turned to no after the decision. In the two started cases a second
        // reading would show up as left_off.
        drives.put("WINDOWS/Q35W.INI", "[Options]\r\nQuickTime=no\r\n");
        ini_open();
        app_start_quicktime();
        EXPECT_EQ(app_quicktime_state(), run.state) << "only the first call decides";
    }
    app_stop_quicktime();
    EXPECT_EQ(app_quicktime_state(), QuickTimeState::left_off);
}

}  // namespace
}  // namespace qs::test
