// Opening the first piece: by the command line (with the player's own extension as a second try), through the
// open-file dialog, and with its libraries; and the alerts of files that are no pieces or are held elsewhere.
#include "app/piece_opening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/library_files.h"
#include "app/main_window.h"
#include "app/piece_files.h"
#include "app/piece_folders.h"
#include "app/shutdown.h"
#include "app/start_up.h"
#include "builtins/system_variables.h"
#include "foundation/files/file_spec.h"
#include "foundation/files/open_files.h"
#include "foundation/files/settings.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/alerts.h"
#include "foundation/store/record_errors.h"
#include "platform/os/drives.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "presentation/windows/file_dialogs.h"
#include "support/hex.h"
#include "support/piece_builder.h"
#include "support/scratch_drives.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

// Built from the iterators, so zero bytes inside a piece file do not cut the text short.
std::string as_text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// An empty title leaves the property out altogether, which is how the untitled case is made.
// Otherwise the title is stored as its characters and a closing zero byte: "Held" takes five
// bytes.
Bytes titled_piece(std::string_view title) {
    PieceBuilder piece;
    piece.root().add(display("Welcome"));
    if (!title.empty()) piece.root().property(tag::piece::title, hex("'" + std::string(title) + "' 00"));
    return piece.file();
}

// Each test begins with the application started, its main window made and no piece open. Dialog
// input is scripted and alert texts are collected, so nothing waits for a person.
class OpeningAPiece : public ::testing::Test {
protected:
    void SetUp() override {
        // Shutdown state outlives a fixture, and the TearDown of the test before has already been
        // through app_shutdown.
        app_reset_shutdown();
        ASSERT_TRUE(app_init_early());
        ASSERT_TRUE(app_init_subsystems());
        ASSERT_TRUE(app_init_main(ui::SW_SHOWNORMAL));
        app_install_library_hooks();
        // Every alert is answered at once with its default button and its text kept for the test
        // to check.
        msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
            alerts.emplace_back(box.text());
            return box.default_button();
        });
        ui.drain();
    }
    void TearDown() override {
        // The piece goes before the subsystems it uses. The presenter goes last, so alerts raised
        // while closing are still caught, but it must go, because it holds a pointer to this
        // fixture.
        app_close_piece();
        app_shutdown();
        lib_set_hooks({});
        msg_set_alert_presenter(nullptr);
    }

    void keys(WindowId window, std::string_view text) { ui.host.type(ui::host_window_of(window), text); }
    // Peeks without PM_REMOVE, so asking leaves the close request in the queue.
    bool close_waits() const {
        ui::Message waiting;
        return ui::peek_message(waiting, app_main_window(), ui::WM_CLOSE, ui::WM_CLOSE);
    }
    static std::string caption() { return ui::window_text(app_main_window()); }

    ScratchDrives drives;
    UiSession ui;
    std::vector<std::string> alerts;
};

TEST_F(OpeningAPiece, AMissingNameWithAnExtensionIsTriedWithThePlayersOwn) {
    drives.put("Lessons/intro.qpp", as_text(titled_piece("Welcome aboard")));
    app_open_start_piece("C:\\Lessons\\intro.q3w");
    // The tests read world_slot as the sign of an open piece: 1 once it has opened, 0 while there
    // is none.
    EXPECT_EQ(app_current_file().world_slot, 1);
    EXPECT_EQ(caption(), "Welcome aboard");
    EXPECT_EQ(app_current_file().piece->GetText(), "C:\\Lessons\\intro.qpp");
    // The command line's folder becomes the current one, and the records lie under the Windows folder.
    EXPECT_EQ(os::current_folder(), "C:\\Lessons");
    ASSERT_NE(app_current_file().records, nullptr);
    // No records location is set in this test, so the default folder is used, with the piece's
    // name and the extension .rec.
    EXPECT_EQ(app_current_file().records->GetText(), os::windows_folder() + "\\Q3W_DATA\\intro.rec");
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(close_waits());
}

