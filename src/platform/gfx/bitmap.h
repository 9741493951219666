// Pixels in memory: 32 bits a pixel (see color.h), or 1 bit a pixel with the leftmost pixel in the highest bit
// and 1 meaning white. Rows run top to bottom and are padded to 4 bytes. A bitmap owns its pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

namespace qs::gfx {

enum class PixelFormat : uint8_t { mono = 1, rgb32 = 32 };

// Storage that comes zeroed from calloc, which hands out fresh pages from the system without writing them: a new
// bitmap costs nothing until it is drawn on, where a vector filled with zeros would write every page at once. Elements
// made without a value keep the zero they came with.
template <class T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (void* block = std::calloc(count, sizeof(T))) return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, size_t) noexcept { std::free(block); }

    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }

    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(PixelFormat format, Size size)
        : format_(format),
          size_(clamped(size)),
          stride_(row_bytes(format, size_.width)),
          words_(stride_ / 4 * static_cast<size_t>(size_.height)) {}

    PixelFormat format() const { return format_; }
    bool is_mono() const { return format_ == PixelFormat::mono; }
    Size size() const { return size_; }
    int32_t width() const { return size_.width; }
    int32_t height() const { return size_.height; }
    Rect bounds() const { return Rect::at({}, size_); }
    size_t stride() const { return stride_; }
    bool empty() const { return words_.empty(); }

    std::span<uint8_t> bytes() { return {reinterpret_cast<uint8_t*>(words_.data()), words_.size() * 4}; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(words_.data()), words_.size() * 4};
    }
    uint8_t* row(int32_t y) { return bytes().data() + stride_ * static_cast<size_t>(y); }
    const uint8_t* row(int32_t y) const { return bytes().data() + stride_ * static_cast<size_t>(y); }
    Pixel* row32(int32_t y) { return words_.data() + stride_ / 4 * static_cast<size_t>(y); }
    const Pixel* row32(int32_t y) const { return words_.data() + stride_ / 4 * static_cast<size_t>(y); }

    static size_t row_bytes(PixelFormat format, int32_t width) {
        const size_t bits = static_cast<size_t>(width) * static_cast<size_t>(format);
        return (bits + 31) / 32 * 4;
    }

private:
    static Size clamped(Size size) { return {size.width > 0 ? size.width : 0, size.height > 0 ? size.height : 0}; }

    PixelFormat format_ = PixelFormat::rgb32;
    Size size_;
    size_t stride_ = 0;
    std::vector<uint32_t, ZeroedAllocator<uint32_t>> words_;  // words, so that colour rows are read as pixels
};

// A 32-bit picture given another size: the pixels that still fit stay where they were, the new area is black.
inline Bitmap resized_picture(const Bitmap& picture, Size size) {
    Bitmap resized(PixelFormat::rgb32, size);
    if (picture.format() != PixelFormat::rgb32) return resized;
    const Rect kept = resized.bounds().intersection(picture.bounds());
    for (int32_t y = kept.top; y < kept.bottom; ++y)
        std::copy_n(picture.row32(y), static_cast<size_t>(kept.width()), resized.row32(y));
    return resized;
}

}  // namespace qs::gfx
