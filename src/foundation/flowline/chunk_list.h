// An icon's data records (property 35): a 32-bit set whose item 1 is the owning icon (set when the list is opened;
// the stored value means nothing) and whose later items are record numbers in the owner's world. Chunk n is item
// n + 1.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/world_records.h"

namespace qs {

struct ChunkList {
    Set32 items;
};

// A copy of the icon's list with its owner set; none when the icon has no list.
std::optional<ChunkList> nd_open_chunks(IconId icon);

uint16_t chk_count(const ChunkList& list);
IconId chk_get_owner(const ChunkList& list);
void chk_set_owner(ChunkList& list, IconId icon);
WorldNumber chk_owner_world(const ChunkList& list);
uint32_t chk_byte_size(const ChunkList& list);
// The chunk's record, 0 for chunk 0, a list without an owner world or a chunk without a record.
RecordRef chk_record(const ChunkList& list, uint16_t chunk);
uint32_t chk_get_size(const ChunkList& list, uint16_t chunk);
// The chunk's record, held until the holder goes.
HeldRecord chk_load(const ChunkList& list, uint16_t chunk);
// A copy of the chunk's bytes that the caller owns.
std::optional<Bytes> chk_load_detached(const ChunkList& list, uint16_t chunk);

}  // namespace qs
