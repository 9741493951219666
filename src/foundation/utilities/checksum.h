// The check value that a saved session block must match before it is resumed.
#pragma once

#include <cstdint>

#include "platform/os/bytes.h"

namespace qs {

// Starts from the count and ORs the count in after adding each little-endian word, while more than four bytes
// remain: so the last one to four bytes never count. Saved sessions hold this value, so it stays as it is.
uint32_t ut_checksum(ByteSpan bytes, uint16_t count);

}  // namespace qs
