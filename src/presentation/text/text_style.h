// A text style: the character, paragraph and hypertext attributes that a run of text names by number. The mask
// says which attributes the style defines; applying a style carries over only those.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qs {

using StyleNumber = int16_t;  // counted from 1 within the style list of one file

namespace style_attr {
inline constexpr uint32_t font_style_bits = 0x0000007F;  // each the same bit of the font style flags
inline constexpr uint32_t face = 0x00000100;
inline constexpr uint32_t size = 0x00000200;
inline constexpr uint32_t alignment = 0x00000800;
inline constexpr uint32_t number_format = 0x00001000;
inline constexpr uint32_t colour = 0x00004000;
inline constexpr uint32_t left_margin = 0x00100000;
inline constexpr uint32_t right_margin = 0x00200000;
inline constexpr uint32_t first_indent = 0x00400000;
inline constexpr uint32_t tabs = 0x00800000;
inline constexpr uint32_t cursor = 0x01000000;
inline constexpr uint32_t hot_text = 0x02000000;
inline constexpr uint32_t highlight = 0x04000000;  // hot text inverts while pressed
inline constexpr uint32_t link = 0x10000000;
// What the first style of a file never has: it is the plain text every other style starts from.
inline constexpr uint32_t never_in_first_style = cursor | hot_text | highlight | link;
}  // namespace style_attr

namespace style_font {
inline constexpr uint16_t bold = 0x01;
inline constexpr uint16_t italic = 0x02;
inline constexpr uint16_t underline = 0x04;
inline constexpr uint16_t superscript = 0x20;
inline constexpr uint16_t subscript = 0x40;
}  // namespace style_font

namespace style_entry {
inline constexpr uint16_t in_use = 0x01;
inline constexpr uint16_t temporary = 0x02;
// Stored entry flags that mark the whole table (table flag bit 0).
inline constexpr uint16_t marks_table = 0x04 | 0x20;
}  // namespace style_entry

namespace style_table {
inline constexpr int16_t marked = 0x01;
}  // namespace style_table

enum class HotTrigger : uint8_t { single_click = 0, double_click = 1, pointer_over = 2 };

enum class Alignment : int16_t { left = 0, centre = 1, right = 2, justified = 3 };

// Bytes of the stored style that mean nothing to the player; they travel with the style.
struct StyleCarried {
    uint8_t byte_17 = 0;
    int16_t word_32 = 0;
    std::array<uint8_t, 40> tail{};  // stored offsets 40 to 79
    int16_t word_82 = 0;             // the word after the 80 bytes

    friend bool operator==(const StyleCarried&, const StyleCarried&) = default;
};

struct TextStyle {
    uint32_t mask = 0;
    int32_t colour = 0;  // COLORREF
    int32_t number_format = 0;
    uint16_t entry_flags = 0;
    int16_t creator = 0;
    uint8_t hot_trigger = 0;  // HotTrigger, kept as stored
    uint16_t font_style = 0;
    int16_t alignment = 0;  // Alignment, kept as stored
    int16_t first_indent = 0;
    int16_t left_margin = 0;
    int16_t right_margin = 0;
    int16_t cursor = 0;     // a cursor number
    int16_t link = 0;       // the Navigate icon the hot text follows
    int16_t font_name = 0;  // index into the shared font-name table, 0 for none
    int16_t font = 0;       // index into the shared font table, 0 for none
    StyleCarried carried;
    // Measured from the layout's left; a negative stop is a decimal tab at its magnitude.
    std::vector<int32_t> tabs;
    int16_t points = 0;

    bool in_use() const { return (entry_flags & style_entry::in_use) != 0; }
    bool temporary() const { return (entry_flags & style_entry::temporary) != 0; }
    bool defines(uint32_t attributes) const { return (mask & attributes) != 0; }

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace qs
