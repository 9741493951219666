/*
 * Runs the open-file dialog against a scratch drive holding three files and a subfolder. The call
 * under test blocks in a modal loop, so each test first registers a step with UiSession::then,
 * which acts on the dialog from inside that loop. A step that needs to see the outcome of its own
 * keys registers a further step rather than reading on. Once the call returns, the test checks the
 * request it filled in and the process's current folder.
 */
#include <cstdlib>

#include "platform/os/case_blind.h"
#include "platform/os/virtual_keys.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/file_dialog.h"
#include "support/scratch_drives.h"
#include "ui_fixture.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;
using qs::test::UiSession;

class FileDialog : public UiTest {
protected:
    // The names mix upper and lower case on purpose, and the initial folder is spelled differently
    // from the one made on disk, so every lookup has to ignore case.
    FileDialog() {
        drives.put("Lessons/One.qpp", "1");
        drives.put("Lessons/two.QPP", "2");
        drives.put("Lessons/notes.txt", "3");
        drives.make_folder("Lessons/Extra");
        request.owner = owner;
        request.filter = "Pieces (*.qpp)|*.qpp|All files (*.*)|*.*|";
        request.initial_folder = "C:\\LESSONS";
        request.default_extension = "qpp";
        request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    }
    // Only queues the text. The dialog's own loop takes it after the running step has returned.
    void keys(WindowId window, std::string_view text) { host.type(host_window_of(window), text); }
    std::vector<std::string> items(WindowId dialog, int32_t id) {
        std::vector<std::string> found;
        // If the list answers with the error value -1, the loop does not run and the result is
        // empty.
        const LResult count = send_dialog_item_message(dialog, id, LB_GETCOUNT);
        for (LResult i = 0; i < count; ++i) {
            char text[300] = {};
            send_dialog_item_message(dialog, id, LB_GETTEXT, static_cast<WParam>(i), reinterpret_cast<LParam>(text));
            found.emplace_back(text);
        }
        return found;
    }

    qs::test::ScratchDrives drives;
    WindowId owner = top({0, 0, 640, 480}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    OpenFileRequest request;
};

TEST(FileTypes, AFilterGivesDescriptionsAndPatterns) {
    const auto types = file_types_of("All available|*.exe;*.pif|All files|*.*|");
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].description, "All available");
    EXPECT_EQ(types[0].patterns, "*.exe;*.pif");
    // The length is given because a plain literal would end at its first zero: 6 + 1 + 5 + 2 = 14
    // characters.
    const auto nul_ended = file_types_of(std::string_view("Pieces\0*.qpp\0\0", 14));
    ASSERT_EQ(nul_ended.size(), 1u);
    EXPECT_EQ(nul_ended[0].patterns, "*.qpp");
    // The last pair counts even without a closing bar.
    EXPECT_EQ(file_types_of("Pieces (*.qpp)|*.qpp").size(), 1u);
}

TEST_F(FileDialog, ListsTheFolderAndAnswersANameWithTheDefaultExtension) {
    std::vector<std::string> files, folders;
    UiSession::then([&](WindowId dialog) {
        files = items(dialog, file_control::file_list);
        folders = items(dialog, file_control::folder_list);
        // Typed without an extension, so the default "qpp" has to be added before the file can be
        // found.
        keys(dialog, "one\r");
    });
    ASSERT_TRUE(open_file_name(request));
    // The first filter hides notes.txt, and names are shown in lower case.
    EXPECT_EQ(files, (std::vector<std::string>{"one.qpp", "two.qpp"}));
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], "c:\\");
    // The list runs from the root through the open folder to its subfolders; this one, two levels
    // down, is indented by four spaces.
    EXPECT_EQ(folders[2], "    extra");
    EXPECT_TRUE(equal_case_blind(request.file_name, "C:\\LESSONS\\One.qpp")) << request.file_name;
    // In "C:\LESSONS\one.qpp" the name begins at offset 11 and the extension at 15.
    EXPECT_EQ(request.file_name.substr(request.file_offset), "one.qpp");  // as typed
    EXPECT_EQ(request.file_name.substr(request.extension_offset), "qpp");
    // Filters are counted from 1, so 0 is never the first of them.
    EXPECT_EQ(request.filter_index, 1);
    // The process follows the dialog's folder.
    EXPECT_TRUE(equal_case_blind(current_folder(), "C:\\LESSONS"));
}

