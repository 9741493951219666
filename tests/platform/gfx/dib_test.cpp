#include "platform/gfx/dib.h"

#include <gtest/gtest.h>

#include <string>

#include "canvas.h"
#include "support/hex.h"

namespace qs::gfx {
namespace {

using qs::test::hex;
using test::Canvas;

// A 40-byte header: width, height, bit count, compression and colours used; planes 1, everything else 0.
std::string header_hex(const char* width, const char* height, const char* bits, const char* compression,
                       const char* used = "00000000") {
    return std::string{"28000000 "} + width + " " + height + " 0100 " + bits + " " + compression +
           " 00000000 00000000 00000000 " + used + " 00000000 ";
}

Result<DibInfo> info_of(const Bytes& bytes, ColorUsage usage = ColorUsage::rgb) {
    ByteReader in{bytes};
    return DibInfo::decode(in, usage);
}

std::string pixels_of(const Bitmap& image) {
    std::string text;
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            char cell[8];
            std::snprintf(cell, sizeof cell, "%06X ", image.row32(y)[x]);
            text += cell;
        }
        text += '|';
    }
    return text;
}

TEST(DibHeader, ReadsTheStoredFieldsAndTheColourTable) {
    const Bytes bytes =
        hex("28000000 03000000 FEFFFFFF 0100 0100 00000000 10000000 130B0000 130B0000 02000000 00000000"
            "00 00 00 00  FF 80 40 00");
    const Result<DibInfo> info = info_of(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->header.width, 3);
    EXPECT_EQ(info->header.height, -2);
    EXPECT_TRUE(info->header.top_down());
    EXPECT_EQ(info->header.bit_count, 1);
    EXPECT_EQ(info->header.image_size, 16u);
    EXPECT_EQ(info->header.x_pixels_per_meter, 2835);
    EXPECT_EQ(info->colors, (std::vector<uint32_t>{0x000000, 0x4080FF}));
    EXPECT_EQ(info->header.stride(), 4u);

    ByteWriter out;
    info->encode(out);
    EXPECT_EQ(Bytes(out.view().begin(), out.view().end()), bytes);
}

TEST(DibHeader, ColourCountFollowsDepthAndColoursUsed) {
    struct Case {
        uint16_t bits;
        uint32_t used;
        uint32_t count;
    };
    for (const Case& c : {Case{1, 0, 2}, Case{1, 7, 2}, Case{4, 0, 16}, Case{4, 5, 5}, Case{4, 16, 16}, Case{8, 0, 256},
                          Case{8, 200, 200}, Case{8, 300, 256}, Case{24, 10, 0}, Case{32, 0, 0}}) {
        DibHeader header;
        header.bit_count = c.bits;
        header.colors_used = c.used;
        EXPECT_EQ(header.color_count(), c.count) << c.bits << " bits, " << c.used << " used";
    }
    DibHeader rle;
    rle.width = 5;
    rle.height = 2;
    rle.bit_count = 8;
    rle.compression = DibCompression::rle8;
    EXPECT_EQ(rle.computed_image_size(), 24u);  // two rows of 8 bytes, and half as much again
}

TEST(DibHeader, RefusesHeadersThatCannotDescribeAnImage) {
    const std::string cases[] = {
        "0C000000 0100 0100 0100 0800",                                        // the old core header
        header_hex("00000000", "01000000", "0800", "00000000"),                // no width
        header_hex("FFFFFFFF", "01000000", "0800", "00000000"),                // negative width
        header_hex("01000000", "00000000", "0800", "00000000"),                // no height
        header_hex("01000000", "01000000", "0300", "00000000"),                // no such depth
        header_hex("01000000", "01000000", "0400", "01000000"),                // RLE8 with 4 bits
        header_hex("01000000", "FFFFFFFF", "0800", "01000000"),                // run-length coded top-down
        header_hex("01000000", "01000000", "1800", "03000000"),                // bit fields with 24 bits
        header_hex("01000000", "01000000", "0800", "07000000"),                // no such compression
        header_hex("00800000", "00800000", "1800", "00000000"),                // too large to allocate
        header_hex("01000000", "01000000", "0100", "00000000") + "000000 00",  // colour table cut short
        header_hex("01000000", "01000000", "1000", "03000000") + "00F80000 E0070000 00000000",  // empty mask
        header_hex("01000000", "01000000", "1000", "03000000") + "00F80000 E0070000 05000000",  // split mask
    };
    for (const std::string& bytes : cases) EXPECT_FALSE(info_of(hex(bytes))) << bytes;
    Bytes planes = hex(header_hex("01000000", "01000000", "0800", "00000000"));
    planes[12] = 2;
    EXPECT_FALSE(info_of(planes));
}

