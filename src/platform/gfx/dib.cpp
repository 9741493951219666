// Reading and writing DIB headers, colour tables and bits, plain and run-length coded.
#include "platform/gfx/dib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/gfx/pixel_access.h"

namespace qs::gfx {

namespace {

// Images larger than this are refused before anything is allocated for them.
constexpr int64_t max_dimension = 32767;
// The cap works together with the per-side limit: 32767 by 2048 is 67,106,816 pixels and passes,
// one more row does not. The 64-bit type lets the product of two sides be compared without
// overflow.
constexpr int64_t max_pixels = int64_t{1} << 26;

// A depth outside this list, zero included, never gets past DibHeader::decode, so the row
// arithmetic and the switch in plain() can count on these six.
bool valid_depth(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// One channel of a bit-field pixel, widened to eight bits by repeating its high bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int width = 0;

    // Finds the position and length of the mask's run of ones: 0x7C00 gives shift 10 and width 5.
    // A mask with a gap such as 0x5 gives width 1, and 0x5 differs from 0x1, so it is refused.
    static std::optional<Channel> of(uint32_t mask) {
        // Zero has to leave first: countr_zero would give 32, and shifting a 32-bit value by 32 is
        // undefined. The width of 32 is set apart below for the same reason.
        if (mask == 0) return std::nullopt;
        Channel channel{mask, std::countr_zero(mask), 0};
        channel.width = std::countr_one(mask >> channel.shift);
        // Masks must be one run of bits.
        if ((mask >> channel.shift) != (channel.width == 32 ? ~0u : (1u << channel.width) - 1)) return std::nullopt;
        return channel;
    }

    // Wide channels keep their top eight bits. Narrow ones are repeated until at least eight bits
    // are filled, then cut back, so full intensity stays full: with width 5, 0x1F becomes 0x3FF
    // over two copies and 0xFF after the shift by 2, and 0x10 becomes 0x84.
    uint32_t value(uint32_t pixel) const {
        uint32_t v = (pixel & mask) >> shift;
        if (width >= 8) return v >> (width - 8);
        uint32_t wide = 0;
        for (int filled = 0; filled < 8; filled += width) wide = wide << width | v;
        // The number of bits the loop filled, which is 8 rounded up to a multiple of the width: 10
        // for width 5, 9 for width 3.
        const int total = (8 + width - 1) / width * width;
        return wide >> (total - 8);
    }
};

}  // namespace

std::optional<DibHeader> DibHeader::decode(ByteReader& in) {
    DibHeader header;
    // The fields are read in stored order without a test after each one; nothing is concluded from
    // them until ok() has been asked once at the end.
    header.header_size = in.u32();
    header.width = in.i32();
    header.height = in.i32();
    header.planes = in.u16();
    header.bit_count = in.u16();
    // The enum has a fixed 32-bit base, so it can hold a code that has no name until the switch
    // below refuses it.
    header.compression = DibCompression{in.u32()};
    header.image_size = in.u32();
    header.x_pixels_per_meter = in.i32();
    header.y_pixels_per_meter = in.i32();
    header.colors_used = in.u32();
    header.colors_important = in.u32();
    // The size test has to come before the subtraction in the skip, which is unsigned and would
    // wrap to a huge count for a header size below 40.
    if (!in.ok() || header.header_size < stored_size) return std::nullopt;
    in.skip(header.header_size - stored_size);
    if (!in.ok()) return std::nullopt;
    // The height is bounded on both sides before rows() negates it, because the lowest 32-bit
    // value has no positive counterpart. The pixel product is tested last for that reason.
    if (header.width <= 0 || header.width > max_dimension || header.height == 0 || header.height < -max_dimension ||
        header.height > max_dimension || int64_t{header.width} * header.rows() > max_pixels) {
        return std::nullopt;
    }
    if (header.planes != 1 || !valid_depth(header.bit_count)) return std::nullopt;
    // Ties each compression to the depths and row order the decoder can handle. The run-length
    // forms are accepted bottom-up only, which BitsDecoder relies on when its jumps and row ends
    // count upwards.
    switch (header.compression) {
        case DibCompression::rgb: break;
        case DibCompression::rle8:
            if (header.bit_count != 8 || header.top_down()) return std::nullopt;
            break;
        case DibCompression::rle4:
            if (header.bit_count != 4 || header.top_down()) return std::nullopt;
            break;
        case DibCompression::bitfields:
            // At 1 bit this code means runs of 4-pixel groups, not masks, so it follows the
            // bottom-up rule of the other run-length forms; true bit fields may be top-down.
            if (header.bit_count == 1 && header.top_down()) return std::nullopt;
            if (header.bit_count != 1 && header.bit_count != 16 && header.bit_count != 32) return std::nullopt;
            break;
        case DibCompression::mono_rle_bytes:
            if (header.bit_count != 1 || header.top_down()) return std::nullopt;
            break;
        default: return std::nullopt;
    }
    return header;
}

// Writes 40 as the size whatever header_size holds, since the extra part of a larger header was
// skipped on reading and is not there to write back.
void DibHeader::encode(ByteWriter& out) const {
    out.u32(stored_size).i32(width).i32(height).u16(planes).u16(bit_count).u32(static_cast<uint32_t>(compression));
    out.u32(image_size).i32(x_pixels_per_meter).i32(y_pixels_per_meter).u32(colors_used).u32(colors_important);
}

// Rounds the row's bits up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which makes 8
// words or 32 bytes.
size_t DibHeader::stride() const { return (static_cast<size_t>(width) * bit_count + 31) / 32 * 4; }

// At 1 bit the stored count is ignored. At 4 and 8 bits a count of zero, or one at or above the
// full table, means the full table: 8 bits with colors_used 300 gives 256, with 20 gives 20. The
// result therefore never exceeds 256, which bounds the table read in DibInfo::decode.
uint32_t DibHeader::color_count() const {
    if (bit_count > 8) return 0;
    if (bit_count == 1) return 2;
    const uint32_t full = bit_count <= 4 ? 16 : 256;
    return colors_used >= 1 && colors_used < full ? colors_used : full;
}

// Matches what DibInfo::encode writes after the header: three 32-bit masks, or one 32-bit entry
// per colour. The two have to change together.
uint32_t DibHeader::color_table_bytes() const { return bit_fields() ? 12 : 4 * color_count(); }

// For run-length bits without a stored size this is an estimate: 100 by 10 pixels at 8 bits are
// 1000 bytes plain, so 1500 is answered.
uint32_t DibHeader::computed_image_size() const {
    if (image_size != 0) return image_size;
    const auto size = static_cast<uint32_t>(stride() * static_cast<size_t>(rows()));
    return compressed() ? size + size / 2 : size;
}

// Consumes exactly the header and the masks or colours, leaving the reader at the first byte of
// the bits; PackedDib::decode takes the rest from there.
Result<DibInfo> DibInfo::decode(ByteReader& in, ColorUsage usage) {
    DibInfo info;
    const std::optional<DibHeader> header = DibHeader::decode(in);
    if (!header) return Error::invalid_parameter;
    info.header = *header;
    // The 1-bit form that shares the bit-field code fails this test, so its two colours are read
    // as a table and not taken for masks.
    if (header->bit_fields()) {
        for (uint32_t& mask : info.masks) mask = in.u32();
    } else if (header->bit_count == 16) {
        info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
    } else if (header->bit_count == 32) {
        info.masks[0] = 0xFF0000, info.masks[1] = 0x00FF00, info.masks[2] = 0x0000FF;
    }
    const uint32_t count = header->color_count();
    info.colors.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // A palette index takes two bytes and an RGB entry four, of which the top byte is dropped
        // so that stored colours compare and draw as plain 24-bit values.
        info.colors.push_back(usage == ColorUsage::palette_indices ? in.u16() : in.u32() & 0x00FFFFFF);
    }
    if (!in.ok()) return Error::invalid_parameter;
    // Masks from the input must each be one unbroken run of bits. plain() dereferences its three
    // channels without testing them and depends on this check.
    if (header->bit_count == 16 || header->bit_count == 32) {
        for (const uint32_t mask : info.masks) {
            if (!Channel::of(mask)) return Error::invalid_parameter;
        }
    }
    return info;
}

