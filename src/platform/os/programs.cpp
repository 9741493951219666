#include "platform/os/programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/os/scope.h"

extern char** environ;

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

Error error_of_errno(int number) {
    switch (number) {
        case ENOENT:
        case ENOTDIR: return Error::file_not_found;
        case EACCES:
        case EPERM: return Error::access_denied;
        case ENOEXEC: return Error::bad_exe_format;
        case ENOMEM:
        case EAGAIN: return Error::out_of_memory;
        default: return Error::invalid_function;
    }
}

const char* power_command() {
    const char* command = std::getenv(power_command_variable);
    return command != nullptr && *command != '\0' ? command : nullptr;
}

}  // namespace

Error start_program(std::span<const std::string> arguments, const std::filesystem::path& working_folder) {
    if (arguments.empty() || arguments.front().empty()) return Error::file_not_found;
    collect_ended_programs();

    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    if (!working_folder.empty() && !std::filesystem::is_directory(working_folder)) return Error::path_not_found;
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return Error::out_of_memory;
    ScopeExit destroy_actions{[&] { ::posix_spawn_file_actions_destroy(&actions); }};
    if (!working_folder.empty() && ::posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str()) != 0) {
        return Error::out_of_memory;
    }

    pid_t child;
    // A name without a slash is looked up on PATH; a path is taken as it stands.
    const int failure = ::posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    if (failure != 0) return error_of_errno(failure);
    started().push_back(child);
    return Error::none;
}

Error open_document(const std::filesystem::path& document) {
    if (!std::filesystem::exists(document)) return Error::file_not_found;
    const std::string arguments[] = {document_opener, std::filesystem::absolute(document).string()};
    return start_program(arguments);
}

Error print_document(const std::filesystem::path& document) {
    if (!std::filesystem::exists(document)) return Error::file_not_found;
    // "--" so that a document whose name begins with "-" is never read as an option.
    const std::string arguments[] = {document_printer, "--", std::filesystem::absolute(document).string()};
    return start_program(arguments);
}

bool may_change_power() { return power_command() != nullptr; }

Error change_power(PowerAction action) {
    const char* command = power_command();
    if (command == nullptr) return Error::privilege_not_held;
    const std::string arguments[] = {command, action == PowerAction::restart ? "restart" : "shutdown"};
    return start_program(arguments);
}

}  // namespace qs::os
