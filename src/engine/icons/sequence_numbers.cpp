/*
 * Hands out rising sequence numbers, keeps them in flag bits of the icon entries and remembers
 * which ranges of them are erased. Erasing adds a range and leaves the icons alone, so readers
 * test a number against the ranges. When the counter passes its highest value, renumbering closes
 * the gaps: icons, display objects and branch erase entries get their number's place among the
 * boundaries still in use, which keeps their order. The module handler carries the shared state
 * between sessions as a small block plus a chunk that holds the ranges.
 */
#include "engine/icons/sequence_numbers.h"

#include <algorithm>

#include "engine/display/engine_objects.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/session/user_records.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/alerts.h"
#include "platform/os/bytes.h"

namespace qs {

namespace {

constexpr AlertNumber too_many_objects_alert{58};
constexpr int32_t objects_shown_at_most = 500;
// With this many boundaries there is no room to renumber into.
constexpr size_t boundaries_limit = 506;
// Below this many numbers in use every one is kept apart.
constexpr size_t crowded_count = 256;
// An erase entry is its number and a level of two bits.
constexpr unsigned erase_level_bits = 2;

// The counter is the next number to give out, so counter - 1 is the latest one. The told flag is
// not saved, so a restored session can show the alert again.
struct SequenceState {
    int16_t counter = 1;
    std::vector<ErasedRange> erased;
    ChunkNumber chunk = ChunkNumber::none;
    bool failure_told = false;
};
SequenceState sequence;

Bytes encode_ranges() {
    ByteWriter out;
    for (const ErasedRange& range : sequence.erased) out.i16(range.first).i16(range.last);
    return out.take();
}

void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.i16(sequence.counter).u16(static_cast<uint16_t>(sequence.chunk)).u32(0);
    // The length is in bytes, four for each range; restore compares it with the size of the chunk.
    out.i32(static_cast<int32_t>(sequence.erased.size() * 4));
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

Error begin() {
    sequence = SequenceState{};
    sequence.chunk = ex_rec_new_chunk();
    if (sequence.chunk == ChunkNumber::none) return Error::out_of_memory;
    return ex_rec_write_chunk(sequence.chunk, encode_ranges());
}

// Reads into a local state and moves it over the shared one after the checks, so a failed restore
// leaves the current state as it was.
Error restore(ByteSpan block) {
    ByteReader in{block};
    SequenceState restored;
    restored.counter = in.i16();
    restored.chunk = ChunkNumber{in.u16()};
    in.skip(4);
    const int32_t length = in.i32();
    const Result<Bytes> stored = ex_rec_read_saved_chunk(restored.chunk);
    if (!stored) return stored.error();
    if (restored.counter < 1 || restored.counter > sequence_stored_limit + 1 || length < 0 ||
        stored->size() != static_cast<size_t>(length) || length % 4 != 0) {
        return session_error::size_mismatch;
    }
    ByteReader ranges{*stored};
    while (!ranges.at_end()) restored.erased.push_back({.first = ranges.i16(), .last = ranges.i16()});
    sequence = std::move(restored);
    return Error::none;
}

// What renumbering works on: the icons with a number, and every number still in use.
struct InUse {
    int16_t number;
    bool container;
};

// Whether a display object on the stage carries a number in [low, high).
bool object_between(const std::vector<int16_t>& objects, int16_t low, int16_t high) {
    const auto at = std::lower_bound(objects.begin(), objects.end(), low);
    return at != objects.end() && *at < high;
}

// Picks the numbers that stay distinct. With 3, 7 (a container) and 12 in use and no crowding, the
// result is 3, 7, 8, 12. The extra 8 keeps an object numbered 9 above its container: 7 becomes 2
// and 9 becomes 3, where without it both would become 2.
std::vector<int16_t> boundaries_of(std::vector<InUse> used, const std::vector<int16_t>& objects) {
    std::sort(used.begin(), used.end(), [](const InUse& a, const InUse& b) { return a.number < b.number; });
    std::vector<int16_t> boundaries;
    const bool crowded = used.size() >= crowded_count;
    for (size_t i = 0; i < used.size(); ++i) {
        const int16_t n = used[i].number;
        // Among many numbers in use, only those that a display object on the stage still tells apart are kept.
        if (i == 0 || (n != boundaries.back() && (!crowded || object_between(objects, boundaries.back(), n)))) {
            if (boundaries.empty() || boundaries.back() != n) boundaries.push_back(n);
        }
        if (used[i].container && (boundaries.empty() || boundaries.back() != n + 1)) {
            boundaries.push_back(static_cast<int16_t>(n + 1));
        }
    }
    // A container and another user of the same number can leave 7, 8, 7 here, and renumbered()
    // needs a sorted list without duplicates for its binary search and its places.
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    return boundaries;
}

// The 1-based place of the greatest boundary not above the number; 0 below the first.
int16_t renumbered(const std::vector<int16_t>& boundaries, int16_t number) {
    const auto above = std::upper_bound(boundaries.begin(), boundaries.end(), number);
    return static_cast<int16_t>(above - boundaries.begin());
}

}  // namespace

Error ex_seq_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: {
            // Has to run before the block is written, since the block carries the number of the
            // new chunk.
            const Error error = begin();
            message.size = sequence_block_size;
            write_block(message.block);
            return error;
        }
        case ModuleCode::restore:
            if (message.size != sequence_block_size || message.block.size() < size_t{sequence_block_size}) {
                return session_error::size_mismatch;
            }
            return restore(message.block);
        case ModuleCode::save: {
            write_block(message.block);
            return ex_rec_write_chunk(sequence.chunk, encode_ranges());
        }
        case ModuleCode::end_session: sequence = SequenceState{}; return Error::none;
        case ModuleCode::discard:
            // The chunk goes first, because the reset forgets its number.
            ex_rec_delete_chunk(sequence.chunk);
            sequence = SequenceState{};
            return Error::none;
        default: return Error::none;
    }
}