// Checks nothing. The image size and colour count stay zero, which stand for "compute it" and
// "full table"; a negative height makes the image top-down, and encode_dib_bits fills in a height
// of zero from the bitmap.
DibInfo DibInfo::make(int32_t width, int32_t height, uint16_t bit_count) {
    DibInfo info;
    info.header.width = width;
    info.header.height = height;
    info.header.bit_count = bit_count;
    if (bit_count == 16) info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
    if (bit_count == 32) info.masks[0] = 0xFF0000, info.masks[1] = 0x00FF00, info.masks[2] = 0x0000FF;
    return info;
}

void DibInfo::encode(ByteWriter& out) const {
    header.encode(out);
    if (header.bit_fields()) {
        for (const uint32_t mask : masks) out.u32(mask);
        return;
    }
    // Writes as many entries as color_count() promises, whatever the vector holds: missing colours
    // become black and surplus ones are left out, so a reader finds the bits where it expects
    // them.
    for (uint32_t i = 0; i < header.color_count(); ++i) out.u32(i < colors.size() ? colors[i] & 0x00FFFFFF : 0);
}

// The result has one pixel per table entry in the same order, so indices in the bits still fit it.
// Without a palette every index resolves to black.
std::vector<Pixel> resolve_colors(const DibInfo& info, ColorUsage usage, const Palette* palette) {
    if (usage == ColorUsage::rgb) return info.colors;
    std::vector<Pixel> colors;
    colors.reserve(info.colors.size());
    for (const uint32_t index : info.colors) {
        colors.push_back(palette ? qs::pixel_of(color_of(palette->entry(index))) : 0);
    }
    return colors;
}

