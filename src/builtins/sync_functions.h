// SyncPoint and SyncWait: a calculation marks an icon whose start or end the piece times itself by, then waits
// until that moment is some seconds past, keeping the player alive meanwhile.
#pragma once

#include <functional>
#include <span>

#include "builtins/handler_support.h"

namespace qs {

// What pumping one message of the queue found, as the shell reports it.
enum class PumpOutcome { empty, handled, closing };
// The shell's pump, which app/ installs; without one a wait ends at once, as nobody could end it.
void sf_set_message_pump(std::function<PumpOutcome()> pump);

std::span<const SysFuncBinding> sf_sync_functions();

}  // namespace qs
