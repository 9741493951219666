// Icons as a node block stores them: 256 u16 offsets, one per slot of the icon group, and the node records they
// point at. A record is a u32 header (kind, common-part type, two flags, title reference), the parent, the next
// sibling and the first child, a common part whose length its type gives, and kind data up to the end of the
// block. Records are unaligned and may share bytes; whatever lies past the block reads as 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/flowline/world_header.h"
#include "platform/os/bytes.h"

namespace qs {

using IconNumber = uint16_t;
// world << 16 | icon number (whose high byte is the icon group); 0 is none.
using IconId = int32_t;
using WorldNumber = uint16_t;

constexpr IconId icon_id(WorldNumber world, IconNumber number) {
    return static_cast<IconId>(uint32_t{world} << 16 | number);
}
constexpr WorldNumber world_of(IconId icon) { return static_cast<WorldNumber>(static_cast<uint32_t>(icon) >> 16); }
constexpr IconNumber number_of(IconId icon) { return static_cast<IconNumber>(icon); }
constexpr unsigned group_of(IconNumber number) { return number >> 8; }
constexpr unsigned slot_of(IconNumber number) { return number & 0xFF; }

namespace icon_number {
inline constexpr IconNumber root = 1;          // the root Map, whose properties hold the piece's settings
inline constexpr IconNumber library_root = 2;  // a library's own icons are its children
inline constexpr IconNumber spare_root = 3;
inline constexpr IconNumber first_author = 7;  // 4 to 6 are never used
}  // namespace icon_number

enum class IconKind : uint8_t {
    none = 0,
    display = 1,
    motion = 2,
    erase = 3,
    interaction = 4,
    decision = 5,
    map = 6,
    wait = 7,
    calc = 8,
    movie = 9,
    sound = 10,
    video = 11,
    framework = 12,
    navigate = 13,
};
inline constexpr unsigned icon_kind_count = 13;

// The common-part type: how the icon hangs on its parent. Types 2 to 11 are the responses of an Interaction.
enum class ResponseType : uint8_t {
    none = 0,
    one_byte = 1,
    text_entry = 2,
    hot_spot = 3,
    target_area = 4,
    pull_down = 5,
    keypress = 6,
    button = 7,
    conditional = 8,
    time_limit = 9,
    tries_limit = 10,
    hot_object = 11,
};
inline constexpr unsigned response_type_count = 10;
inline constexpr unsigned common_type_count = 16;

// The bytes of each common-part type's part; 12 to 15 have none.
size_t nd_common_length(uint8_t common_type);

// Child lists: 2 the ordinary one; a Framework's entry (3) and exit (4) lists start in its kind data.
enum class ChildList : uint8_t { ordinary = 2, entry = 3, exit = 4 };
inline constexpr size_t framework_entry_offset = 0;  // in the kind data
inline constexpr size_t framework_exit_offset = 2;

namespace node_header {
inline constexpr uint32_t kind_shift = 28;
inline constexpr uint32_t common_type_shift = 24;
inline constexpr uint32_t has_calculation = 1u << 20;
inline constexpr uint32_t no_automatic_erase = 1u << 21;
inline constexpr uint32_t title_low_bits = 0xFFFFF;
inline constexpr uint32_t title_high_bits = 0xC00000;  // bits 22 and 23 stand for bits 20 and 21 of the reference
}  // namespace node_header

inline constexpr size_t node_fixed_size = 10;
inline constexpr size_t node_offsets_size = icon_group_slots * 2;

// One node, viewing the bytes of its block; spans are cut where the block ends.
struct Node {
    uint32_t header = 0;
    IconNumber parent = 0;
    IconNumber next = 0;
    IconNumber first_child = 0;
    ByteSpan common;
    ByteSpan kind_data;
    // The common part and what follows it, as selectors of the common part read them.
    ByteSpan after_links;

    IconKind kind() const { return static_cast<IconKind>(header >> node_header::kind_shift); }
    uint8_t common_type() const { return static_cast<uint8_t>(header >> node_header::common_type_shift & 0xF); }
    // A byte offset into the world's name table, 0 for none.
    uint32_t title_ref() const {
        return (header & node_header::title_low_bits) | (header & node_header::title_high_bits) >> 2;
    }
    // Byte n of the kind data or common part, 0 past their end.
    uint8_t kind_byte(size_t n) const { return n < kind_data.size() ? kind_data[n] : 0; }
    uint8_t common_byte(size_t n) const { return n < common.size() ? common[n] : 0; }
    uint16_t kind_u16(size_t n) const { return static_cast<uint16_t>(kind_byte(n) | kind_byte(n + 1) << 8); }
};

// A loaded node block: the slots' records decoded once, so that a node is one look-up.
class NodeBlock {
public:
    NodeBlock() = default;
    // The block's bytes must outlive it (the world keeps the record locked).
    explicit NodeBlock(ByteSpan stored);

    const Node& node(unsigned slot) const { return nodes_[slot & 0xFF]; }

    static Node decode_node(ByteSpan block, size_t offset);

private:
    std::array<Node, icon_group_slots> nodes_{};
};

// The shared node of icons whose group has no block, and of icon number 0.
const Node& nd_zero_node();

}  // namespace qs