namespace {

// What follows a zero count in run-length coded bits; larger values start a run of literal indices.
namespace rle_escape {
// These three values take the place of literal lengths 0 to 2, so the shortest literal run holds 3
// units.
inline constexpr uint8_t end_of_row = 0;
inline constexpr uint8_t end_of_image = 1;
inline constexpr uint8_t jump = 2;
}  // namespace rle_escape

// Draws the bits of one image into bitmaps that belong to the caller. It does not check their
// sizes; decode_dib_bits does so before building one, and every write here depends on that.
class BitsDecoder {
public:
    BitsDecoder(const DibInfo& info, std::span<const Pixel> colors, Bitmap& out, Bitmap* coverage)
        : info_(info), colors_(colors), out_(out), coverage_(coverage) {}

    // Indices come straight from the input and may lie past a shortened colour table, so they are
    // tested for each pixel.
    Pixel color(uint32_t index) const { return index < colors_.size() ? colors_[index] & 0x00FFFFFF : 0; }

    // Row r counted from the bottom of the image.
    int32_t out_row(int32_t r) const { return info_.header.top_down() ? r : info_.header.rows() - 1 - r; }

    // Does no range check: the run-length callers test x and r first, because runs may go past the
    // right edge.
    void put(int32_t x, int32_t r, Pixel pixel) {
        const int32_t y = out_row(r);
        out_.row32(y)[x] = pixel;
        if (coverage_) set_mono_bit(coverage_->row(y), x, true);
    }

