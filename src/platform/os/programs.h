// Outside effects: starting programs, opening and printing documents, restarting or shutting down the machine.
// A program starts from its argument list, never through a shell, and the player does not wait for it. Documents
// open with xdg-open and print with lp, found on PATH. Only $QUILLSCAPE_POWER_COMMAND, when it names a program, may
// restart or shut down the machine; it is run with the one argument "restart" or "shutdown".
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "platform/os/error.h"

namespace qs::os {

// The first argument is the program: a path, or a name looked up on PATH. An empty working folder keeps the
// player's own. file_not_found when there is no such program, access_denied or bad_exe_format when it cannot run.
[[nodiscard]] Error start_program(std::span<const std::string> arguments,
                                  const std::filesystem::path& working_folder = {});

// Hands the document to the desktop's program for its kind; file_not_found when there is no such document.
[[nodiscard]] Error open_document(const std::filesystem::path& document);

// Sends the document to the default printer.
[[nodiscard]] Error print_document(const std::filesystem::path& document);

enum class PowerAction { restart, shut_down };

bool may_change_power();

// privilege_not_held when no power command is named.
[[nodiscard]] Error change_power(PowerAction action);

}  // namespace qs::os
