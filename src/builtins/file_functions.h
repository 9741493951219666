// The file functions: FileType, ReadExtFile, WriteExtFile, AppendExtFile, DeleteFile, Catalog, CreateFolder and
// RenameFile. They answer the outcome's code (0, a code of the operating system, or one of the file layer's), and
// those that answer a text give the empty text on failure.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "builtins/handler_support.h"
#include "foundation/files/file_spec.h"

namespace qs {

// The longest text ReadExtFile gives.
inline constexpr size_t external_text_limit = 30000;

// The running piece's user-record file, which app/ knows: a bare name given to DeleteFile or CreateFolder goes
// into its folder, and the writing functions check its drive for a bare name. None while no piece runs.
using RecordsFileQuery = std::function<std::optional<FileSpec>()>;
void sf_set_records_file_query(RecordsFileQuery query);

std::span<const SysFuncBinding> sf_file_functions();

}  // namespace qs
