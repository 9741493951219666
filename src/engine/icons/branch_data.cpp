/*
 * Keeps one record per icon in memory for the running session: tries, path choice, packed flags,
 * two stopwatches and an optional set of entries. The getters read a record without making one,
 * apart from the path count, while the setters create it on first use, and both go through one
 * linear lookup. The module handler drives the lifetime: a session begins with two fresh chunks, a
 * save writes the records to one and their sets to the other, and a restore joins them again. The
 * module block holds only the chunk numbers and the record count, so block and chunks have to be
 * written together.
 */
#include "engine/icons/branch_data.h"

#include <algorithm>
#include <vector>

#include "engine/session/user_records.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/nodes.h"
#include "platform/os/integers.h"

namespace qs {

namespace {

// The whole state of the module, replaced as one value at begin, restore and end. The chunk
// numbers stay the same from one save to the next, so each save writes to the same two chunks.
struct BranchData {
    std::vector<BranchDataRecord> records;  // in the order they were made
    ChunkNumber records_chunk = ChunkNumber::none;
    ChunkNumber sets_chunk = ChunkNumber::none;
};
BranchData branch_state;

// A stored record's set handle only says whether it had a set.
constexpr uint32_t has_set_mark = 1;

// Writes the records back to back with no header or count. The count travels in the module block,
// and restore multiplies it by the record size to check this chunk's length.
Bytes encode_records() {
    ByteWriter out;
    for (const BranchDataRecord& record : branch_state.records) record.encode(out);
    return out.take();
}

// Builds a tagged group keyed by icon number: tag, length, bytes. Records without a set add
// nothing, while a set that is present but empty still gets an item, so the two cases stay
// distinct after a restore.
Bytes encode_sets() {
    ByteWriter out;
    for (const BranchDataRecord& record : branch_state.records) {
        if (!record.erase_entries) continue;
        ByteWriter set;
        set_encode(set, *record.erase_entries);
        out.u16(number_of(record.icon)).u16(static_cast<uint16_t>(set.size())).bytes(set.view());
        // Items are padded to an even length, but the stored length leaves the padding out. A set
        // of 5 bytes takes 2 + 2 + 5 + 1 = 10 bytes and its item still says 5.
        if (set.size() % 2 != 0) out.u8(0);
    }
    out.u16(mg_end_tag);
    return out.take();
}

// The field order here is the one restore reads: four zero bytes, the two chunk numbers, the space
// of one record, then the record count.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.u32(0)
        .u16(static_cast<uint16_t>(branch_state.records_chunk))
        .u16(static_cast<uint16_t>(branch_state.sets_chunk));
    // The cached record is always written back first: its place holds a record of no icon.
    out.zeros(BranchDataRecord::size);
    out.i16(static_cast<int16_t>(branch_state.records.size()));
    // Copies no more than the block can hold; bytes of a longer block past the written part keep
    // their old values.
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

// Both chunks are written at once although there are no records yet: the first gets no bytes and
// the second just the end tag.
Error begin() {
    branch_state = BranchData{};
    branch_state.records_chunk = ex_rec_new_chunk();
    branch_state.sets_chunk = ex_rec_new_chunk();
    if (branch_state.records_chunk == ChunkNumber::none || branch_state.sets_chunk == ChunkNumber::none) {
        return Error::out_of_memory;
    }
    if (const Error error = ex_rec_write_chunk(branch_state.records_chunk, encode_records()); failed(error)) {
        return error;
    }
    return ex_rec_write_chunk(branch_state.sets_chunk, encode_sets());
}

// Builds the state in a local and moves it into place only after every check has passed, so a
// failed restore leaves the current records as they were. The reads from the block go unchecked
// here because the handler has already compared its length.
Error restore(ByteSpan block) {
    ByteReader in{block};
    in.skip(4);
    BranchData restored;
    restored.records_chunk = ChunkNumber{in.u16()};
    restored.sets_chunk = ChunkNumber{in.u16()};
    in.skip(BranchDataRecord::size);
    const int16_t count = in.i16();
    const Result<Bytes> stored = ex_rec_read_saved_chunk(restored.records_chunk);
    if (!stored) return stored.error();
    const Result<Bytes> sets = ex_rec_read_saved_chunk(restored.sets_chunk);
    if (!sets) return sets.error();
    // The sign is tested first because a negative count cast to size_t would become a huge number.
    // The exact match of length then guarantees that the loop below reads whole records with
    // nothing left over.
    if (count < 0 || stored->size() != static_cast<size_t>(count) * BranchDataRecord::size) {
        return session_error::size_mismatch;
    }
    ByteReader records{*stored};
    for (int16_t i = 0; i < count; ++i) {
        bool has_set = false;
        BranchDataRecord record = BranchDataRecord::decode(records, has_set);
        if (has_set) {
            // A record marked as having a set must find its item under the same 16-bit icon number
            // that encode_sets wrote. A missing item fails the whole restore instead of quietly
            // losing the set.
            const std::optional<GroupItem> item = mg_find(*sets, number_of(record.icon));
            if (!item) return session_error::size_mismatch;
            ByteReader set_bytes{ByteSpan{*sets}.subspan(item->data_offset(), item->length)};
            Result<Set16> set = set_decode<uint16_t>(set_bytes);
            if (!set) return session_error::size_mismatch;
            record.erase_entries = std::move(*set);
        }
        restored.records.push_back(std::move(record));
    }
    branch_state = std::move(restored);
    return Error::none;
}

// The count in the block and the length of the records chunk must describe the same moment,
// otherwise restore refuses them. The first write that fails ends the save with its error.
Error save(std::span<uint8_t> block) {
    write_block(block);
    if (const Error error = ex_rec_write_chunk(branch_state.records_chunk, encode_records()); failed(error)) {
        return error;
    }
    return ex_rec_write_chunk(branch_state.sets_chunk, encode_sets());
}

void apply_to_timers(StopwatchCommand command) {
    for (BranchDataRecord& record : branch_state.records) {
        clk_sw_command(record.timer, command);
        clk_sw_command(record.response_timer, command);
    }
}

// An icon without a record reads as 0, and none is made for it. With mask 0x30 and shift 4, flags
// of 0x25 give 2; without a shift the bits stay in place, so single flags are compared with 0.
uint16_t get_flag(IconId icon, uint16_t mask, unsigned shift = 0) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return record ? static_cast<uint16_t>((record->flags & mask) >> shift) : 0;
}

// Changes just the bits under the mask and cuts off whatever part of the value falls outside it.
// With mask 0x30 and shift 4, writing 5 over flags of 0x25 gives 0x15. On/off callers pass 0xFFFF,
// which sets the masked bit wherever it lies.
void set_flag(IconId icon, uint16_t mask, uint16_t value, unsigned shift = 0) {
    if (BranchDataRecord* record = ex_brdata_find(icon, true)) {
        record->flags = static_cast<uint16_t>((record->flags & ~mask) | ((value << shift) & mask));
    }
}

}  // namespace

