// The fonts a device context selects. Only the id is shared this low; the font tables give it meaning.
#pragma once

#include <cstdint>

namespace qs::gfx {

enum class FontId : uint32_t { none };

// The metrics of the selected font (GetTextMetrics), defined beside the font tables.
struct TextMetrics;

// Text alignment flags with their Windows values (TA_...).
namespace text_align {
inline constexpr uint32_t left = 0;
inline constexpr uint32_t right = 2;
inline constexpr uint32_t center = 6;
inline constexpr uint32_t top = 0;
inline constexpr uint32_t bottom = 8;
inline constexpr uint32_t baseline = 24;
inline constexpr uint32_t update_position = 1;
}  // namespace text_align

// Options of ext_text_out with their Windows values (ETO_...).
namespace text_option {
inline constexpr uint32_t opaque = 0x0002;
inline constexpr uint32_t clipped = 0x0004;
}  // namespace text_option

}  // namespace qs::gfx
