/*
 * Carries a quit from the request, packed into one number for the kernel's callback, to the
 * closing of the player or the machine. ex_quit deals with the calling piece or the resume state
 * first, then the restart, and closes through the shell's hook, which does nothing until
 * ex_set_shell has supplied it.
 */
#include "engine/session/quitting.h"

#include <utility>

#include "engine/kernel/kernel.h"
#include "engine/navigation/piece_jumps.h"
#include "engine/session/session.h"
#include "platform/os/programs.h"

namespace qs {

namespace {

// The request's argument: the kind, and this bit for the restart flag.
constexpr uint32_t restart_bit = 16;
constexpr uint32_t kind_mask = restart_bit - 1;

EngineShell shell;

// Unpacks what ex_request_quit packed: restart_machine with the flag is 2 | 16 = 18, and 18 & 15
// gives 2 back while 18 & 16 is not zero. A kind must stay below 16.
void run_quit_request(uint32_t argument) {
    ex_quit(static_cast<QuitKind>(argument & kind_mask), (argument & restart_bit) != 0);
}

void close_player() {
    if (shell.close_player) shell.close_player();
}

}  // namespace

void ex_set_shell(EngineShell hooks) { shell = std::move(hooks); }

void ex_show_about() {
    if (shell.show_about) shell.show_about();
}

void ex_request_quit(QuitKind kind, bool restart) {
    ex_kernel_request({.kind = KernelRequestKind::callback,
                       .callback = run_quit_request,
                       .argument = static_cast<uint32_t>(kind) | (restart ? restart_bit : 0)});
}

void ex_quit(QuitKind kind, bool restart) {
    if (kind == QuitKind::to_caller) {
        // When the return succeeds nothing is closed, and ex_restart is not called here because
        // the flag was handed on.
        if (jmp_crs_return_from_piece(restart)) return;
    } else {
        jmp_crs_save_resume();
    }
    if (restart) ex_restart();
    switch (kind) {
        case QuitKind::to_caller:
        case QuitKind::close: close_player(); return;
        case QuitKind::restart_machine:
        case QuitKind::shut_down_machine: {
            // The machine goes down with the player in it: the learner's place is kept first, as closing keeps it.
            (void)ex_session_save(false);
            close_player();
            if (!os::may_change_power()) return;
            (void)os::change_power(kind == QuitKind::restart_machine ? os::PowerAction::restart
                                                                     : os::PowerAction::shut_down);
            return;
        }
    }
    close_player();
}

}  // namespace qs
