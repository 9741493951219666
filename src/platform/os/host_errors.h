// The Windows code of a host failure.
#pragma once

#include "platform/os/error.h"

namespace qs::os {

// `missing` is the answer for a name that is not there: file_not_found or path_not_found, as the caller knows.
Error error_of_errno(int number, Error missing = Error::file_not_found);

}  // namespace qs::os
