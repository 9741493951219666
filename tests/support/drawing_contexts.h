// Drawing contexts that tests draw from and into.
#pragma once

#include <memory>

#include "platform/gfx/device_context.h"

namespace qs::test {

// A context on a new 32-bit bitmap of the size, filled with one colour.
inline gfx::DeviceContext filled(Size size, ColorRef colour) {
    gfx::DeviceContext dc;
    (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size));
    (void)dc.fill_rect(Rect::at({}, size), gfx::Brush::solid(colour));
    return dc;
}

}  // namespace qs::test
