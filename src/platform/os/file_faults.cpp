/*
 * Holds one fault function for the whole process; file_fault passes each question to it, or
 * answers Error::none while it is empty.
 */
#include "platform/os/file_faults.h"

#include <utility>

namespace qs::os {
namespace {
FileFault& installed() {
    static FileFault fault;
    return fault;
}
}  // namespace

void set_file_fault(FileFault fault) { installed() = std::move(fault); }

Error file_fault(FileOperation operation, std::string_view path) {
    return installed() ? installed()(operation, path) : Error::none;
}

}  // namespace qs::os