// Colour table entries of black, then `count - 1` others: white, red, and black for the rest.
std::string color_table(int count) {
    std::string table = "00000000 FFFFFF00 0000FF00 ";
    for (int i = 3; i < count; ++i) table += "00000000 ";
    return table;
}

// Every depth, decoded from bits written out by hand: a 2 x 2 image whose bottom row comes first (unless
// top-down), shown top row first.
TEST(DibBits, DecodesEveryDepth) {
    struct Case {
        const char* name;
        std::string bytes;  // header, colours and bits
        const char* pixels;
    };
    const Case cases[] = {
        {"1 bit", header_hex("02000000", "02000000", "0100", "00000000") + "00000000 FFFFFF00 40000000 80000000",
         "FFFFFF 000000 |000000 FFFFFF |"},
        {"4 bits", header_hex("02000000", "02000000", "0400", "00000000") + color_table(16) + "12000000 01000000",
         "000000 FFFFFF |FFFFFF FF0000 |"},
        // Index 5 is past the three colours used, and reads as black.
        {"8 bits",
         header_hex("02000000", "02000000", "0800", "00000000", "03000000") + color_table(3) + "0205 0000  0100 0000",
         "FFFFFF 000000 |FF0000 000000 |"},
        {"16 bits 5-5-5", header_hex("02000000", "02000000", "1000", "00000000") + "007C E003 1F00 FF7F",
         "0000FF FFFFFF |FF0000 00FF00 |"},
        {"16 bits 5-6-5",
         header_hex("02000000", "02000000", "1000", "03000000") + "00F80000 E0070000 1F000000  00F8 E007 1F00 2000",
         "0000FF 000400 |FF0000 00FF00 |"},
        {"24 bits", header_hex("02000000", "02000000", "1800", "00000000") + "0000FF 00FF00 0000  FF0000 FFFFFF 0000",
         "0000FF FFFFFF |FF0000 00FF00 |"},
        {"32 bits top-down",
         header_hex("02000000", "FEFFFFFF", "2000", "00000000") + "010203FF 04050600 07080900 0A0B0C00",
         "030201 060504 |090807 0C0B0A |"},
    };
    for (const Case& c : cases) {
        const Bytes data = hex(c.bytes);
        const Result<PackedDib> dib = PackedDib::decode(data);
        ASSERT_TRUE(dib) << c.name;
        Bitmap image{PixelFormat::rgb32, {2, 2}};
        const Result<int32_t> rows = decode_dib_bits(dib->info, dib->info.colors, dib->bits, image);
        ASSERT_TRUE(rows) << c.name;
        EXPECT_EQ(*rows, 2) << c.name;
        EXPECT_EQ(pixels_of(image), c.pixels) << c.name;
    }
}

