// The world header record (record 1 of a piece or library): 606 u16 words, word 0 the node
// count and every other named word the number of a record of the same file, 0 for none. The words' names, and
// the one codec that reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/os/bytes.h"

namespace qs {

using RecordNumber = uint16_t;
using HeaderWord = uint16_t;

inline constexpr RecordNumber world_header_record = 1;
inline constexpr size_t world_header_words = 606;
inline constexpr size_t world_header_size = world_header_words * 2;
inline constexpr unsigned icon_group_count = 128;
inline constexpr unsigned icon_group_slots = 256;

namespace header_word {
inline constexpr HeaderWord node_count = 0;       // icon numbers run from 1 to count - 1
inline constexpr HeaderWord ole_data = 1;         // non-zero starts the OLE container
inline constexpr HeaderWord name_table = 2;       // icon titles, a StringArea
inline constexpr HeaderWord closing_release = 3;  // released when the world closes
inline constexpr HeaderWord flag_table = 4;       // one u32 per icon number
inline constexpr HeaderWord link_table = 5;       // library links, one element per link number
inline constexpr HeaderWord link_item_names = 6;  // a StringArea
inline constexpr HeaderWord library_list = 7;
inline constexpr HeaderWord link_names = 9;             // the icons' own link names, a StringArea
inline constexpr HeaderWord variable_names = 10;        // a field group by VariableId
inline constexpr HeaderWord initial_values_by_id = 12;  // a field group by VariableId
inline constexpr HeaderWord function_exports = 13;      // external functions: exported names
inline constexpr HeaderWord function_signatures = 15;
inline constexpr HeaderWord function_libraries = 16;
inline constexpr HeaderWord function_names = 17;
inline constexpr HeaderWord cursors = 24;
inline constexpr HeaderWord text_styles = 25;     // required, in libraries too
inline constexpr HeaderWord name_index = 28;      // one u16 title hash per icon number
inline constexpr HeaderWord run_data = 29;        // a prepared per-icon flag array
inline constexpr HeaderWord initial_values = 30;  // a flat array of values
inline constexpr HeaderWord buttons = 31;
inline constexpr HeaderWord second_buttons = 33;  // kept, never read
inline constexpr HeaderWord variable_hash = 35;   // the ready-made HashTable of variable names
inline constexpr HeaderWord library_files = 36;   // a field group of library FileRefSets
// Four words for each icon group g.
inline constexpr HeaderWord first_group_word = 94;
constexpr HeaderWord node_block(unsigned group) { return static_cast<HeaderWord>(94 + 4 * group); }
constexpr HeaderWord property_block(unsigned group) { return static_cast<HeaderWord>(95 + 4 * group); }
constexpr HeaderWord text_index(unsigned group) { return static_cast<HeaderWord>(96 + 4 * group); }
constexpr HeaderWord keyword_index(unsigned group) { return static_cast<HeaderWord>(97 + 4 * group); }
}  // namespace header_word

// A header as it stands in memory: a shorter record reads as if zero words followed it, bytes past the 606th word
// are kept so that writing the header back loses nothing.
struct WorldHeader {
    std::array<uint16_t, world_header_words> words{};
    Bytes beyond;

    uint16_t node_count() const { return words[header_word::node_count]; }
    RecordNumber record(HeaderWord word) const { return word < words.size() ? words[word] : 0; }

    static WorldHeader decode(ByteSpan stored);
    void encode(ByteWriter& out) const;
};

}  // namespace qs
