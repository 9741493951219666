/*
 * Launches a program or document outside the player and decides what follows. A request is parked
 * and handed to the kernel as a callback, which takes it out again and runs it in a loop: a launch
 * or a system failure ends the loop, while other outcomes ask the user for a file and try again
 * with the answer. The launch itself shows nothing and only classifies the result, so the alerts,
 * the dialog and quitting stay in the loop.
 */
#include "engine/navigation/jump_out.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/kernel/kernel.h"
#include "engine/navigation/jump_alerts.h"
#include "engine/session/quitting.h"
#include "foundation/files/file_places.h"
#include "foundation/files/file_spec.h"
#include "foundation/files/named_files.h"
#include "foundation/messages/alerts.h"
#include "platform/os/case_blind.h"
#include "platform/os/programs.h"
#include "platform/os/windows_paths.h"
#include "presentation/windows/file_dialogs.h"

namespace qs {

namespace {

// The extensions of files that run as programs of their own.
constexpr std::array<std::string_view, 4> program_extensions = {"COM", "EXE", "BAT", "PIF"};
constexpr std::string_view program_extension = "EXE";

// The kernel's callback gets no request of its own, so it waits here; one at most.
std::optional<JumpOutRequest> pending;

// A name without extension counts as a program, since program_command may still find it with one
// added.
bool runs_as_program(const FileSpec& program) {
    const std::string extension = program.GetExtension().value_or(std::string{});
    if (extension.empty()) return true;
    for (const std::string_view known : program_extensions) {
        if (os::equal_case_blind(extension, known)) return true;
    }
    return false;
}

// A program named without extension is taken as it stands when that file is there (or, without a folder, may be
// found on the search path), else with ".EXE".
std::string program_command(const FileSpec& program) {
    if (program.HasExtension() || fs_exists(program) || !program.HasFolder()) return program.GetText();
    FileSpec with_extension;
    with_extension.CopyFrom(program);
    if (failed(with_extension.SetExtension(program_extension)) || !fs_exists(with_extension)) {
        return program.GetText();
    }
    return with_extension.GetText();
}

// The document as the started program reads its command line: the host's own path when it has one.
std::string document_argument(const FileSpec& document) {
    if (const Result<os::HostFile> host = os::resolve(document.GetText())) return host->host;
    return document.GetText();
}

// The document's folder wins over the program's; with neither the result is empty.
std::string working_folder(const FileSpec& program, const FileSpec& document) {
    if (document.HasFolder()) return document.GetFolder().value_or(std::string{});
    if (program.HasFolder()) return program.GetFolder().value_or(std::string{});
    return {};
}

// Only a missing file or path becomes not_found, which leads to the file dialog; other errors
// become failed and end in an alert.
LaunchResult result_of(Error error) {
    if (!failed(error)) return {LaunchOutcome::launched, Error::none};
    if (error == Error::file_not_found || error == Error::path_not_found) return {LaunchOutcome::not_found, error};
    return {LaunchOutcome::failed, error};
}

// The program is the first argument and the document, if any, the second; they are passed as a
// list, so blanks in a name do not split it.
LaunchResult start(const FileSpec& program, const FileSpec* document, const std::string& folder) {
    std::vector<std::string> arguments{program_command(program)};
    if (document != nullptr) arguments.push_back(document_argument(*document));
    return result_of(os::start_program(arguments, folder));
}

// Lets the user find the file, starting in its folder; none when cancelled.
std::optional<std::string> ask_for(const FileSpec& missing, bool program) {
    // This changes the current folder, and nothing here sets it back.
    if (missing.HasFolder()) (void)fs_set_current_folder(missing);
    FileDialogRequest request;
    request.title_number = program ? file_title::where_is_program : file_title::where_is;
    request.filter_number = program ? file_types::runnable : file_types::all_files;
    const std::string name = missing.GetName().value_or(std::string{});
    request.initial_name = name;
    std::optional<FileSpec> chosen = dlg_open_file_for(request, name);
    if (!chosen) return std::nullopt;
    return chosen->GetText();
}

void run_pending(uint32_t) {
    // The slot is emptied before the request runs, so that it is not run twice and a new one can
    // be parked meanwhile.
    if (std::optional<JumpOutRequest> request = std::exchange(pending, std::nullopt)) jmp_out_run(std::move(*request));
}

}  // namespace

// The order decides the outcome: the named program is checked before the document is tried, so a
// program called "notes.txt" gives not_launched even when the document could be opened by itself.
LaunchResult jmp_out_launch(const JumpOutRequest& request) {
    if (request.program.empty() && request.document.empty()) return {LaunchOutcome::not_found, Error::file_not_found};
    const FileSpec program{request.program};
    const FileSpec document{request.document};
    const bool has_program = !request.program.empty();
    const bool has_document = !request.document.empty();
    if (has_program && !runs_as_program(program)) return {LaunchOutcome::not_launched, Error::none};
    const std::string folder = working_folder(program, document);
    if (!has_document) return start(program, nullptr, folder);
    // A document goes to the program of its kind first, and to the named program when that fails.
    const Error shown = request.print ? os::print_document(document.GetText()) : os::open_document(document.GetText());
    if (!failed(shown)) return {LaunchOutcome::launched, Error::none};
    // Without a program to fall back on, the desktop's error is the result; with one, that error
    // is dropped and the program's own start counts.
    if (!has_program) return result_of(shown);
    return start(program, &document, folder);
}

void jmp_out_request(JumpOutRequest request) {
    // A request is dropped silently while the kernel already has one pending, which also leaves a
    // parked one untouched.
    if (ex_kernel_request_pending()) return;
    pending = std::move(request);
    ex_kernel_request({.kind = KernelRequestKind::callback, .callback = run_pending});
}

// Takes the request by value because the user's choice replaces the name in it before the next
// round.
void jmp_out_run(JumpOutRequest request) {
    for (;;) {
        const LaunchResult result = jmp_out_launch(request);
        if (result.outcome == LaunchOutcome::launched) {
            if (!request.keep_running) ex_quit(QuitKind::close, false);
            return;
        }
        // not_found and not_launched both pass this test and lead to the dialog.
        if (result.outcome == LaunchOutcome::failed) {
            (void)msg_alert(jump_alert::shell_error, static_cast<int32_t>(result.error));
            return;
        }
        // If a program was named, that is what the user looks for and the document stays as it
        // was; the next round still tries the document with the desktop first.
        const bool find_program = !request.program.empty();
        const std::optional<std::string> chosen =
            ask_for(FileSpec{find_program ? request.program : request.document}, find_program);
        // Cancelling the dialog ends the jump without an alert, and the player goes on.
        if (!chosen) return;
        (find_program ? request.program : request.document) = *chosen;
    }
}

}  // namespace qs
