/*
 * Drives the file-open dialog through its real windows with typed keys and checks the file that
 * comes back, the complaints shown and the folder remembered. Opening a file blocks until its
 * dialog closes, so a test first hands UiSession::then a callback that types the answer, and then
 * makes the call. A callback may queue another for the next window, which is how a complaint or a
 * second showing is answered. The fixture keeps scratch drives, settings and collected alerts for
 * the tests, and some of them switch the reported system version to reach the older shell's
 * behaviour.
 */
#include "presentation/windows/file_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/files/settings.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/drives.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/file_dialog.h"
#include "support/scratch_drives.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

// Gives each test its own drives, user interface session and settings. Members are built before
// the constructor body runs, so the drives exist before the session and both exist before the
// settings are opened.
class FileDialogs : public ::testing::Test {
protected:
    FileDialogs() {
        ini_open();
        wnd_init_table();
        wnd_set_main_window(ui.plain_window({0, 0, 640, 480}));
        // Alerts are written down and answered with their default button instead of being shown,
        // so no test waits on one.
        msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
            alerts.emplace_back(box.text());
            return box.default_button();
        });
    }
    // The presenter captures this fixture and the version report is global, so both are reset
    // before the next test starts.
    ~FileDialogs() override {
        msg_set_alert_presenter(nullptr);
        ut_set_version_report(std::nullopt);
        ini_close();
    }
    void keys(WindowId window, std::string_view text) { ui.host.type(ui::host_window_of(window), text); }
    // Setting the selection by message doesn't make a combo box notify its parent. The
    // CBN_SELCHANGE that a user's choice would cause is therefore sent by hand.
    static void choose_type(WindowId dialog, int index) {
        (void)ui::send_dialog_item_message(dialog, ui::file_control::type_combo, ui::CB_SETCURSEL, index);
        (void)ui::send_message(dialog, ui::WM_COMMAND,
                               ui::command_wparam(ui::file_control::type_combo, ui::CBN_SELCHANGE),
                               static_cast<ui::LParam>(raw(ui::dialog_item(dialog, ui::file_control::type_combo))));
    }
    static void use_older_shell() { ut_set_version_report(VersionReport{0x3303, VersionReport::Extended{2, 3, 51}}); }

    ScratchDrives drives;
    UiSession ui;
    std::vector<std::string> alerts;
};

// The extension comes from the first pattern alone and is cut to three characters, so "*.html"
// gives "htm". A wildcard in the extension, or no dot at all, gives an empty one.
TEST(FilePatterns, TheFirstPatternGivesTheDefaultExtension) {
    EXPECT_EQ(dlg_pattern_extension("*.exe;*.pif"), "exe");
    EXPECT_EQ(dlg_pattern_extension("*.*"), "");
    EXPECT_EQ(dlg_pattern_extension("*.?at"), "");
    EXPECT_EQ(dlg_pattern_extension("*.html"), "htm");
    EXPECT_EQ(dlg_pattern_extension("*"), "");
}

// Choosing "*.txt" and then "*.*" must leave "txt" as the default extension, so that typing
// "readme" opens readme.txt.
TEST_F(FileDialogs, TheTitleNamesTheFileAndAllFilesKeepsTheExtensionOfTheTypeBefore) {
    drives.put("Notes/readme.txt", "hello");
    ASSERT_EQ(os::set_current_folder("C:\\Notes"), Error::none);
    FileDialogRequest request;
    request.title_number = file_title::where_is;
    request.filter_text = "Pieces|*.qpp|Notes|*.txt|All files|*.*|";
    std::string title;
    WindowKind kind{};
    UiSession::then([&](WindowId dialog) {
        title = ui::window_text(dialog);
        kind = wnd_get_kind(dialog);
        // Types count from 0 here: 1 is Notes and 2 is All files.
        choose_type(dialog, 1);
        choose_type(dialog, 2);
        keys(dialog, "readme\r");
    });
    const std::optional<FileSpec> chosen = dlg_open_file_for(request, "readme");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetName().value_or(""), "readme.txt");
    EXPECT_EQ(title, "Where is readme?");
    EXPECT_EQ(kind, WindowKind::file_dialog);
    // The dialog's entry in the window table has to go when the dialog closes.
    EXPECT_EQ(wnd_find_kind(WindowKind::file_dialog), WindowId::none);
}

// "*.*" gives no default extension, so "lesson" is completed from the next type in the filter,
// "*.qpp". The newer shell runs first because the switch to the older one lasts until the fixture
// ends.
TEST_F(FileDialogs, WithoutADefaultExtensionTheNextTypesIsAddedOnEitherShell) {
    drives.put("Lessons/lesson.qpp", "piece");
    ASSERT_EQ(os::set_current_folder("C:\\Lessons"), Error::none);
    FileDialogRequest request;
    request.filter_text = "Everything|*.*|Pieces|*.qpp|";
    for (const bool older : {false, true}) {
        if (older) use_older_shell();
        UiSession::then([&](WindowId dialog) { keys(dialog, "lesson\r"); });
        const std::optional<FileSpec> chosen = dlg_open_file(request);
        ASSERT_TRUE(chosen) << older;
        EXPECT_EQ(chosen->GetName().value_or(""), "lesson.qpp");
    }
}

