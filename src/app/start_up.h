// Start-up and the life of the player: the three start-up chains, the anchor that catches a fatal error, the main
// loop and the shutdown, wired to the floors below, which learn here of the alert box, the log's context and the
// sound to silence before a beep.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/window_styles.h"

namespace qs {

// The process's exit status.
inline constexpr int exit_success = 0;
inline constexpr int exit_failure = 1;

// Memory, regional settings, the file-reference provider and the open-file table; false at the first that fails.
[[nodiscard]] bool app_init_early();
// The hooks by which the lower floors call up, the folder the player started in, then the window table, tasks,
// settings, the world table, the text-style lists and the stemmer's word tables; false at the first that fails.
[[nodiscard]] bool app_init_subsystems();
// Colours, fonts, the main window, its system menu, the bitmap and record caches and the library tables; false at
// the first that fails of those that must succeed.
[[nodiscard]] bool app_init_main(ui::ShowCommand show);

// Runs the player on the window layer that the caller started: `piece` is the Windows path given on the command
// line, or empty. Answers exit_success when a piece ran and closed, exit_failure when start-up failed, no piece was
// opened, or a fatal error ended the run.
int app_run(std::string_view piece);

// The path that the player was started with.
const std::string& app_command_line();

}  // namespace qs
