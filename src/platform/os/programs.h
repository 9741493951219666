// Outside effects: starting programs, opening and printing documents, restarting or shutting down the machine.
// A program starts from its argument list, never through a shell, and the player does not wait for it. Documents
// open with xdg-open and print with lp, found on PATH. Only $QUILLSCAPE_POWER_COMMAND, when it names a program, may
// restart or shut down the machine; it is run with the one argument "restart" or "shutdown".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace qs::os {

// The first argument is the program: a Windows path, or a name without a folder that is looked up on PATH. The
// others are Windows-1252 texts, handed over as the host's text. An empty working folder keeps the player's own.
// file_not_found when there is no such program, access_denied or bad_exe_format when it cannot run.
[[nodiscard]] Error start_program(std::span<const std::string> arguments, std::string_view working_folder = {});

// Hands the document, a Windows path, to the desktop's program for its kind; file_not_found when it is not there.
[[nodiscard]] Error open_document(std::string_view document);

// Sends the document to the default printer.
[[nodiscard]] Error print_document(std::string_view document);

enum class PowerAction { restart, shut_down };

bool may_change_power();

// privilege_not_held when no power command is named.
[[nodiscard]] Error change_power(PowerAction action);

}  // namespace qs::os