// Reads the fields in exactly the order encode writes them. The set itself is not part of the
// record's bytes, so the caller learns through has_set that it must fetch it from the other chunk.
BranchDataRecord BranchDataRecord::decode(ByteReader& in, bool& has_set) {
    BranchDataRecord record;
    record.icon = in.i32();
    record.selected_path = in.i32();
    record.tries = in.i16();
    record.path_count = in.u16();
    record.flags = in.u16();
    record.timer = stopwatch_decode(in);
    record.response_timer = stopwatch_decode(in);
    record.response_time = in.i32();
    has_set = in.u32() != 0;
    record.matched_object = in.i32();
    return record;
}

// Tries are clamped to 16 bits on the way out, so a count of 40000 is stored as 32767. The other
// fields keep their width.
void BranchDataRecord::encode(ByteWriter& out) const {
    out.i32(icon).i32(selected_path).i16(saturate<int16_t>(tries)).u16(path_count).u16(flags);
    stopwatch_encode(out, timer);
    stopwatch_encode(out, response_timer);
    out.i32(response_time).u32(erase_entries ? has_set_mark : 0).i32(matched_object);
}

Error ex_brdata_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: {
            const Error error = begin();
            // The size reported here is the one a later restore message must carry. The block is
            // filled after begin, since the chunk numbers are not known before.
            message.size = branch_data_block_size;
            write_block(message.block);
            return error;
        }
        case ModuleCode::restore:
            if (message.size != branch_data_block_size || message.block.size() < size_t{branch_data_block_size}) {
                return session_error::size_mismatch;
            }
            return restore(message.block);
        case ModuleCode::save: return save(message.block);
        // Ending drops the records from memory but leaves the chunks alone; discard deletes the
        // chunks as well.
        case ModuleCode::end_session: branch_state = BranchData{}; return Error::none;
        case ModuleCode::discard:
            // The chunks have to go before the state is cleared, because their numbers are kept
            // only there.
            ex_rec_delete_chunk(branch_state.records_chunk);
            ex_rec_delete_chunk(branch_state.sets_chunk);
            branch_state = BranchData{};
            return Error::none;
        case ModuleCode::pause: apply_to_timers(StopwatchCommand::set_pause_bit0); return Error::none;
        case ModuleCode::resume: apply_to_timers(StopwatchCommand::clear_pause_bit0); return Error::none;
        default: return Error::none;
    }
}