TEST(DibBits, ShortBitsAreRefusedButTheLastRowNeedsNoPadding) {
    DibInfo info = DibInfo::make(2, 2, 24);
    Bitmap image{PixelFormat::rgb32, {2, 2}};
    EXPECT_TRUE(decode_dib_bits(info, {}, hex("000000 000000 0000  FFFFFF FFFFFF"), image));
    EXPECT_FALSE(decode_dib_bits(info, {}, hex("000000 000000 0000  FFFFFF FFFF"), image));
    // Rows from the third up: the bits begin with that row.
    DibInfo tall = DibInfo::make(1, 3, 24);
    Bitmap column{PixelFormat::rgb32, {1, 3}};
    EXPECT_EQ(*decode_dib_bits(tall, {}, hex("0000FF00"), column, 2, 5), 1);
    EXPECT_EQ(column.row32(0)[0], Pixel{0xFF0000});
    EXPECT_EQ(column.row32(2)[0], Pixel{0});
}

// A 4 x 3 run-length coded image over a bitmap filled with 0x123456: what the codes skip keeps that colour.
// Bottom row: 2 x colour 1, then a jump by (1, 1); middle row from x = 3: the literal run 2 1 0, cut at the end of
// the row; end of line; top row: 1 x colour 2; end of image.
TEST(DibBits, RunLengthCodesSkipPixelsWithoutTouchingThem) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"RLE8", header_hex("04000000", "03000000", "0800", "01000000") + color_table(256) +
                     "0201 0002 0101 0003 020100 00 0000 0102 0001"},
        {"RLE4", header_hex("04000000", "03000000", "0400", "02000000") + color_table(16) +
                     "0211 0002 0101 0003 2100 0000 0120 0001"},
    };
    for (const Case& c : cases) {
        const Bytes data = hex(c.bytes);
        const Result<PackedDib> dib = PackedDib::decode(data);
        ASSERT_TRUE(dib) << c.name;
        Bitmap image{PixelFormat::rgb32, {4, 3}};
        for (int32_t y = 0; y < 3; ++y) std::fill_n(image.row32(y), 4, 0x123456);
        Bitmap coverage{PixelFormat::mono, {4, 3}};
        ASSERT_TRUE(decode_dib_bits(dib->info, dib->info.colors, dib->bits, image, 0, -1, &coverage)) << c.name;
        EXPECT_EQ(pixels_of(image),
                  "FF0000 123456 123456 123456 |"
                  "123456 123456 123456 FF0000 |"
                  "FFFFFF FFFFFF 123456 123456 |")
            << c.name;
        EXPECT_EQ(coverage.row(1)[0], 0x10) << c.name;
    }
}

// The monochrome run-length forms of pictures, over a bitmap filled with 0x123456. Form 4 counts in bytes of 8
// pixels: a run of F0, a move of no rows and one unit right past the end of the row, then a literal run of three
// bytes cut at the row's end. Form 3 counts in nibbles of 4 pixels: a run of one nibble, a move one unit right,
// then a literal run of three nibbles cut at the row's end.
TEST(DibBits, MonochromeRunLengthFormsCountInBytesOrNibbles) {
    struct Case {
        const char* name;
        std::string bytes;
        Size size;
        const char* pixels;
    };
    const std::string colors = "00000000 FFFFFF00 ";
    const Case cases[] = {
        {"bytes",
         header_hex("10000000", "02000000", "0100", "04000000") + colors + "01F0 0002 0001 0000 0003 AA55FF00 0001",
         {16, 2},
         "FFFFFF 000000 FFFFFF 000000 FFFFFF 000000 FFFFFF 000000 000000 FFFFFF 000000 FFFFFF 000000 FFFFFF 000000 "
         "FFFFFF |"
         "FFFFFF FFFFFF FFFFFF FFFFFF 000000 000000 000000 000000 123456 123456 123456 123456 123456 123456 123456 "
         "123456 |"},
        {"nibbles",
         header_hex("08000000", "02000000", "0100", "03000000") + colors + "01F0 0002 0001 0000 0003 A560 0001",
         {8, 2},
         "FFFFFF 000000 FFFFFF 000000 000000 FFFFFF 000000 FFFFFF |"
         "FFFFFF FFFFFF FFFFFF FFFFFF 123456 123456 123456 123456 |"},
    };
    for (const Case& c : cases) {
        const Bytes data = hex(c.bytes);
        const Result<PackedDib> dib = PackedDib::decode(data);
        ASSERT_TRUE(dib) << c.name;
        EXPECT_EQ(dib->info.header.color_table_bytes(), 8u) << c.name;
        EXPECT_TRUE(dib->info.header.compressed()) << c.name;
        Bitmap image{PixelFormat::rgb32, c.size};
        for (int32_t y = 0; y < c.size.height; ++y) std::fill_n(image.row32(y), c.size.width, 0x123456);
        ASSERT_TRUE(decode_dib_bits(dib->info, dib->info.colors, dib->bits, image)) << c.name;
        EXPECT_EQ(pixels_of(image), c.pixels) << c.name;
    }
    // Form 4 is only ever monochrome, and bit fields are never monochrome ones with masks.
    EXPECT_FALSE(info_of(hex(header_hex("02000000", "02000000", "0800", "04000000"))));
    const Bytes fields = hex(header_hex("02000000", "02000000", "1000", "03000000") + "00F80000 E0070000 1F000000");
    ASSERT_TRUE(info_of(fields));
    EXPECT_EQ(info_of(fields)->header.color_table_bytes(), 12u);
}

