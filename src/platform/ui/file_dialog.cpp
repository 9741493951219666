// The open-file dialog: the folder being shown, its files under the chosen type's patterns, its folders and the
// drives, kept in step with the process's current folder as the user moves about, and the checks on the name
// typed before it is answered.
#include "platform/ui/file_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/os/case_blind.h"
#include "platform/os/drives.h"
#include "platform/os/file_info.h"
#include "platform/os/folder_listing.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/message_box.h"

namespace qs::ui {

namespace {

// One value for all dialogs: each call of open_file_name clears it, a nested one too.
uint32_t last_error = 0;

// The dialog being shown: a hook may open another, so each has its own.
struct FileDialog {
    // Not owned. The caller's request outlives this state, which sits on the stack of
    // open_file_name while the dialog runs.
    OpenFileRequest* request = nullptr;
    std::vector<FileType> types;
    std::string folder;        // full, "C:\LESSONS"
    // Several patterns are separated by semicolons; an empty text lists everything.
    std::string patterns;      // of the chosen type, or typed
    std::string start_folder;  // the process's, to put back with OFN_NOCHANGEDIR
    bool explorer = false;
    // Set only by accept, once the name has passed its checks and the hook has not refused it. It
    // decides what open_file_name answers.
    bool chosen = false;
};

// A root already ends in a backslash, so "C:\" and "A.TXT" give "C:\A.TXT" without a doubled one.
std::string join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '\\') path += '\\';
    path += name;
    return path;
}

bool has_wildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// A path whose attributes cannot be read counts as no folder, so a missing path and an unreadable
// one are treated alike.
bool is_folder(std::string_view path) {
    const Result<uint32_t> attributes = os::file_attributes(path);
    return attributes && (*attributes & os::file_attribute::folder);
}

bool exists(std::string_view path) { return static_cast<bool>(os::file_attributes(path)); }

// Trims spaces and drops empty parts: "*.txt; *.doc;" gives two patterns, and the root "C:\" split
// at backslashes gives just "C:".
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        std::string part(text.substr(start, end == std::string_view::npos ? end : end - start));
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (!part.empty()) parts.push_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// The entries of the folder that match one of the patterns: files, or folders.
std::vector<std::string> listing(std::string_view folder, std::string_view patterns, bool folders) {
    std::vector<std::string> names;
    // A file can match more than one pattern, so names are compared without regard to case before
    // they are added, and each is listed once.
    for (const std::string& pattern : split(patterns.empty() ? "*.*" : patterns, ';')) {
        // Folders are looked up under "*.*" whatever the patterns say, so a type such as "*.txt"
        // does not hide them. One pass is then enough, hence the break at the end of the loop.
        Result<os::FolderListing> found = os::FolderListing::find_first(join(folder, folders ? "*.*" : pattern));
        if (!found) continue;
        // The first entry is there as soon as the search opens. A `continue` in this loop still
        // runs the condition, so a skipped entry does move on to the next.
        do {
            const os::FoundEntry& entry = found->current();
            const bool is_folder_entry = entry.info.attributes & os::file_attribute::folder;
            if (is_folder_entry != folders || (entry.info.attributes & os::file_attribute::hidden)) continue;
            if (entry.name == "." || entry.name == "..") continue;
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return os::equal_case_blind(n, entry.name); }))
                names.push_back(entry.name);
        } while (!failed(found->find_next()));
        if (folders) break;
    }
    return names;
}

