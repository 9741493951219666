// The one loop behind every blit: rows of a source (converted to the target's colours, stretched or shrunk), the
// brush's pattern and the target combined by a ternary raster operation, inside a clip region.
#pragma once

#include <cstdint>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/raster_op.h"
#include "platform/gfx/region.h"

namespace qs::gfx {

// How source pixels become target pixels.
enum class SourceConversion : uint8_t {
    none,                // same kind, or monochrome onto monochrome: bits stay bits
    mono_to_colors,      // 0 bits become `zero`, 1 bits `one`
    by_background,       // colour onto monochrome: white where the pixel equals `background`
    nearest_black_white  // colour onto monochrome: the nearer of black and white
};

struct SourceImage {
    const Bitmap* bitmap = nullptr;
    SourceConversion conversion = SourceConversion::none;
    Pixel zero = 0;
    Pixel one = 0x00FFFFFF;
    Pixel background = 0x00FFFFFF;
    // Monochrome, the source's size: target pixels whose source pixels are all 0 here are left alone.
    const Bitmap* coverage = nullptr;
};

struct BlitRequest {
    Bitmap* target = nullptr;
    const Region* clip = nullptr;  // target coordinates
    Rect target_area;              // normalised
    const SourceImage* source = nullptr;
    Rect source_area;  // normalised; may reach outside the source, whose missing pixels draw nothing
    bool mirror_x = false;
    bool mirror_y = false;
    const Paint* pattern = nullptr;  // needed when the operation uses one
    uint8_t table = 0xCC;            // the truth table of the operation
    StretchMode stretch = StretchMode::color_on_color;
};

void run_blit(const BlitRequest& request);

// A rectangle given by a corner and a signed size, as blits take it. A negative extent runs back from the corner
// and includes it: a width of -4 at x = 3 covers pixels 3, 2, 1 and 0, so the edges move one to the right.
constexpr Rect oriented(Point corner, Point far) {
    Rect rect = Rect::between(corner, far);
    if (rect.right < rect.left) rect.left = wrapping_add(rect.left, 1), rect.right = wrapping_add(rect.right, 1);
    if (rect.bottom < rect.top) rect.top = wrapping_add(rect.top, 1), rect.bottom = wrapping_add(rect.bottom, 1);
    return rect;
}

}  // namespace qs::gfx