TEST(DibBits, MalformedRunLengthCodesAreRefusedAndChangeNothing) {
    DibInfo info = DibInfo::make(4, 2, 8);
    info.header.compression = DibCompression::rle8;
    info.colors = {0xFFFFFF};
    const char* cases[] = {
        "0400 0000 02",  // a code cut in half
        "0005 0000",     // a literal run longer than the bits
        "0400 0002 01",  // a jump without its second byte
    };
    for (const char* bits : cases) {
        Bitmap image{PixelFormat::rgb32, {4, 2}};
        EXPECT_FALSE(decode_dib_bits(info, info.colors, hex(bits), image)) << bits;
        EXPECT_EQ(image.row32(1)[0], Pixel{0}) << bits;
    }
}

TEST(DibBits, EncodingWritesWhatDecodingReads) {
    Bitmap image{PixelFormat::rgb32, {5, 2}};
    const Pixel pixels[2][5] = {{0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0xFFFFFF}, {0, 0, 0xFFFFFF, 0, 0}};
    for (int32_t y = 0; y < 2; ++y) std::copy_n(pixels[y], 5, image.row32(y));
    struct Case {
        uint16_t bits;
        DibCompression compression;
    };
    for (const Case& c : {Case{8, DibCompression::rle8}, Case{4, DibCompression::rle4}, Case{24, DibCompression::rgb},
                          Case{16, DibCompression::rgb}, Case{1, DibCompression::rgb}}) {
        DibInfo info = DibInfo::make(5, 2, c.bits);
        info.header.compression = c.compression;
        if (c.bits == 1) {
            info.colors = {0x000000, 0xFFFFFF};
        } else if (c.bits <= 8) {
            info.colors = {0x000000, 0xFF0000, 0x0000FF, 0xFFFFFF};
        }
        const Bytes bits = encode_dib_bits(image, info);
        EXPECT_EQ(info.header.image_size, bits.size());
        Bitmap decoded{PixelFormat::rgb32, {5, 2}};
        ASSERT_TRUE(decode_dib_bits(info, info.colors, bits, decoded)) << c.bits;
        if (c.bits == 1) {
            EXPECT_EQ(decoded.row32(0)[0], Pixel{0}) << "red is nearer black";
            continue;
        }
        EXPECT_EQ(pixels_of(decoded), pixels_of(image)) << c.bits;
    }
    // The bottom row first: runs of 2 x 0, 1 x 3, 2 x 0, end of line; then the top row and the end.
    DibInfo info = DibInfo::make(5, 2, 8);
    info.header.compression = DibCompression::rle8;
    info.colors = {0x000000, 0xFF0000, 0x0000FF, 0xFFFFFF};
    EXPECT_EQ(encode_dib_bits(image, info), hex("0200 0103 0200 0000  0301 0102 0103 0001"));
}

