/*
 * Keeps one code for the whole process, not one per thread.
 */
#include "platform/os/last_error.h"

namespace qs::os {
namespace {
Error the_last_error = Error::none;
}

Error last_error() { return the_last_error; }
void set_last_error(Error error) { the_last_error = error; }

}  // namespace qs::os
