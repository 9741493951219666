// A property block: the property groups of the 256 slots of one icon group. 256 i32 offsets from the start of the
// block, the block's length as an i32, then one tagged group per slot (an empty 2-byte group for a slot without
// properties). Offsets are untrusted: one that points outside the block gives the slot the empty group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/flowline/world_header.h"
#include "platform/os/bytes.h"

namespace qs {

inline constexpr size_t property_offsets_size = icon_group_slots * 4;
inline constexpr size_t property_length_offset = property_offsets_size;
inline constexpr size_t property_groups_offset = property_offsets_size + 4;

// The bytes from the slot's group to the end of the block; the tagged-group walk finds where the group ends.
// Empty for a slot without a usable offset.
MutableByteSpan pb_slot_group(MutableByteSpan block, unsigned slot);
ByteSpan pb_slot_group(ByteSpan block, unsigned slot);

// The length the block says it has: the i32 just before slot 0's group (its offset rounded down to 4, less 4),
// held to the bytes there are; the whole block when that word is not usable.
uint32_t pb_stored_length(ByteSpan block);

// A block from the slots' stored groups, slot 0 first; a slot past the list, or with no bytes, gets the empty group.
Bytes pb_encode(std::span<const Bytes> groups);

}  // namespace qs