// The folder list: the folder's ancestors from its root down, each indented one step more, then its folders.
void fill_folders(WindowId dialog, FileDialog& state) {
    // A template of the caller's own may leave this control out, and then there is nothing to
    // fill.
    const WindowId list = dialog_item(dialog, file_control::folder_list);
    if (list == WindowId::none) return;
    send_message(list, WM_SETREDRAW, 0);
    send_message(list, LB_RESETCONTENT);
    std::vector<std::string> parts = split(state.folder, '\\');
    std::string path;
    int32_t depth = 0;
    // Each entry keeps its depth as its data: an ancestor is opened by depth, a folder of its own by name.
    auto add = [&](const std::string& text) {
        const std::string shown = std::string(static_cast<size_t>(depth) * 2, ' ') + text;
        const LResult index = send_message(list, LB_ADDSTRING, 0, reinterpret_cast<LParam>(shown.c_str()));
        if (index >= 0) send_message(list, LB_SETITEMDATA, static_cast<WParam>(index), static_cast<LParam>(depth));
    };
    // For "C:\LESSONS\MATH" this adds "c:\" at depth 0, "lessons" at 1 and "math" at 2. The
    // folders inside it all get depth 3, the number of parts, and that is how the double click
    // tells them from ancestors.
    for (size_t i = 0; i < parts.size(); ++i) {
        path = i == 0 ? parts[0] + "\\" : join(path, parts[i]);
        add(i == 0 ? os::to_lower(path) : os::to_lower(parts[i]));
        ++depth;
    }
    const int32_t current = static_cast<int32_t>(parts.size()) - 1;
    std::vector<std::string> folders = listing(state.folder, {}, true);
    // Sorted here and not by the list, which has to keep the order of adding: the ancestors must
    // stay above, and the selection below counts on the current folder being at its own depth.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return os::compare_text_ignoring_case(a, b) < 0; });
    for (const std::string& name : folders) add(os::to_lower(name));
    send_message(list, LB_SETCURSEL, static_cast<WParam>(std::max(current, 0)));
    send_message(list, WM_SETREDRAW, 1);
    set_dialog_item_text(dialog, file_control::folder_text, os::to_lower(state.folder));
}

void fill_files(WindowId dialog, FileDialog& state) {
    const WindowId list = dialog_item(dialog, file_control::file_list);
    if (list == WindowId::none) return;
    send_message(list, WM_SETREDRAW, 0);
    send_message(list, LB_RESETCONTENT);
    for (const std::string& name : listing(state.folder, state.patterns, false)) {
        const std::string shown = os::to_lower(name);
        send_message(list, LB_ADDSTRING, 0, reinterpret_cast<LParam>(shown.c_str()));
    }
    send_message(list, WM_SETREDRAW, 1);
}

void fill_drives(WindowId dialog, const FileDialog& state) {
    const WindowId combo = dialog_item(dialog, file_control::drive_combo);
    if (combo == WindowId::none) return;
    send_message(combo, CB_RESETCONTENT);
    const char current = state.folder.empty() ? 'C' : os::upper_of(state.folder[0]);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const os::Drive* drive = os::find_drive(letter);
        if (!drive) continue;
        std::string text = std::string(1, os::lower_of(letter)) + ":";
        if (!drive->label.empty()) text += " [" + drive->label + "]";
        const LResult index = send_message(combo, CB_ADDSTRING, 0, reinterpret_cast<LParam>(text.c_str()));
        if (index >= 0) {
            // The letter is kept as the item's data, so a choice is read from there and not from
            // the text, which may carry a label.
            send_message(combo, CB_SETITEMDATA, static_cast<WParam>(index), letter);
            if (letter == current) send_message(combo, CB_SETCURSEL, static_cast<WParam>(index));
        }
    }
}

// Tells an explorer-style hook of something that has happened; its answer is not used. CDN_FILEOK
// is sent by accept itself, because there the answer counts. The notice lives on the stack and is
// valid only during the call.
void notify_hook(WindowId dialog, FileDialog& state, int32_t code) {
    OpenFileRequest& request = *state.request;
    if (!state.explorer || !(request.flags & OFN_ENABLEHOOK) || !request.hook) return;
    FileNotify notice{dialog, 0, code, &request};
    set_dialog_message_result(dialog, 0);
    request.hook(dialog, WM_NOTIFY, 0, reinterpret_cast<LParam>(&notice));
}

// Moves to a folder: the process follows, as it did with the old dialog, and the lists are filled again.
bool open_folder(WindowId dialog, FileDialog& state, std::string_view path) {
    // Everything that can fail comes before state.folder is changed, so a refused path leaves the
    // dialog and its lists as they were. The hook is told last, when the lists already show the
    // new folder.
    Result<std::string> full = os::full_path(path);
    if (!full || !is_folder(*full)) return false;
    if (failed(os::set_current_folder(*full))) return false;
    state.folder = *full;
    fill_folders(dialog, state);
    fill_files(dialog, state);
    fill_drives(dialog, state);
    notify_hook(dialog, state, CDN_FOLDERCHANGE);
    return true;
}

