// The player's open-file dialog over the system's: a title and file types by number, a default extension taken
// from the types and added to a typed name that has none, long names cut to the path limit, the folder last used
// for each kind of file remembered in the settings, and one behaviour on both shells for the callers' hooks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "foundation/files/file_spec.h"
#include "foundation/strings/formatted_output.h"
#include "platform/ui/dialogs.h"

namespace qs {

// Where the folder last used is remembered: the key of the settings' "Directory" section.
enum class FolderKind : int32_t { none = 0, courses = 1, packages = 2, libraries = 3, movies = 4, ole = 10 };

// The numbered titles (string 1264 + n) and file types (string 6764 + n) that callers ask for.
namespace file_title {
inline constexpr int32_t select_file = 1;
inline constexpr int32_t where_is = 2;
inline constexpr int32_t where_is_program = 3;
inline constexpr int32_t where_is_movie = 4;
inline constexpr int32_t find_library = 5;
inline constexpr int32_t where_is_piece = 25;
}  // namespace file_title
namespace file_types {
inline constexpr int32_t pieces = 1;
inline constexpr int32_t programs = 2;
inline constexpr int32_t runnable = 3;
inline constexpr int32_t libraries = 4;
inline constexpr int32_t all_available = 5;
inline constexpr int32_t all_files = 6;
inline constexpr int32_t libraries_of_code = 22;
inline constexpr int32_t pictures = 23;
}  // namespace file_types

// The dialog layouts: the standard one, and the one that asks for a library by name (its text 200 holds the
// question). On the newer shell a layout number n stands for n + 1000.
namespace file_layout {
inline constexpr int32_t standard = 0;
inline constexpr int32_t library = 1001;
inline constexpr int32_t question_text = 200;
}  // namespace file_layout

struct FileDialogRequest {
    int32_t layout = file_layout::standard;
    int32_t title_number = 0;  // 0: the title text
    std::optional<std::string> title_text;
    int32_t filter_number = 0;  // 0: the filter text
    std::string filter_text;
    std::optional<std::string> initial_name;
    // Sees the dialog's messages first, the commands of the older dialog on either shell, and passes what it leaves
    // alone to dlg_file_hook_proc; none: that one alone.
    ui::DialogProc hook;
    FolderKind folder_kind = FolderKind::none;
    intptr_t hook_data = 0;
};

// The file chosen, or nothing when the user cancelled or the dialog failed; `title_arguments` fill the title's
// "%s" and "%ls".
std::optional<FileSpec> dlg_open_file(const FileDialogRequest& request,
                                      std::span<const FormatArgument> title_arguments = {});
template <typename... Arguments>
std::optional<FileSpec> dlg_open_file_for(const FileDialogRequest& request, const Arguments&... arguments) {
    const FormatArgument list[] = {FormatArgument{arguments}..., FormatArgument{}};
    return dlg_open_file(request, std::span<const FormatArgument>{list, sizeof...(Arguments)});
}

// The request of the dialog being shown, for hooks; null when there is none.
const FileDialogRequest* dlg_current_file_request();

// The default hook: centres the dialog, adds the default extension to a name typed without one, cuts a name too long
// for its folder, and follows the chosen file type's extension.
ui::LResult dlg_file_hook_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam);

// The extension of a file type's first pattern ("*.exe;*.pif" gives "exe"; "*.*" and "*" give none), at most 3
// characters.
std::string dlg_pattern_extension(std::string_view patterns);

}  // namespace qs
