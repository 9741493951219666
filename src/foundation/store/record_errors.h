// The record store's result codes. Their texts are the error texts of the file and record layers; the numbers are
// those that pieces see in alerts.
#pragma once

#include "foundation/messages/error_text.h"
#include "platform/os/error.h"

namespace qs::record_error {

// Bad signature, bad header, or an extent outside the store.
inline constexpr Error damaged{error_code::damaged_file};
// A format level or store version older than the program reads.
inline constexpr Error too_old{error_code::format_too_old};
inline constexpr Error missing_record{error_code::missing_record};
// The record cache cannot take one more record.
inline constexpr Error too_many_records{error_code::too_many_records};
inline constexpr Error wrong_type{error_code::wrong_file_type};
// A read that came short without the system saying why.
inline constexpr Error short_read{5006};
inline constexpr Error too_new{error_code::format_too_new};
// A file of the older cross-platform format, which its opener explains in a message of its own.
inline constexpr Error cross_platform_too_old{error_code::too_old_to_move};
// A dense directory takes no new or changed entries.
inline constexpr Error dense_directory{5014};
inline constexpr Error import_format_unknown{error_code::unknown_import_format};

inline constexpr Error out_of_memory = Error::out_of_memory;
// A short write.
inline constexpr Error disk_full = Error::disk_full;

}  // namespace qs::record_error
