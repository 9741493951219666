// Quitting a piece, asked for from inside a calculation or an alert and carried out after the kernel's step: back
// to the calling piece, closing the player, or (through the platform's power command alone) restarting or shutting
// down the machine. The shell says how the player is closed.
#pragma once

#include <cstdint>
#include <functional>

namespace qs {

enum class QuitKind : uint32_t {
    to_caller = 0,  // return to the calling piece when there is one, else close the player
    close = 1,
    restart_machine = 2,
    shut_down_machine = 3,
};

// What the engine asks of the shell.
struct EngineShell {
    std::function<void()> close_player;  // asks the main window to close, as its close box does
    std::function<void()> show_about;    // the player's About box
};
void ex_set_shell(EngineShell hooks);
void ex_show_about();

// Queues the quit as a request of the kernel; with `restart`, the saved state is discarded before closing.
void ex_request_quit(QuitKind kind, bool restart);
void ex_quit(QuitKind kind, bool restart);

}  // namespace qs
