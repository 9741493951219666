// The open-file dialog as the player's callers see it: the request turned into the system's description, the
// outer hook that registers the dialog and gives the callers' hooks the older dialog's commands on either shell,
// the default hook, and the folder remembered for each kind of file.
#include "presentation/windows/file_dialogs.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_places.h"
#include "foundation/files/file_ref_functions.h"
#include "foundation/files/settings.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/error_text.h"
#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/ui/file_dialog.h"

namespace qs {

namespace {

constexpr uint16_t first_title_string = 1264;
constexpr uint16_t first_filter_string = 6764;
constexpr StringId folder_section{6796};
constexpr uint16_t first_folder_key = 6796;
// Folder kind 10 (the OLE support library's browse) has no key in the string table.
constexpr std::string_view ole_folder_key = "OLE";

constexpr size_t title_room = 64;
constexpr size_t filter_room = 256;
constexpr size_t name_room = 261;
constexpr size_t max_extension = 3;
// The path limit that a typed name is cut to, with its NUL, and the extension length assumed without one.
constexpr size_t path_limit = 259;
constexpr size_t assumed_extension = 4;
constexpr int32_t newer_shell_layouts = 1000;
constexpr int32_t standard_old_layout = 1000;
constexpr int32_t standard_new_layout = 2000;

// The notification of the name field's selection, as the older dialog sends it.
constexpr uint16_t name_selection_changed = 768;

constexpr AlertNumber file_dialog_failed{91};
constexpr AlertNumber name_too_long{239};
constexpr int32_t volume_subtext = 2;

// The dialog being shown; a hook may open another, which nests.
struct ShownDialog {
    const FileDialogRequest* request = nullptr;
    ui::OpenFileRequest* system = nullptr;
    std::vector<ui::FileType> types;
    bool explorer = false;
    std::string followed_folder;  // older shell: the folder the user moved to
};
std::vector<ShownDialog> shown;

std::string folder_key(FolderKind kind) {
    if (kind == FolderKind::ole) return std::string(ole_folder_key);
    return std::string(res_string(StringId{static_cast<uint16_t>(first_folder_key + static_cast<int32_t>(kind))}));
}

std::string remembered_folder(FolderKind kind) {
    return ini_get_string(res_string(folder_section), folder_key(kind), "", path_setting_size);
}

void remember_folder(FolderKind kind, const std::string& folder) {
    if (folder.empty()) return;
    FileSpec spec;
    if (failed(spec.SetFolder(folder))) return;
    std::array<char, path_setting_size> buffer{};
    if (failed(fsp_get_short_path(&spec, buffer))) return;
    const std::string short_form(buffer.data());
    if (!short_form.empty()) (void)ini_put_string(res_string(folder_section), folder_key(kind), short_form);
}

std::string current_folder() {
    FileSpec spec;
    if (failed(fs_get_current_folder(0, spec))) return {};
    return spec.GetFolder().value_or(std::string{});
}

std::string cut(std::string_view text, size_t room) { return std::string(text.substr(0, room - 1)); }

// The system's list of types: each occurrence of the text's last character ends a part.
std::optional<std::string> filter_of(const FileDialogRequest& request) {
    std::string text =
        request.filter_number != 0
            ? cut(res_string(StringId{static_cast<uint16_t>(first_filter_string + request.filter_number)}), filter_room)
            : request.filter_text;
    if (text.empty()) return text;
    const char separator = text.back();
    std::replace(text.begin(), text.end(), separator, '\0');
    return text;
}

std::string title_of(const FileDialogRequest& request, std::span<const FormatArgument> arguments) {
    std::string format;
    if (request.title_number != 0) {
        format =
            cut(res_string(StringId{static_cast<uint16_t>(first_title_string + request.title_number)}), title_room);
    } else if (request.title_text) {
        format = *request.title_text;
    } else {
        return {};
    }
    std::array<char, title_room> title{};
    vaprintf(title, format, arguments);
    return title.data();
}

int32_t layout_number(int32_t asked, bool newer_shell) {
    if (newer_shell) return asked == file_layout::standard ? standard_new_layout : asked + newer_shell_layouts;
    return asked == file_layout::standard ? standard_old_layout : asked;
}

// The layouts other than the standard one are compiled in; the standard one is the system's.
std::optional<ui::DialogTemplate> layout_of(int32_t number) {
    if (number == standard_old_layout || number == standard_new_layout) return std::nullopt;
    if (number == file_layout::library || number == file_layout::library + newer_shell_layouts)
        return ui::find_dialog_template("open_library");
    return std::nullopt;
}

ShownDialog* current() { return shown.empty() ? nullptr : &shown.back(); }

std::string type_extension(const ShownDialog& dialog, size_t index) {
    return index < dialog.types.size() ? dlg_pattern_extension(dialog.types[index].patterns) : std::string{};
}

size_t selected_type(WindowId window) {
    const ui::LResult index = ui::send_dialog_item_message(window, ui::file_control::type_combo, ui::CB_GETCURSEL);
    return index < 0 ? 0 : static_cast<size_t>(index);
}

// Older shell: a name that folder, name and extension would take past the path limit is cut before its extension.
// In a folder so deep that nothing of the name would be left, the name stays as typed and the open fails.
void cut_long_name(WindowId window) {
    std::string typed = ui::dialog_item_text(window, ui::file_control::name_edit).substr(0, name_room - 1);
    const size_t dot = typed.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string{} : typed.substr(dot);
    const size_t extension_length = dot == std::string::npos ? assumed_extension : extension.size();
    const size_t folder_length = current_folder().size();
    if (typed.size() + extension_length + folder_length <= path_limit) return;
    if (extension_length + folder_length >= path_limit - 1) return;
    const size_t room = path_limit - 1 - extension_length - folder_length;
    std::string name = typed.substr(0, dot == std::string::npos ? typed.size() : dot);
    if (name.size() <= room) return;
    name.resize(room);
    (void)ui::set_dialog_item_text(window, ui::file_control::name_edit, name + extension);
}

// With no default extension, the type after the chosen one gives it; false when it stays empty.
bool adopt_next_type_extension(WindowId window, ShownDialog& dialog) {
    if (!dialog.system->default_extension.empty()) return false;
    const size_t selected = selected_type(window);
    if (selected + 1 >= dialog.types.size()) return false;
    dialog.system->default_extension = type_extension(dialog, selected + 1);
    return !dialog.system->default_extension.empty();
}

// OK: a name typed without an extension takes the one adopted from the next type.
void add_default_extension(WindowId window, ShownDialog& dialog) {
    if (!adopt_next_type_extension(window, dialog)) return;
    std::string typed = ui::dialog_item_text(window, ui::file_control::name_edit);
    if (typed.empty()) return;
    const size_t slash = typed.rfind('\\');
    const std::string_view last = std::string_view(typed).substr(slash == std::string::npos ? 0 : slash + 1);
    if (last.find('.') != std::string_view::npos) return;
    typed += "." + dialog.system->default_extension;
    (void)ui::set_dialog_item_text(window, ui::file_control::name_edit, typed);
}

void centre_on_screen(WindowId window) {
    const Rect screen = ui::window_rect(ui::desktop_window());
    const Rect rect = ui::window_rect(window);
    const int32_t x = screen.left + (screen.width() - rect.width()) / 2;
    const int32_t y = screen.top + (screen.height() - rect.height()) / 2;
    (void)ui::set_window_pos(window, {}, Rect::at({x, y}, rect.size()),
                             ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

// The explorer's notifications as the older dialog's commands; nothing for those it has none for.
std::optional<std::pair<int32_t, uint16_t>> older_command(int32_t code) {
    switch (code) {
        case ui::CDN_TYPECHANGE: return std::pair{ui::file_control::type_combo, ui::CBN_SELCHANGE};
        case ui::CDN_FILEOK: return std::pair{ui::IDOK, uint16_t{0}};
        case ui::CDN_FOLDERCHANGE: return std::pair{ui::file_control::folder_list, ui::folder_changed_notification};
        case ui::CDN_SELCHANGE: return std::pair{ui::file_control::name_edit, name_selection_changed};
        default: return std::nullopt;
    }
}

ui::LResult call_hook(const FileDialogRequest& request, WindowId window, ui::MessageId message, ui::WParam wparam,
                      ui::LParam lparam) {
    if (request.hook) return request.hook(window, message, wparam, lparam);
    return dlg_file_hook_proc(window, message, wparam, lparam);
}

ui::LResult outer_hook(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    ShownDialog* dialog = current();
    if (!dialog) return 0;
    const FileDialogRequest& request = *dialog->request;
    if (message == ui::WM_INITDIALOG) {
        // The window table keeps the title's number as the entry's data.
        wnd_register(window, WindowKind::file_dialog,
                     reinterpret_cast<void*>(static_cast<intptr_t>(request.title_number)));
    } else if (message == ui::WM_NCDESTROY) {
        wnd_unregister(window);
    }
    if (dialog->explorer && message == ui::WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const ui::FileNotify*>(lparam);
        const auto command = notice ? older_command(notice->code) : std::nullopt;
        if (!command) return 0;
        return call_hook(request, window, ui::WM_COMMAND, ui::command_wparam(command->first, command->second),
                         static_cast<ui::LParam>(raw(window)));
    }
    const ui::LResult answer = call_hook(request, window, message, wparam, lparam);
    if (!dialog->explorer && message == ui::WM_COMMAND) {
        if (ShownDialog* still = current()) still->followed_folder = current_folder();
    }
    return answer;
}

}  // namespace

std::string dlg_pattern_extension(std::string_view patterns) {
    const std::string_view first = patterns.substr(0, patterns.find(';'));
    const size_t dot = first.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view extension = first.substr(dot + 1);
    if (extension.empty() || extension.front() == '*' || extension.front() == '?') return {};
    return std::string(extension.substr(0, max_extension));
}

const FileDialogRequest* dlg_current_file_request() {
    const ShownDialog* dialog = current();
    return dialog ? dialog->request : nullptr;
}

ui::LResult dlg_file_hook_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam) {
    ShownDialog* dialog = current();
    if (!dialog) return 0;
    // The explorer tells of OK only once it has checked the name, so there the extension of the type after the
    // chosen one is adopted beforehand, for the system to add.
    if (message == ui::WM_INITDIALOG) {
        centre_on_screen(window);
        if (dialog->explorer) (void)adopt_next_type_extension(window, *dialog);
        return 1;
    }
    if (message != ui::WM_COMMAND) return 0;
    const auto id = static_cast<int32_t>(low_word(static_cast<uint32_t>(wparam)));
    const uint16_t code = high_word(static_cast<uint32_t>(wparam));
    if (id == ui::IDOK) {
        if (!dialog->explorer) {
            cut_long_name(window);
            add_default_extension(window, *dialog);
        }
    } else if (id == ui::file_control::type_combo && code == ui::CBN_SELCHANGE) {
        if (std::string extension = type_extension(*dialog, selected_type(window)); !extension.empty()) {
            dialog->system->default_extension = std::move(extension);
        } else if (dialog->explorer) {
            (void)adopt_next_type_extension(window, *dialog);
        }
    }
    return 0;
}

std::optional<FileSpec> dlg_open_file(const FileDialogRequest& request,
                                      std::span<const FormatArgument> title_arguments) {
    const std::optional<std::string> filter = filter_of(request);
    if (!filter) {
        (void)msg_alert(alert::dialog_problem, dialog_problem_subtext::setup_failed);
        return std::nullopt;
    }
    const bool newer_shell = ut_new_shell();
    ui::OpenFileRequest system;
    system.owner = wnd_main_window();
    system.filter = *filter;
    system.filter_index = 1;
    const std::vector<ui::FileType> types = ui::file_types_of(*filter);
    if (!types.empty()) system.default_extension = dlg_pattern_extension(types.front().patterns);
    system.title = title_of(request, title_arguments);
    system.file_name = cut(request.initial_name.value_or(std::string{}), name_room);
    if (request.folder_kind != FolderKind::none) system.initial_folder = remembered_folder(request.folder_kind);
    system.flags = ui::OFN_HIDEREADONLY | ui::OFN_ENABLEHOOK | ui::OFN_PATHMUSTEXIST | ui::OFN_FILEMUSTEXIST;
    if (newer_shell) system.flags |= ui::OFN_EXPLORER;
    system.layout = layout_of(layout_number(request.layout, newer_shell));
    if (system.layout) system.flags |= ui::OFN_ENABLETEMPLATE;
    system.hook = outer_hook;
    system.custom_data = request.hook_data;

    shown.push_back({&request, &system, types, newer_shell, current_folder()});
    std::optional<FileSpec> chosen;
    for (;;) {
        const bool picked = ui::open_file_name(system);
        if (!picked) {
            const uint32_t error = ui::file_dialog_error();
            if (error != 0 && !(ut_is_winnt() && error == ui::CDERR_DIALOGFAILURE))
                (void)msg_alert(file_dialog_failed, error);
        }
        // A dialog that nobody could answer was never shown, and moved nowhere.
        if (request.folder_kind != FolderKind::none && ui::dialogs_can_be_answered())
            remember_folder(request.folder_kind, newer_shell ? current_folder() : shown.back().followed_folder);
        if (!picked) break;
        FileSpec spec;
        (void)spec.SetPath(system.file_name);
        if (!fsp_name_fits_volume(&spec)) {
            (void)msg_alert(name_too_long, volume_subtext,
                            err_os_text(static_cast<int32_t>(file_error::name_invalid_on_volume)));
            continue;
        }
        chosen = std::move(spec);
        break;
    }
    shown.pop_back();
    return chosen;
}

}  // namespace qs