void choose_type(WindowId dialog, FileDialog& state, int32_t index) {
    // A combo box with no selection answers -1, which is ignored here.
    if (index < 0 || index >= static_cast<int32_t>(state.types.size())) return;
    state.patterns = state.types[static_cast<size_t>(index)].patterns;
    // The request counts types from 1, so the first entry of the list is stored as 1.
    state.request->filter_index = index + 1;
    // The patterns stand selected in the name field, so that typing a name replaces them.
    set_dialog_item_text(dialog, file_control::name_edit, state.patterns);
    send_dialog_item_message(dialog, file_control::name_edit, EM_SETSEL, 0, -1);
    fill_files(dialog, state);
}

void complain(WindowId dialog, const std::string& text) {
    message_box(dialog, text, window_text(dialog), MB_OK | MB_ICONEXCLAMATION);
    set_dialog_focus(dialog, dialog_item(dialog, file_control::name_edit));
}

// OK with the text of the name field: a pattern lists, a folder opens, a file is checked and answered.
void accept(WindowId dialog, FileDialog& state) {
    OpenFileRequest& request = *state.request;
    // Enter in the folder list opens the folder chosen there, as a double click does.
    if (focus_window() == dialog_item(dialog, file_control::folder_list)) {
        // The double click is replayed as a command to the dialog, so Enter takes the same path
        // through command, with the notification that follows it.
        send_message(dialog, WM_COMMAND, command_wparam(file_control::folder_list, LBN_DBLCLK),
                     static_cast<LParam>(raw(focus_window())));
        return;
    }
    std::string typed = dialog_item_text(dialog, file_control::name_edit);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    while (!typed.empty() && typed.front() == ' ') typed.erase(typed.begin());
    if (typed.empty()) {
        // OK on an empty name opens the folder chosen in the list, as a double click does.
        return;
    }
    if (has_wildcard(typed)) {
        // "C:\LESSONS\*.txt" is cut after the last backslash into the folder "C:\LESSONS\" and the
        // pattern "*.txt". Keeping the separator matters for "C:\*.txt", which must open the root
        // and not the drive's current folder.
        const size_t slash = typed.find_last_of("\\:");
        if (slash != std::string::npos) {
            if (!open_folder(dialog, state, typed.substr(0, slash + 1))) {
                complain(dialog, typed + "\nPath not found.\nPlease verify the correct path was given.");
                return;
            }
            typed = typed.substr(slash + 1);
        }
        // Opening the folder has listed it under the old patterns, so the files are filled once
        // more with the new ones.
        state.patterns = typed;
        set_dialog_item_text(dialog, file_control::name_edit, typed);
        fill_files(dialog, state);
        return;
    }
    // A plain name is taken from the folder shown. One with a drive or a leading backslash is left
    // to full_path as typed.
    Result<std::string> full = os::full_path(
        typed.find(':') == std::string::npos && typed.front() != '\\' ? join(state.folder, typed) : typed);
    if (!full) {
        last_error = FNERR_INVALIDFILENAME;
        complain(dialog, typed + "\nThe above filename is invalid.");
        return;
    }
    // The name of a folder moves the dialog there and puts the patterns back in the field; the
    // dialog stays open.
    if (is_folder(*full)) {
        open_folder(dialog, state, *full);
        set_dialog_item_text(dialog, file_control::name_edit, state.patterns);
        return;
    }
    std::string path = *full;
    // `name` looks into `path` and must not be used once the extension is appended. The extension
    // goes on before the checks, so they test the final name: "LESSON" with "txt" becomes
    // "LESSON.txt", unless a file "LESSON" exists.
    const std::string_view name = os::name_of(path);
    if (name.find('.') == std::string_view::npos && !request.default_extension.empty() && !exists(path))
        path += "." + request.default_extension;
    const std::string folder(os::folder_of(path));
    // A file that must exist needs its folder too, so either flag brings the folder check, and the
    // user is told which of the two is missing.
    if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !is_folder(folder)) {
        complain(dialog, typed + "\nPath not found.\nPlease verify the correct path was given.");
        return;
    }
    if ((request.flags & OFN_FILEMUSTEXIST) && !exists(path)) {
        complain(dialog,
                 std::string(os::name_of(path)) + "\nFile not found.\nPlease verify the correct filename was given.");
        return;
    }
    // The request is filled in before the hook is asked, so that the hook can read the chosen name
    // from it. The old name is kept for the case of a refusal.
    const std::string previous = request.file_name;
    request.file_name = path;
    // For "C:\LESSONS\A.TXT", 16 characters long, the name starts at 16 - 5 = 11 and the extension
    // at 13.
    request.file_offset = path.size() - os::name_of(path).size();
    const size_t dot = path.rfind('.');
    // A dot in front of the name belongs to a folder, as in "C:\A.B\FILE". Such a path has no
    // extension, and the offset points to its end.
    request.extension_offset = dot != std::string::npos && dot >= request.file_offset ? dot + 1 : path.size();
    request.read_only = is_dialog_button_checked(dialog, file_control::read_only_box) == BST_CHECKED;
    if (state.explorer && (request.flags & OFN_ENABLEHOOK) && request.hook) {
        FileNotify notice{dialog, 0, CDN_FILEOK, &request};
        set_dialog_message_result(dialog, 0);
        const LResult refused = request.hook(dialog, WM_NOTIFY, 0, reinterpret_cast<LParam>(&notice));
        if (refused && is_dialog(dialog)) {
            request.file_name = previous;
            return;
        }
    }
    state.chosen = true;
    end_dialog(dialog, IDOK);
}