    // Copies uncompressed rows. The length is checked for all rows up front, so the loops read
    // without further tests and short input is refused before a pixel changes.
    Result<int32_t> plain(ByteSpan bits, int32_t first_row, int32_t row_count) {
        const DibHeader& header = info_.header;
        const size_t stride = header.stride();
        // The bytes of a row that carry pixels. Two rows of 3 pixels at 24 bits have a stride of
        // 12 and 9 used bytes, so 12 + 9 = 21 bytes suffice.
        const size_t used = (static_cast<size_t>(header.width) * header.bit_count + 7) / 8;
        // The last row may come without its padding.
        if (row_count > 0 && bits.size() < stride * static_cast<size_t>(row_count - 1) + used) {
            return Error::invalid_parameter;
        }
        std::optional<Channel> channels[3];
        if (header.bit_count == 16 || header.bit_count == 32) {
            // Worked out once per call instead of once per pixel.
            for (int i = 0; i < 3; ++i) channels[i] = Channel::of(info_.masks[i]);
        }
        const int32_t width = header.width;
        for (int32_t i = 0; i < row_count; ++i) {
            // The offset counts from i, not from first_row + i, because the bits begin with row
            // first_row.
            const uint8_t* row = bits.data() + stride * static_cast<size_t>(i);
            // Rows are stored in the order they are counted: from the bottom, or from the top when top-down.
            const int32_t y = header.top_down() ? first_row + i : out_row(first_row + i);
            Pixel* target = out_.row32(y);
            switch (header.bit_count) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 5.
                    for (int32_t x = 0; x < width; ++x) target[x] = color(row[x >> 3] >> (7 - (x & 7)) & 1);
                    break;
                case 4:
                    // Even columns take the high nibble, odd ones the low.
                    for (int32_t x = 0; x < width; ++x) target[x] = color(row[x >> 1] >> ((x & 1) ? 0 : 4) & 0x0F);
                    break;
                case 8:
                    for (int32_t x = 0; x < width; ++x) target[x] = color(row[x]);
                    break;
                case 24:
                    for (int32_t x = 0; x < width; ++x) {
                        const uint8_t* p = row + 3 * x;
                        // The bytes lie blue, green, red; the pixel holds red in its higher bits.
                        target[x] = Pixel{p[2]} << 16 | Pixel{p[1]} << 8 | p[0];
                    }
                    break;
                case 16:
                case 32:
                    for (int32_t x = 0; x < width; ++x) {
                        uint32_t value = 0;
                        if (header.bit_count == 16) {
                            value = uint32_t{row[2 * x]} | uint32_t{row[2 * x + 1]} << 8;
                        } else {
                            // Copied bytewise because the caller's bits need not be aligned for a
                            // 32-bit read.
                            std::memcpy(&value, row + 4 * x, 4);
                        }
                        target[x] = channels[0]->value(value) << 16 | channels[1]->value(value) << 8 |
                                    channels[2]->value(value);
                    }
                    break;
                // Reached for a depth set through DibInfo::make that is not in the list; it
                // returns on the first row, before anything is drawn.
                default: return Error::invalid_parameter;
            }
            if (coverage_) {
                for (int32_t x = 0; x < width; ++x) set_mono_bit(coverage_->row(y), x, true);
            }
        }
        return row_count;
    }

    // What tells the run-length forms apart: whether runs and literals hold two units a byte (high nibble first),
    // the order of a jump's two bytes, and how many pixels one unit of a jump to the right is.
    struct RunForm {
        bool nibbles = false;
        bool jump_rows_first = false;
        int64_t jump_unit = 1;
    };
    // The parity of i picks the half, so 0xAB gives 0xA, 0xB, 0xA and so on; counting i from zero
    // in each run makes it start with the high half.
    static uint8_t nibble(uint8_t byte, int32_t i) { return static_cast<uint8_t>((i & 1) ? byte & 0x0F : byte >> 4); }

