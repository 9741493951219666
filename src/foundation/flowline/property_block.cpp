/*
 * Finds a slot's group inside a property block and builds whole blocks from groups. Both slot
 * lookups and the stored length go through one offset check, so a bad offset ends as an empty span
 * or as the full block size. The encoder lays out blocks that the readers accept.
 */
#include "foundation/flowline/property_block.h"

#include "foundation/containers/tagged_group.h"

namespace qs {

namespace {

// The slot wraps to 0..255, so slot 3 reads the i32 at byte 12. The lowest offset accepted is 1028
// (256 * 4 + 4), and two bytes must remain for an end tag. Negative offsets fail the signed
// comparison before the cast to size_t.
std::optional<size_t> group_offset(ByteSpan block, unsigned slot) {
    ByteReader in{block, 4 * size_t{slot & 0xFF}};
    const int32_t offset = in.i32();
    if (!in.ok() || offset < static_cast<int32_t>(property_groups_offset) ||
        static_cast<size_t>(offset) + mg_end_tag_size > block.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(offset);
}

}  // namespace

MutableByteSpan pb_slot_group(MutableByteSpan block, unsigned slot) {
    const auto offset = group_offset(block, slot);
    return offset ? block.subspan(*offset) : MutableByteSpan{};
}

ByteSpan pb_slot_group(ByteSpan block, unsigned slot) {
    const auto offset = group_offset(block, slot);
    return offset ? block.subspan(*offset) : ByteSpan{};
}

uint32_t pb_stored_length(ByteSpan block) {
    const auto first = group_offset(block, 0);
    if (!first || (*first & ~size_t{3}) < 4) return static_cast<uint32_t>(block.size());
    // With slot 0's group at 1028 this reads byte 1024, the place where pb_encode stores the
    // length.
    ByteReader in{block, (*first & ~size_t{3}) - 4};
    const int32_t length = in.i32();
    if (!in.ok() || length <= 0 || static_cast<size_t>(length) > block.size()) {
        return static_cast<uint32_t>(block.size());
    }
    return static_cast<uint32_t>(length);
}

Bytes pb_encode(std::span<const Bytes> groups) {
    ByteWriter out;
    out.zeros(property_groups_offset);
    for (unsigned slot = 0; slot < icon_group_slots; ++slot) {
        const size_t at = out.position();
        // Fills in the slot's table entry, then returns to the end so that the group is appended
        // there.
        out.seek(4 * size_t{slot}).i32(static_cast<int32_t>(at)).seek(at);
        if (slot >= groups.size() || groups[slot].empty()) {
            out.u16(mg_end_tag);
        } else {
            out.bytes(groups[slot]);
        }
    }
    const size_t length = out.position();
    out.seek(property_length_offset).i32(static_cast<int32_t>(length));
    return out.take();
}

}  // namespace qs
