// The two stored tables of a world's library links: the link table (which library, which icon, of which kind, under
// which name) and the library list. Both are arrays at a power-of-two stride whose first element is a header.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/flowline/node_record.h"
#include "platform/os/bytes.h"

namespace qs {

using LinkNumber = uint16_t;
using LibraryNumber = int16_t;

namespace link_flag {
inline constexpr int16_t in_use = 0x0001;
inline constexpr int16_t resolved = 0x0002;  // kept in memory only
}  // namespace link_flag

namespace library_flag {
inline constexpr int16_t in_use = 0x0001;
inline constexpr int16_t opening = 0x0002;
inline constexpr int16_t links_moved = 0x0020;  // relinking gave some links new icon numbers
inline constexpr int16_t internal = 0x0100;     // the links name icons of the piece's own world
inline constexpr int16_t located = 0x1000;
}  // namespace library_flag

// The header element of both stored tables.
namespace stored_array {
inline constexpr int16_t header_flag = static_cast<int16_t>(0x8000);
}
inline constexpr uint32_t link_item_size = 16;
inline constexpr uint32_t library_element_size = 512;
// Library numbers count the header element: the first library is 2.
inline constexpr LibraryNumber first_library_number = 2;

struct LinkItem {
    int16_t flags = 0;
    LibraryNumber library = 0;
    IconNumber icon = 0;
    int16_t kind = 0;
    int32_t name_offset = 0;

    bool is_link() const { return flags >= 0 && (flags & link_flag::in_use) != 0; }
    // The icon kind that a search by name looks for: the low four bits of the stored kind.
    IconKind searched_kind() const { return static_cast<IconKind>(kind & 0xF); }
    static LinkItem decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

// An element of a world's library list: only its flags and its number mean something to the player.
struct LibraryListElement {
    int16_t flags = 0;
    LibraryNumber number = 0;

    static LibraryListElement decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

// The items after the header element; none when the header breaks its rules.
std::optional<std::vector<LinkItem>> lib_decode_link_table(ByteSpan stored);
std::optional<std::vector<LibraryListElement>> lib_decode_library_list(ByteSpan stored);
Bytes lib_encode_link_table(const std::vector<LinkItem>& items);
Bytes lib_encode_library_list(const std::vector<LibraryListElement>& elements);

}  // namespace qs
