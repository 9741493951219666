#include "app/piece_opening.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "app/shutdown.h"
#include "engine/display/presentation_window.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/piece_jumps.h"
#include "engine/session/idle.h"
#include "engine/session/session.h"
#include "engine/session/user_records.h"
#include "foundation/files/file_errors.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_places.h"
#include "foundation/files/named_files.h"
#include "foundation/files/settings.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/alert_template.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/error_text.h"
#include "foundation/messages/wait_cursor.h"
#include "foundation/store/record_errors.h"
#include "foundation/store/record_files.h"
#include "foundation/store/record_format.h"
#include "foundation/store/store_locator.h"
#include "ole/ole_container.h"
#include "platform/os/codepage.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/windows.h"
#include "plugins/plugin_host.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"
#include "presentation/stage/stage_window.h"
#include "presentation/windows/file_dialogs.h"

namespace qs {

namespace {

// Names and titles are kept in buffers of these sizes, terminator included.
constexpr size_t message_name_size = 261;
constexpr size_t caption_size = 410;
constexpr size_t file_name_limit = 261;
// A world's records folder when the settings name none: a folder of its own under the Windows folder.

std::string cut(std::string text, size_t size) {
    if (size == 0) return {};
    if (text.size() >= size) text.resize(size - 1);
    return text;
}

std::string name_of(const FileSpec& spec) {
    auto name = spec.GetName();
    return name ? *name : spec.GetText();
}

void alert_cannot_open(std::string_view name, Error error) {
    const std::string file{name};
    const std::string why = err_os_text(static_cast<int32_t>(error));
    (void)msg_alert(alert::file_problem, alert::cannot_open_subtext, file.c_str(), why.c_str());
}

// The user-record file of a piece opened without one: the piece's name with its own extension, in the folder the
// settings name for records (the piece's own section first), else in the default folder under Windows.
std::unique_ptr<FileSpec> records_file_for(const FileSpec& piece) {
    auto base = piece.GetBaseName();
    if (!base) return nullptr;
    std::string folder = ini_records_location(*base);
    if (folder.empty()) {
        folder = os::windows_folder();
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        if (folder.size() + default_records_folder.size() < message_name_size) folder += default_records_folder;
    }
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    auto records = std::make_unique<FileSpec>();
    if (failed(records->SetPath(folder)) || failed(records->SetName(*base)) ||
        failed(records->SetExtension(res_string(records_extension_string)))) {
        return nullptr;
    }
    return records;
}

// A command-line piece as it is opened: long names, and a folder, which becomes the process's current one.
std::optional<FileSpec> command_line_piece(std::string_view command_line) {
    FileSpec piece;
    if (failed(piece.Parse(command_line))) return std::nullopt;
    piece.ToLongNames();
    if (!piece.HasFolder()) {
        if (failed(fs_get_current_folder(0, piece))) return std::nullopt;
    } else {
        (void)fs_set_current_folder(piece);
    }
    // Pieces are handed about under older names: a missing file is looked for under the player's own extension.
    if (piece.HasExtension() && fs_get_size_of(piece) < 0) {
        (void)piece.SetExtension(res_string(packaged_piece_extension_string));
    }
    return piece;
}

void report_missing_piece(const FileSpec& piece) {
    const auto file = os::resolve(piece.GetText());
    const std::string shown = file ? file->host : os::utf8_from_ansi(piece.GetText());
    std::fprintf(stderr, "quillscape: %s: there is no such piece\n", shown.c_str());
}

// Records that hold no session to resume: none there, none saved, or one saved with another build of the piece or
// damaged since. A session record that names a slot outside the table, or whose header has the wrong size, is damage
// too: refusing to open on it would lock the learner out of the piece for good.
bool holds_no_session(Error resumed) {
    return resumed == Error::path_not_found || resumed == session_error::size_mismatch ||
           resumed == session_error::no_session || resumed == session_error::bad_session;
}

// Resumes the learner's session from the records file, or begins a fresh one where none can be resumed; a piece
// that does not resume keeps its records in memory only.
Error start_session(const CurrentFileState& record, uint32_t flags) {
    if (!record.records) return ex_session_begin(nullptr);
    const Error resumed = ex_session_resume(*record.records, (flags & piece_open::force_resume) != 0);
    if (!failed(resumed)) return Error::none;
    if (!holds_no_session(resumed)) return resumed;
    (void)fs_delete(*record.records);
    return ex_session_begin(nd_piece_setting(selector::piece::resumes) ? record.records.get() : nullptr);
}

}  // namespace

void app_open_start_piece(std::string_view command_line) {
    if (auto program = fs_program_path(); program && rm_get_stamp_offset(*program) != 0) {
        if (failed(opn_open_piece(*program, nullptr, 0))) app_post_close();
        return;
    }
    if (!command_line.empty()) {
        if (auto piece = command_line_piece(command_line)) {
            if (opn_try_open(*piece)) return;
            // A missing piece has no alert, since the dialog offers another at once; but whoever named it should
            // learn why the dialog came instead.
            if (!fs_exists(*piece)) report_missing_piece(*piece);
        }
    }
    opn_open_dialog_loop();
}

Error opn_open_store(CurrentFileState& record, bool library, std::string_view name) {
    if (!fs_exists(*record.piece)) {
        app_close_file(record);
        return Error::file_not_found;
    }
    Error error = fs_in_use_elsewhere(*record.piece, FileIntent::read);
    if (!failed(error)) {
        error = rm_open_file({.file = record.piece.get(),
                              .slot = record.world_slot,
                              .options = rm_option::player_store,
                              .locator = rm_check_signature,
                              .type_code = library ? store_type::library : store_type::piece});
        // A store of the older format is not open: there is nothing of it to close.
        if (error == record_error::cross_platform_too_old) record.world_slot = 0;
    }
    if (!failed(error)) error = nd_world_open(record.world_slot);
    if (!failed(error)) return Error::none;
    const bool missing =
        error == Error::file_not_found || error == Error::path_not_found || error == file_error::volume_not_ready;
    if (!(library && missing)) alert_cannot_open(name, error);
    app_close_file(record);
    return error;
}

Error opn_open_piece(const FileSpec& piece, const FileSpec* records, uint32_t flags) {
    wc_begin();
    const ScopeExit arrow{[] { wc_end(); }};
    CurrentFileState& record = app_current_file();
    record.piece = std::make_unique<FileSpec>();
    record.piece->CopyFrom(piece);
    record.world_slot = running_piece_world;
    const std::string name = cut(name_of(piece), message_name_size);
    if (const Error error = opn_open_store(record, false, name); failed(error)) {
        record = CurrentFileState{};
        return error;
    }
    lib_open_world_libraries(running_piece_world, false, false);
    if (records != nullptr) {
        record.records = std::make_unique<FileSpec>();
        record.records->CopyFrom(*records);
    } else {
        record.records = records_file_for(*record.piece);
    }
    // A piece that asks for its embedded objects to run needs the support library; without it they show their
    // stored pictures. Its document is there before the session starts, so that objects the learner's records bring
    // back run as they ran when the piece closed.
    const WorldSlot* world = nd_world(record.world_slot);
    if (ole_start(world != nullptr && world->header.words[header_word::ole_data] != 0))
        (void)ole_create_document(opn_get_file_name(file_name_limit));
    if (const Error error = start_session(record, flags); failed(error)) {
        // What failed is the learner's records file, and the alert names it: the piece itself opened. A volume that
        // cannot say how much room it has is one whose folder cannot be reached; keeping quiet about it would leave
        // the learner at the open-file dialog with no word of why.
        const std::string records_name = record.records ? cut(record.records->GetText(), message_name_size) : name;
        ex_session_end();
        (void)ole_destroy_document();
        app_close_file(record);
        record = CurrentFileState{};
        alert_cannot_open(records_name, error == records_error::no_free_space_answer ? Error::path_not_found : error);
        return error;
    }
    app_start_quicktime();
    opn_show_piece_window(flags);
    // Plug-ins kept beside the piece are registered while it is open.
    bool registered = false;
    if (boa_register_piece_folder(registered) == PLG_OK && registered) boa_report_duplicates();
    // A palette saved for the piece before is not this piece's.
    clr_reset_saved_palette();
    if (nd_get_property(icon_id(record.world_slot, icon_number::root), selector::piece::title_bar) == 0) {
        wnd_show_caption(false);
    }
    if ((flags & piece_open::skip_resume_icon) == 0) ex_kernel_run_resume_icon();
    return Error::none;
}

bool opn_try_open(const FileSpec& piece) { return !failed(opn_open_piece(piece, nullptr, 0)); }

void opn_open_dialog_loop() {
    FileDialogRequest request;
    request.title_number = file_title::select_file;
    request.filter_number = file_types::pieces;
    request.folder_kind = FolderKind::courses;
    for (;;) {
        std::optional<FileSpec> chosen = dlg_open_file(request);
        if (!chosen) {
            app_post_close();
            return;
        }
        if (opn_try_open(*chosen)) return;
    }
}

void opn_show_piece_window(uint32_t) {
    const WindowId window = app_main_window();
    (void)ui::set_window_text(window, opn_get_piece_title(caption_size));
    if (window == WindowId::none) return;
    wnd_fit_to_stage(window);
    scr_attach_window(window);
    ex_set_presentation_window(window);
    dsp_set_back_color(clr_get_back_color());
    // The engine learns of the window as if it had just been made and shown.
    ui::LResult ignored = 0;
    (void)ex_w_window_message(window, ui::WM_CREATE, 0, 0, ignored);
    (void)ex_w_window_message(window, ui::WM_SHOWWINDOW, 1, 0, ignored);
}

std::string opn_get_file_name(size_t size) {
    const CurrentFileState& record = app_current_file();
    if (record.world_slot == 0 || nd_world_is_untitled(record.world_slot) || !record.piece) {
        return cut(std::string(res_string(untitled_string)), size);
    }
    return cut(name_of(*record.piece), size);
}

std::string opn_get_piece_title(size_t size) {
    const CurrentFileState& record = app_current_file();
    std::string title;
    if (record.world_slot != 0) {
        const PropertyAccess item = nd_lock_prop(icon_id(record.world_slot, icon_number::root), tag::piece::title);
        for (const uint8_t byte : item.data()) {
            if (byte == 0) break;
            title.push_back(static_cast<char>(byte));
        }
    }
    if (title.empty() && record.world_slot != 0 && !nd_world_is_untitled(record.world_slot)) {
        title = opn_get_file_name(size);
    }
    return cut(std::move(title), size);
}

}  // namespace qs