TEST_F(OpeningAPiece, CalculationsSeeTheFoldersOfThePieceItsRecordsAndTheStart) {
    drives.put("Lessons/intro.qpp", as_text(titled_piece("Welcome aboard")));
    drives.make_folder("Start");
    ASSERT_EQ(os::set_current_folder("C:\\Start"), Error::none);
    // Remembered before the piece is opened, so the start folder can be told apart from the
    // piece's own.
    opn_remember_working_folder();
    ini_put_string(setting::records_location, "C:\\Learners");
    ASSERT_TRUE(opn_try_open(FileSpec{"C:\\Lessons\\intro.qpp"}));
    EXPECT_EQ(opn_file_location(261), "C:\\Lessons\\");
    EXPECT_EQ(opn_records_location(261), "C:\\Learners\\");
    EXPECT_EQ(opn_orig_working_folder(261), "C:\\Start\\");
    // The argument limits the length and counts a closing zero: 4 lets through the three
    // characters "C:\".
    EXPECT_EQ(opn_file_location(4), "C:\\");
    EXPECT_EQ(opn_net_location(261), "");
}

TEST_F(OpeningAPiece, SystemVariablesTellOfTheOpenedPiece) {
    const Bytes file = titled_piece("Welcome aboard");
    drives.put("Lessons/intro.qpp", as_text(file));
    ini_put_string(setting::records_location, "C:\\Learners");
    ASSERT_TRUE(opn_try_open(FileSpec{"C:\\Lessons\\intro.qpp"}));
    // Looks a variable up by name, as a calculation would, and turns its value into text, so
    // numbers and strings compare alike.
    const auto read = [](std::string_view name) {
        Value value;
        sv_get_value(0, sv_find_id(name), 0, value);
        return ev_value_text(value);
    };
    EXPECT_EQ(read("FileTitle"), "Welcome aboard");
    EXPECT_EQ(read("FileName"), "intro.qpp");
    EXPECT_EQ(read("FileLocation"), "C:\\Lessons\\");
    EXPECT_EQ(read("RecordsLocation"), "C:\\Learners\\");
    EXPECT_EQ(read("FileSize"), std::to_string(file.size()));
    EXPECT_NE(read("DiskBytes"), "0");
    app_close_piece();
    // With the piece closed, the variables answer 0 or an empty text and no longer tell of the
    // last piece.
    EXPECT_EQ(read("FileSize"), "0");
    EXPECT_EQ(read("FileLocation"), "");
}

TEST_F(OpeningAPiece, AnUntitledPieceIsCaptionedWithItsFileName) {
    drives.put("Lessons/Lesson 2.qpp", as_text(titled_piece("")));
    ini_put_string(setting::records_location, "C:\\Learners");
    ASSERT_TRUE(opn_try_open(FileSpec{"C:\\Lessons\\Lesson 2.qpp"}));
    EXPECT_EQ(caption(), "Lesson 2.qpp");
    // A limit of 8 leaves seven characters, so "Lesson 2.qpp" is cut just after the space.
    EXPECT_EQ(opn_get_file_name(8), "Lesson ");
    // Only the extension is exchanged; the space in the name is kept.
    EXPECT_EQ(app_current_file().records->GetText(), "C:\\Learners\\Lesson 2.rec");
}

TEST_F(OpeningAPiece, TheMainWindowBecomesTheStageOfThePiece) {
    PieceBuilder piece;
    piece.setting(selector::piece::window_size, 3).setting(selector::piece::title_bar, 1);
    // The first three bytes are red, green and blue, matching the rgb(0x10, 0x20, 0x30) looked for
    // on the stage below.
    piece.root().property(tag::piece::background_colour, hex("102030 00"));
    drives.put("Lessons/Stage.qpp", as_text(piece.file()));
    EXPECT_EQ(app_quicktime_state(), QuickTimeState::not_tried);
    ASSERT_TRUE(opn_try_open(FileSpec{"C:\\Lessons\\Stage.qpp"}));
    EXPECT_EQ(app_quicktime_state(), QuickTimeState::started) << "the first piece opened starts the movie support";
    EXPECT_EQ(dsp_window(), app_main_window());
    EXPECT_EQ(ui::client_rect(app_main_window()).size(), (Size{640, 461}));
    EXPECT_EQ(dsp_stage_rect(), (Rect{0, 0, 640, 461}));
    // Painting waits in the queue, so the pixel can be checked only after the messages have run.
    ui.drain();
    EXPECT_EQ(ui.shown(app_main_window(), {320, 230}), pixel_of(rgb(0x10, 0x20, 0x30)));
}

