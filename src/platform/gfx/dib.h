// Device-independent bitmaps: the 40-byte header, the colour table and the bits, rows bottom-up unless the height
// is negative, each padded to 4 bytes. Bits of 1, 4, 8, 16, 24 and 32 a pixel are read, also run-length coded
// (RLE4, RLE8, and the two monochrome forms of pictures), and every count in them is checked against the bytes
// that are there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/palette.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs::gfx {

// Compression codes with their Windows numbers (BI_...). Pictures of 1 bit a pixel use 3 and 4 for run-length
// forms of their own, 3 counting in groups of 4 pixels and 4 in bytes of 8; 3 means bit fields only for 16 and
// 32 bits a pixel.
enum class DibCompression : uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bitfields = 3, mono_rle_bytes = 4 };

// How a colour table is to be read (DIB_RGB_COLORS, DIB_PAL_COLORS).
enum class ColorUsage : uint8_t { rgb = 0, palette_indices = 1 };

struct DibHeader {
    static constexpr uint32_t stored_size = 40;

    uint32_t header_size = stored_size;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows run top-down
    uint16_t planes = 1;
    uint16_t bit_count = 0;
    DibCompression compression = DibCompression::rgb;
    uint32_t image_size = 0;
    int32_t x_pixels_per_meter = 0;
    int32_t y_pixels_per_meter = 0;
    uint32_t colors_used = 0;
    uint32_t colors_important = 0;

    // A header of at least 40 bytes (larger ones are read as their first 40 and skipped); the older 12-byte core
    // header is not accepted.
    static std::optional<DibHeader> decode(ByteReader& in);
    void encode(ByteWriter& out) const;

    int32_t rows() const { return height < 0 ? -height : height; }
    bool top_down() const { return height < 0; }
    bool mono_run_length() const {
        return bit_count == 1 &&
               (compression == DibCompression::bitfields || compression == DibCompression::mono_rle_bytes);
    }
    bool bit_fields() const { return compression == DibCompression::bitfields && bit_count != 1; }
    bool compressed() const {
        return compression == DibCompression::rle4 || compression == DibCompression::rle8 || mono_run_length();
    }
    // Bytes of one uncompressed row.
    size_t stride() const;
    // The entries of the colour table: 0 above 8 bits; 2, 16 or 256, or colours-used where it is smaller.
    uint32_t color_count() const;
    // The bytes after the header before the bits: 12 for bit fields, else 4 per colour.
    uint32_t color_table_bytes() const;
    // The size of the bits: the stored size when set, else the size of the uncompressed rows, half as much again
    // for run-length coded ones.
    uint32_t computed_image_size() const;
};

// A header with its colours, ready to decode bits.
struct DibInfo {
    DibHeader header;
    // RGB colours as 32-bit pixels, or palette indices in the low 16 bits with ColorUsage::palette_indices.
    std::vector<uint32_t> colors;
    // The red, green and blue masks of 16- and 32-bit bits; filled in with the defaults (5-5-5, 8-8-8).
    uint32_t masks[3] = {};

    // Reads the header and its colour table; the colour table is read as 16-bit indices under palette_indices.
    [[nodiscard]] static Result<DibInfo> decode(ByteReader& in, ColorUsage usage = ColorUsage::rgb);
    // A header of the given size and depth, with no colours (the caller sets them).
    static DibInfo make(int32_t width, int32_t height, uint16_t bit_count);
    void encode(ByteWriter& out) const;
};

// The colours that palette indices stand for, resolved against a palette; RGB colours pass unchanged.
std::vector<Pixel> resolve_colors(const DibInfo& info, ColorUsage usage, const Palette* palette);

// Decodes rows [first_row, first_row + row_count) of the image, counted from the bottom as SetDIBits counts them
// (a row count below 0: to the last row), into `out`, a colour bitmap of the image's size; `bits` begins with row
// `first_row`. Run-length coded bits always hold the whole image, and the pixels they skip keep what `out` held;
// `coverage`, a monochrome bitmap of the image's size when given, is set to 1 where pixels were written.
// `colors` come from resolve_colors(); an index past them is black. Answers the rows decoded, or invalid_parameter
// for bits that are short or malformed, in which case `out` and `coverage` are left as they were.
[[nodiscard]] Result<int32_t> decode_dib_bits(const DibInfo& info, std::span<const Pixel> colors, ByteSpan bits,
                                              Bitmap& out, int32_t first_row = 0, int32_t row_count = -1,
                                              Bitmap* coverage = nullptr);

// Encodes a bitmap as bits of 1, 4, 8, 24 or 32 bits a pixel with the given colour table (each pixel taking its
// nearest entry), RLE4 or RLE8 coded when asked. The header's image size is set.
Bytes encode_dib_bits(const Bitmap& image, DibInfo& info);

// A packed DIB (header, colours, bits) as one block.
struct PackedDib {
    DibInfo info;
    ByteSpan bits;

    [[nodiscard]] static Result<PackedDib> decode(ByteSpan block, ColorUsage usage = ColorUsage::rgb);
};

}  // namespace qs::gfx
