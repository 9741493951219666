/*
 * Decodes an icon's chunk list from its property group and turns chunk numbers into records. Sizes
 * and loads go through chk_record, which takes the world from the owner in item 1, so the owner
 * must be set before a chunk is asked for.
 */
#include "foundation/flowline/chunk_list.h"

#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/property_groups.h"

namespace qs {

std::optional<ChunkList> nd_open_chunks(IconId icon) {
    const ByteSpan group = nd_get_prop_group(icon);
    const auto item = mg_find(group, tag::icon::chunk_list);
    if (!item) return std::nullopt;
    ByteReader in{group.subspan(item->data_offset(), item->length)};
    auto items = set_decode<int32_t>(in);
    if (!items) return std::nullopt;
    ChunkList list{std::move(*items)};
    chk_set_owner(list, icon);
    return list;
}

uint16_t chk_count(const ChunkList& list) {
    // The owner's item is not a chunk: 4 items mean 3 chunks. An empty set gives 0 instead of
    // wrapping to 65535.
    const uint16_t count = set_count(list.items);
    return count > 0 ? static_cast<uint16_t>(count - 1) : 0;
}

IconId chk_get_owner(const ChunkList& list) { return set_get32(list.items, 1); }
void chk_set_owner(ChunkList& list, IconId icon) { (void)set_put32(list.items, 1, icon); }
WorldNumber chk_owner_world(const ChunkList& list) { return world_of(chk_get_owner(list)); }
uint32_t chk_byte_size(const ChunkList& list) { return (uint32_t{set_count(list.items)} + 1) * 4; }

RecordRef chk_record(const ChunkList& list, uint16_t chunk) {
    // Chunk 0 would read the owner as a record number, and 0xFFFF + 1 would wrap to item 0. Chunk
    // 2 reads item 3.
    if (chunk == 0 || chunk >= 0xFFFF) return {};
    const WorldNumber world = chk_owner_world(list);
    const auto number = static_cast<RecordNumber>(set_get32(list.items, static_cast<uint16_t>(chunk + 1)));
    return world != 0 && number != 0 ? RecordRef{world, number} : RecordRef{};
}

uint32_t chk_get_size(const ChunkList& list, uint16_t chunk) {
    const RecordRef id = chk_record(list, chunk);
    return id && nd_records() != nullptr ? nd_records()->size(id.world, id.number) : 0;
}

HeldRecord chk_load(const ChunkList& list, uint16_t chunk) {
    const RecordRef id = chk_record(list, chunk);
    return id ? HeldRecord::load(id.world, id.number) : HeldRecord{};
}

std::optional<Bytes> chk_load_detached(const ChunkList& list, uint16_t chunk) {
    const HeldRecord record = chk_load(list, chunk);
    if (!record) return std::nullopt;
    // Copied while `record` still holds the bytes; the hold ends on return.
    return copy_of(record.bytes());
}

}  // namespace qs
