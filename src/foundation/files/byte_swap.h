// Byte order reversal for the big-endian values of stored file references.
#pragma once

#include <cstdint>

namespace qs {

constexpr uint16_t ut_swap16(uint16_t value) { return static_cast<uint16_t>(value << 8 | value >> 8); }

constexpr uint32_t ut_swap32(uint32_t value) {
    return value << 24 | (value & 0xFF00) << 8 | (value >> 8 & 0xFF00) | value >> 24;
}

}  // namespace qs
