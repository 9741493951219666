// The style table record of a file (record type 19): a header, the stored styles one after the other, then a
// block of font records and a block of font names that the styles name by index. Every count, offset and index
// is checked against the record; one that points outside it makes the record damaged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/error.h"
#include "presentation/text/stored_font.h"
#include "presentation/text/text_style.h"

namespace qs {

namespace style_error {
inline constexpr Error damaged{5000};
inline constexpr Error wrong_type{5001};  // the record is not a style table
inline constexpr Error missing{5002};     // no style record, and the store says nothing more
}  // namespace style_error

inline constexpr int16_t style_record_type = 19;
inline constexpr size_t style_record_header_size = 24;
inline constexpr size_t stored_style_head_size = 84;
inline constexpr size_t font_name_field_size = 32;
inline constexpr size_t font_name_entry_size = 2 * font_name_field_size;
// A font entry is a word the player does not read, then the stored font.
inline constexpr size_t font_entry_lead = 2;

struct StoredStyle {
    int16_t number = 0;
    TextStyle style;  // as stored: its indexes are those of this record's blocks; no size in points yet

    friend bool operator==(const StoredStyle&, const StoredStyle&) = default;
};

struct FontNameRecord {
    std::string first_name;  // at most 31 characters each
    std::string face_name;

    friend bool operator==(const FontNameRecord&, const FontNameRecord&) = default;
};

struct StyleRecord {
    int16_t table_flags = 0;
    int16_t default_style = 0;
    // Header bytes the player does not read, carried so that the record writes back as it came.
    int32_t unread_10 = 0;
    std::array<uint8_t, 4> unread_20{};
    std::vector<StoredStyle> styles;
    // The two blocks, each a word, the entry size, then the entries.
    Bytes font_block;
    Bytes name_block;

    static Result<StyleRecord> decode(ByteSpan bytes);
    Bytes encode() const;

    // Entry k (from 1) of a block; none when it lies outside the block.
    std::optional<StoredFont> font(int32_t k) const;
    std::optional<FontNameRecord> font_name(int32_t k) const;

    friend bool operator==(const StyleRecord&, const StyleRecord&) = default;
};

// The stored form of one style (its head and tab stops).
std::optional<StoredStyle> decode_stored_style(ByteReader& in);
void encode_stored_style(ByteWriter& out, const StoredStyle& stored);

// Blocks as the authoring tool lays them out: a word (written 0), the entry size, the entries.
Bytes encode_font_block(std::span<const StoredFont> fonts, int16_t entry_size);
Bytes encode_name_block(std::span<const FontNameRecord> names);

}  // namespace qs
