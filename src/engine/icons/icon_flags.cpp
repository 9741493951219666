/*
 * Keeps one small run-time record for each icon number in a single vector and stores that vector
 * in a chunk of the user's records. A new session takes the array stored with the piece if it
 * decodes and is long enough, and otherwise builds one by walking the flowline; save rewrites the
 * chunk and restore reads it back. The module's own block carries the chunk's number and size, so
 * the entries themselves travel in the chunk. The accessors at the end look an icon up in the
 * vector and cope with icons that have no entry.
 */
#include "engine/icons/icon_flags.h"

#include <algorithm>
#include <vector>

#include "engine/session/user_records.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "foundation/store/record_api.h"
#include "platform/os/bytes.h"

namespace qs {

namespace {

struct IconFlags {
    std::vector<IconRunEntry> entries;  // by icon number
    ChunkNumber chunk = ChunkNumber::none;
};
IconFlags flags_state;

// The field order and widths must match decode. Three entries give a 4-byte header and 3 * 4
// bytes, 16 in all, which is the size write_block records.
Bytes encode(const std::vector<IconRunEntry>& entries) {
    ByteWriter out;
    out.u32(icon_flags_initialised);
    for (const IconRunEntry& entry : entries) out.u16(entry.flags).u8(entry.times_chosen).u8(entry.watch);
    return out.take();
}

// The entries of a stored array: a whole number of entries after the header, one at least for every icon number.
std::optional<std::vector<IconRunEntry>> decode(ByteSpan stored, uint16_t node_count) {
    ByteReader in{stored};
    // The header is read first, so remaining() counts entry bytes alone. For 10 icons, 40 or 48
    // bytes pass, while 36 (nine entries) and 42 (no whole number) are refused.
    if (in.u32() != icon_flags_initialised || !in.ok() || in.remaining() % icon_entry_size != 0 ||
        in.remaining() / icon_entry_size < node_count) {
        return std::nullopt;
    }
    std::vector<IconRunEntry> entries(in.remaining() / icon_entry_size);
    for (IconRunEntry& entry : entries) {
        entry.flags = in.u16();
        entry.times_chosen = in.u8();
        entry.watch = in.u8();
    }
    return entries;
}

// Without a running piece the count is 0, and decode then accepts any whole number of entries.
uint16_t piece_node_count() {
    const WorldSlot* world = nd_world(running_piece_world);
    return world ? world->header.node_count() : 0;
}

// The array an author's tool may have prepared with the piece; used only when it covers every icon.
std::optional<std::vector<IconRunEntry>> prepared_entries(uint16_t node_count) {
    const WorldSlot* world = nd_world(running_piece_world);
    if (!world) return std::nullopt;
    const RecordNumber record = world->header.record(header_word::run_data);
    if (record == 0) return std::nullopt;
    const RecordId id = record_id(running_piece_world, record);
    const MemHandle block = rm_load(id);
    if (block == MemHandle::none) return std::nullopt;
    // The entries are copied out while the block is locked; the lock ends with this statement,
    // before the record is released.
    std::optional<std::vector<IconRunEntry>> entries = decode(MemLock{block}.bytes(), node_count);
    rm_release(id);
    return entries;
}

std::vector<IconRunEntry> built_entries(uint16_t node_count) {
    // Slots whose number the walk does not meet stay all zero, without even the started flag.
    std::vector<IconRunEntry> entries(node_count);
    const IconId root = icon_id(running_piece_world, icon_number::root);
    (void)nd_walk(root, WalkMode::self_and_descendants, [&](IconId icon) {
        const IconNumber number = number_of(icon);
        // A number beyond the header's count has no slot; the icon is passed over and the walk
        // goes on.
        if (number >= entries.size()) return true;
        IconRunEntry& entry = entries[number];
        entry = IconRunEntry{.flags = icon_flag::started | icon_flag::available};
        const IconKind kind = nd_get_kind(icon);
        if ((kind == IconKind::display || kind == IconKind::interaction || kind == IconKind::movie) &&
            nd_get_property(icon, selector::display::movable) != 0) {
            entry.flags |= icon_flag::movable;
        }
        if (nd_get_kind(nd_get_parent(icon)) == IconKind::interaction) {
            const auto branch = static_cast<uint16_t>(nd_get_property(icon, selector::response::branch));
            // Branch 3 becomes 0x6000. The mask keeps a larger value out of the neighbouring
            // target_active bit: 4 would shift to 0x8000 and is cut to 0.
            entry.flags |= static_cast<uint16_t>(branch << icon_flag::branch_shift) & icon_flag::branch_mask;
        }
        return true;
    });
    return entries;
}

// Writes 2 + 4 + 4 = 10 bytes, the block size that restore insists on; a shorter block gets as
// much as fits. The size includes the 4-byte header, because restore compares it with the whole
// chunk.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.u16(static_cast<uint16_t>(flags_state.chunk)).u32(0);
    out.i32(static_cast<int32_t>(icon_entry_size * flags_state.entries.size() + 4));
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

Error begin() {
    const uint16_t node_count = piece_node_count();
    flags_state.entries = prepared_entries(node_count).value_or(std::vector<IconRunEntry>{});
    // A prepared array that decodes to no entries is treated like a missing one.
    if (flags_state.entries.empty()) flags_state.entries = built_entries(node_count);
    flags_state.chunk = ex_rec_new_chunk();
    if (flags_state.chunk == ChunkNumber::none) return Error::out_of_memory;
    return ex_rec_write_chunk(flags_state.chunk, encode(flags_state.entries));
}

Error restore(ByteSpan block) {
    ByteReader in{block};
    const ChunkNumber chunk{in.u16()};
    in.skip(4);
    const int32_t size = in.i32();
    const Result<Bytes> stored = ex_rec_read_saved_chunk(chunk);
    if (!stored) return stored.error();
    auto entries = decode(*stored, piece_node_count());
    // Nothing in flags_state has changed up to here, so a failed restore leaves the earlier
    // entries and chunk in place.
    if (!entries || stored->size() != static_cast<size_t>(size)) return session_error::size_mismatch;
    flags_state.entries = std::move(*entries);
    flags_state.chunk = chunk;
    return Error::none;
}

}  // namespace

Error ex_data_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: {
            const Error error = begin();
            // The block is filled in even when begin failed; it may then carry the number of no
            // chunk.
            message.size = icon_flags_block_size;
            write_block(message.block);
            return error;
        }
        case ModuleCode::restore:
            if (message.size != icon_flags_block_size || message.block.size() < size_t{icon_flags_block_size}) {
                return session_error::size_mismatch;
            }
            return restore(message.block);
        case ModuleCode::save: {
            const Error error = ex_rec_write_chunk(flags_state.chunk, encode(flags_state.entries));
            write_block(message.block);
            return error;
        }
        case ModuleCode::end_session: flags_state = IconFlags{}; return Error::none;
        case ModuleCode::discard:
            // The chunk goes first, since the reset forgets its number. Ending a session resets
            // the memory alone and leaves the chunk stored.
            ex_rec_delete_chunk(flags_state.chunk);
            flags_state = IconFlags{};
            return Error::none;
        default: return Error::none;
    }
}

// The pointer leads into the vector, so it must not be kept across a new session, a restore or an
// end of session, which replace the entries.
IconRunEntry* ex_data_entry(IconId icon) {
    if (world_of(icon) != running_piece_world) return nullptr;
    const IconNumber number = number_of(icon);
    return number < flags_state.entries.size() ? &flags_state.entries[number] : nullptr;
}

uint16_t ex_data_flags(IconId icon) {
    const IconRunEntry* entry = ex_data_entry(icon);
    return entry ? entry->flags : 0;
}

void ex_data_set_flags(IconId icon, uint16_t bits, bool on) {
    // Switching on only adds bits. A field of several bits must be cleared first: branch bits
    // 0x2000 with 0x4000 added read as 0x6000.
    if (IconRunEntry* entry = ex_data_entry(icon)) entry->flags = on ? entry->flags | bits : entry->flags & ~bits;
}

bool ex_data_is_watched(IconId icon) {
    const IconRunEntry* entry = ex_data_entry(icon);
    return entry && (entry->watch & icon_watch::by_trigger) != 0;
}

}  // namespace qs