int16_t ex_seq_counter() { return sequence.counter; }

int16_t ex_seq_next() {
    if (sequence.counter > sequence_highest) (void)ex_seq_renumber();
    // After a failed renumbering the last number that an entry can hold is given out again.
    const int16_t number = std::min(sequence.counter, sequence_stored_limit);
    // Stops one above the stored limit, the largest counter that restore accepts, so repeated
    // failures cannot overflow it.
    sequence.counter = std::min<int16_t>(static_cast<int16_t>(sequence.counter + 1), sequence_stored_limit + 1);
    return number;
}

int16_t ex_seq_icon_number(IconId icon) {
    const auto number = static_cast<int16_t>(ex_data_flags(icon) & icon_flag::sequence_mask);
    return ex_seq_is_erased(number) ? 0 : number;
}

void ex_seq_set_icon_number(IconId icon, int16_t number) {
    IconRunEntry* entry = ex_data_entry(icon);
    if (!entry) return;
    const auto stored = static_cast<uint16_t>(std::clamp<int16_t>(number, 0, sequence_stored_limit));
    // The other flags of the entry share this word and are kept.
    entry->flags = static_cast<uint16_t>((entry->flags & ~icon_flag::sequence_mask) | stored);
}

bool ex_seq_is_erased(int16_t number) {
    if (number == 0) return true;
    return std::any_of(sequence.erased.begin(), sequence.erased.end(),
                       [number](const ErasedRange& range) { return number >= range.first && number <= range.last; });
}

// Both ends are inclusive, and a last of 0 means up to the latest number given out. The new range
// is merged into the first one it overlaps: with 3-5 and 9-12 stored, adding 5-10 gives 3-10 and
// 9-12. Ranges may therefore overlap each other, which the lookup allows for.
void ex_seq_add_erased(int16_t first, int16_t last) {
    if (last == 0) last = static_cast<int16_t>(sequence.counter - 1);
    if (last < first) return;
    for (ErasedRange& range : sequence.erased) {
        if (range.first <= last && range.last >= first) {
            range.first = std::min(range.first, first);
            range.last = std::max(range.last, last);
            return;
        }
    }
    sequence.erased.push_back({first, last});
}

const std::vector<ErasedRange>& ex_seq_erased_ranges() { return sequence.erased; }

// Gathers first and changes the counter and ranges after the limit check. On failure, icons with
// erased numbers have already been set to 0 and erased entries dropped, but the ranges remain and
// those numbers read as 0 either way.
bool ex_seq_renumber() {
    std::vector<IconId> numbered;
    std::vector<InUse> used;
    (void)nd_walk(icon_id(running_piece_world, icon_number::root), WalkMode::self_and_descendants, [&](IconId icon) {
        IconRunEntry* entry = ex_data_entry(icon);
        const auto number = static_cast<int16_t>(entry ? entry->flags & icon_flag::sequence_mask : 0);
        if (number == 0) return true;
        if (ex_seq_is_erased(number)) {
            ex_seq_set_icon_number(icon, 0);
            return true;
        }
        numbered.push_back(icon);
        const bool container = nd_is_branching(icon);
        used.push_back({number, container});
        if (!container) return true;
        if (BranchDataRecord* record = ex_brdata_find(icon, false); record && record->erase_entries) {
            auto& entries = record->erase_entries->items;
            std::erase_if(entries, [](uint16_t entry) {
                return ex_seq_is_erased(static_cast<int16_t>(entry >> erase_level_bits));
            });
            // Numbers held by erase entries count as in use too, so they take part in choosing the
            // boundaries.
            for (const uint16_t entry : entries)
                used.push_back({static_cast<int16_t>(entry >> erase_level_bits), false});
        }
        return true;
    });
    std::vector<int16_t> objects;
    (void)ex_obj_for_each([&objects](EngineObject& object) {
        objects.push_back(object.tail.sequence);
        return true;
    });
    // object_between() searches this list by halves.
    std::sort(objects.begin(), objects.end());
    const std::vector<int16_t> boundaries = boundaries_of(std::move(used), objects);
    if (boundaries.size() >= boundaries_limit) {
        if (!std::exchange(sequence.failure_told, true)) (void)msg_alert(too_many_objects_alert, objects_shown_at_most);
        return false;
    }
    sequence.counter = static_cast<int16_t>(boundaries.size() + 1);
    // The old ranges refer to old numbers; left in place, they would make freshly assigned low
    // numbers read as erased.
    sequence.erased.clear();
    for (const IconId icon : numbered) {
        ex_seq_set_icon_number(
            icon, renumbered(boundaries, static_cast<int16_t>(ex_data_flags(icon) & icon_flag::sequence_mask)));
    }
    (void)ex_obj_for_each([&boundaries](EngineObject& object) {
        object.tail.sequence = renumbered(boundaries, object.tail.sequence);
        return true;
    });
    ex_brdata_visit([&](BranchDataRecord& record) {
        if (!record.erase_entries) return;
        auto& entries = record.erase_entries->items;
        for (uint16_t& entry : entries) {
            const int16_t number = renumbered(boundaries, static_cast<int16_t>(entry >> erase_level_bits));
            // The level bits stay: entry 30 is number 7 with level 2, and if 7 becomes 2 the entry
            // becomes 10. A number below the first boundary turns the whole entry into 0, which
            // marks it for removal below.
            entry = number == 0 ? 0 : static_cast<uint16_t>(number << erase_level_bits | (entry & 3));
        }
        std::erase(entries, uint16_t{0});
    });
    return true;
}

}  // namespace qs