TEST(DibDrawing, SetBitsIntoAMonochromeBitmapTakesTheNearerOfBlackAndWhite) {
    // 16 x 16, 8 bits, run-length coded: colours alternate black and white, and the pixels are colours 0 to 255.
    DibInfo info = DibInfo::make(16, 16, 8);
    info.header.compression = DibCompression::rle8;
    for (uint32_t i = 0; i < 256; ++i) info.colors.push_back(i % 2 ? 0xFFFFFF : 0);
    ByteWriter bits;
    for (int row = 0; row < 16; ++row) {
        for (int i = 0; i < 16; ++i) bits.u8(1).u8(static_cast<uint8_t>(row * 16 + i));
        bits.u8(0).u8(row == 15 ? 1 : 0);
    }
    DeviceContext dc;
    Bitmap mask{PixelFormat::mono, {16, 16}};
    EXPECT_EQ(*set_dib_bits(dc, mask, 0, 16, bits.view(), info, ColorUsage::rgb), 16);
    for (int32_t y = 0; y < 16; ++y) {
        EXPECT_EQ(mask.row(y)[0], 0x55);
        EXPECT_EQ(mask.row(y)[1], 0x55);
    }
}

TEST(DibDrawing, StretchCountsTheSourceFromTheBottomAndUsesTheColourTable) {
    // 1 x 3, 1 bit: rows from the bottom 0, 1, 0 with colours red (0) and blue (1).
    DibInfo info = DibInfo::make(1, 3, 1);
    info.colors = {0xFF0000, 0x0000FF};
    const Bytes bits = hex("00000000 80000000 00000000");
    Canvas canvas{{1, 2}};
    (void)canvas.dc.set_text_color(colors::white);  // colour tables, not text colours, colour a DIB
    // The two lowest rows: y = 0 from the bottom, 2 high.
    ASSERT_TRUE(canvas.dc.stretch_dib_bits({0, 0}, {1, 2}, {0, 0}, {1, 2}, bits, info, ColorUsage::rgb, rop::srccopy));
    EXPECT_EQ(canvas.at(0, 0), Pixel{0x0000FF});
    EXPECT_EQ(canvas.at(0, 1), Pixel{0xFF0000});
}

TEST(DibDrawing, PixelsThatRunLengthCodesSkipKeepTheScreenUnderThem) {
    // 3 x 1: one pixel of colour 0, a jump by (1, 0), one pixel of colour 0, end of image.
    DibInfo info = DibInfo::make(3, 1, 8);
    info.header.compression = DibCompression::rle8;
    info.colors = {0xFFFFFF};
    Canvas canvas{{6, 2}, PixelFormat::rgb32, 0x00FF00};
    ASSERT_TRUE(canvas.dc.stretch_dib_bits({0, 0}, {6, 2}, {0, 0}, {3, 1}, hex("0100 00020100 0100 0001"), info,
                                           ColorUsage::rgb, rop::srccopy));
    EXPECT_EQ(canvas.picture(), "..oo..\n..oo..\n");
    // A band of rows draws only those rows.
    DibInfo tall = DibInfo::make(1, 2, 24);
    ASSERT_TRUE(
        canvas.dc.set_dib_bits_to_device({0, 0}, {1, 2}, {0, 0}, 1, 1, hex("000000 00"), tall, ColorUsage::rgb));
    EXPECT_EQ(canvas.picture(), "#.oo..\n..oo..\n");
}

