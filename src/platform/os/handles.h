// The things that pieces and modules carry as 32-bit integers. Each is a type of its own, and 0 is none.
#pragma once

#include <cstdint>

namespace qs {

enum class MemHandle : uint32_t { none };
enum class WindowId : uint32_t { none };
enum class DcId : uint32_t { none };
enum class PaletteId : uint32_t { none };

}  // namespace qs
