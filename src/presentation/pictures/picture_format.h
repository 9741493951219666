// The stored picture: a header record, then drawing records, each an opcode and its data, little-endian. This file
// owns the opcodes, the length of every record, the header and the result codes that every use of pictures gives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

// What drawing, hit testing and the utilities answer for a picture.
enum class [[nodiscard]] PigResult : int32_t{
    done = 0,
    no_picture = 2,
    // The picture cannot be opened, or a record in it runs past the picture or is shorter than its layout.
    damaged = 3,
    out_of_memory = 4,
    undecided = 11,  // a pixel test that cannot tell white from not
    hit = 13,
    missing_record = 15,
    no_mask = 19,
    over_budget = 20,
};

namespace pig_op {
inline constexpr uint16_t header = 0;
inline constexpr uint16_t fill_on = 1;
inline constexpr uint16_t fill_off = 2;
inline constexpr uint16_t inert_3 = 3;
inline constexpr uint16_t inert_4 = 4;
inline constexpr uint16_t inert_5 = 5;
inline constexpr uint16_t fill_color = 6;
inline constexpr uint16_t caller_record = 7;
inline constexpr uint16_t inert_8 = 8;
inline constexpr uint16_t fill_pattern = 10;
inline constexpr uint16_t accepted_12 = 12;
inline constexpr uint16_t fill_background = 14;
inline constexpr uint16_t accepted_16 = 16;
inline constexpr uint16_t pen_on = 33;
inline constexpr uint16_t pen_off = 34;
inline constexpr uint16_t pen_size = 35;
inline constexpr uint16_t pen_color = 38;
inline constexpr uint16_t pen_pattern = 42;
inline constexpr uint16_t accepted_44 = 44;
inline constexpr uint16_t pen_background = 46;
inline constexpr uint16_t accepted_48 = 48;
inline constexpr uint16_t inert_49 = 49;
inline constexpr uint16_t inert_64 = 64;
inline constexpr uint16_t inert_65 = 65;
inline constexpr uint16_t flag_on = 66;
inline constexpr uint16_t flag_off = 67;
inline constexpr uint16_t arrowheads = 72;
inline constexpr uint16_t no_arrowheads = 73;
inline constexpr uint16_t draw_mode = 80;
inline constexpr uint16_t shape_flags = 81;
inline constexpr uint16_t inert_82 = 82;
inline constexpr uint16_t palette_map = 84;
inline constexpr uint16_t color_table = 86;
inline constexpr uint16_t bitmap_reference = 96;  // a bitmap kept in another record of the file
inline constexpr uint16_t bitmap = 101;           // a bitmap inside the picture
inline constexpr uint16_t rectangle = 113;
inline constexpr uint16_t line = 117;
inline constexpr uint16_t inert_121 = 121;
inline constexpr uint16_t oval = 125;
inline constexpr uint16_t round_rect = 129;
inline constexpr uint16_t pie = 133;
inline constexpr uint16_t arc = 137;
inline constexpr uint16_t polygon = 141;
inline constexpr uint16_t inert_145 = 145;
inline constexpr uint16_t text_object = 152;
inline constexpr uint16_t ole_object = 153;

// Records of higher opcodes are skipped by their stored length, whatever table is used.
inline constexpr uint16_t highest_interpreted = 159;
}  // namespace pig_op

// Per opcode: s > 0 a record of s bytes with no length field; otherwise a u32 total length follows the opcode and
// the record has a fixed part of -s bytes that it may not be shorter than.
constexpr std::array<int8_t, 256> pig_make_size_table() {
    std::array<int8_t, 256> sizes{};
    constexpr std::pair<uint8_t, int8_t> fixed[] = {
        {0, 42},   {1, 2},    {2, 2},    {3, 6},    {4, 2},    {6, 8},   {10, 10}, {14, 8}, {16, 2},
        {33, 2},   {34, 2},   {35, 6},   {38, 8},   {42, 10},  {46, 8},  {48, 2},  {49, 2}, {64, 2},
        {65, 2},   {66, 2},   {67, 2},   {72, 4},   {73, 2},   {80, 4},  {81, 4},  {82, 2}, {113, 10},
        {117, 10}, {121, 10}, {125, 10}, {129, 14}, {133, 18}, {137, 18}};
    constexpr std::pair<uint8_t, int8_t> leading[] = {{5, 6},   {7, 8},   {12, 7},   {44, 7},   {84, 14},
                                                      {86, 10}, {96, 74}, {101, 58}, {141, 16}, {152, 14}};
    for (const auto& [opcode, size] : fixed) sizes[opcode] = size;
    for (const auto& [opcode, size] : leading) sizes[opcode] = static_cast<int8_t>(-size);
    return sizes;
}
inline constexpr std::array<int8_t, 256> pig_size_table = pig_make_size_table();

// Opcode and u32 length: what every record of variable length holds at least.
inline constexpr uint32_t pig_length_field_end = 6;

// The header, record 0 of every picture.
struct PigHeader {
    static constexpr uint32_t stored_size = 42;

    int32_t record_count = 1;  // the header included
    int32_t stream_size = stored_size;
    Rect bounds;         // the first copy: where the picture was drawn from
    Rect placed_bounds;  // the second copy, which drawing and bounds queries read

    // Tags are not checked: pictures of every writer are read.
    static std::optional<PigHeader> decode(ByteSpan picture);
    void encode(ByteWriter& out) const;
};

}  // namespace qs
