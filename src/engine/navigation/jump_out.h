// Jumping out of the player to another program or a document: the document goes to the desktop's program for its
// kind (opened or printed), a program starts from its argument list without a shell, and a program that cannot be
// found may be looked for in the file dialog. Without the return flag the player closes once the program runs.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace qs {

struct JumpOutRequest {
    std::string program;   // as the author wrote it; empty for none
    std::string document;  // empty for none
    bool print = false;
    bool keep_running = false;  // JumpOutReturn and JumpPrintReturn
};

// What launching came to.
enum class LaunchOutcome { launched, not_launched, not_found, failed };
struct LaunchResult {
    LaunchOutcome outcome = LaunchOutcome::not_launched;
    Error error = Error::none;  // failed: the system's reason
};

// Posts the request to the kernel, to run after its step.
void jmp_out_request(JumpOutRequest request);
// The request's work: launch, report a failure, or let the user find the file and try again.
void jmp_out_run(JumpOutRequest request);
LaunchResult jmp_out_launch(const JumpOutRequest& request);

}  // namespace qs