void initialise(WindowId dialog, FileDialog& state) {
    OpenFileRequest& request = *state.request;
    if (!request.title.empty()) set_window_text(dialog, request.title);
    if (request.flags & OFN_HIDEREADONLY)
        show_window(dialog_item(dialog, file_control::read_only_box), SW_HIDE);
    else
        show_window(dialog_item(dialog, file_control::read_only_box), SW_SHOWNA);
    check_dialog_button(dialog, file_control::read_only_box, (request.flags & OFN_READONLY) ? BST_CHECKED : 0);
    if (request.flags & OFN_SHOWHELP) show_window(dialog_item(dialog, file_control::help_button), SW_SHOWNA);
    const WindowId types = dialog_item(dialog, file_control::type_combo);
    for (const FileType& type : state.types)
        send_message(types, CB_ADDSTRING, 0, reinterpret_cast<LParam>(type.description.c_str()));
    // The index counts from 1 and is forced into the list: with three types, 7 gives the last and
    // 0 the first. The inner max keeps the upper bound at zero when there are no types.
    const int32_t index =
        std::clamp(request.filter_index - 1, 0, std::max(0, static_cast<int32_t>(state.types.size()) - 1));
    send_message(types, CB_SETCURSEL, static_cast<WParam>(index));
    if (!state.types.empty()) {
        // The patterns must be set before a folder is opened below, since open_folder lists the
        // files with them.
        state.patterns = state.types[static_cast<size_t>(index)].patterns;
        request.filter_index = index + 1;
    }
    // The initial name may carry a folder of its own.
    std::string name = request.file_name;
    std::string folder = request.initial_folder;
    if (const size_t slash = name.find_last_of("\\:"); slash != std::string::npos) {
        // "C:\LESSONS\A.TXT" gives the folder and leaves "A.TXT" as the name, and this folder wins
        // over the initial one. If it does not exist the name stays whole; a bare drive as in
        // "A:A.TXT" is split off without that test.
        if (is_folder(name.substr(0, slash + 1)) || name[slash] == ':') {
            folder = name.substr(0, slash + 1);
            name = name.substr(slash + 1);
        }
    }
    // Falls back from the folder asked for to the process's current one, and then to the root of
    // C:, so that the lists have something to show.
    if (folder.empty() || !open_folder(dialog, state, folder)) {
        if (!open_folder(dialog, state, os::current_folder())) open_folder(dialog, state, "C:\\");
    }
    set_dialog_item_text(dialog, file_control::name_edit, name.empty() ? state.patterns : name);
}

