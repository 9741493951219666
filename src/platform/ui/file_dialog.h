// The open-file dialog: the caller's file types, an initial folder and name, a title, flags, a hook procedure that
// sees the dialog's messages first, and a layout of the caller's with the standard control ids. It lists folders,
// files and drives through the Windows-path file layer and answers the full path of an existing file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/dialogs.h"

namespace qs::ui {

using OpenFileFlags = uint32_t;

inline constexpr OpenFileFlags OFN_READONLY = 0x00000001;
inline constexpr OpenFileFlags OFN_HIDEREADONLY = 0x00000004;
inline constexpr OpenFileFlags OFN_NOCHANGEDIR = 0x00000008;
inline constexpr OpenFileFlags OFN_SHOWHELP = 0x00000010;
inline constexpr OpenFileFlags OFN_ENABLEHOOK = 0x00000020;
inline constexpr OpenFileFlags OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr OpenFileFlags OFN_NOVALIDATE = 0x00000100;
inline constexpr OpenFileFlags OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr OpenFileFlags OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr OpenFileFlags OFN_EXPLORER = 0x00080000;

// The standard controls, which hooks and layouts address by id.
namespace file_control {
inline constexpr int32_t folder_text = 1088;  // the current folder
inline constexpr int32_t file_list = 1120;
inline constexpr int32_t folder_list = 1121;
inline constexpr int32_t type_combo = 1136;
inline constexpr int32_t drive_combo = 1137;
inline constexpr int32_t help_button = 1038;
inline constexpr int32_t read_only_box = 1040;
inline constexpr int32_t name_edit = 1152;
}  // namespace file_control

// A folder list's notification when a folder is opened by a double click or Enter (with the old dialog's number).
inline constexpr uint16_t folder_changed_notification = 390;

// With OFN_EXPLORER the hook learns of the dialog's events through WM_NOTIFY, whose lParam points to this.
inline constexpr MessageId WM_NOTIFY = 0x004E;
inline constexpr int32_t CDN_INITDONE = -601;
inline constexpr int32_t CDN_SELCHANGE = -602;
inline constexpr int32_t CDN_FOLDERCHANGE = -603;
inline constexpr int32_t CDN_FILEOK = -606;  // a non-zero message result from the hook refuses the name
inline constexpr int32_t CDN_TYPECHANGE = -607;

struct OpenFileRequest;

struct FileNotify {
    WindowId from{};
    uint32_t id = 0;
    int32_t code = 0;
    OpenFileRequest* request = nullptr;
};

// The common dialog's failure codes (CommDlgExtendedError).
inline constexpr uint32_t CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr uint32_t CDERR_FINDRESFAILURE = 0x0006;
inline constexpr uint32_t FNERR_INVALIDFILENAME = 0x3002;

struct OpenFileRequest {
    WindowId owner{};
    // Pairs of a description and its patterns ("Pieces (*.qpp)|*.qpp|All files|*.*"), each part ended by the
    // text's last character when it is not a letter, or by NULs.
    std::string filter;
    int32_t filter_index = 1;  // 1-based; the type chosen comes back here
    std::string file_name;     // the name to start with; the full path chosen comes back here
    std::string initial_folder;
    std::string title;  // empty: "Open"
    std::string default_extension;
    OpenFileFlags flags = 0;
    // Called first with every message of the dialog when OFN_ENABLEHOOK is set; a non-zero answer means the hook
    // dealt with it. WM_INITDIALOG comes to it with a pointer to this request in its lParam.
    DialogProc hook;
    LParam custom_data = 0;
    // The layout used in place of the standard one with OFN_ENABLETEMPLATE; it holds the standard controls' ids.
    std::optional<DialogTemplate> layout;
    bool read_only = false;  // the Read Only box, coming back

    // The chosen file's name and extension within `file_name`.
    size_t file_offset = 0;
    size_t extension_offset = 0;
};

// GetOpenFileName: true when a file was chosen; false for a cancel (error 0) or a failure (file_dialog_error).
[[nodiscard]] bool open_file_name(OpenFileRequest& request);
uint32_t file_dialog_error();

// The file types of a filter: descriptions and their patterns, in order.
struct FileType {
    std::string description;
    std::string patterns;  // separated by ";"
};
std::vector<FileType> file_types_of(std::string_view filter);

}  // namespace qs::ui
