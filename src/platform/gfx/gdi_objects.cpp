// Brushes made from patterns.
#include "platform/gfx/gdi_objects.h"

namespace qs::gfx {

// Copies the eight bytes into a mono bitmap of its own, so the brush keeps nothing of the caller's
// span.
Brush Brush::of_pattern_rows(std::span<const uint8_t, 8> rows) {
    auto pattern = std::make_shared<Bitmap>(PixelFormat::mono, Size{8, 8});
    for (int32_t y = 0; y < 8; ++y) pattern->row(y)[0] = rows[static_cast<size_t>(y)];
    return of_pattern(std::move(pattern));
}

}  // namespace qs::gfx