TEST_F(OpeningAPiece, FilesThatCannotBeOpenedGiveTheirCodeAndAlert15) {
    // A file built like a piece but marked "WSTU", so it is there and readable and fails on its
    // type alone.
    drives.put("Lessons/learner.qpp", as_text(PieceBuilder{}.file("WSTU")));
    drives.put("Lessons/held.qpp", as_text(titled_piece("Held")));
    // Kept open for writing until the cases are done, so that opening this piece meets a sharing
    // violation.
    auto held = fs_open(FileSpec{"C:\\Lessons\\held.qpp"}, fs_mode::read_write);
    ASSERT_TRUE(held);
    struct Case {
        const char* path;
        Error code;
        const char* said;  // empty: no alert
    };
    const Case cases[] = {
        {"C:\\Lessons\\learner.qpp", record_error::wrong_type, "file has bad or wrong type"},
        {"C:\\Lessons\\held.qpp", Error::sharing_violation, "\"held.qpp\" cannot be opened"},
        {"C:\\Lessons\\gone.qpp", Error::file_not_found, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        alerts.clear();
        // The caller gets the exact code in each case, while the alert depends on the cause: a
        // missing file gives its code silently.
        EXPECT_EQ(opn_open_piece(FileSpec{test.path}, nullptr, 0), test.code);
        EXPECT_EQ(app_current_file().world_slot, 0);
        EXPECT_EQ(app_current_file().piece, nullptr);
        if (*test.said == '\0') {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_NE(alerts[0].find(test.said), std::string::npos) << alerts[0];
        }
    }
    (void)fs_close(*held);
}

// The learner's records would be lost: the piece stays closed, and the alert names the records file, not the piece.
TEST_F(OpeningAPiece, RecordsThatCannotBeKeptAreReportedByTheirOwnName) {
    PieceBuilder resuming;
    // This setting makes the piece keep the learner's place, so it cannot do without a records
    // file.
    resuming.setting(selector::piece::resumes, 1);
    resuming.root().add(display("Welcome"));
    drives.put("Lessons/intro.qpp", as_text(resuming.file()));
    // A write-protected disk, and a drive whose folder has gone, so that it cannot say how much room it has.
    os::mount_drive(
        'A', {.host_folder = drives.extra_folder("A"), .type = os::DriveType::removable, .write_protected = true});
    os::mount_drive('B', {.host_folder = drives.extra_folder("B") + "/gone", .type = os::DriveType::removable});
    struct Case {
        const char* records_location;
        const char* said;
    };
    const Case cases[] = {
        {"A:\\", "\"A:\\intro.rec\" cannot be opened"},
        {"B:\\", "\"B:\\intro.rec\" cannot be opened"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.records_location);
        alerts.clear();
        ini_put_string(setting::records_location, test.records_location);
        // The piece itself is sound both times; only the records location changes between the
        // cases, so the refusal comes from the records.
        EXPECT_FALSE(opn_try_open(FileSpec{"C:\\Lessons\\intro.qpp"}));
        EXPECT_EQ(app_current_file().world_slot, 0);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find(test.said), std::string::npos) << alerts[0];
    }
    // The test mounted these two drives itself, so it takes them away again for the tests that
    // follow.
    os::unmount_drive('A');
    os::unmount_drive('B');
}

