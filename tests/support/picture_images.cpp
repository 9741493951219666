/*
 * Builds DIB images in memory from rows given top first, as text or as colour values. Each builder
 * writes a header and then the pixel bits with the bottom row first; only the mask puts a colour
 * table between them. The width comes from the first row, so there must be at least one row, and
 * all should be equally long.
 */
#include "support/picture_images.h"

#include <stdexcept>

namespace qs::test {
namespace {

uint8_t index_of(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    // Lower case only: 'c' gives 12, while 'C' throws.
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    throw std::invalid_argument("colour index");
}

gfx::DibHeader header_of(int32_t width, int32_t height, uint16_t bit_count) {
    gfx::DibHeader header;
    header.width = width;
    header.height = height;
    header.bit_count = bit_count;
    return header;
}

// Rows bottom first, each padded to 4 bytes.
Bytes plain_bits(uint16_t bit_count, const std::vector<std::vector<uint8_t>>& rows, size_t width) {
    // Rounds up to whole 32-bit units: 5 pixels of 4 bits are 20 bits and take 4 bytes.
    const size_t stride = (width * bit_count + 31) / 32 * 4;
    Bytes bits;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        Bytes packed(stride);
        for (size_t x = 0; x < row->size(); ++x) {
            const size_t bit = x * bit_count;
            // The leftmost pixel goes into the highest bits: at 4 bits, pixel 0 is shifted by 4
            // and pixel 1 by 0. An index too large for the bit count would spill into its
            // neighbour.
            packed[bit / 8] |= static_cast<uint8_t>((*row)[x] << (8 - bit_count - bit % 8));
        }
        bits.insert(bits.end(), packed.begin(), packed.end());
    }
    return bits;
}

Bytes rle8_bits(const std::vector<std::vector<uint8_t>>& rows) {
    ByteWriter out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (size_t x = 0; x < row->size();) {
            // The count is one byte, so 300 equal pixels become runs of 255 and 45. A run never
            // crosses into the next row.
            size_t run = 1;
            while (x + run < row->size() && run < 255 && (*row)[x + run] == (*row)[x]) ++run;
            out.u8(static_cast<uint8_t>(run)).u8((*row)[x]);
            x += run;
        }
        out.u8(0).u8(0);
    }
    out.u8(0).u8(1);
    return out.take();
}

}  // namespace

Bytes pig_image(uint16_t bit_count, const std::vector<std::string_view>& rows, gfx::DibCompression compression) {
    std::vector<std::vector<uint8_t>> indices;
    for (const std::string_view row : rows) {
        indices.emplace_back();
        for (const char c : row) indices.back().push_back(index_of(c));
    }
    const size_t width = rows.front().size();
    gfx::DibHeader header = header_of(static_cast<int32_t>(width), static_cast<int32_t>(rows.size()), bit_count);
    header.compression = compression;
    // Encoded before the header is written, because the header carries their size.
    const Bytes bits =
        compression == gfx::DibCompression::rle8 ? rle8_bits(indices) : plain_bits(bit_count, indices, width);
    header.image_size = static_cast<uint32_t>(bits.size());
    ByteWriter out;
    header.encode(out);
    out.bytes(bits);
    return out.take();
}

Bytes pig_image24(const std::vector<std::vector<uint32_t>>& rows) {
    const size_t width = rows.front().size();
    // Three bytes a pixel, rounded up to a multiple of 4: 5 pixels take 15 bytes and are padded to
    // 16.
    const size_t stride = (width * 3 + 3) / 4 * 4;
    gfx::DibHeader header = header_of(static_cast<int32_t>(width), static_cast<int32_t>(rows.size()), 24);
    ByteWriter out;
    header.encode(out);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const size_t start = out.size();
        for (const uint32_t pixel : *row) {
            // Lowest byte first, the blue, green, red order of a DIB: 0xFF8000 is written as 00 80
            // FF. The top byte is dropped.
            out.u8(static_cast<uint8_t>(pixel))
                .u8(static_cast<uint8_t>(pixel >> 8))
                .u8(static_cast<uint8_t>(pixel >> 16));
        }
        // Counted from the row's start, since out already holds the header and the rows before.
        out.pad_to(start + stride);
    }
    return out.take();
}

Bytes pig_mask(const std::vector<std::string_view>& rows) {
    std::vector<std::vector<uint8_t>> bits;
    for (const std::string_view row : rows) {
        bits.emplace_back();
        for (const char c : row) bits.back().push_back(c == '#' ? 1 : 0);
    }
    const size_t width = rows.front().size();
    const gfx::DibHeader header = header_of(static_cast<int32_t>(width), static_cast<int32_t>(rows.size()), 1);
    ByteWriter out;
    header.encode(out);
    // Index 0 is black and index 1 white, so '#' marks white pixels and any other character black
    // ones.
    out.u32(0x000000).u32(0xFFFFFF);
    out.bytes(plain_bits(1, bits, width));
    return out.take();
}

}  // namespace qs::test
