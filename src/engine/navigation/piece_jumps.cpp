/*
 * Replaces the running piece with another and keeps what is needed to come back. A posted request
 * waits in pending until the kernel calls back, and then runs as a jump or a resume. Those two and
 * the return to a caller meet in jmp_crs_jump_to_piece, which collects the carried variables and
 * the return point before the old piece closes. The jump leaves the jump stack to its callers: a
 * jump with return pushes after success, a return pops first and pushes back on failure, and a
 * resume swaps in a whole stack. Until jmp_set_shell has lent its hooks, a jump returns false.
 */
#include "engine/navigation/piece_jumps.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/presentation_state.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/carried_variables.h"
#include "engine/navigation/jump_alerts.h"
#include "engine/navigation/jump_stack.h"
#include "engine/session/session.h"
#include "engine/session/user_records.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/named_files.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/string_table.h"
#include "foundation/store/record_errors.h"
#include "foundation/store/record_files.h"
#include "foundation/store/store_locator.h"
#include "presentation/transitions/transitions.h"
#include "presentation/windows/file_dialogs.h"

namespace qs {

namespace {

namespace request_tag {
inline constexpr uint16_t target = 1;
inline constexpr uint16_t records = 2;
inline constexpr uint16_t names = 3;
inline constexpr uint16_t with_return = 4;
}  // namespace request_tag

constexpr std::string_view program_extension = "EXE";
constexpr WorldNumber piece_world = 1;

PieceShell shell;

// The work of the one request that the kernel holds; a second is dropped with the kernel's.
struct PendingWork {
    Bytes jump;
    FileSpec resume_file;
};
PendingWork pending;

// An unset hook counts as no running piece, so callers need only one null test. The pointer comes
// from the shell; whatever must outlast close_piece is copied first.
const FileSpec* running_piece() { return shell.piece ? shell.piece() : nullptr; }
const FileSpec* running_records() { return shell.records ? shell.records() : nullptr; }

// A store that lives only in memory is saved nowhere unless a jump writes it out.
bool store_is_detached() { return ex_rec_store_open() && rm_get_file_handle(records_slot).handle == 0; }

bool piece_resumes() { return nd_get_property(icon_id(piece_world, icon_number::root), selector::piece::resumes) != 0; }

FileSpec copy_of(const FileSpec& spec) {
    FileSpec copy;
    copy.CopyFrom(spec);
    return copy;
}

// The item's offset counts from the start of the whole group, so the reference is cut out of the
// group itself. A missing item and an unreadable reference may both give none.
std::optional<FileSpec> read_reference(ByteSpan group, uint16_t tag) {
    const std::optional<GroupItem> item = mg_find(group, tag);
    if (!item) return std::nullopt;
    return jmp_read_reference(group.subspan(item->data_offset(), item->length));
}

// The file in the folder of `location`, under the name of `named` and the extension.
std::optional<FileSpec> beside(const FileSpec& location, const FileSpec& named, std::string_view extension) {
    // Only the folder of the location survives. With a location REC/old.x, a named file
    // LIB/intro.y and the extension Z, the result is intro with extension Z in REC.
    FileSpec file = copy_of(location);
    const Result<std::string> base = named.GetBaseName();
    if (!base || failed(file.SetName(*base)) || failed(file.SetExtension(extension))) return std::nullopt;
    return file;
}

// An offset of 0 is taken as no piece, so an ordinary program that happens to share the target's
// name is not opened.
bool carries_appended_piece(const FileSpec& program) { return fs_exists(program) && rm_get_stamp_offset(program) != 0; }

// The target as given, else under the player's extension, else a program file that carries a piece.
bool locate(FileSpec& target, bool search) {
    if (fs_exists(target)) return true;
    // The trials work on a copy, and the target changes only when a file is found. After a failed
    // search it still holds the name that the dialog shows as missing.
    FileSpec candidate = copy_of(target);
    if (!failed(candidate.SetExtension(res_string(packaged_piece_extension_string))) && fs_exists(candidate)) {
        target = std::move(candidate);
        return true;
    }
    // Without the search the packaged extension has still been tried; only the program file is
    // left out.
    if (!search) return false;
    candidate = copy_of(target);
    if (!failed(candidate.SetExtension(program_extension)) && carries_appended_piece(candidate)) {
        target = std::move(candidate);
        return true;
    }
    return false;
}

// Lets the user look for the piece; none when the dialog is cancelled.
std::optional<FileSpec> ask_for_piece(const FileSpec& missing) {
    FileDialogRequest request;
    request.title_number = file_title::where_is;
    request.filter_number = file_types::pieces;
    request.initial_name = missing.GetText();
    return dlg_open_file_for(request, missing.GetName().value_or(std::string{}));
}

// The jump flags and the open flags number force_resume differently (0x2 and 0x1), so they must be
// translated, not passed on. Jump flags 0xB give 0x7; jump flags 0 give 0x6, as a jump always sets
// by_jump and skip_resume_icon.
uint32_t open_flags(uint32_t jump_flags) {
    return piece_open::by_jump | piece_open::skip_resume_icon |
           ((jump_flags & jump_flag::force_resume) != 0 ? piece_open::force_resume : 0);
}

// The target runs: it takes the carried variables and learns that it was entered by a jump.
void entered(CarriedVariables& carried) {
    // The carried values go in before the broadcast and the resume icon, so whatever runs there
    // already finds them.
    jmp_assign_carried(carried);
    ex_module_broadcast(ModuleCode::window_first_shown);
    ex_wind_invalidate();
    ex_kernel_run_resume_icon();
}

// Opens the target in place of the running piece; on a records-format failure the user may choose another file.
// Any other failure (or a cancel) brings the previous piece back with its old records.
bool open_target(const FileSpec& target, const FileSpec& records, uint32_t flags, const PieceReturnPoint& previous,
                 CarriedVariables& carried) {
    // From here the old piece can come back only through the copies in previous.
    shell.close_piece();
    Error error = shell.open_piece(target, &records, open_flags(flags));
    // The chosen file may be damaged too, so the question repeats until a piece opens, another
    // error comes up or the user cancels.
    while (error == record_error::damaged) {
        const std::optional<FileSpec> chosen = ask_for_piece(target);
        if (!chosen) break;
        // The records file takes its name from the piece chosen, not from the first target, but
        // stays in the same folder.
        const std::optional<FileSpec> chosen_records = beside(records, *chosen, res_string(records_extension_string));
        if (!chosen_records) break;
        error = shell.open_piece(*chosen, &*chosen_records, open_flags(flags));
    }
    // After a break the error is still damaged, so a cancel takes the same way back as any other
    // failure.
    if (!failed(error)) {
        entered(carried);
        return true;
    }
    (void)shell.open_piece(previous.piece, &previous.records, piece_open::force_resume | piece_open::by_jump);
    return false;
}

void run_pending_jump(uint32_t) {
    // The slot is emptied before the work starts, so a request posted while the jump runs is
    // neither overwritten nor run twice.
    const Bytes stored = std::exchange(pending.jump, Bytes{});
    jmp_crs_run_jump(stored);
}

void run_pending_resume(uint32_t) {
    const FileSpec file = std::exchange(pending.resume_file, FileSpec{});
    jmp_crs_run_resume(file);
}

}  // namespace

void jmp_set_shell(PieceShell hooks) { shell = std::move(hooks); }

const FileSpec* jmp_running_records() { return running_records(); }

// A return of false before open_target leaves the running piece open; a failure inside it closes
// that piece and then asks the shell to open it again. The return point is handed out only on
// success.
bool jmp_crs_jump_to_piece(const FileSpec& target_given, const FileSpec& records_location,
                           const std::optional<std::string>& names, uint32_t flags, PieceReturnPoint* previous_out) {
    const FileSpec* piece = running_piece();
    if (piece == nullptr || !shell.open_piece || !shell.close_piece || !shell.file_closing) return false;
    // Collected ahead of the restart and the closing, so neither can change the values carried
    // over.
    std::optional<CarriedVariables> carried = jmp_collect_carried(names);
    if (!carried) {
        jmp_alert(JumpCancel::no_memory_for_variables);
        return false;
    }
    if ((flags & jump_flag::restart_first) != 0) ex_restart();
    ex_wind_update(false);
    PieceReturnPoint previous;
    previous.piece = copy_of(*piece);
    const FileSpec* records = running_records();
    const bool detached = store_is_detached();
    // A session that lives in memory is written beside the jump's records, where the return finds it.
    if (records != nullptr && !detached) {
        previous.records = copy_of(*records);
    } else if (std::optional<FileSpec> saved = beside(records_location, *piece, res_string(records_extension_string))) {
        // With the jump's records in REC and a running piece A, the return point names A in REC
        // with the records extension.
        previous.records = std::move(*saved);
    }
    const bool with_return = (flags & jump_flag::with_return) != 0;
    if (!shell.file_closing(with_return)) return false;
    // Comes after file_closing has saved the session, so the copy holds the state to return to. A
    // failed write gives up the jump while the old piece is still open.
    if (with_return && detached && shell.save_records_copy) {
        if (failed(shell.save_records_copy(previous.records))) return false;
    }

    FileSpec target = copy_of(target_given);
    // A bare file name is looked for in the running piece's own folder.
    if (!target.HasFolder()) {
        if (const Result<std::string> folder = previous.piece.GetFolder()) (void)target.SetFolder(*folder);
    }
    const bool search = (flags & jump_flag::no_search) == 0;
    // With no_search no dialog appears and a missing target goes on as it stands; when the shell
    // cannot open it, open_target brings the old piece back.
    if (!locate(target, search) && search) {
        std::optional<FileSpec> chosen = ask_for_piece(target);
        if (!chosen) return false;
        target = std::move(*chosen);
    }
    // Worked out only now, because the search or the dialog may have changed the target and with
    // it the base name.
    const std::optional<FileSpec> target_records =
        beside(records_location, target, res_string(records_extension_string));
    if (!target_records) return false;
    if (!open_target(target, *target_records, flags, previous, *carried)) return false;
    // The return point is moved out last, since open_target needs it whole to bring the old piece
    // back.
    if (previous_out != nullptr) {
        previous_out->piece = std::move(previous.piece);
        previous_out->records = std::move(previous.records);
    }
    return true;
}

namespace {

// What the carried record keeps of a plug-in transition's identifier and name.
constexpr size_t carried_identifier_length = 32;
constexpr size_t carried_name_length = 63;

// A text item of the root, cut at its end or at the length the carried record keeps.
std::string root_text(IconId root, PropertyTag tag, size_t length) {
    const PropertyAccess item = nd_lock_prop(root, tag);
    if (!item) return {};
    const ByteSpan bytes = item.data();
    const std::string text(bytes.begin(), bytes.end());
    // Without a terminator find gives npos and the length decides: 40 bytes with a length of 32
    // keep 32. A terminator at position 3 keeps 3.
    return text.substr(0, std::min(text.find('\0'), length));
}

// The running piece's exit transition, written into the record that the jump carries to the next piece: a plug-in's
// identifier, name and settings with it, and the root's duration and smoothness.
TransitionCode carry_exit_transition() {
    const IconId root = nd_running_root();
    if (root == 0) return transition_code::plain;
    const TransitionCode code = trn_icon_code(root, TransitionUse::showing);
    CurrentTransition& carried = trn_current();
    // Cleared first, so no identifier, name or settings of an earlier plug-in stay behind when
    // this exit transition is a built-in one.
    carried = CurrentTransition{};
    if (code == transition_code::first_plugin) {
        carried.identifier = root_text(root, tag::piece::exit_transition_id, carried_identifier_length);
        carried.display_name = root_text(root, tag::piece::exit_transition_name, carried_name_length);
        if (const PropertyAccess settings = nd_lock_prop(root, tag::piece::exit_transition_settings)) {
            carried.settings.assign(settings.data().begin(), settings.data().end());
        }
    }
    TransitionParams params;
    (void)trn_get_params(root, TransitionUse::showing, params);
    carried.duration_ms = params.duration_ms;
    carried.smoothness = params.smoothness;
    carried.pending = true;
    return code;
}

}  // namespace

// True says only that an entry was popped. It also comes back after a failed jump, with the entry
// pushed again, so it does not prove that the caller's piece runs.
bool jmp_crs_return_from_piece(bool restart) {
    std::optional<JumpStackEntry> top = jmp_stk_pop();
    if (!top) return false;
    std::optional<FileSpec> resume_file;
    // The name is taken before the jump, because afterwards the running records are those of the
    // piece returned to.
    if (const FileSpec* records = running_records()) {
        resume_file = copy_of(*records);
        if (failed(jmp_crs_resume_name(*resume_file))) resume_file.reset();
    }
    // Must come before the jump, while the root is still that of the piece being left.
    const TransitionCode exit_code = carry_exit_transition();
    // With restart the flags are 0xB. The with_return flag stays out, as going back must not save
    // the piece left for another return.
    const uint32_t flags = (restart ? jump_flag::restart_first : 0) | jump_flag::force_resume | jump_flag::no_search;
    if (jmp_crs_jump_to_piece(top->piece, top->records, top->names, flags)) {
        // The piece left shows its exit transition as the one returned to first appears.
        ex_wind_reset_effect();
        ex_wind_set_effect_code(exit_code);
        if (resume_file) (void)fs_delete(*resume_file);
    } else {
        (void)jmp_stk_push(top->piece, top->records, top->names);
    }
    return true;
}

void jmp_crs_save_resume() {
    const FileSpec* piece = running_piece();
    const FileSpec* records = running_records();
    if (piece == nullptr || records == nullptr) return;
    FileSpec resume_file = copy_of(*records);
    if (failed(jmp_crs_resume_name(resume_file))) return;
    // Without callers and without the resume option there is nothing to pick up, so a file from an
    // earlier run must go or it would be resumed later.
    if (jmp_stk_is_empty() && !piece_resumes()) {
        (void)fs_delete(resume_file);
        return;
    }
    // The running piece goes on top because jmp_crs_run_resume opens the last entry. The entry is
    // not taken off the live stack again here.
    if (!jmp_stk_push(*piece, *records, std::nullopt)) return;
    (void)jmp_stk_save_file(resume_file);
}

std::optional<Bytes> PieceJumpRequest::encode() const {
    const Bytes target_bytes = jmp_stored_reference(target);
    const Bytes records_bytes = jmp_stored_reference(records);
    // An empty result means that the reference could not be stored, and a jump needs both.
    if (target_bytes.empty() || records_bytes.empty()) return std::nullopt;
    ByteWriter out;
    mg_write_item(out, request_tag::target, target_bytes);
    mg_write_item(out, request_tag::records, records_bytes);
    // An empty list is left out like a missing one, so both decode to none.
    if (names && !names->empty()) {
        Bytes text(names->begin(), names->end());
        text.push_back(0);
        // The limit counts the closing zero, so the names themselves may fill at most mg_max_item
        // - 1 bytes.
        if (text.size() > mg_max_item) return std::nullopt;
        mg_write_item(out, request_tag::names, text);
    }
    ByteWriter flag;
    flag.i32(with_return ? 1 : 0);
    mg_write_item(out, request_tag::with_return, flag.view());
    mg_write_end(out);
    return out.take();
}

std::optional<PieceJumpRequest> PieceJumpRequest::decode(ByteSpan stored) {
    std::optional<FileSpec> target = read_reference(stored, request_tag::target);
    std::optional<FileSpec> records = read_reference(stored, request_tag::records);
    if (!target || !records) return std::nullopt;
    PieceJumpRequest request;
    request.target = std::move(*target);
    request.records = std::move(*records);
    // The flag is read as four bytes; a missing or shorter item leaves with_return false instead
    // of reading past its end.
    if (const std::optional<GroupItem> item = mg_find(stored, request_tag::with_return); item && item->length >= 4) {
        ByteReader in{stored.subspan(item->data_offset(), item->length)};
        request.with_return = in.i32() != 0;
    }
    if (const std::optional<GroupItem> item = mg_find(stored, request_tag::names)) {
        std::string text(stored.begin() + static_cast<ptrdiff_t>(item->data_offset()),
                         stored.begin() + static_cast<ptrdiff_t>(item->data_offset() + item->length));
        if (const size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
        request.names = std::move(text);
    }
    return request;
}

void jmp_crs_request_jump(const PieceJumpRequest& request) {
    // The first request wins. Leaving before pending is touched keeps the stored work matched to
    // the callback that the kernel already holds.
    if (ex_kernel_request_pending()) return;
    std::optional<Bytes> stored = request.encode();
    if (!stored) {
        jmp_alert(JumpCancel::no_memory_to_jump);
        return;
    }
    pending.jump = std::move(*stored);
    ex_kernel_request({.kind = KernelRequestKind::callback, .callback = run_pending_jump});
}

void jmp_crs_request_resume(const FileSpec& records) {
    if (ex_kernel_request_pending()) return;
    FileSpec file = copy_of(records);
    if (failed(jmp_crs_resume_name(file))) return;
    pending.resume_file = std::move(file);
    ex_kernel_request({.kind = KernelRequestKind::callback, .callback = run_pending_resume});
}

void jmp_crs_run_jump(ByteSpan stored) {
    const std::optional<PieceJumpRequest> request = PieceJumpRequest::decode(stored);
    if (!request) {
        jmp_alert(JumpCancel::no_memory_to_jump);
        return;
    }
    PieceReturnPoint previous;
    const uint32_t flags = request->with_return ? jump_flag::with_return : 0;
    if (!jmp_crs_jump_to_piece(request->target, request->records, request->names, flags, &previous)) return;
    // Pushed only once the target runs, so a failed jump leaves no false caller on the stack. The
    // same names go along and are carried again on the return.
    if (request->with_return) (void)jmp_stk_push(previous.piece, previous.records, request->names);
}

void jmp_crs_run_resume(const FileSpec& resume_file) {
    std::optional<JumpStack> loaded = jmp_stk_read_file(resume_file);
    if (!loaded || loaded->entries.empty()) return;
    // The last entry is the piece to open and the rest become its callers: from A, B, C, piece C
    // opens and A, B stay on the stack.
    JumpStackEntry top = std::move(loaded->entries.back());
    loaded->entries.pop_back();
    // The stack held before comes back when the jump fails, and so does the file.
    JumpStack before = jmp_stk_current();
    // Replaced before the jump, so the piece finds its callers on the stack from the moment it
    // opens.
    jmp_stk_replace(std::move(*loaded));
    if (jmp_crs_jump_to_piece(top.piece, top.records, top.names, jump_flag::no_search)) {
        (void)fs_delete(resume_file);
    } else {
        jmp_stk_replace(std::move(before));
    }
}

}  // namespace qs
