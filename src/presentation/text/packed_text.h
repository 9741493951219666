// The packed text record (record type 9): the flat, position-independent form of a text or of a range of one, as
// pieces store it, pictures embed it, text objects save it and the clipboard carries it. A 76-byte header, then the
// runs, the lines, the items, an empty fifth section and the characters; a zero byte evens an odd length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/error.h"
#include "platform/os/handles.h"
#include "presentation/text/text_edit.h"

namespace qs {

inline constexpr int32_t packed_text_type = 9;
inline constexpr size_t packed_header_size = 76;
inline constexpr int16_t packed_run_size = 8;
inline constexpr size_t packed_line_size = 8;
inline constexpr size_t packed_item_size = 10;
// The clipboard format under which the player keeps its own copies.
inline constexpr std::string_view packed_text_format = "QPW 3.0 Text";

namespace packed_error {
inline constexpr Error damaged{5000};
inline constexpr Error wrong_type{5001};
}  // namespace packed_error

struct PackedText {
    Rect view;  // stored as 16-bit words
    Rect layout;
    int16_t line_spacing = line_spacing::single;
    int16_t display_mode = text_default_display_mode;
    int32_t background = 0xFFFFFF;  // COLORREF
    int16_t frame_style = text_no_frame;
    int16_t scroll_adjust = 0;
    int16_t has_scroll = 0;
    int16_t scroll_position = 0;
    int16_t scrolling_field = 0;
    std::vector<TextRun> runs;    // starts relative to the packed range; shifts are 16-bit
    std::vector<TextLine> lines;  // the lines and the sentinel, or none for a part of a text
    std::vector<TextItem> items;
    std::string chars;

    // Refuses a record of another type, sections beyond the record, a run table of another entry size, and
    // positions beyond the text.
    static Result<PackedText> decode(ByteSpan record);
    Bytes encode() const;

    friend bool operator==(const PackedText&, const PackedText&) = default;
};

// Packs characters [from, to) of the text (clamped), laying it out first. In clipboard mode link targets stay out.
PackedText ed_pack_text(TextEdit& text, int32_t from, int32_t to, bool clipboard);
Bytes ed_pack(TextEdit& text, int32_t from, int32_t to, bool clipboard);

// Without a text, builds one from the record (with the file slot's styles); with one, inserts the record at its
// selection start. False when the record is refused; the text is then as it was.
[[nodiscard]] bool ed_unpack(ByteSpan record, TextEditHandle& text, int16_t style_slot);
// Inserts the record at the text's selection start.
[[nodiscard]] bool ed_unpack_into(ByteSpan record, TextEdit& text);
TextEditHandle ed_unpack_new(ByteSpan record, int16_t style_slot, WindowId owner);

// The characters of a record, read in place; none for a record that does not read.
std::optional<std::string_view> ed_packed_text(ByteSpan record);

}  // namespace qs
