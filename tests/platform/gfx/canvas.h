// A memory device context with a bitmap of its own, for drawing tests.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/device_context.h"

namespace qs::gfx::test {

struct Canvas {
    explicit Canvas(Size size, PixelFormat format = PixelFormat::rgb32, Pixel fill = 0)
        : bitmap(std::make_shared<Bitmap>(format, size)) {
        (void)dc.select_bitmap(bitmap);
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) set(x, y, fill);
        }
    }

    Pixel at(int32_t x, int32_t y) const {
        if (bitmap->is_mono()) return (bitmap->row(y)[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0;
        return bitmap->row32(y)[x];
    }
    void set(int32_t x, int32_t y, Pixel pixel) {
        if (bitmap->is_mono()) {
            const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
            uint8_t& byte = bitmap->row(y)[x >> 3];
            byte = static_cast<uint8_t>(pixel ? byte | bit : byte & ~bit);
        } else {
            bitmap->row32(y)[x] = pixel;
        }
    }

    // The pixels as text, one row a line: '#' black, '.' white, and any other colour as 'o'.
    std::string picture() const {
        std::string text;
        for (int32_t y = 0; y < bitmap->height(); ++y) {
            for (int32_t x = 0; x < bitmap->width(); ++x) {
                const Pixel p = at(x, y);
                text += p == 0 ? '#' : p == 0xFFFFFF ? '.' : 'o';
            }
            text += '\n';
        }
        return text;
    }

    DeviceContext dc;
    std::shared_ptr<Bitmap> bitmap;
};

}  // namespace qs::gfx::test
