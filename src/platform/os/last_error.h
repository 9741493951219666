// The platform's last error: each call that fails leaves its code here, for callers that report failure by a null
// result and ask for the reason afterwards.
#pragma once

#include "platform/os/error.h"

namespace qs::os {

Error last_error();
void set_last_error(Error error);

// Leaves a failure's code as the last error and gives it back, so that a failing call can end with `return noted(e);`.
inline Error noted(Error error) {
    if (failed(error)) set_last_error(error);
    return error;
}

}  // namespace qs::os