    // Walks run-length coded bits; `put_unit(byte, i, x, r)` draws the i-th unit of a run or a literal from `byte`
    // at column x of row r and moves x past it.
    template <typename PutUnit>
    Result<int32_t> walk_runs(ByteSpan bits, const RunForm& form, PutUnit put_unit) {
        const int32_t rows = info_.header.rows();
        ByteReader in{bits};
        // Runs and jumps can carry x far past the width, since only an end of row sets it back.
        // The 64-bit type leaves room for that, and the drawing functions drop what falls outside.
        int64_t x = 0;
        int32_t r = 0;
        // Bits may omit the end-of-image code: reaching the last row's end stops the walk, and
        // anything after it is not read.
        while (r < rows) {
            const uint8_t count = in.u8();
            const uint8_t value = in.u8();
            if (!in.ok()) {
                // Bits that stop cleanly between codes end the image; a code cut in half is refused.
                if (in.position() == bits.size() && bits.size() % 2 == 0) break;
                return Error::invalid_parameter;
            }
            if (count > 0) {
                // With nibbles, a count of 5 and the byte 0x12 gives the units 1, 2, 1, 2, 1.
                for (int32_t i = 0; i < count; ++i) put_unit(value, i, x, r);
                continue;
            }
            switch (value) {
                case rle_escape::end_of_row:
                    x = 0;
                    ++r;
                    break;
                // Rows not reached count as decoded too; their pixels keep what the bitmap held.
                case rle_escape::end_of_image: return rows;
                case rle_escape::jump: {
                    const uint8_t first = in.u8();
                    const uint8_t second = in.u8();
                    if (!in.ok()) return Error::invalid_parameter;
                    // Jumps are relative and leave x where it is when rows are passed. The bytes
                    // 3, 1 move 3 pixels right and 1 row up in RLE8; with rows first and units of
                    // 8 they move 3 rows up and 8 pixels right.
                    x += (form.jump_rows_first ? second : first) * form.jump_unit;
                    r += form.jump_rows_first ? first : second;
                    break;
                }
                default: {
                    // Five nibble units need 3 bytes, and one padding byte follows to make 4;
                    // three units fit in 2 bytes with no padding.
                    const size_t length = form.nibbles ? (value + 1u) / 2 : value;
                    const ByteSpan literal = in.bytes(length);
                    in.skip(length & 1);
                    // Has to precede the loop, which indexes the literal by its promised length.
                    // The padding byte must be present as well.
                    if (!in.ok()) return Error::invalid_parameter;
                    for (int32_t i = 0; i < value; ++i)
                        put_unit(literal[static_cast<size_t>(form.nibbles ? i / 2 : i)], i, x, r);
                    break;
                }
            }
        }
        return rows;
    }

    // Run-length coded bits: pairs of (count, index) runs, and escapes after a zero count for the end of a row,
    // the end of the image, a jump, or a run of literal indices padded to a whole word.
    Result<int32_t> run_length(ByteSpan bits) {
        const bool four = info_.header.compression == DibCompression::rle4;
        const int32_t width = info_.header.width;
        const int32_t rows = info_.header.rows();
        const RunForm form{.nibbles = four, .jump_rows_first = false, .jump_unit = 1};
        return walk_runs(bits, form, [&](uint8_t byte, int32_t i, int64_t& x, int32_t r) {
            // A pixel beyond the edge is not drawn but still advances x, so later codes keep their
            // columns.
            if (x < width && r < rows) put(static_cast<int32_t>(x), r, color(four ? nibble(byte, i) : byte));
            ++x;
        });
    }

    // The monochrome forms of pictures, read with RLE8's escapes: a run repeats a byte of 8 pixels (form 4) or
    // alternates the nibbles of one, 4 pixels each, high first (form 3); literal runs hold bytes or nibbles, padded
    // to a whole word; a move counts rows up first, then units of 8 or 4 pixels to the right.
    Result<int32_t> mono_run_length(ByteSpan bits) {
        const bool bytes = info_.header.compression == DibCompression::mono_rle_bytes;
        const int64_t width = info_.header.width;
        const int32_t rows = info_.header.rows();
        const RunForm form{.nibbles = !bytes, .jump_rows_first = true, .jump_unit = bytes ? 8 : 4};
        return walk_runs(bits, form, [&](uint8_t byte, int32_t i, int64_t& x, int32_t r) {
            const int count = bytes ? 8 : 4;
            const uint8_t value = bytes ? byte : nibble(byte, i);
            // Spreads one unit over 8 or 4 pixels, highest bit first, moving x itself. At width 10
            // the second byte of a row draws 2 pixels and its other 6 fall past the edge.
            for (int bit = count - 1; bit >= 0; --bit, ++x) {
                if (x < width && r < rows) put(static_cast<int32_t>(x), r, color(value >> bit & 1));
            }
        });
    }

private:
    // The decoder owns none of these; the header, colours and bitmaps must outlive it. The
    // coverage pointer may be null.
    const DibInfo& info_;
    std::span<const Pixel> colors_;
    Bitmap& out_;
    Bitmap* coverage_;
};

}  // namespace