// Icon 0 never has a record, not even with create, so callers test for null in both modes. The
// pointer leads into the vector: creating another record may move them all, so it must not be kept
// across a call that can create one.
BranchDataRecord* ex_brdata_find(IconId icon, bool create) {
    if (icon == 0) return nullptr;
    auto& records = branch_state.records;
    const auto found = std::find_if(records.begin(), records.end(), [icon](const auto& r) { return r.icon == icon; });
    if (found != records.end()) return &*found;
    if (!create) return nullptr;
    BranchDataRecord& record = records.emplace_back();
    record.icon = icon;
    clk_sw_command(record.timer, StopwatchCommand::reset);
    clk_sw_command(record.response_timer, StopwatchCommand::reset);
    return &record;
}

int32_t ex_brdata_get_tries(IconId icon) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return record ? record->tries : 0;
}

void ex_brdata_set_tries(IconId icon, int32_t tries) {
    if (BranchDataRecord* record = ex_brdata_find(icon, true)) record->tries = tries;
}

// Returns the new total, or 0 for icon 0. The count may be negative, and a sum past the integer
// range wraps around.
int32_t ex_brdata_add_tries(IconId icon, int32_t count) {
    BranchDataRecord* record = ex_brdata_find(icon, true);
    if (!record) return 0;
    record->tries = wrapping_add(record->tries, count);
    return record->tries;
}

uint16_t ex_brdata_get_path_count(IconId icon) {
    // This must be asked before the creating lookup below, after which every icon but 0 has a
    // record and a new one could not be told from an old one.
    const bool fresh = ex_brdata_find(icon, false) == nullptr;
    BranchDataRecord* record = ex_brdata_find(icon, true);
    if (!record) return 0;
    if (fresh) record->path_count = static_cast<uint16_t>(nd_count_children(icon));
    return record->path_count;
}

IconId ex_brdata_get_selected_path(IconId icon) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return record ? record->selected_path : 0;
}

void ex_brdata_set_selected_path(IconId icon, IconId path) {
    if (BranchDataRecord* record = ex_brdata_find(icon, true)) record->selected_path = path;
}

int32_t ex_brdata_get_status(IconId icon) {
    return get_flag(icon, branch_flag::status_mask, branch_flag::status_shift);
}

void ex_brdata_set_status(IconId icon, int32_t status) {
    set_flag(icon, branch_flag::status_mask, static_cast<uint16_t>(status), branch_flag::status_shift);
}

int32_t ex_brdata_get_erase_bits(IconId icon) {
    return get_flag(icon, branch_flag::erase_mask, branch_flag::erase_shift);
}