TEST_F(OpeningAPiece, TheDialogIsShownAgainUntilAPieceOpens) {
    drives.put("Lessons/learner.qpp", as_text(PieceBuilder{}.file("WSTU")));
    drives.put("Lessons/intro.qpp", as_text(titled_piece("Welcome aboard")));
    // The step is set up before the call, because app_open_start_piece does not return until the
    // dialogs are done with. The second step is set up from inside the first, ready for the dialog
    // that follows the alert.
    UiSession::then([&](WindowId dialog) {
        keys(dialog, "C:\\Lessons\\learner.qpp\r");
        // The alert is answered at once; the dialog then comes back for a second choice.
        UiSession::then([&](WindowId again) { keys(again, "C:\\Lessons\\intro.qpp\r"); });
    });
    app_open_start_piece("");
    EXPECT_EQ(caption(), "Welcome aboard");
    EXPECT_FALSE(close_waits());
    // Only the file of the wrong type raised an alert; the second choice opened quietly.
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(OpeningAPiece, CancellingTheDialogClosesTheMainWindow) {
    // "\x1b" is the Escape key, which cancels the dialog.
    UiSession::then([&](WindowId dialog) { keys(dialog, "\x1b"); });
    app_open_start_piece("C:\\Lessons\\nowhere.qpp");
    EXPECT_EQ(app_current_file().world_slot, 0);
    // Cancelling posts a close request to the main window, which is still waiting in the queue
    // when the call returns.
    EXPECT_TRUE(close_waits());
}

TEST_F(OpeningAPiece, TheDialogKeepsTheCoursesFolderThroughCancelAndTypingANameOpensItsPiece) {
    drives.put("Lessons/lesson.qpp", as_text(titled_piece("Lesson one")));
    UiSession::then([&](WindowId dialog) {
        // Entering a folder's name moves the dialog into that folder and leaves it open, so a
        // second step is needed to cancel it.
        keys(dialog, "Lessons\r");
        // The dialog is captured by value: the outer step has returned by the time this one runs,
        // and its parameter is gone.
        UiSession::then([&, dialog](WindowId) { keys(dialog, "\x1b"); });
    });
    opn_open_dialog_loop();
    ui::Message close;
    // The request is removed here, so that close_waits() at the end speaks only of the second
    // dialog.
    EXPECT_TRUE(ui::peek_message(close, app_main_window(), ui::WM_CLOSE, ui::WM_CLOSE, ui::PM_REMOVE));
    EXPECT_EQ(ini_get_string(setting::courses_folder), "C:\\Lessons\\");

    // With the current folder moved away from Lessons, the bare name "lesson" can be found only
    // through the remembered courses folder, and the extension is supplied for it.
    ASSERT_EQ(os::set_current_folder("C:\\"), Error::none);
    UiSession::then([&](WindowId dialog) { keys(dialog, "lesson\r"); });
    opn_open_dialog_loop();
    EXPECT_EQ(caption(), "Lesson one");
    EXPECT_EQ(app_current_file().piece->GetName().value_or(""), "lesson.qpp");
    EXPECT_FALSE(close_waits());
}

TEST_F(OpeningAPiece, ALibraryOnTheSearchPathIsFoundAndAMissingOneIsAskedFor) {
    PieceBuilder library;
    // The link name "logo" and number 9 are repeated in the piece's link below, which ties its
    // first icon to this one.
    library.library_root().add(display("Logo").with_link_name("logo").with_number(9));
    drives.put("Shared/shapes.qpr", as_text(library.file("WPLI")));
    PieceBuilder piece;
    piece.root().add(display("Logo").linked(1));
    piece.link({first_library_number, 9, IconKind::display, "logo"});
    // The folder stored by the author does not exist on these drives, so the library must be found
    // by its file name along the search path.
    piece.library(stored_file_reference("C:\\Authoring\\shapes.qpr"));
    piece.library(stored_file_reference("C:\\Authoring\\sounds.qpr"));
    drives.put("Lessons/intro.qpp", as_text(piece.file()));
    ini_put_string(setting::search_path, "C:\\Shared");

    // Filled in while opn_try_open runs, since the dialog comes up inside that call, and checked
    // after it returns.
    std::string title, asked;
    UiSession::then([&](WindowId dialog) {
        title = ui::window_text(dialog);
        asked = ui::dialog_item_text(dialog, file_layout::question_text);
        keys(dialog, "\x1b");
    });
    // Escape leaves sounds.qpr unfound, yet the piece opens all the same.
    ASSERT_TRUE(opn_try_open(FileSpec{"C:\\Lessons\\intro.qpp"}));
    const LibraryEntry* shapes = lib_get_entry(first_library_number);
    ASSERT_NE(shapes, nullptr);
    // A world other than 0 shows that the library was really opened, not merely listed.
    EXPECT_NE(shapes->world, 0);
    EXPECT_EQ(title, "Find Library");
    EXPECT_EQ(asked, "Where is library sounds.qpr:");
}

}  // namespace
}  // namespace qs::test
