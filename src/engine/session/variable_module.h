// The variable store's execution module (slot 9): it begins, saves, restores and ends the store's session in the
// chunks of the user-record store.
#pragma once

#include "engine/session/module_protocol.h"

namespace qs {

Error var_state_handler(ModuleMessage& message);

}  // namespace qs