TEST_F(FileDialog, AMissingFileIsRefusedAndCancelAnswersNothing) {
    bool refused = false;
    UiSession::then([&](WindowId dialog) {
        keys(dialog, "missing\r");
        // The refusal opens a box of its own, so the next step is handed that window and not the
        // dialog. It must be answered before Escape can reach the dialog.
        UiSession::then([&, dialog](WindowId box) {
            refused = box != dialog && window_text(box) == "Open";
            keys(box, "\r");                                                   // the complaint's OK
            UiSession::then([&, dialog](WindowId) { keys(dialog, "\x1b"); });  // then Escape cancels
        });
    });
    EXPECT_FALSE(open_file_name(request));
    EXPECT_TRUE(refused);
    // A cancel also returns false; the zero code is what sets it apart from a failure.
    EXPECT_EQ(file_dialog_error(), 0u);
}

TEST_F(FileDialog, ChoosingAnotherTypeListsItsFilesAndTheHookHearsOfIt) {
    std::vector<std::string> files;
    std::vector<int32_t> notices;
    OpenFileRequest* given = nullptr;
    // The hook is called only when its flag is set.
    request.flags |= OFN_ENABLEHOOK | OFN_EXPLORER;
    request.hook = [&](WindowId, MessageId message, WParam, LParam lparam) -> LResult {
        // The dialog hands over the caller's own request, not a copy, as the pointer comparison
        // below confirms.
        if (message == WM_INITDIALOG) given = reinterpret_cast<OpenFileRequest*>(lparam);
        if (message == WM_NOTIFY) notices.push_back(reinterpret_cast<const FileNotify*>(lparam)->code);
        return 0;
    };
    UiSession::then([&](WindowId dialog) {
        send_dialog_item_message(dialog, file_control::type_combo, CB_SETCURSEL, 1);
        // CB_SETCURSEL does not notify the parent, so the change a user would cause is announced
        // by hand.
        send_message(dialog, WM_COMMAND, command_wparam(file_control::type_combo, CBN_SELCHANGE),
                     static_cast<LParam>(raw(dialog_item(dialog, file_control::type_combo))));
        files = items(dialog, file_control::file_list);
        keys(dialog, "notes.txt\r");
    });
    ASSERT_TRUE(open_file_name(request));
    EXPECT_EQ(given, &request);
    EXPECT_EQ(files, (std::vector<std::string>{"notes.txt", "one.qpp", "two.qpp"}));
    // Entry 1 of the combo box, counted from 0, is filter 2 in the request.
    EXPECT_EQ(request.filter_index, 2);
    EXPECT_NE(std::find(notices.begin(), notices.end(), CDN_INITDONE), notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), CDN_TYPECHANGE), notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), CDN_FILEOK), notices.end());
}

TEST_F(FileDialog, AFolderTypedOrChosenInTheListIsOpened) {
    std::vector<std::string> files;
    std::string after_typing;
    UiSession::then([&](WindowId dialog) {
        // The name matches a folder, so Enter goes into it and the dialog stays open.
        keys(dialog, "extra\r");
        UiSession::then([&, dialog](WindowId) {
            files = items(dialog, file_control::file_list);
            after_typing = current_folder();
            // In the folder list, the first entry is the root; Enter there opens it.
            set_dialog_focus(dialog, dialog_item(dialog, file_control::folder_list));
            send_dialog_item_message(dialog, file_control::folder_list, LB_SETCURSEL, 0);
            keys(dialog, "\r");
            UiSession::then([&, dialog](WindowId) { keys(dialog, "\x1b"); });
        });
    });
    EXPECT_FALSE(open_file_name(request));
    // Extra holds no files. An unrun step would leave this list empty too, which is why the folder
    // is checked next.
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(equal_case_blind(after_typing, "C:\\LESSONS\\EXTRA")) << after_typing;
    // Cancelling does not bring back the earlier folder: the process stays in the root opened
    // last.
    EXPECT_EQ(current_folder(), "C:\\");
}

TEST_F(FileDialog, NobodyToAnswerIsACancel) {
    // SDL's dummy driver shows no window, so no step is registered and the call must return by
    // itself instead of waiting for an answer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(open_file_name(request));
    EXPECT_EQ(file_dialog_error(), 0u);
    // The environment belongs to the whole process, so it is restored for the tests that follow.
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace qs::ui::test
