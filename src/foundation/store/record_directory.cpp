/*
 * Works on the directory vector of an open slot, which is kept sorted by record number read as
 * signed, so that 0x8000 to 0xFFFF come before 1. Adding, removing and finding free numbers all
 * start from one search, whose miss tells where the number belongs. Changes stay in memory unless
 * the directory outgrows its room in the file; then it is given a new place and written at once.
 * Dense directories have no such search: record n is simply entry n - 1, and they are not edited
 * here.
 */
#include "foundation/store/record_directory.h"

#include "foundation/store/free_space.h"
#include "foundation/store/record_errors.h"

namespace qs {
namespace {

constexpr int32_t growth_bytes = 512;
constexpr uint16_t first_negative_number = 0x8000;
constexpr uint16_t last_positive_number = 0x7FFF;

// 0xFFFF becomes -1 and 0x8000 becomes -32768, the lowest number.
int32_t signed_number(uint16_t number) { return static_cast<int16_t>(number); }

void forget_last_lookup(RecordFileSlot& slot) { slot.last_lookup_number = 0; }

Error rm_dir_insert_at(RecordFileSlot& slot, size_t index, const DirectoryEntry& entry) {
    if (slot.header.dense()) return record_error::dense_directory;
    const auto count = static_cast<int32_t>(slot.directory.size());
    // directory_size is the room in bytes, not the entries in use. When 10 entries fill it, the
    // eleventh asks for room for 11 plus 512 bytes, so that the inserts that follow need no new
    // place each time.
    if (int64_t{count + 1} * DirectoryEntry::size > slot.header.directory_size) {
        const int32_t grown = (count + 1) * DirectoryEntry::size + growth_bytes;
        // The new size takes effect with the entry, so that the directory written holds it.
        slot.directory.insert(slot.directory.begin() + static_cast<ptrdiff_t>(index), entry);
        forget_last_lookup(slot);
        const Error error = rm_dir_write(slot, grown);
        // A failed write takes the entry out again, leaving the directory as it was before the
        // call.
        if (failed(error)) slot.directory.erase(slot.directory.begin() + static_cast<ptrdiff_t>(index));
        return error;
    }
    slot.directory.insert(slot.directory.begin() + static_cast<ptrdiff_t>(index), entry);
    forget_last_lookup(slot);
    return Error::none;
}

}  // namespace

bool rm_dir_lookup(RecordId id, DirectoryEntry& entry) {
    const uint16_t number = record_number(id);
    RecordFileSlot* slot = number == 0 ? nullptr : rm_open_slot(record_slot(id));
    if (!slot) return false;
    if (slot->header.dense()) {
        // The last record of a full directory ends exactly at its size.
        if (int64_t{number} * DirectoryEntry::size > slot->header.directory_size || number > slot->directory.size()) {
            return false;
        }
        entry = slot->directory[number - 1];
        // Only the caller's copy loses its flags; the stored entry keeps them.
        entry.flags = 0;
        return true;
    }
    const int32_t index = rm_dir_search(*slot, number);
    if (index < 0) return false;
    entry = slot->directory[static_cast<size_t>(index)];
    return true;
}

int32_t rm_dir_search(RecordFileSlot& slot, uint16_t number) {
    const std::vector<DirectoryEntry>& directory = slot.directory;
    // The remembered index is checked against the directory again before use. A remembered number
    // of 0 means that there is none.
    if (number != 0 && number == slot.last_lookup_number && slot.last_lookup_index < directory.size() &&
        directory[slot.last_lookup_index].number == number) {
        return static_cast<int32_t>(slot.last_lookup_index);
    }
    const int32_t wanted = signed_number(number);
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(directory.size()) - 1;
    const auto found = [&](int32_t index) {
        slot.last_lookup_number = number;
        slot.last_lookup_index = static_cast<size_t>(index);
        return index;
    };
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        const int32_t at_mid = signed_number(directory[static_cast<size_t>(mid)].number);
        // Directories are mostly runs of consecutive numbers, where the distance from mid names the entry.
        const int32_t predicted = wanted + mid - at_mid;
        if (predicted >= lo && predicted <= hi && directory[static_cast<size_t>(predicted)].number == number) {
            return found(predicted);
        }
        if (wanted < at_mid) {
            hi = mid - 1;
        } else if (wanted > at_mid) {
            lo = mid + 1;
        } else {
            return found(mid);
        }
    }
    // The complement keeps a miss negative even at the front: 0 becomes -1 and 3 becomes -4, and
    // applying ~ again gives the index back.
    return ~lo;
}