// The low word holds the control's id and the high word its notification code. The answer 1 means
// the command is handled, even where the code was of no interest.
LResult command(WindowId dialog, FileDialog& state, WParam wparam) {
    const auto id = static_cast<int32_t>(static_cast<uint16_t>(wparam));
    const auto code = static_cast<uint16_t>(wparam >> 16);
    switch (id) {
        case IDOK: accept(dialog, state); return 1;
        case IDCANCEL: end_dialog(dialog, IDCANCEL); return 1;
        case file_control::file_list:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                const LResult index = send_dialog_item_message(dialog, id, LB_GETCURSEL);
                if (index < 0) return 1;
                char text[os::max_path + 1] = {};
                send_dialog_item_message(dialog, id, LB_GETTEXT, static_cast<WParam>(index),
                                         reinterpret_cast<LParam>(text));
                // The name field is set before the hook is told and before accept, which takes the
                // name from this field and not from the list.
                set_dialog_item_text(dialog, file_control::name_edit, text);
                notify_hook(dialog, state, CDN_SELCHANGE);
                if (code == LBN_DBLCLK) accept(dialog, state);
            }
            return 1;
        case file_control::folder_list:
            if (code == LBN_DBLCLK) {
                const LResult index = send_dialog_item_message(dialog, id, LB_GETCURSEL);
                if (index < 0) return 1;
                // The entry's depth says which ancestor it is; deeper entries are the folder's own.
                const auto depth = static_cast<size_t>(send_dialog_item_message(dialog, id, LB_GETITEMDATA, index));
                const std::vector<std::string> parts = split(state.folder, '\\');
                std::string target;
                // An ancestor is rebuilt from the parts of the current folder: depth 1 in
                // "C:\LESSONS\MATH" gives "C:\LESSONS". Its text in the list would not do, as it
                // holds only the last part.
                if (depth < parts.size()) {
                    target = parts[0] + "\\";
                    for (size_t i = 1; i <= depth; ++i) target = join(target, parts[i]);
                } else {
                    char text[os::max_path + 1] = {};
                    send_dialog_item_message(dialog, id, LB_GETTEXT, static_cast<WParam>(index),
                                             reinterpret_cast<LParam>(text));
                    std::string_view shown = text;
                    while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
                    target = join(state.folder, shown);
                }
                // Opening fills the list again, so the index and the entry's depth mean nothing
                // after this; the target was worked out in full beforehand.
                open_folder(dialog, state, target);
                send_message(dialog, WM_COMMAND, command_wparam(id, folder_changed_notification),
                             static_cast<LParam>(raw(dialog_item(dialog, id))));
            }
            return 1;
        case file_control::type_combo:
            if (code == CBN_SELCHANGE) {
                choose_type(dialog, state, static_cast<int32_t>(send_dialog_item_message(dialog, id, CB_GETCURSEL)));
                notify_hook(dialog, state, CDN_TYPECHANGE);
            }
            return 1;
        case file_control::drive_combo:
            if (code == CBN_SELCHANGE) {
                const LResult index = send_dialog_item_message(dialog, id, CB_GETCURSEL);
                const auto letter = static_cast<char>(send_dialog_item_message(dialog, id, CB_GETITEMDATA, index));
                const Result<const os::Drive*> drive = os::ready_drive(letter);
                // The drive is asked first whether it is ready, and then its own current folder is
                // opened, not its root.
                if (!drive || !open_folder(dialog, state, os::current_folder_of(letter))) {
                    message_box(dialog, std::string("Drive ") + letter + ": is not ready.", window_text(dialog),
                                MB_OK | MB_ICONEXCLAMATION);
                    // The user's choice has already moved the combo box, so it is filled again to
                    // show the drive the dialog is still on.
                    fill_drives(dialog, state);
                }
            }
            return 1;
        default: return 0;
    }
}

}  // namespace