TEST(DibDrawing, AMaskPassAndAnImagePassDrawAPictureWithTransparentParts) {
    // The mask is white where the picture is opaque; the image is white where it is transparent.
    DibInfo mask = DibInfo::make(4, 1, 1);
    mask.colors = {0x000000, 0xFFFFFF};
    DibInfo image = DibInfo::make(4, 1, 8);
    image.colors = {0xFFFFFF, 0xFF0000, 0x0000FF};
    Canvas screen{{8, 1}, PixelFormat::rgb32, 0x00FF00};
    (void)screen.dc.set_stretch_mode(StretchMode::white_on_black);
    ASSERT_TRUE(screen.dc.stretch_dib_bits({0, 0}, {8, 1}, {0, 0}, {4, 1}, hex("C0000000"), mask, ColorUsage::rgb,
                                           rop::srcpaint));
    (void)screen.dc.set_stretch_mode(StretchMode::color_on_color);
    ASSERT_TRUE(screen.dc.stretch_dib_bits({0, 0}, {8, 1}, {0, 0}, {4, 1}, hex("01020000"), image, ColorUsage::rgb,
                                           rop::srcand));
    EXPECT_EQ(screen.at(0, 0), Pixel{0xFF0000});
    EXPECT_EQ(screen.at(3, 0), Pixel{0x0000FF});
    EXPECT_EQ(screen.at(4, 0), Pixel{0x00FF00});
    EXPECT_EQ(screen.at(7, 0), Pixel{0x00FF00});
}

TEST(DibDrawing, PaletteIndicesGoThroughTheSelectedPalette) {
    ByteWriter bytes;
    DibInfo made = DibInfo::make(1, 1, 8);
    made.header.colors_used = 2;
    made.header.encode(bytes);
    bytes.u16(1).u16(0).u8(0).zeros(3);
    const Result<PackedDib> dib = PackedDib::decode(bytes.view(), ColorUsage::palette_indices);
    ASSERT_TRUE(dib);
    Canvas canvas{{1, 1}};
    (void)canvas.dc.select_palette(std::make_shared<Palette>(std::vector<PaletteEntry>{{1, 2, 3, 0}, {9, 8, 7, 0}}),
                                   false);
    ASSERT_TRUE(canvas.dc.set_dib_bits_to_device({0, 0}, {1, 1}, {0, 0}, 0, 1, dib->bits, dib->info,
                                                 ColorUsage::palette_indices));
    EXPECT_EQ(canvas.at(0, 0), Pixel{0x090807});
}

TEST(DibDrawing, GetBitsReadsABitmapBackBottomUp) {
    Bitmap mask{PixelFormat::mono, {3, 2}};
    mask.row(0)[0] = 0xA0;
    DeviceContext dc;
    DibInfo info;
    info.header.bit_count = 0;
    Bytes bits;
    EXPECT_EQ(*get_dib_bits(dc, mask, 0, 2, info, &bits), 2);
    EXPECT_EQ(info.header.bit_count, 1);
    EXPECT_EQ(info.header.width, 3);
    EXPECT_EQ(info.header.height, 2);
    EXPECT_EQ(bits, hex("00000000 A0000000"));
    EXPECT_EQ(info.colors, (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
}

}  // namespace
}  // namespace qs::gfx

namespace qs::gfx {
namespace {

TEST(DibDrawing, ABitmapMadeLikeAFreshMemoryContextIsMonochrome) {
    DibInfo info = DibInfo::make(2, 1, 24);
    const Bytes bits = qs::test::hex("0000FF FFFFFF 0000");
    DeviceContext fresh;
    const Result<std::shared_ptr<Bitmap>> mono = create_dib_bitmap(fresh, info, bits, ColorUsage::rgb);
    ASSERT_TRUE(mono);
    EXPECT_TRUE((*mono)->is_mono());
    EXPECT_EQ((*mono)->row(0)[0], 0x40);  // red is nearer black
    test::Canvas colour{{1, 1}};
    const Result<std::shared_ptr<Bitmap>> image = create_dib_bitmap(colour.dc, info, bits, ColorUsage::rgb);
    ASSERT_TRUE(image);
    EXPECT_EQ((*image)->row32(0)[0], Pixel{0xFF0000});
    EXPECT_FALSE(create_dib_bitmap(colour.dc, info, qs::test::hex("0000FF"), ColorUsage::rgb));
}

}  // namespace
}  // namespace qs::gfx