void ex_brdata_set_erase_bits(IconId icon, int32_t bits) {
    set_flag(icon, branch_flag::erase_mask, static_cast<uint16_t>(bits), branch_flag::erase_shift);
}

bool ex_brdata_get_call_flag(IconId icon) { return get_flag(icon, branch_flag::call_active) != 0; }
void ex_brdata_set_call_flag(IconId icon, bool on) { set_flag(icon, branch_flag::call_active, on ? 0xFFFF : 0); }
bool ex_brdata_get_time_expired(IconId icon) { return get_flag(icon, branch_flag::time_expired) != 0; }
void ex_brdata_set_time_expired(IconId icon, bool on) { set_flag(icon, branch_flag::time_expired, on ? 0xFFFF : 0); }
bool ex_brdata_get_force_caps(IconId icon) { return get_flag(icon, branch_flag::force_caps) != 0; }
void ex_brdata_set_force_caps(IconId icon, bool on) { set_flag(icon, branch_flag::force_caps, on ? 0xFFFF : 0); }

// Answers with the flag as read back, so icon 0, which stores nothing, gives false even when true
// was asked for.
bool ex_brdata_set_continue(IconId icon, bool on) {
    set_flag(icon, branch_flag::continue_choosing, on ? 0xFFFF : 0);
    return get_flag(icon, branch_flag::continue_choosing) != 0;
}

// Differs from the other flags: without a record the answer is true, which is why it does not go
// through get_flag.
bool ex_brdata_get_continue(IconId icon) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return !record || (record->flags & branch_flag::continue_choosing) != 0;
}

void ex_brdata_set_timer(IconId icon, StopwatchCommand command) {
    if (BranchDataRecord* record = ex_brdata_find(icon, true)) clk_sw_command(record->timer, command);
}

uint32_t ex_brdata_get_elapsed(IconId icon) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return record ? clk_sw_elapsed(record->timer) : 0;
}

// The last measured time is cleared along with the stopwatch, so readers get 0 until the next stop
// stores a new one.
void ex_brdata_restart_response_timer(IconId icon) {
    BranchDataRecord* record = ex_brdata_find(icon, true);
    if (!record) return;
    record->response_time = 0;
    clk_sw_command(record->response_timer, StopwatchCommand::reset);
}

void ex_brdata_stop_response_timer(IconId icon) {
    BranchDataRecord* record = ex_brdata_find(icon, true);
    if (!record) return;
    // The elapsed time is taken before the reset, which would otherwise lose it.
    record->response_time = static_cast<int32_t>(clk_sw_elapsed(record->response_timer));
    clk_sw_command(record->response_timer, StopwatchCommand::reset);
}

int32_t ex_brdata_get_response_time(IconId icon) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return record ? record->response_time : 0;
}

// Null means no record or no set; an empty set gives a valid pointer. It points into the record,
// so it holds only until the set is replaced or the records move or are cleared.
const Set16* ex_brdata_get_list(IconId icon) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return record && record->erase_entries ? &*record->erase_entries : nullptr;
}

// Passing no value removes the set, and the record is still created if the icon had none.
void ex_brdata_set_list(IconId icon, std::optional<Set16> entries) {
    if (BranchDataRecord* record = ex_brdata_find(icon, true)) record->erase_entries = std::move(entries);
}

int32_t ex_brdata_get_object_matched(IconId icon) {
    const BranchDataRecord* record = ex_brdata_find(icon, false);
    return record ? record->matched_object : 0;
}

void ex_brdata_set_object_matched(IconId icon, int32_t object) {
    if (BranchDataRecord* record = ex_brdata_find(icon, true)) record->matched_object = object;
}

// Hands out the records themselves, oldest first, so the visitor may change them. It must not call
// anything that can create a record: growing the vector would invalidate this loop.
void ex_brdata_visit(const std::function<void(BranchDataRecord&)>& visit) {
    for (BranchDataRecord& record : branch_state.records) visit(record);
}

}  // namespace qs
