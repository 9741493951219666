/*
 * Resolves file names against the running piece and supplies the hooks that open libraries. One
 * hook decodes a stored reference, looks the file up with opn_find_file and opens it; the other
 * asks the user for the file until a choice opens or the dialog is cancelled, then stores a new
 * reference in the entry. Both open through open_library_store, so the same checks apply to
 * either. The piece is looked up again on each search, and without one the search path is empty.
 */
#include "app/library_files.h"

#include <string>

#include "app/piece_files.h"
#include "foundation/files/file_places.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/named_files.h"
#include "foundation/files/settings.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/messages/alert_template.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/error_text.h"
#include "foundation/store/record_files.h"
#include "foundation/store/record_format.h"
#include "foundation/store/store_locator.h"
#include "language/variable_store.h"
#include "platform/os/scope.h"
#include "platform/ui/dialogs.h"
#include "presentation/windows/file_dialogs.h"

namespace qs {

namespace {

constexpr int32_t cannot_open_subtext = 1;
constexpr size_t search_path_size = 30000;

// Null when no world is open, even if the record still holds a piece. The record keeps ownership,
// so the pointer is for immediate use.
const FileSpec* running_piece() {
    const CurrentFileState& record = app_current_file();
    return record.world_slot != 0 ? record.piece.get() : nullptr;
}

// Empty lists add no separator: "A", "" and "B" appended in turn give "A;B".
void append_folders(std::string& path, std::string_view folders) {
    if (folders.empty()) return;
    if (!path.empty()) path += ';';
    path += folders;
}

// Opens the file read-only as a library store in the slot.
Error open_library_store(FileSpec& file, WorldNumber slot) {
    // Checked first, so that a missing file is reported as such and not as a sharing or store
    // error.
    if (!fs_exists(file)) return Error::file_not_found;
    if (const Error error = fs_in_use_elsewhere(file, FileIntent::read); failed(error)) return error;
    return rm_open_file({.file = &file,
                         .slot = slot,
                         .options = rm_option::player_store,
                         .locator = rm_check_signature,
                         .type_code = store_type::library});
}

Error open_library_file(WorldNumber slot, ByteSpan file_reference) {
    FileRefSet set;
    if (const Error error = set.Read(file_reference); failed(error)) return error;
    FileSpec file;
    bool converted = false;
    if (const Error error = file.SetFromRefSet(set, converted); failed(error)) return error;
    std::optional<FileSpec> found;
    if (!opn_find_file(file, found)) return Error::file_not_found;
    // An empty `found` after success means that `file` itself was changed to the right folder.
    return open_library_store(found ? *found : file, slot);
}

// True means that the store is open in the slot and the entry has a new reference. On false the
// entry is unchanged.
bool find_library(WorldNumber slot, LibraryEntry& entry) {
    const std::string name = lib_get_file_name(entry.number);
    FileDialogRequest request;
    request.layout = file_layout::library;
    request.title_number = file_title::find_library;
    request.filter_number = file_types::libraries;
    request.folder_kind = FolderKind::libraries;
    // The layout's question names the library.
    request.hook = [&name](WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
        if (message == ui::WM_INITDIALOG) {
            const std::string question = ui::dialog_item_text(window, file_layout::question_text);
            // The name is spliced in, not formatted, so a percent sign in it does no harm. In
            // "Find %s:" the mark is at 5, and the name "Tools" gives "Find Tools:". A question
            // without the mark stays as it is.
            if (const size_t at = question.find("%s"); at != std::string::npos) {
                (void)ui::set_dialog_item_text(window, file_layout::question_text,
                                               question.substr(0, at) + name + question.substr(at + 2));
            }
        }
        // The standard hook still gets each message, WM_INITDIALOG included.
        return dlg_file_hook_proc(window, message, wparam, lparam);
    };
    for (;;) {
        std::optional<FileSpec> found = dlg_open_file(request);
        if (!found) return false;
        FileSpec& chosen = *found;
        // Opening comes before the reference is made, so a file that cannot be opened never gets
        // into the entry; the user is told why and asked again.
        const Error error = open_library_store(chosen, slot);
        if (!failed(error)) {
            FileRefSet set;
            // The store is already open at this point and must be closed before reporting failure,
            // or the slot would stay occupied.
            if (failed(set.SetFromSpec(chosen))) {
                (void)rm_close_file(slot);
                return false;
            }
            ByteWriter out;
            set.Write(out);
            entry.file_reference = out.take();
            return true;
        }
        const std::string why = err_os_text(static_cast<int32_t>(error));
        (void)msg_alert(alert::file_problem, cannot_open_subtext, chosen.GetText().c_str(), why.c_str());
    }
}

}  // namespace

std::string opn_search_path() {
    std::string path;
    const CurrentFileState& record = app_current_file();
    if (record.world_slot == 0 || !record.piece) return path;
    {
        // The inner block ends the property access before the settings are read.
        const PropertyAccess item =
            nd_lock_prop(icon_id(record.world_slot, icon_number::root), tag::piece::search_path);
        std::string own;
        // The text ends at the first zero byte or at the end of the data, so a missing terminator
        // does no harm.
        for (const uint8_t byte : item.data()) {
            if (byte == 0) break;
            own.push_back(static_cast<char>(byte));
        }
        append_folders(path, own);
    }
    const auto name = record.piece->GetName();
    const PieceSearchPaths settings = ini_search_paths(name ? *name : std::string{});
    append_folders(path, settings.piece);
    append_folders(path, settings.directory);
    // The cut takes from the end, so the piece's own folders, which come first, are the last to be
    // lost.
    if (path.size() > search_path_size) path.resize(search_path_size);
    return path;
}

bool opn_find_file(FileSpec& file, std::optional<FileSpec>& found) {
    found.reset();
    const FileSpec* piece = running_piece();
    FileSpec current;
    const bool had_current = !failed(fs_get_current_folder(0, current));
    // Puts the current folder back on every return below, but only if it could be read; otherwise
    // there is nothing to go back to.
    const ScopeExit restore{[&] {
        if (had_current) (void)fs_set_current_folder(current);
    }};
    // The piece's folder stays current for the whole search, including the last check of the file
    // as named. If it cannot be set, the search goes on regardless.
    if (piece != nullptr) (void)fs_set_current_folder(*piece);

    found = fs_search_folders(file, opn_search_path(), piece);
    if (found) return true;
    // Skipped when the file already names the piece's folder, as the last check below covers that
    // place.
    if (piece != nullptr && !file.SameFolder(piece)) {
        // The folder is tried on a copy, so `file` keeps its own folder unless the file really
        // exists beside the piece.
        FileSpec beside;
        beside.CopyFrom(file);
        if (auto folder = piece->GetFolder(); folder && !failed(beside.SetFolder(*folder)) && fs_exists(beside)) {
            (void)file.SetFolder(*folder);
            // The one success that leaves `found` empty; callers must then use `file`.
            return true;
        }
    }
    found = fs_locate_file(file, piece);
    if (found) return true;
    if (!fs_exists(file)) return false;
    found.emplace();
    found->CopyFrom(file);
    return true;
}

// None of the hooks captures anything, so nothing here has to outlive the call.
void app_install_library_hooks() {
    lib_set_hooks({
        .open_file = open_library_file,
        .find_library = find_library,
        .drop_variables =
            [](WorldNumber slot) { var_drop_file_refs(icon_id(slot, icon_number::root), variable_id::none); },
    });
}

}  // namespace qs