Result<int32_t> decode_dib_bits(const DibInfo& info, std::span<const Pixel> colors, ByteSpan bits, Bitmap& out,
                                int32_t first_row, int32_t row_count, Bitmap* coverage) {
    const DibHeader& header = info.header;
    const Size size{header.width, header.rows()};
    // The decoders index rows and columns from the header alone, so both bitmaps must have exactly
    // its size, and the target must hold 32-bit pixels.
    if (out.is_mono() || out.size() != size || (coverage && coverage->size() != size)) return Error::invalid_parameter;
    // Run-length rows have no fixed place in the bits, so this branch ignores first_row and
    // row_count and decodes the whole image.
    if (header.compressed()) {
        // Decoded into copies, so that bad bits leave the caller's bitmaps as they were.
        Bitmap image = out;
        std::optional<Bitmap> written;
        // Starts from the caller's marks, so those set by an earlier call remain.
        if (coverage) written = *coverage;
        BitsDecoder decoder{info, colors, image, written ? &*written : nullptr};
        Result<int32_t> rows = header.mono_run_length() ? decoder.mono_run_length(bits) : decoder.run_length(bits);
        // Both copies are handed over together and only after the walk succeeded.
        if (rows) {
            out = std::move(image);
            if (coverage) *coverage = std::move(*written);
        }
        return rows;
    }
    if (first_row < 0) return Error::invalid_parameter;
    // Starting above the image is not an error: no rows are decoded. Otherwise the count is cut to
    // what is left, so height 10, first row 8 and count 5 decode 2 rows.
    if (first_row >= size.height) return 0;
    const int32_t available = size.height - first_row;
    const int32_t count = row_count < 0 ? available : std::min(row_count, available);
    // No copy is needed here, because plain() refuses bad input before it writes.
    BitsDecoder decoder{info, colors, out, coverage};
    return decoder.plain(bits, first_row, count);
}

namespace {

// Maps pixels to their nearest table entry and remembers each answer, so the search runs once per
// distinct pixel value in an image.
class IndexCache {
public:
    explicit IndexCache(std::span<const uint32_t> colors) {
        for (const uint32_t color : colors) entries_.push_back(entry_of(color_of(color)));
    }
    uint8_t operator()(Pixel pixel) {
        const auto found = cache_.find(pixel);
        if (found != cache_.end()) return found->second;
        // When the search finds no entry, index 0 is used.
        const auto index = static_cast<uint8_t>(nearest_index(entries_, color_of(pixel)).value_or(0));
        cache_.emplace(pixel, index);
        return index;
    }

private:
    std::vector<PaletteEntry> entries_;
    std::unordered_map<Pixel, uint8_t> cache_;
};

// Runs of one index, at most 255 pixels each, then the end of the row; the literal mode is never needed.
void encode_run_length_row(ByteWriter& out, std::span<const uint8_t> indices, bool four) {
    size_t x = 0;
    while (x < indices.size()) {
        size_t run = 1;
        while (x + run < indices.size() && run < 255 && indices[x + run] == indices[x]) ++run;
        const uint8_t index = indices[x];
        // The indices 7, 7, 7, 2 become the pairs 3, 7 and 1, 2. For RLE4 the index fills both
        // nibbles, because a run alternates between them: 3, 0x77 and 1, 0x22. A run of 600 splits
        // into 255, 255 and 90.
        out.u8(static_cast<uint8_t>(run)).u8(four ? static_cast<uint8_t>(index << 4 | index) : index);
        x += run;
    }
}

}  // namespace

