#include "foundation/flowline/node_record.h"

#include <algorithm>

namespace qs {

namespace {

// clang-format off
constexpr std::array<uint8_t, common_type_count> common_lengths{
    0,   // none
    1,   // one byte
    2,   // text entry
    12,  // hot spot
    10,  // target area
    1,   // pull-down menu
    1,   // keypress
    14,  // button
    2,   // conditional
    2,   // time limit
    1,   // tries limit
    12,  // hot object
    0, 0, 0, 0,
};
// clang-format on

uint8_t byte_at(ByteSpan block, size_t at) { return at < block.size() ? block[at] : 0; }
uint16_t u16_at(ByteSpan block, size_t at) {
    return static_cast<uint16_t>(byte_at(block, at) | byte_at(block, at + 1) << 8);
}
ByteSpan span_at(ByteSpan block, size_t at, size_t length) {
    if (at >= block.size()) return {};
    return block.subspan(at, std::min(length, block.size() - at));
}

}  // namespace

size_t nd_common_length(uint8_t common_type) { return common_lengths[common_type & 0xF]; }

Node NodeBlock::decode_node(ByteSpan block, size_t offset) {
    Node node;
    node.header = u16_at(block, offset) | uint32_t{u16_at(block, offset + 2)} << 16;
    node.parent = u16_at(block, offset + 4);
    node.next = u16_at(block, offset + 6);
    node.first_child = u16_at(block, offset + 8);
    const size_t common_at = offset + node_fixed_size;
    const size_t common_length = nd_common_length(node.common_type());
    node.common = span_at(block, common_at, common_length);
    node.after_links = span_at(block, common_at, block.size());
    node.kind_data = span_at(block, common_at + common_length, block.size());
    return node;
}

NodeBlock::NodeBlock(ByteSpan stored) {
    for (unsigned slot = 0; slot < icon_group_slots; ++slot) {
        const uint16_t offset = u16_at(stored, 2 * slot);
        // An offset inside the table is no record: it would read the table as a node.
        if (offset >= node_offsets_size && offset < stored.size()) nodes_[slot] = decode_node(stored, offset);
    }
}

const Node& nd_zero_node() {
    static const Node zero;
    return zero;
}

}  // namespace qs
