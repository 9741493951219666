// The seam through which tests make file writes and syncs fail, as a full disk or a pulled floppy would.
#pragma once

#include <functional>
#include <string_view>

#include "platform/os/error.h"

namespace qs::os {

enum class FileOperation { write, sync };

// Asked before every write and sync with the file's full Windows path; a failure stops the operation with nothing
// done. An empty function makes no faults.
using FileFault = std::function<Error(FileOperation operation, std::string_view path)>;

void set_file_fault(FileFault fault);
Error file_fault(FileOperation operation, std::string_view path);

}  // namespace qs::os
