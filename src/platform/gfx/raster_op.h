// Raster operations: the sixteen binary ones that combine a pen with the screen, and the 256 ternary ones that
// combine a pattern (the brush), a source and the destination. Both keep their Windows codes, since pieces, modules
// and stored pictures name them by number. Every operation works bit by bit on the 32-bit pixel.
#pragma once

#include <cstdint>

#include "platform/gfx/color.h"

namespace qs::gfx {

// A ternary operation: bits 16-23 hold the truth table (bit i is the result for pattern, source and destination
// bits P S D with i = P << 2 | S << 1 | D); the low word is the encoding Windows keeps beside it.
enum class RasterOp : uint32_t {};

constexpr uint8_t truth_table(RasterOp op) { return static_cast<uint8_t>(static_cast<uint32_t>(op) >> 16); }
constexpr bool uses_source(RasterOp op) {
    const uint8_t t = truth_table(op);
    return ((t >> 2) & 0x33) != (t & 0x33);
}
constexpr bool uses_pattern(RasterOp op) {
    const uint8_t t = truth_table(op);
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}
constexpr bool uses_destination(RasterOp op) {
    const uint8_t t = truth_table(op);
    return ((t >> 1) & 0x55) != (t & 0x55);
}

namespace rop {
inline constexpr RasterOp srccopy{0x00CC0020};
inline constexpr RasterOp srcpaint{0x00EE0086};
inline constexpr RasterOp srcand{0x008800C6};
inline constexpr RasterOp srcinvert{0x00660046};
inline constexpr RasterOp srcerase{0x00440328};
inline constexpr RasterOp notsrccopy{0x00330008};
inline constexpr RasterOp notsrcerase{0x001100A6};
inline constexpr RasterOp mergecopy{0x00C000CA};
inline constexpr RasterOp mergepaint{0x00BB0226};
inline constexpr RasterOp patcopy{0x00F00021};
inline constexpr RasterOp patpaint{0x00FB0A09};
inline constexpr RasterOp patinvert{0x005A0049};
inline constexpr RasterOp dstinvert{0x00550009};
inline constexpr RasterOp blackness{0x00000042};
inline constexpr RasterOp whiteness{0x00FF0062};
inline constexpr RasterOp source_xnor_destination{0x00990066};      // "DSxn": draws an image in exclusive-or
inline constexpr RasterOp pattern_selects_source{0x00CA0749};       // "DPSDxax": source where the pattern is 1
inline constexpr RasterOp pattern_selects_destination{0x00E20746};  // "DSPDxax": source where the pattern is 0
inline constexpr RasterOp destination_or_not_pattern{0x00AF0229};   // "DPno"
}  // namespace rop

// Applies a truth table to three words, bit by bit.
constexpr uint32_t apply_ternary(uint8_t table, uint32_t pattern, uint32_t source, uint32_t destination) {
    uint32_t result = 0;
    for (int index = 0; index < 8; ++index) {
        if (!(table >> index & 1)) continue;
        result |= ((index & 4) ? pattern : ~pattern) & ((index & 2) ? source : ~source) &
                  ((index & 1) ? destination : ~destination);
    }
    return result;
}

// The same for a table known when compiling, as a tree of selections on P, then S, then D; selections between
// equal halves drop out, so that each operation comes down to a few bit operations.
constexpr uint32_t select_bits(uint32_t selector, uint32_t when_set, uint32_t when_clear) {
    return when_clear ^ ((when_clear ^ when_set) & selector);
}

template <uint8_t table>
constexpr uint32_t ternary_on_destination(uint32_t destination) {
    if constexpr ((table & 3) == 0) return 0;
    if constexpr ((table & 3) == 1) return ~destination;
    if constexpr ((table & 3) == 2) return destination;
    if constexpr ((table & 3) == 3) return ~uint32_t{0};
}

template <uint8_t table>
constexpr uint32_t ternary_on_source(uint32_t source, uint32_t destination) {
    constexpr auto with = static_cast<uint8_t>(table >> 2 & 3);
    constexpr auto without = static_cast<uint8_t>(table & 3);
    if constexpr (with == without) {
        return ternary_on_destination<without>(destination);
    } else {
        return select_bits(source, ternary_on_destination<with>(destination),
                           ternary_on_destination<without>(destination));
    }
}

template <uint8_t table>
constexpr uint32_t ternary(uint32_t pattern, uint32_t source, uint32_t destination) {
    constexpr auto with = static_cast<uint8_t>(table >> 4 & 15);
    constexpr auto without = static_cast<uint8_t>(table & 15);
    if constexpr (with == without) {
        return ternary_on_source<without>(source, destination);
    } else {
        return select_bits(pattern, ternary_on_source<with>(source, destination),
                           ternary_on_source<without>(source, destination));
    }
}

// The binary raster modes of pens and filled shapes (SetROP2), with their Windows numbers.
enum class Rop2 : uint8_t {
    black = 1,
    not_merge_pen = 2,
    mask_not_pen = 3,
    not_copy_pen = 4,
    mask_pen_not = 5,
    not_destination = 6,
    xor_pen = 7,
    not_mask_pen = 8,
    mask_pen = 9,
    not_xor_pen = 10,
    nop = 11,
    merge_not_pen = 12,
    copy_pen = 13,
    merge_pen_not = 14,
    merge_pen = 15,
    white = 16,
};

constexpr bool is_valid(Rop2 mode) { return static_cast<uint8_t>(mode) >= 1 && static_cast<uint8_t>(mode) <= 16; }

// The binary mode as a truth table of pen and destination: bit P << 1 | D of (mode - 1) is the result, which is
// how Windows numbers them (R2_BLACK is 1, R2_COPYPEN is 13, R2_WHITE is 16).
constexpr uint8_t truth_table(Rop2 mode) { return static_cast<uint8_t>(static_cast<uint8_t>(mode) - 1); }

constexpr Pixel apply_rop2(Rop2 mode, Pixel pen, Pixel destination) {
    switch (mode) {
        case Rop2::copy_pen: return pen;
        case Rop2::xor_pen: return (pen ^ destination) & 0x00FFFFFF;
        case Rop2::mask_pen: return pen & destination;
        case Rop2::merge_pen: return pen | destination;
        case Rop2::nop: return destination;
        default: break;
    }
    const uint8_t table = truth_table(mode);
    uint32_t result = 0;
    for (int index = 0; index < 4; ++index) {
        if (!(table >> index & 1)) continue;
        result |= ((index & 2) ? pen : ~pen) & ((index & 1) ? destination : ~destination);
    }
    return result & 0x00FFFFFF;
}

}  // namespace qs::gfx
