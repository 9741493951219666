// The file layer's own result codes, beside the platform's.
#pragma once

#include "platform/os/error.h"

namespace qs::file_error {

inline constexpr Error name_invalid_on_volume{1118};
inline constexpr Error volume_not_ready{1005};
inline constexpr Error disk_write_protected{108};
inline constexpr Error seek_outside_memory_file{160};
inline constexpr Error memory_file_cannot_grow{112};
inline constexpr Error no_such_file{2};
inline constexpr Error out_of_memory{8};
inline constexpr Error null_file_reference{8004};
// A stored file reference whose pair claims more bytes for its first text than the pair has.
inline constexpr Error pair_text_too_long{5000};

}  // namespace qs::file_error