// Covers the path limit of the older shell twice: once where shortening the name is enough, and
// once where the extension alone is too long.
TEST_F(FileDialogs, OnTheOlderShellALongNameInADeepFolderIsCutBeforeItsExtension) {
    use_older_shell();
    const std::string deep = std::string(60, 'a') + "/" + std::string(60, 'b') + "/" + std::string(60, 'c');
    const std::string folder =
        "C:\\" + std::string(60, 'a') + "\\" + std::string(60, 'b') + "\\" + std::string(60, 'c') + "\\";
    // Folder, name and extension within 259 characters, the extension kept.
    const std::string kept(258 - 4 - folder.size(), 'n');
    // The folder takes 186 characters, which leaves 258 - 4 - 186 = 68 for the name. The file on
    // disk has that shortened name, so the open succeeds only if the typed 100 letters are cut to
    // exactly 68.
    drives.put(deep + "/" + kept + ".qpp", "piece");
    ASSERT_EQ(os::set_current_folder(folder), Error::none);
    FileDialogRequest request;
    request.filter_number = file_types::pieces;
    UiSession::then([&](WindowId dialog) { keys(dialog, std::string(100, 'n') + ".qpp\r"); });
    const std::optional<FileSpec> chosen = dlg_open_file(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetName().value_or(""), kept + ".qpp");
    EXPECT_LE(chosen->GetText().size(), 259u);

    // With no room left for any of the name, it stays as typed and the open fails.
    const std::string typed = "notes." + std::string(80, 'e');
    std::string left;
    // Three windows are answered in turn: the dialog takes the long name, the complaint is
    // dismissed with Enter, and the dialog that is still open is cancelled with Escape. The
    // folder's 186 characters and the extension's 81 already make 267, over the limit of 259.
    UiSession::then([&](WindowId dialog) {
        keys(dialog, typed + "\r");
        UiSession::then([&, dialog](WindowId complaint) {
            // The field is read while the complaint is still up, before anything else can change
            // it.
            left = ui::dialog_item_text(dialog, ui::file_control::name_edit);
            keys(complaint, "\r");
            UiSession::then([&, dialog](WindowId) { keys(dialog, "\x1b"); });
        });
    });
    EXPECT_FALSE(dlg_open_file(request));
    EXPECT_EQ(left, typed);
}

TEST_F(FileDialogs, ALongNameOnAVolumeOfShortNamesIsRefusedAndAskedAgain) {
    const std::string floppy = drives.extra_folder("floppy");
    // Twelve characters are room for eight, a dot and three, while "lessonnumberone.qpp" has 19.
    os::mount_drive('A', {.host_folder = floppy, .type = os::DriveType::removable, .max_component_length = 12});
    // The file does exist on the volume, so the refusal comes from the length of its name and not
    // from a missing file.
    drives.put("../floppy/lessonnumberone.qpp", "piece");
    FileDialogRequest request;
    request.filter_number = file_types::pieces;
    request.initial_name = "A:\\lessonnumberone.qpp";
    int shown = 0;
    // A std::function is used so that the callback can queue itself again. The first showing
    // accepts the long initial name with Enter, and the second, after the refusal, is cancelled.
    std::function<void(WindowId)> answer = [&](WindowId dialog) {
        if (++shown == 1) {
            keys(dialog, "\r");
            UiSession::then(answer);
        } else {
            keys(dialog, "\x1b");
        }
    };
    UiSession::then(answer);
    EXPECT_FALSE(dlg_open_file(request));
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("long filenames are not supported"), std::string::npos) << alerts[0];
}

TEST_F(FileDialogs, TheFolderOfAKindIsRememberedAfterCancelAndNobodyToAnswerCancels) {
    drives.make_folder("Lessons/Extra");
    ASSERT_EQ(os::set_current_folder("C:\\Lessons"), Error::none);
    FileDialogRequest request;
    request.filter_number = file_types::pieces;
    request.folder_kind = FolderKind::movies;
    UiSession::then([&](WindowId dialog) {
        // Typing the name of a folder moves the dialog into it instead of closing it, so a second
        // callback is needed to cancel.
        keys(dialog, "extra\r");
        UiSession::then([&, dialog](WindowId) { keys(dialog, "\x1b"); });
    });
    EXPECT_FALSE(dlg_open_file(request));
    // The folder is stored although no file was chosen, with a backslash at its end.
    EXPECT_EQ(ini_get_string(setting::movies_folder), "C:\\Lessons\\Extra\\");

    // A dialog that nobody can answer is cancelled and leaves the remembered folder alone.
    ASSERT_EQ(os::set_current_folder("C:\\"), Error::none);
    // With the dummy video driver there is nobody to answer, and the call must return by itself.
    // The current folder was moved to the root just before, so a wrongly stored folder would show
    // up in the check below.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(dlg_open_file(request));
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(ini_get_string(setting::movies_folder), "C:\\Lessons\\Extra\\");
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
}  // namespace qs::test
