#include "platform/os/programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/os/codepage.h"
#include "platform/os/host_errors.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

constexpr const char* document_opener = "xdg-open";
constexpr const char* document_printer = "lp";
constexpr const char* power_command_variable = "QUILLSCAPE_POWER_COMMAND";

// The programs started and not yet seen to end; each start collects those that have ended since.
std::vector<pid_t>& started() {
    static std::vector<pid_t> children;
    return children;
}

void collect_ended_programs() {
    std::erase_if(started(), [](pid_t child) {
        int status;
        return ::waitpid(child, &status, WNOHANG) != 0;
    });
}

// Starts one of the host's own programs with host texts.
Error spawn_host_program(const char* const* argv) {
    collect_ended_programs();
    pid_t child;
    const int failure = ::posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (failure != 0) return error_of_errno(failure);
    started().push_back(child);
    return Error::none;
}

// The host file of a Windows path that must be there.
Result<std::string> existing_host_file(std::string_view path) {
    const Result<HostFile> file = resolve(path);
    if (!file) return file.error();
    if (!file->exists) return Error::file_not_found;
    return file->host;
}

const char* power_command() {
    const char* command = std::getenv(power_command_variable);
    return command != nullptr && *command != '\0' ? command : nullptr;
}

}  // namespace

Error start_program(std::span<const std::string> arguments, std::string_view working_folder) {
    if (arguments.empty() || arguments.front().empty()) return Error::file_not_found;
    collect_ended_programs();

    // A program given with a folder or a drive is a file of the drives; a bare name is the host's to find on PATH.
    std::vector<std::string> texts;
    const std::string& program = arguments.front();
    if (program.find_first_of("\\:") != std::string::npos) {
        Result<std::string> host = existing_host_file(program);
        if (!host) return host.error();
        texts.push_back(*std::move(host));
    } else {
        texts.push_back(utf8_from_ansi(program));
    }
    for (const std::string& argument : arguments.subspan(1)) texts.push_back(utf8_from_ansi(argument));
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return Error::out_of_memory;
    ScopeExit destroy_actions{[&] { ::posix_spawn_file_actions_destroy(&actions); }};
    if (!working_folder.empty()) {
        const Result<HostFile> folder = resolve(working_folder);
        if (!folder) return folder.error();
        if (!folder->exists) return Error::path_not_found;
        if (::posix_spawn_file_actions_addchdir_np(&actions, folder->host.c_str()) != 0) return Error::out_of_memory;
    }

    pid_t child;
    const int failure = ::posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    if (failure != 0) return failure == ENOEXEC ? Error::bad_exe_format : error_of_errno(failure);
    started().push_back(child);
    return Error::none;
}

// The desktop's programs are handed host paths, which start with "/" and so never read as options.
Error open_document(std::string_view document) {
    const Result<std::string> host = existing_host_file(document);
    if (!host) return host.error();
    const char* argv[] = {document_opener, host->c_str(), nullptr};
    return spawn_host_program(argv);
}

Error print_document(std::string_view document) {
    const Result<std::string> host = existing_host_file(document);
    if (!host) return host.error();
    const char* argv[] = {document_printer, "--", host->c_str(), nullptr};
    return spawn_host_program(argv);
}

bool may_change_power() { return power_command() != nullptr; }

Error change_power(PowerAction action) {
    const char* command = power_command();
    if (command == nullptr) return Error::privilege_not_held;
    const char* argv[] = {command, action == PowerAction::restart ? "restart" : "shutdown", nullptr};
    return spawn_host_program(argv);
}

}  // namespace qs::os