// Changes the header to describe what it writes, so info should be stored after this call, not
// before. The width comes from the bitmap; a height already set is kept along with its sign.
Bytes encode_dib_bits(const Bitmap& image, DibInfo& info) {
    DibHeader& header = info.header;
    header.width = image.width();
    if (header.height == 0) header.height = image.height();
    header.planes = 1;
    const bool run_length = (header.compression == DibCompression::rle8 && header.bit_count == 8) ||
                            (header.compression == DibCompression::rle4 && header.bit_count == 4);
    // A compression that does not fit the depth, or one of the monochrome run-length forms, falls
    // back to plain rows.
    if (!run_length && !header.bit_fields()) header.compression = DibCompression::rgb;
    // Run-length bits cannot be top-down, and DibHeader::decode would refuse such a header.
    if (run_length && header.height < 0) header.height = -header.height;
    IndexCache index_of{info.colors};
    ByteWriter out;
    // A header height smaller than the bitmap's limits the output to the bitmap's top rows: with
    // height 2, row 1 is written and then row 0.
    const int32_t rows = std::min(header.rows(), image.height());
    std::vector<uint8_t> indices(static_cast<size_t>(image.width()));
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t y = header.top_down() ? i : rows - 1 - i;
        const size_t start = out.position();
        if (header.bit_count <= 8) {
            for (int32_t x = 0; x < image.width(); ++x)
                indices[static_cast<size_t>(x)] = index_of(read_pixel(image, x, y));
        }
        if (run_length) {
            encode_run_length_row(out, indices, header.bit_count == 4);
            // The last row closes with the end-of-image code in place of an end of row.
            out.u8(0).u8(i + 1 == rows ? rle_escape::end_of_image : rle_escape::end_of_row);
            continue;
        }
        switch (header.bit_count) {
            case 1:
            case 4:
            case 8: {
                // Packs indices from the high bits down, the order plain() reads: 1, 2, 3 at 4
                // bits become 0x12, 0x30. Columns past the width count as index 0, so the last
                // byte is complete.
                const int per_byte = 8 / header.bit_count;
                for (int32_t x = 0; x < image.width(); x += per_byte) {
                    uint8_t byte = 0;
                    for (int k = 0; k < per_byte; ++k) {
                        const int32_t at = x + k;
                        const uint8_t index = at < image.width() ? indices[static_cast<size_t>(at)] : 0;
                        byte = static_cast<uint8_t>(byte << header.bit_count | (index & ((1 << header.bit_count) - 1)));
                    }
                    out.u8(byte);
                }
                break;
            }
            case 16:
                for (int32_t x = 0; x < image.width(); ++x) {
                    const Pixel p = read_pixel(image, x, y);
                    // Each channel keeps its top 5 bits: 0xFF8040 gives 31, 16 and 8, packed as
                    // 0x7E08.
                    out.u16(static_cast<uint16_t>((p >> 19 & 0x1F) << 10 | (p >> 11 & 0x1F) << 5 | (p >> 3 & 0x1F)));
                }
                break;
            case 24:
                for (int32_t x = 0; x < image.width(); ++x) {
                    const Pixel p = read_pixel(image, x, y);
                    out.u8(static_cast<uint8_t>(p)).u8(static_cast<uint8_t>(p >> 8)).u8(static_cast<uint8_t>(p >> 16));
                }
                break;
            default:
                for (int32_t x = 0; x < image.width(); ++x) out.u32(read_pixel(image, x, y));
                break;
        }
        // Counted from this row's start, and the stride already uses the bitmap's width set above.
        // Run-length rows have left the loop body before this and get no padding.
        out.pad_to(start + header.stride());
    }
    // With no rows the loop wrote no closing code, so it is added here.
    if (run_length && rows == 0) out.u8(0).u8(rle_escape::end_of_image);
    // With this set, computed_image_size() answers the true length and not its estimate, as long
    // as the length is not zero.
    header.image_size = static_cast<uint32_t>(out.size());
    return out.take();
}

// The result's bits are a view into the block, not a copy, so the block must outlive it. Their
// length is not tested here; decode_dib_bits does that.
Result<PackedDib> PackedDib::decode(ByteSpan block, ColorUsage usage) {
    ByteReader in{block};
    Result<DibInfo> info = DibInfo::decode(in, usage);
    if (!info) return info.error();
    return PackedDib{std::move(*info), in.rest()};
}

}  // namespace qs::gfx