std::vector<FileType> file_types_of(std::string_view filter) {
    // The parts end with NULs, or with the text's last character when it is a separator such as '|'.
    char separator = '|';
    // A NUL anywhere settles the separator. Otherwise the last character decides: "Text#*.txt#" is
    // split at '#', while "Text|*.txt" ends in a letter and keeps '|'.
    if (filter.find('\0') != std::string_view::npos) {
        separator = '\0';
    } else if (!filter.empty() && !std::isalnum(static_cast<unsigned char>(filter.back())) && filter.back() != '*' &&
               filter.back() != ')') {
        separator = filter.back();
    }
    std::vector<FileType> types;
    size_t start = 0;
    std::vector<std::string> parts;
    // Empty parts in the middle are kept, because dropping one would shift descriptions against
    // patterns. A separator at the very end adds no part.
    while (start < filter.size()) {
        const size_t end = filter.find(separator, start);
        parts.emplace_back(filter.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Parts are taken in pairs of description and patterns. A last part without a partner is left
    // out, and a pair of empty ones ends the list.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break;
        types.push_back({parts[i], parts[i + 1]});
    }
    return types;
}

uint32_t file_dialog_error() { return last_error; }

bool open_file_name(OpenFileRequest& request) {
    last_error = 0;
    if (!dialogs_can_be_answered()) return false;  // nobody is there to choose: a cancel
    // The caller's own template is used only when the flag asks for it; without one the built-in
    // layout steps in.
    std::optional<DialogTemplate> layout = (request.flags & OFN_ENABLETEMPLATE) ? request.layout : std::nullopt;
    if (!layout) layout = find_dialog_template("open_file");
    if (!layout) {
        last_error = CDERR_FINDRESFAILURE;
        return false;
    }
    FileDialog state;
    state.request = &request;
    state.types = file_types_of(request.filter);
    // Has to be read before the dialog runs, since each folder opened in it becomes the process's
    // current one.
    state.start_folder = os::current_folder();
    state.explorer = (request.flags & OFN_EXPLORER) != 0;
    const bool hooked = (request.flags & OFN_ENABLEHOOK) && request.hook;
    const intptr_t result = dialog_box(
        *layout, request.owner,
        [&state, &request, hooked](WindowId dialog, MessageId message, WParam wparam, LParam lparam) -> LResult {
            if (message == WM_INITDIALOG) {
                // The controls are filled before the hook gets WM_INITDIALOG, so it finds them
                // ready and its own changes are not overwritten.
                initialise(dialog, state);
                if (hooked) {
                    request.hook(dialog, WM_INITDIALOG, wparam, reinterpret_cast<LParam>(&request));
                    notify_hook(dialog, state, CDN_INITDONE);
                }
                // The focus is set here, and the answer 0 keeps the dialog from putting it on its
                // first control.
                set_dialog_focus(dialog, dialog_item(dialog, file_control::name_edit));
                return 0;
            }
            // The old dialog's hook sees every message first; the explorer's sees only its notifications and the
            // commands of controls that are not the standard ones.
            const bool standard = message == WM_COMMAND &&
                                  (static_cast<uint16_t>(wparam) == IDOK || static_cast<uint16_t>(wparam) == IDCANCEL ||
                                   (static_cast<uint16_t>(wparam) >= 1088 && static_cast<uint16_t>(wparam) <= 1152));
            // Only IDOK, IDCANCEL and commands with ids from 1088 to 1152 are held back from an
            // explorer hook; other messages go to it first here. A nonzero answer ends the
            // handling.
            if (hooked && !(state.explorer && standard)) {
                if (const LResult handled = request.hook(dialog, message, wparam, lparam)) return handled;
                // The hook may have closed the dialog, and then nothing more may be done with it.
                if (!is_dialog(dialog)) return 1;
            }
            if (message == WM_COMMAND) return command(dialog, state, wparam);
            return 0;
        },
        reinterpret_cast<LParam>(&request));
    if (result < 0) {
        last_error = CDERR_DIALOGFAILURE;
        return false;
    }
    // Done after a cancel as well as after a choice, because moving about changes the process's
    // folder either way.
    if ((request.flags & OFN_NOCHANGEDIR) && !state.start_folder.empty())
        (void)os::set_current_folder(state.start_folder);
    // The dialog's own result is not enough: a hook can end it with IDOK without a name having
    // passed accept.
    return state.chosen;
}

}  // namespace qs::ui