Error rm_dir_add(RecordId id, const DirectoryEntry& entry) {
    RecordFileSlot* slot = rm_open_slot(record_slot(id));
    const uint16_t number = record_number(id);
    if (!slot || number == 0) return Error::invalid_parameter;
    if (slot->header.dense()) return record_error::dense_directory;
    DirectoryEntry stored = entry;
    // The number comes from the id, whatever the caller's entry says, because the sort order
    // depends on it.
    stored.number = number;
    const int32_t index = rm_dir_search(*slot, number);
    if (index >= 0) {
        // Overwriting in place shifts nothing, so the remembered lookup stays valid.
        slot->directory[static_cast<size_t>(index)] = stored;
        return Error::none;
    }
    const int32_t insert_at = ~index;  // a search that misses answers the complement of where the entry goes
    return rm_dir_insert_at(*slot, static_cast<size_t>(insert_at), stored);
}

// Takes out the entry alone. The room in directory_size stays as it is, and the record's cached
// block and its space in the file are left to the caller.
void rm_dir_remove(int slot_number, RecordId id) {
    RecordFileSlot* slot = rm_open_slot(slot_number);
    if (!slot || slot->header.dense()) return;
    const int32_t index = rm_dir_search(*slot, record_number(id));
    if (index < 0) return;
    slot->directory.erase(slot->directory.begin() + index);
    forget_last_lookup(*slot);
}

Error rm_dir_write(RecordFileSlot& slot, int32_t size) {
    // The new place is worked out in a copy, and slot and header take it over only after the write
    // succeeded; a failure leaves them naming the old one.
    DirectoryEntry place = slot.directory_place;
    const Bytes bytes = encode_directory(slot.directory, size, slot.header.dense());
    if (const Error error = rm_place_record(slot, std::nullopt, bytes, size, PlaceMode::write_now, place);
        failed(error)) {
        return error;
    }
    slot.directory_place = place;
    slot.header.directory_size = size;
    return Error::none;
}

// The callback must not add or remove entries of this slot, which would invalidate the iteration.
void rm_dir_walk(int slot_number, const std::function<bool(RecordId, const DirectoryEntry&)>& visit) {
    const RecordFileSlot* slot = rm_open_slot(slot_number);
    if (!slot) return;
    for (const DirectoryEntry& entry : slot->directory) {
        if (!visit(record_id(slot_number, entry.number), entry)) return;
    }
}

// Reserves nothing: the same hint gives the same number until an entry is added for it.
uint16_t rm_find_free_number(RecordId hint) {
    RecordFileSlot* slot = rm_open_slot(record_slot(hint));
    if (!slot || slot->header.dense()) return 0;
    const uint16_t wanted = record_number(hint) == 0 ? 1 : record_number(hint);
    int32_t index = rm_dir_search(*slot, wanted);
    if (index < 0) return wanted;
    // Negative numbers are handed out downwards from the hint, positive ones upwards; neither crosses into the other.
    const bool downward = wanted >= first_negative_number;
    const std::vector<DirectoryEntry>& directory = slot->directory;
    uint16_t number = wanted;
    // Number and index step together, and the first mismatch is a gap. With 5, 6, 7 and 9 stored
    // and hint 5, the steps meet 6 and 7, then find 9 where 8 would be, so 8 is returned.
    for (;;) {
        // Tested before the step, which would otherwise wrap from 0x7FFF to 0x8000 or back.
        if (number == (downward ? first_negative_number : last_positive_number)) return 0;
        number = static_cast<uint16_t>(downward ? number - 1 : number + 1);
        index += downward ? -1 : 1;
        if (index < 0 || static_cast<size_t>(index) >= directory.size() ||
            directory[static_cast<size_t>(index)].number != number) {
            return number;
        }
    }
}

}  // namespace qs
