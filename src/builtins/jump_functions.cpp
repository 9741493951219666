/*
 * Turns calls made in a calculation into requests to the navigation and quitting code, and runs
 * calculations held as text. Variants of a function share one helper and differ only in the flags
 * they hand it. The leaving helpers set the result to 0, check their arguments where they need to,
 * post a request and then call sf_stop_quietly. Eval and EvalAssign instead return to the
 * calculation that called them, leaving the outcome of the compile or run in two system variables.
 */
#include "builtins/jump_functions.h"

#include <optional>
#include <string>

#include "builtins/system_variables.h"
#include "engine/navigation/jump_alerts.h"
#include "engine/navigation/jump_out.h"
#include "engine/navigation/jump_stack.h"
#include "engine/navigation/piece_jumps.h"
#include "engine/session/quitting.h"
#include "foundation/files/named_files.h"
#include "language/parser.h"

namespace qs {

namespace {

// An argument that was not passed reads as empty text, so callers treat a missing argument and an
// empty one alike unless they also look at arguments.size().
std::string text_of(std::span<Value> arguments, size_t position) {
    return position < arguments.size() ? ev_value_text(arguments[position]) : std::string{};
}

// A records folder given as text: a folder even without its closing back-slash, its missing folders made.
std::optional<FileSpec> records_folder(std::string text) {
    if (text.empty()) return std::nullopt;
    // With the separator added, the last part of the path is taken as a folder and not as a file
    // name: C:\data becomes C:\data\.
    if (text.back() != '\\' && text.back() != '/') text.push_back('\\');
    FileSpec folder;
    if (failed(folder.SetPath(text))) {
        jmp_alert(JumpCancel::records_folder_offline);
        return std::nullopt;
    }
    // Asked before any folder is made, so that a drive that is not ready is reported as offline
    // and not as a folder that could not be made.
    if (!fs_volume_ready(folder)) {
        jmp_alert(JumpCancel::records_folder_offline);
        return std::nullopt;
    }
    if (failed(fs_make_folders(folder))) {
        jmp_alert(JumpCancel::records_folder_not_made);
        return std::nullopt;
    }
    return folder;
}

// Shared by JumpFile and JumpFileReturn. The early returns come before both the request and
// sf_stop_quietly, so a jump that is refused leaves the calculation to run on with a result of 0.
void jump_file(std::span<Value> arguments, Value& result, bool with_return) {
    result.set_int(0);
    PieceJumpRequest request;
    // The order of the tests matters: the path is read only once an argument is known to exist,
    // and HasName is asked only of a path that was accepted. A path that names just a folder is
    // refused here.
    if (arguments.empty() || failed(request.target.SetPath(text_of(arguments, 0))) || !request.target.HasName()) {
        jmp_alert(JumpCancel::no_file_name);
        return;
    }
    if (arguments.size() >= 3) {
        std::optional<FileSpec> folder = records_folder(text_of(arguments, 2));
        if (!folder) return;
        request.records.CopyFrom(*folder);
    } else if (const FileSpec* records = jmp_running_records()) {
        // Without a third argument the next piece keeps the running piece's records location; when
        // there is none, request.records stays as it was constructed.
        request.records.CopyFrom(*records);
    }
    request.with_return = with_return;
    if (arguments.size() >= 2) request.names = text_of(arguments, 1);
    jmp_crs_request_jump(request);
    sf_stop_quietly();
}

void sf_JumpFile(std::span<Value> arguments, Value& result) { jump_file(arguments, result, false); }
void sf_JumpFileReturn(std::span<Value> arguments, Value& result) { jump_file(arguments, result, true); }

// The records location that a RESUME file lies beside: the argument's, else the running piece's.
std::optional<FileSpec> resume_location(std::span<Value> arguments) {
    FileSpec location;
    if (const std::string given = text_of(arguments, 0); !given.empty()) {
        // A path that was given but cannot be read ends the search; it does not fall back on the
        // running piece's records.
        if (failed(location.SetPath(given))) return std::nullopt;
        return location;
    }
    const FileSpec* records = jmp_running_records();
    if (records == nullptr) return std::nullopt;
    location.CopyFrom(*records);
    return location;
}

void sf_ResumeFile(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (const std::optional<FileSpec> location = resume_location(arguments)) jmp_crs_request_resume(*location);
    sf_stop_quietly();
}

void sf_ResumeFileName(std::span<Value> arguments, Value& result) {
    std::optional<FileSpec> file = resume_location(arguments);
    // jmp_crs_resume_name works on the location in place, and the lookup below then uses the same
    // FileSpec. When there is no location, no name or no piece, the result stays as the caller
    // passed it in.
    if (!file || failed(jmp_crs_resume_name(*file))) return;
    const std::optional<FileSpec> piece = jmp_stk_peek_file(*file);
    if (piece) sf_set_text(result, piece->GetName().value_or(std::string{}));
}

// The option is checked against both ends before the cast, which relies on shut_down_machine being
// the last QuitKind. A missing argument counts as option 0.
QuitKind quit_kind(std::span<Value> arguments) {
    const int32_t option = sf_int_or(arguments, 0, 0);
    // An option the player does not know quits the player.
    if (option < 0 || option > static_cast<int32_t>(QuitKind::shut_down_machine)) return QuitKind::close;
    return static_cast<QuitKind>(option);
}

void sf_Quit(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    ex_request_quit(quit_kind(arguments), false);
    sf_stop_quietly();
}

void sf_QuitRestart(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    ex_request_quit(quit_kind(arguments), true);
    sf_stop_quietly();
}

// The three jumps out differ only in print and keep_running. Missing program or document arguments
// go into the request as empty text, with no check here.
void jump_out(std::span<Value> arguments, Value& result, bool print, bool keep_running) {
    result.set_int(0);
    // A third argument has no meaning.
    jmp_out_request({.program = text_of(arguments, 0),
                     .document = text_of(arguments, 1),
                     .print = print,
                     .keep_running = keep_running});
    sf_stop_quietly();
}

void sf_JumpOut(std::span<Value> arguments, Value& result) { jump_out(arguments, result, false, false); }
void sf_JumpOutReturn(std::span<Value> arguments, Value& result) { jump_out(arguments, result, false, true); }
void sf_JumpPrintReturn(std::span<Value> arguments, Value& result) { jump_out(arguments, result, true, true); }

// Writes the code and the message together, so a run that succeeds also replaces the message an
// earlier failure left behind.
void set_status(IconId icon, EvError code, const std::string& message) {
    sv_set_value(icon, sv_id(SysVar::eval_status), 0, Value::of_int(static_cast<int32_t>(code)));
    Value text;
    if (!ev_value_set_text(text, message)) ev_set_error(EvError::out_of_memory);
    sv_set_value(icon, sv_id(SysVar::eval_message), 0, text);
}

// Compiles the text, runs it, and records the outcome after either step. The result is cleared on
// failure and receives the value only on success.
void evaluate_text(std::span<Value> arguments, Value& result, bool allow_assignment) {
    const std::string source = text_of(arguments, 0);
    ScanOptions options;
    options.mode = ScanMode::expression;
    options.comments = CommentStyle::dashes;
    if (const std::string decimal = text_of(arguments, 1); !decimal.empty()) options.decimal = decimal.front();
    if (const std::string list = text_of(arguments, 2); !list.empty()) {
        options.list = list.front();
    } else if (options.decimal == ',') {
        // A comma cannot serve as both decimal sign and list separator. With ',' as the decimal
        // and no separator given, "1,5; 2,5" reads as two numbers; a third argument takes
        // precedence over this choice.
        options.list = ';';
    }
    const IconId icon = sfn_current_icon();
    const CompileResult code = ev_compile(icon, source, options);
    if (code.error != EvError::none) {
        // A compile error has a position and length to point at within the source; the error of a
        // run, below, has none, so it is given the whole text.
        set_status(icon, code.error, ev_error_text(code.error, source, code.error_position, code.error_length));
        result.clear();
        return;
    }
    Value value;
    // Compiling and running use the same icon, which is also the one the status is set for.
    // allow_assignment is the only difference between Eval and EvalAssign.
    const EvError error = ev_evaluate(icon, code.block, value, allow_assignment);
    set_status(icon, error, error == EvError::none ? std::string{} : ev_error_text(error, source, 0, source.size()));
    if (error != EvError::none) {
        result.clear();
        return;
    }
    result = std::move(value);
}

void sf_Eval(std::span<Value> arguments, Value& result) { evaluate_text(arguments, result, false); }
void sf_EvalAssign(std::span<Value> arguments, Value& result) { evaluate_text(arguments, result, true); }

constexpr SysFuncBinding jump_functions[] = {
    {"JumpFile", sf_JumpFile},
    {"JumpFileReturn", sf_JumpFileReturn},
    {"ResumeFile", sf_ResumeFile},
    {"ResumeFileName", sf_ResumeFileName},
    {"Quit", sf_Quit},
    {"QuitRestart", sf_QuitRestart},
    {"JumpOut", sf_JumpOut},
    {"JumpOutReturn", sf_JumpOutReturn},
    {"JumpPrintReturn", sf_JumpPrintReturn},
    {"Eval", sf_Eval},
    {"EvalAssign", sf_EvalAssign},
};

}  // namespace

std::span<const SysFuncBinding> sf_jump_functions() { return jump_functions; }

}  // namespace qs
